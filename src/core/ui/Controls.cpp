/*
 * Builds Qt widgets in the program's look (buttons, labels, scroll areas, an empty-page view)
 * along with the style sheet texts, sizes and shapes that go with them. The builders set fonts,
 * colours and sizes and return the widget to the caller, who connects its signals. Simple pieces
 * feed larger ones: the empty view uses plainLabel, and both scroll areas share
 * thinScrollBarStyle. No state is kept between calls, so a size or position worked out here has to
 * be asked for again when what it depends on changes.
 */
#include "core/ui/Controls.h"
#include "core/ui/SnackbarHost.h"

#include "core/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace core::ui {

namespace theme = core::theme;

// Alpha is written as a whole number from 0 to 255, which Qt style sheets accept: half-transparent
// red gives rgba(255,0,0,128).
QString cssColour(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QPushButton* iconTextButton(const QString& text, const QString& icon, const IconTextLook& look,
                            QWidget* parent)
{
    auto* button = new QPushButton(theme::icon(icon, 20, look.foreground), text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(theme::font(theme::kPoppins, 14, QFont::Medium));
    button->setIconSize(QSize(20, 20));
    if (look.minimumHeight > 0)
        button->setMinimumHeight(look.minimumHeight);
    // HexArgb keeps the alpha of both colours. The hover fill is the background with its
    // brightness divided by 1.1, so a brightness of 220 becomes 200, while a black background
    // looks the same under the mouse.
    QString sheet =
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                       " padding: %4; }"
                       "QPushButton:hover { background: %5; }")
            .arg(look.background.name(QColor::HexArgb), look.foreground.name(QColor::HexArgb))
            .arg(look.radius)
            .arg(look.padding, look.background.darker(110).name(QColor::HexArgb));
    // The alphas are out of 255: about 12% black for the fill and 38% for the words. $black is no
    // style sheet syntax, so this text has to go through theme::sheet before it is used.
    if (look.greyWhenDisabled)
        sheet += theme::sheet(QStringLiteral(
            "QPushButton:disabled { background: rgba($black, 31); color: rgba($black, 97); }"));
    button->setStyleSheet(sheet);
    theme::setFocusRingShape(button, look.radius);
    return button;
}

QPushButton* linkButton(const QString& text, const QFont& font, const QColor& color, QWidget* parent,
                        LinkLook look)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font);
    // A bare link has no padding and no hover fill, so it lines up with the text around it; its
    // focus ring takes a small radius of its own.
    if (look == LinkLook::Bare) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                           "padding: 0; }")
                .arg(cssColour(color)));
        theme::setFocusRingShape(button, 4);
        return button;
    }
    // The hover tint is the text's own colour at alpha 20 of 255, about 8%, whatever alpha the
    // text has. The radius of 16 is given again to the focus ring below, and the two should change
    // together.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                         "padding: 4px 8px; border-radius: 16px; }"
                                         "QPushButton:hover { background: rgba(%2,%3,%4,20); }")
                              .arg(cssColour(color))
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
    theme::setFocusRingShape(button, 16);
    return button;
}

// QLabel otherwise guesses whether its text is rich: a name holding <b> would turn bold instead of
// being shown as typed.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    return label;
}

// The parent must not be null, as its pixel ratio sets the sharpness of the icon. A given action
// is taken over by the view; `message`, when given, receives the label so that the caller can
// change its words later.
QWidget* emptyStateView(const EmptyStateLook& look, const QString& text, QWidget* action, QWidget* parent,
                        QLabel** message)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("emptyView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(40, 0, 40, 0);
    // This stretch and the equal one at the end share the spare height, which keeps the group in
    // the middle.
    column->addStretch(1);
    auto* icon = new QLabel(view);
    icon->setObjectName(QStringLiteral("emptyIcon"));
    icon->setPixmap(theme::iconPixmap(look.icon, look.iconSize, look.iconColor, parent->devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(look.iconGap);
    QLabel* label = plainLabel(text, look.font, look.textColor, view);
    label->setObjectName(QStringLiteral("emptyMessage"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    if (action) {
        column->addSpacing(look.actionGap);
        action->setParent(view);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    if (message)
        *message = label;
    return view;
}

// The arrow buttons shrink to nothing and the page areas are not painted, so only the handle
// shows; its minimum height keeps it easy to grab on a long page. Only vertical bars are styled,
// since the scroll areas here turn the horizontal one off.
QString thinScrollBarStyle()
{
    return theme::sheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
                       "QScrollBar::handle:vertical { background: rgba($black, 70); border-radius: 3px; "
                       "min-height: 32px; }"
                       "QScrollBar::handle:vertical:hover { background: rgba($black, 110); }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
}

// A scroll area's content is the child of its viewport, hence two steps down in the second
// selector.
QString transparentScrollAreaStyle()
{
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
}

// name() without a format gives #rrggbb, so the alpha is dropped; cssColour keeps it.
QString textColourStyle(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

QScrollArea* transparentScrollArea(const QString& objectName, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport. With no horizontal bar, whatever cannot
    // shrink to that width is cut off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(transparentScrollAreaStyle() + thinScrollBarStyle());
    return scroll;
}

// Sets the button 16 px from the page's right and bottom edges and at least 56 px high. On a page
// of 800 by 600, a hint of 140 by 40 becomes 140 by 56, placed at (644, 528). The position is in
// the coordinates of the button's parent, so that should be the page or share its origin. No
// layout holds the button: call this again when the page is resized.
void placeFloatingButton(QWidget* button, const QWidget* page)
{
    const QSize size = button->sizeHint().expandedTo(QSize(0, 56));
    button->setGeometry(
        QRect(QPoint(page->width() - size.width() - 16, page->height() - size.height() - 16), size));
    button->raise();
    keepClearOfSnackbars({button});
}

// The card becomes a child of the content and is deleted with the scroll area.
QScrollArea* centredScrollBody(QWidget* card, int maxWidth, const QMargins& padding, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formScrollContent"));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    // The content is matched by its object name, so the card inside keeps its own background.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #formScrollContent { background: transparent; }") +
                          thinScrollBarStyle());
    scroll->viewport()->setAutoFillBackground(false);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    card->setParent(content);
    card->setMaximumWidth(maxWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The card takes 100 parts of the width against 1 for each side until it reaches maxWidth; the
    // sides share the rest. In a row of 1020 px, a card limited to 480 leaves 270 on either side.
    row->addWidget(card, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return scroll;
}

QToolButton* unstyledRoundIconButton(const QString& icon, const QColor& colour, const QString& tip,
                                     QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(theme::icon(icon, 24, colour));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    // The button shows no text, so the tip also serves as the name a screen reader says.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

QToolButton* roundIconButton(const QString& icon, const QColor& colour, const QString& tip, QWidget* parent)
{
    QToolButton* button = unstyledRoundIconButton(icon, colour, tip, parent);
    // The radius of 20 is half the fixed 40 px side, which makes the hover fill a circle; a change
    // of one needs the other.
    button->setStyleSheet(theme::sheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                       "QToolButton:hover { background: rgba($black, 20); }")));
    return button;
}

// Gives the width at which `text` shows whole in the field's present font. With a text of 100 px,
// a side padding of 8, one action, a 16 px icon and a 4 px margin, it is 100 + 16 + 4 + 1 + 26 =
// 147. Adding an action or changing the font afterwards calls for a new measure.
int lineEditWidthFor(const QLineEdit* field, const QString& text, int sidePadding)
{
    // Each action button takes its icon, a few pixels round it and a margin from the text; the line
    // itself keeps 2 px each side and a pixel for the cursor.
    const QStyle* style = field->style();
    const int perAction = style->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, field) + 6 +
                          style->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, field);
    return field->fontMetrics().horizontalAdvance(text) + 2 * sidePadding + 2 * 2 + 1 +
           int(field->actions().size()) * perAction;
}

// The top corners stay square; the bottom ones are curves drawn towards the rectangle's true
// corner. For a band 100 by 20 at the origin with radius 8, the right curve runs from (100, 12) to
// (92, 20). The radius is not limited here, so it should not exceed the height or half the width.
QPainterPath bottomRoundedPath(const QRectF& r, qreal radius)
{
    QPainterPath band;
    band.moveTo(r.topLeft());
    band.lineTo(r.topRight());
    band.lineTo(r.right(), r.bottom() - radius);
    band.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    band.lineTo(r.left() + radius, r.bottom());
    band.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    band.closeSubpath();
    return band;
}

} // namespace core::ui
