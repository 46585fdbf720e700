/*
 * Builds Material-style form controls from Qt widgets, most of them painted by hand, and the
 * scrolling body that centres a card. The text field is the most involved: a QLineEdit inside it
 * holds the text and the focus, and a change in either, in the error or in hover asks for a
 * repaint that works out outline, label and colours anew from the current state. Its size hint,
 * the placing of its children and its painting rest on the same few measurements, so they have to
 * be changed together. The card likewise derives its margins, its painted area and its shadow from
 * one elevation.
 */
#include "accounts/InscriptionWidgets.h"

#include "core/ui/Progress.h"
#include "core/ui/Shadow.h"
#include "core/ui/Theme.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

namespace {

// Material 3 colours of the deep purple scheme the program uses.
const QColor kPrimary = QColor(0xFF673AB7);
const QColor kOnSurface = QColor(0xFF1D1B20);
const QColor kOnSurfaceVariant = QColor(0xFF49454F);
const QColor kOutline = QColor(0xFF79747E);
const QColor kError = QColor(0xFFB3261E);
const QColor kCardFill = QColor(0xFFF7F2FA);

constexpr int kIconSize = 24;
constexpr int kIconLeft = 12;
constexpr int kToggleSize = 40;
constexpr qreal kFloatingLabelPx = 12;
constexpr int kErrorGap = 4;

// Writes the four channels as 0 to 255, the way QColor gives them, so kError becomes
// "rgba(179,38,30,255)".
QString cssColour(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

OutlinedField::OutlinedField(const QString& label, const QString& hint, const QString& prefixIcon,
                             const OutlinedFieldStyle& style, QWidget* parent)
    : QWidget(parent), m_label(label), m_hint(hint), m_prefixIcon(prefixIcon), m_style(style)
{
    if (m_style.labelFont.family().isEmpty())
        m_style.labelFont = theme::font(theme::kRoboto, 16);
    if (m_style.textFont.family().isEmpty())
        m_style.textFont = theme::font(theme::kRoboto, 16);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(m_style.textFont);
    m_edit->setAccessibleName(label);
    m_edit->setAccessibleDescription(hint);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; "
                                         "color: %1; lineedit-password-character: 8226; }")
                              .arg(cssColour(kOnSurface)));
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::PlaceholderText, kOnSurfaceVariant);
    m_edit->setPalette(palette);
    // The focus sits in the line edit, not in this widget, so the field learns of it through the
    // filter; without it the outline and the label would not follow focus changes.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    // Text set by code emits the same signal as typing, so setText() needs no repaint of its own.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        updatePlaceholder();
        update();
    });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(theme::font(theme::kRoboto, 12));
    m_error->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(kError)));
    m_error->hide();
    layoutChildren();
}

QString OutlinedField::text() const
{
    return m_edit->text();
}

void OutlinedField::setText(const QString& text)
{
    m_edit->setText(text);
}

// May be called before or after enableVisibilityToggle(): without a toggle the icon update does
// nothing, and a new toggle reads the current mode when it is made.
void OutlinedField::setMasked(bool masked)
{
    m_edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    updateToggleIcon();
}

bool OutlinedField::isMasked() const
{
    return m_edit->echoMode() == QLineEdit::Password;
}

void OutlinedField::enableVisibilityToggle()
{
    if (m_toggle)
        return;
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("visibilityToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setIconSize(QSize(kIconSize, kIconSize));
    m_toggle->setFixedSize(kToggleSize, kToggleSize);
    m_toggle->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; background: "
                       "transparent; } QToolButton:hover { background: rgba(0,0,0,20); }"));
    connect(m_toggle, &QToolButton::clicked, this, [this] { setMasked(!isMasked()); });
    updateToggleIcon();
    layoutChildren();
}

void OutlinedField::updateToggleIcon()
{
    if (!m_toggle)
        return;
    const bool masked = isMasked();
    // Icon and name tell what a click will do, not the present state: a masked field offers to
    // show the password.
    m_toggle->setIcon(theme::icon(masked ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                                  kIconSize, kOnSurfaceVariant));
    m_toggle->setAccessibleName(masked ? QStringLiteral("Afficher le mot de passe")
                                       : QStringLiteral("Masquer le mot de passe"));
}

// An empty text removes the message. Text and visibility are set before layoutChildren(), which
// places the message only when it is not hidden; updateGeometry() then tells the parent's layout
// that the wanted height has changed.
void OutlinedField::setErrorText(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    layoutChildren();
    updateGeometry();
    update();
}

QString OutlinedField::errorText() const
{
    // isVisibleTo() asks whether the message would show along with the field, so the answer holds
    // even while the window itself is hidden.
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

// With a vertical padding of 16 and a font 19 high the box is 2 * 16 + 24 = 56; a font 30 high
// makes it 62.
int OutlinedField::boxHeight() const
{
    // The typed line is 24 px high, as a material body line is.
    return 2 * m_style.paddingV + qMax(24, QFontMetrics(m_style.textFont).height());
}

int OutlinedField::boxTop() const
{
    // Room above the outline for the upper half of the label once it sits on the outline.
    QFont floatFont = m_style.labelFont;
    floatFont.setPixelSize(int(kFloatingLabelPx));
    // Rounded up, so an odd height keeps its last pixel: a label 15 high leaves 8 above the
    // outline. paintEvent() uses the same font size and draws the label from the very top of the
    // widget.
    return (QFontMetrics(floatFont).height() + 1) / 2;
}

int OutlinedField::textLeft() const
{
    if (m_prefixIcon.isEmpty())
        return m_style.paddingH;
    return kIconLeft + kIconSize + 16;
}

QSize OutlinedField::sizeHint() const
{
    int h = boxTop() + boxHeight();
    // The message adds its wrapped height only while it is set and not hidden. Its width, the
    // field's less 32 and at least 100, has to be the one layoutChildren() uses, or the height
    // reserved here would not fit the lines shown.
    if (!m_error->text().isEmpty() && !m_error->isHidden()) {
        const int w = qMax(100, width() - 32);
        h += kErrorGap + m_error->heightForWidth(w);
    }
    return {280, h};
}

QSize OutlinedField::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void OutlinedField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    // A narrower field may wrap its error on more lines.
    if (!m_error->isHidden())
        updateGeometry();
}

void OutlinedField::layoutChildren()
{
    const int top = boxTop();
    const int h = boxHeight();
    const int left = textLeft();
    int right = m_style.paddingH;
    // The toggle sits 8 from the right edge, centred on the box's height. The text then ends 8 +
    // 40 + 4 = 52 before that edge, so it does not run under the toggle.
    if (m_toggle) {
        m_toggle->move(width() - 8 - kToggleSize, top + (h - kToggleSize) / 2);
        right = 8 + kToggleSize + 4;
    }
    const int lineHeight = QFontMetrics(m_style.textFont).height() + 4;
    m_edit->setGeometry(left, top + (h - lineHeight) / 2, qMax(10, width() - left - right), lineHeight);
    if (!m_error->isHidden()) {
        const int w = qMax(100, width() - 32);
        m_error->setGeometry(16, top + h + kErrorGap, w, m_error->heightForWidth(w));
    }
}

void OutlinedField::updatePlaceholder()
{
    // The hint shares the label's place: it shows only once the label has moved onto the outline.
    const bool show = m_edit->hasFocus() && m_edit->text().isEmpty();
    m_edit->setPlaceholderText(show ? m_hint : QString());
}

bool OutlinedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updatePlaceholder();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void OutlinedField::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void OutlinedField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_edit->hasFocus();
    const bool inError = !m_error->isHidden() && !m_error->text().isEmpty();
    const bool floating = focused || !m_edit->text().isEmpty();

    QColor border = kOutline;
    qreal borderWidth = 1;
    QColor labelColour = kOnSurfaceVariant;
    // An error outranks focus, and focus outranks hover. In error, focus shows only through the
    // thicker outline.
    if (inError) {
        border = kError;
        labelColour = kError;
        borderWidth = focused ? 2 : 1;
    } else if (focused) {
        border = kPrimary;
        labelColour = kPrimary;
        borderWidth = 2;
    } else if (m_hovered) {
        border = kOnSurface;
    }

    QFont floatFont = m_style.labelFont;
    floatFont.setPixelSize(int(kFloatingLabelPx));
    const QFontMetrics floatMetrics(floatFont);
    // Starts the label beyond the rounded corner: a radius of 10 gives 16, a radius of 20 gives
    // 24.
    const qreal floatLeft = qMax<qreal>(12, m_style.radius) + 4;
    const int top = boxTop();
    // A pen is centred on its path, so the box is drawn in by half the line width: at a width of 2
    // the path runs 1 inside the edges and the whole line stays within the widget.
    const QRectF box(borderWidth / 2, top + borderWidth / 2, width() - borderWidth,
                     boxHeight() - borderWidth);

    // The clip is meant for the outline only; restore() takes it off before the label is drawn,
    // which would otherwise be cut away in its own gap. The gap reaches 4 beyond the label on each
    // side.
    painter.save();
    if (floating) {
        // The outline opens where the label sits on it.
        QRegion clip(rect());
        clip -= QRect(int(floatLeft - 4), 0, floatMetrics.horizontalAdvance(m_label) + 8, top + 3);
        painter.setClipRegion(clip);
    }
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    painter.restore();

    if (!m_prefixIcon.isEmpty()) {
        painter.drawPixmap(
            kIconLeft, top + (boxHeight() - kIconSize) / 2,
            theme::iconPixmap(m_prefixIcon, kIconSize, kOnSurfaceVariant, devicePixelRatioF()));
    }

    painter.setPen(labelColour);
    if (floating) {
        painter.setFont(floatFont);
        painter.drawText(QPointF(floatLeft, floatMetrics.ascent()), m_label);
    } else {
        painter.setFont(m_style.labelFont);
        const QFontMetrics metrics(m_style.labelFont);
        const int left = textLeft();
        // The same right margin as in layoutChildren(), so a long label is cut with an ellipsis
        // before it reaches the toggle.
        const int right = m_toggle ? 8 + kToggleSize + 4 : m_style.paddingH;
        const QRectF area(left, top, width() - left - right, boxHeight());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_label, Qt::ElideRight, int(area.width())));
    }
}

ElevatedCard::ElevatedCard(qreal radius, qreal elevation, const QColor& shadowColor, int padding,
                           QWidget* parent)
    : QWidget(parent), m_radius(radius), m_elevation(elevation), m_shadowColor(shadowColor),
      m_padding(padding)
{
    setObjectName(QStringLiteral("formCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Half the elevation is added because paintEvent() moves the shadow down by that much: at
    // elevation 8 the extra 4 keep its lower edge inside the widget. contentMargins() and
    // cardRect() both rest on this value.
    m_shadowMargin = core::ui::ShadowImage::margin(elevation, 0) + int(elevation / 2);
}

QMargins ElevatedCard::contentMargins() const
{
    const int m = m_shadowMargin + m_padding;
    return {m, m, m, m};
}

QRect ElevatedCard::cardRect() const
{
    return rect().adjusted(m_shadowMargin, m_shadowMargin, -m_shadowMargin, -m_shadowMargin);
}

void ElevatedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    // The rendered shadow is kept and reused until the card's size changes. The comparison counts
    // the shadow margin on both sides: with a margin of 20, a card of 300 by 200 needs an image of
    // 340 by 240.
    if (m_shadow.isNull() ||
        m_shadow.size() != card.size() + QSize(2, 2) * core::ui::ShadowImage::margin(m_elevation, 0))
        m_shadow = core::ui::ShadowImage::render(card.size(), m_radius, m_elevation, 0, m_shadowColor);
    const int margin = core::ui::ShadowImage::margin(m_elevation, 0);
    // The light falls from above: the shadow sits lower than the card.
    painter.drawImage(card.topLeft() - QPoint(margin, margin) + QPoint(0, int(m_elevation / 2)), m_shadow);
    QPainterPath path;
    path.addRoundedRect(QRectF(card), m_radius, m_radius);
    painter.fillPath(path, kCardFill);
}

FilledButton::FilledButton(const QString& text, const QFont& font, const QColor& foreground,
                           const QColor& background, qreal radius, int height, QWidget* parent)
    : QPushButton(text, parent), m_label(text)
{
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A busy button keeps its colour: the ring shows on it while the request runs.
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; "
                       "padding: 0 16px; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:pressed { background: %5; }")
            .arg(cssColour(background), cssColour(foreground))
            .arg(radius)
            .arg(cssColour(background.lighter(112)), cssColour(background.darker(115))));
    m_progress = new core::ui::CircularProgress(foreground, 3, 24, this);
    m_progress->hide();
}

// The label is taken out to make room for the ring and put back from m_label, so a text set
// elsewhere is lost at the next call. The accessible name keeps the label for screen readers while
// the button is blank.
void FilledButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_label);
    setAccessibleName(m_label);
    m_progress->setVisible(busy);
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void FilledButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // No layout manages the ring, so it is sized and centred by hand: a ring 24 wide in a button
    // 300 wide goes to x = 138.
    m_progress->resize(m_progress->sizeHint());
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

MaterialCheckBox::MaterialCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the box when the pointer enters or leaves; the round halo in paintEvent()
    // depends on it.
    setAttribute(Qt::WA_Hover);
}

void MaterialCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 20));
        painter.drawEllipse(centre, 20, 20);
    }
    const QRectF box(centre.x() - 9, centre.y() - 9, 18, 18);
    if (isChecked()) {
        QPainterPath path;
        path.addRoundedRect(box, 2, 2);
        painter.fillPath(path, kPrimary);
        QPen tick(Qt::white, 2);
        tick.setCapStyle(Qt::SquareCap);
        painter.setPen(tick);
        const QPointF points[3] = {box.topLeft() + QPointF(4, 9), box.topLeft() + QPointF(7.5, 12.5),
                                   box.topLeft() + QPointF(14, 5.5)};
        painter.drawPolyline(points, 3);
    } else {
        painter.setPen(QPen(kOnSurfaceVariant, 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn in by 1 because half of the line, 2 wide, falls outside its path: the outer edge
        // then matches the filled 18 by 18 box of the checked state.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
}

QPushButton* makeLinkButton(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                         "padding: 4px 8px; border-radius: 16px; }"
                                         "QPushButton:hover { background: rgba(%2,%3,%4,20); }")
                              .arg(cssColour(color))
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
    return button;
}

QLabel* makePlainLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text, so that angle brackets in a label show as characters instead of being read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(color)));
    return label;
}

QString thinScrollBarStyle()
{
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(0,0,0,70); border-radius: 3px; "
        "min-height: 32px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0,0,0,110); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

QScrollArea* makeCentredScrollBody(QWidget* card, int maxWidth, const QMargins& padding, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the size of the viewport, which the stretches below need to centre
    // the card.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formScrollContent"));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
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
    // A stretch of 100 against 1 on each side lets the card take nearly all the width until its
    // maximum stops it. Of 1020 free it would get 1000, but with a maximum of 600 the other 420
    // are split into 210 on each side.
    row->addWidget(card, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return scroll;
}

} // namespace accounts
