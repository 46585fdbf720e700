/*
 * Draws the controls of a form: a text field with an outline and a floating label, a filled button
 * with a busy state, and a check box. The field wraps a QLineEdit that holds the text and the
 * focus, while the field paints the outline, label, icons and suffix around it; both
 * layoutChildren and paintEvent take their measures from boxTop, boxHeight, textLeft and
 * textRightInset, so line and drawing stay aligned. Changes of text, focus, suffix or error lead
 * to a new layout where room changes, then a repaint. The button keeps its idle label and size
 * hints when setBusy starts, so that it can hold its size and get its label back.
 */
#include "core/ui/OutlinedField.h"

#include "core/ui/ControlKind.h"
#include "core/ui/Controls.h"
#include "core/ui/Progress.h"
#include "core/ui/Theme.h"

#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace core::ui {

namespace theme = core::theme;

namespace {

using theme::kError;
using theme::kOnSurface;
using theme::kOnSurfaceVariant;
using theme::kOutline;
using theme::kPrimary;

// Pixel measures shared by the layout and the painting; changing one moves the child widgets and
// the drawn parts together.
constexpr int kIconSize = 24;
constexpr int kIconLeft = 12;
constexpr int kToggleSize = 40;
constexpr qreal kFloatingLabelPx = 12;
constexpr int kErrorGap = 4;
constexpr int kSuffixGap = 8;

} // namespace

OutlinedField::OutlinedField(const QString& label, const QString& hint, const QString& prefixIcon,
                             const OutlinedFieldStyle& style, QWidget* parent)
    : QWidget(parent), m_label(label), m_hint(hint), m_prefixIcon(prefixIcon), m_style(style)
{
    markAsControl(this);
    // A style without a font family gets the default font, so the measures below have a real font
    // to work with.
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
    // Focus events go to the line, not to this widget, so they are watched from outside to move
    // the label and the hint.
    m_edit->installEventFilter(this);
    // Focus given to the field lands in the line. That is why the rest of the class asks
    // m_edit->hasFocus().
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        updatePlaceholder();
        // The suffix comes and goes with the text.
        if (!m_suffixText.isEmpty())
            layoutChildren();
        update();
    });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(theme::font(theme::kRoboto, 12));
    m_error->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColour(kError)));
    m_error->hide();
    // Last, because layoutChildren uses both m_edit and m_error. A toggle may still be missing
    // there.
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

void OutlinedField::setMasked(bool masked)
{
    m_edit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Renews the icon here rather than in the click handler, so a mask set by code shows on the
    // toggle too. Without a toggle it does nothing.
    updateToggleIcon();
}

bool OutlinedField::isMasked() const
{
    return m_edit->echoMode() == QLineEdit::Password;
}

void OutlinedField::enableVisibilityToggle()
{
    // A second call keeps the first toggle, with its connection.
    if (m_toggle)
        return;
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("visibilityToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setIconSize(QSize(kIconSize, kIconSize));
    m_toggle->setFixedSize(kToggleSize, kToggleSize);
    m_toggle->setStyleSheet(
        theme::sheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: "
                                    "transparent; } QToolButton:hover { background: rgba($black, 20); }")));
    connect(m_toggle, &QToolButton::clicked, this, [this] { setMasked(!isMasked()); });
    updateToggleIcon();
    // The toggle takes room from the line, so the line is laid out again.
    layoutChildren();
}

void OutlinedField::updateToggleIcon()
{
    if (!m_toggle)
        return;
    const bool masked = isMasked();
    // Icon and name tell what a click will do, not the present state: masked text shows
    // "visibility" and reads "Afficher le mot de passe".
    m_toggle->setIcon(theme::icon(masked ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                                  kIconSize, kOnSurfaceVariant));
    m_toggle->setAccessibleName(masked ? QStringLiteral("Afficher le mot de passe")
                                       : QStringLiteral("Masquer le mot de passe"));
}

void OutlinedField::setSuffixText(const QString& suffix)
{
    m_suffixText = suffix;
    layoutChildren();
    update();
}

bool OutlinedField::isSuffixTextShown() const
{
    // The condition under which the label floats: with neither focus nor text, the label rests
    // inside the box and the suffix stays away.
    return !m_suffixText.isEmpty() && (m_edit->hasFocus() || !m_edit->text().isEmpty());
}

void OutlinedField::setSuffixIcon(const QString& icon)
{
    m_suffixIcon = icon;
    layoutChildren();
    update();
}

int OutlinedField::textRightInset() const
{
    // Room kept free to the right of the line. A toggle takes 8 + 40 + 4 = 52 px and comes before
    // a suffix icon, which takes 12 + 24 + 16 = 52; with neither, the style's padding counts. A
    // suffix shown adds its width and the gap: 30 px of text on a padding of 16 gives 16 + 30 + 8
    // = 54.
    int right = m_style.paddingH;
    if (m_toggle)
        right = 8 + kToggleSize + 4;
    else if (!m_suffixIcon.isEmpty())
        right = kIconLeft + kIconSize + 16;
    if (isSuffixTextShown())
        right += QFontMetrics(m_style.textFont).horizontalAdvance(m_suffixText) + kSuffixGap;
    return right;
}

void OutlinedField::setErrorText(const QString& error)
{
    m_error->setText(error);
    // Shown or hidden before layoutChildren, which places the label only while it is not hidden.
    // updateGeometry then has the parent's layout ask for the new height, since an error makes the
    // field taller.
    m_error->setVisible(!error.isEmpty());
    layoutChildren();
    updateGeometry();
    update();
}

QString OutlinedField::errorText() const
{
    // Asks whether the label would show with the field, so the error is also reported while the
    // window itself is not on screen.
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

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
    // Half the small label's height, rounded up: 14 px gives 7, 15 px gives 8. The label, drawn
    // from the widget's top edge, so has its middle on the outline.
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
    if (!m_error->text().isEmpty() && !m_error->isHidden()) {
        // The width that layoutChildren gives the error, 16 px in from each side. Both must use
        // the same one, or the height reserved would not fit the wrapped lines: a field 280 px
        // wide wraps at 248.
        const int w = qMax(100, width() - 32);
        h += kErrorGap + m_error->heightForWidth(w);
    }
    return {280, h};
}

QSize OutlinedField::minimumSizeHint() const
{
    // A line given a minimum width (room for the longest text it shows) keeps it inside the box.
    return {qMax(120, textLeft() + m_edit->minimumWidth() + textRightInset()), sizeHint().height()};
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
    const int right = textRightInset();
    if (m_toggle)
        m_toggle->move(width() - 8 - kToggleSize, top + (h - kToggleSize) / 2);
    const int lineHeight = QFontMetrics(m_style.textFont).height() + 4;
    // The line is centred in the box: with a font 20 px high it is 24, so in a 56 px box starting
    // at 7 it sits at y = 23. It keeps 10 px of width even when the insets leave less.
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
    // The empty string takes the hint away again when the focus leaves or text arrives.
    m_edit->setPlaceholderText(show ? m_hint : QString());
}

bool OutlinedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updatePlaceholder();
        // The suffix depends on the focus, and with it the width left for the line. Without a
        // suffix the line stays where it is.
        if (!m_suffixText.isEmpty())
            layoutChildren();
        update();
    }
    // The event is watched, not consumed: the line still gets it and handles its cursor and
    // selection.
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
    // Reads isHidden, which tells whether the label was hidden explicitly, not whether it is on
    // screen now.
    const bool inError = !m_error->isHidden() && !m_error->text().isEmpty();
    const bool floating = focused || !m_edit->text().isEmpty();

    QColor border = kOutline;
    qreal borderWidth = 1;
    QColor labelColour = kOnSurfaceVariant;
    // An error wins over focus, and focus over hover. With an error the focus shows only in the 2
    // px border; hover changes the border's colour and leaves the label's.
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
    // Starts past the rounded corner: a radius of 4 gives 16, a radius of 28 gives 32.
    const qreal floatLeft = qMax<qreal>(12, m_style.radius) + 4;
    const int top = boxTop();
    // A pen is centred on its path, so the box is drawn in by half its width; a 2 px border would
    // otherwise lose its outer half at the widget's edge.
    const QRectF box(borderWidth / 2, top + borderWidth / 2, width() - borderWidth,
                     boxHeight() - borderWidth);

    painter.save();
    if (floating) {
        // The outline opens where the label sits on it.
        QRegion clip(rect());
        // Leaves 4 px free on each side of the label: a 40 px label at 16 opens the outline from
        // 12 to 60. Reaching 3 px below the box's top takes in the thicker border as well.
        clip -= QRect(int(floatLeft - 4), 0, floatMetrics.horizontalAdvance(m_label) + 8, top + 3);
        painter.setClipRegion(clip);
    }
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, m_style.radius, m_style.radius);
    // Ends the clip before the label is drawn, which goes exactly where the clip had cut.
    painter.restore();

    if (!m_prefixIcon.isEmpty()) {
        painter.drawPixmap(
            kIconLeft, top + (boxHeight() - kIconSize) / 2,
            theme::iconPixmap(m_prefixIcon, kIconSize,
                              m_style.iconColor.isValid() ? m_style.iconColor : kOnSurfaceVariant,
                              devicePixelRatioF()));
    }

    // Where the typed text ends. In a field 300 px wide with an inset of 54 that is 246; a 30 px
    // suffix then runs from 254 to 284, with the padding of 16 after it.
    const int end = width() - textRightInset();
    if (!m_suffixIcon.isEmpty()) {
        painter.drawPixmap(
            width() - kIconLeft - kIconSize, top + (boxHeight() - kIconSize) / 2,
            theme::iconPixmap(m_suffixIcon, kIconSize, kOnSurfaceVariant, devicePixelRatioF()));
    }
    if (isSuffixTextShown()) {
        painter.setPen(kOnSurfaceVariant);
        painter.setFont(m_style.textFont);
        painter.drawText(QRect(end + kSuffixGap, top, width(), boxHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                         m_suffixText);
    }

    painter.setPen(labelColour);
    if (floating) {
        painter.setFont(floatFont);
        // The point is the baseline, so the ascent puts the top of the text at y = 0, in the room
        // boxTop reserves.
        painter.drawText(QPointF(floatLeft, floatMetrics.ascent()), m_label);
    } else {
        painter.setFont(m_style.labelFont);
        const QFontMetrics metrics(m_style.labelFont);
        const int left = textLeft();
        const QRectF area(left, top, end - left, boxHeight());
        // At rest the label has the line's place and is cut with an ellipsis before it would run
        // into the toggle or the icon.
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_label, Qt::ElideRight, int(area.width())));
    }
}

namespace {

// Sets just what the short constructor is given; the other members of the look keep their
// defaults.
FilledButtonLook accountButtonLook(const QFont& font, const QColor& foreground, const QColor& background,
                                   qreal radius, int height)
{
    FilledButtonLook look;
    look.font = font;
    look.foreground = foreground;
    look.background = background;
    look.radius = radius;
    look.fixedHeight = height;
    return look;
}

} // namespace

FilledButton::FilledButton(const QString& text, const QFont& font, const QColor& foreground,
                           const QColor& background, qreal radius, int height, QWidget* parent)
    : FilledButton(text, accountButtonLook(font, foreground, background, radius, height), parent)
{
}

FilledButton::FilledButton(const QString& text, const FilledButtonLook& look, QWidget* parent)
    : QPushButton(text, parent), m_look(look), m_label(text)
{
    setFont(look.font);
    setCursor(Qt::PointingHandCursor);
    // A fixed height leaves the width to the layout; without one the look's minimum size applies.
    if (look.fixedHeight > 0)
        setFixedHeight(look.fixedHeight);
    else
        setMinimumSize(look.minimumSize);
    if (look.fullWidth)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (look.iconSize > 0)
        setIconSize(QSize(look.iconSize, look.iconSize));
    m_progress = new core::ui::CircularProgress(look.ring.isValid() ? look.ring : look.foreground,
                                                look.ringStroke, look.ringDiameter, this);
    m_progress->hide();
    core::theme::setFocusRingShape(this, look.radius);
    if (busyTextLook()) {
        // Sets the sheet, the icon and the ring's first place in one go. The label it puts back is
        // the one m_label took from the constructor's text.
        setBusy(false);
    } else {
        setStyleSheet(styleSheetFor(false));
        setIcon(idleIcon());
    }
}

QIcon FilledButton::idleIcon() const
{
    if (m_look.icon.isEmpty())
        return QIcon();
    return core::theme::icon(m_look.icon, m_look.iconSize > 0 ? m_look.iconSize : iconSize().width(),
                             m_look.foreground);
}

QSize FilledButton::sizeHint() const
{
    const QSize hint = QPushButton::sizeHint();
    // Without its label or icon a busy button would ask for less room and the form would jump:
    // with an idle hint of 140 px and 40 px now, it still asks for 140. A wider busy text may make
    // it grow.
    return m_busy ? hint.expandedTo(m_idleHint) : hint;
}

QSize FilledButton::minimumSizeHint() const
{
    const QSize hint = QPushButton::minimumSizeHint();
    return m_busy ? hint.expandedTo(m_idleMinimumHint) : hint;
}

QString FilledButton::styleSheetFor(bool busy) const
{
    const FilledButtonLook& look = m_look;
    const QColor hover = look.hover.isValid() ? look.hover : look.background.lighter(112);
    const QColor pressed = look.pressed.isValid() ? look.pressed : look.background.darker(115);
    // Margins that are all zero count as not given, and paddingH then applies to the left and
    // right.
    const QMargins pad = look.padding.isNull() ? QMargins(look.paddingH, 0, look.paddingH, 0) : look.padding;
    // Each arg call fills the lowest places still open, so the calls must stay in the order of the
    // numbers. The margins follow the style sheet's order: top, right, bottom, left. The busy
    // indent is added on the left, making room for the ring before the text.
    QString sheet =
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; "
                       "padding: %4px %5px %6px %7px; }"
                       "QPushButton:hover { background: %8; }"
                       "QPushButton:pressed { background: %9; }")
            .arg(cssColour(look.background), cssColour(look.foreground))
            .arg(look.radius)
            .arg(pad.top())
            .arg(pad.right())
            .arg(pad.bottom())
            .arg(pad.left() + (busy ? look.busyIndent : 0))
            .arg(cssColour(hover), cssColour(pressed));
    // The busy text keeps its colour on the disabled button.
    if (look.disabled.isValid())
        sheet +=
            busyTextLook()
                ? QStringLiteral("QPushButton:disabled { color: %1; background: %2; }")
                      .arg(cssColour(look.foreground), cssColour(look.disabled))
                : QStringLiteral("QPushButton:disabled { background: %1; }").arg(cssColour(look.disabled));
    return sheet;
}

void FilledButton::setBusy(bool busy)
{
    // Only the step from idle to busy stores these. A repeated setBusy(true) would otherwise take
    // the busy text, or the empty one, as the label to bring back.
    if (busy && !m_busy) {
        m_idleHint = QPushButton::sizeHint();
        m_idleMinimumHint = QPushButton::minimumSizeHint();
        // The label in place now comes back afterwards, also one a form gave after construction.
        m_label = text();
    }
    // Set before updateGeometry, because both size hints depend on it.
    m_busy = busy;
    // Clicks are refused while busy. setBusy(false) enables the button whatever its state was
    // before, so a form with its own reason to disable it must do so afterwards.
    setEnabled(!busy);
    setIcon(busy ? QIcon() : idleIcon());
    if (busyTextLook()) {
        setText(busy ? m_look.busyText : m_label);
        setStyleSheet(styleSheetFor(busy));
    } else {
        setText(busy ? QString() : m_label);
        // Named by its label while the ring stands in its place; afterwards by its text again.
        setAccessibleName(busy ? m_label : QString());
    }
    updateGeometry();
    m_progress->setVisible(busy);
    placeRing();
}

void FilledButton::placeRing()
{
    const int d = m_progress->width();
    if (!busyTextLook()) {
        m_progress->move((width() - d) / 2, (height() - m_progress->height()) / 2);
        return;
    }
    // Just before the busy text, centred in what the padding leaves, or at its left edge while the
    // button is still narrower than the text (it grows to it with the next layout).
    const QMargins pad = m_look.padding;
    const int left = pad.left() + m_look.busyIndent;
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // Example with 300 px of width, 16 px of padding on both sides, an indent of 24 and a 100 px
    // text: left is 40, the text starts at 40 + (300 - 40 - 16 - 100) / 2 = 112, and a 16 px ring
    // with a gap of 8 goes to 88. ringMinLeft keeps it from going further left than that limit.
    const int textLeft = left + qMax(0, (width() - left - pad.right() - textWidth) / 2);
    m_progress->move(qMax(m_look.ringMinLeft, textLeft - m_look.ringGap - d),
                     (height() - m_progress->height()) / 2);
}

void FilledButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    // Sized first, as placeRing centres the ring by its present width and height.
    m_progress->resize(m_progress->sizeHint());
    // The ring beside a busy text keeps the place it took when the save started.
    if (!busyTextLook())
        placeRing();
}

MaterialCheckBox::MaterialCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint the box when the pointer enters or leaves, which the halo in paintEvent
    // needs.
    setAttribute(Qt::WA_Hover);
}

void MaterialCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Box and halo are placed from the widget's centre, and no text is drawn. The halo is 40 px
    // across, so a smaller widget cuts it off.
    const QPointF centre = QRectF(rect()).center();
    if (underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::blackAt(20));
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
        // The tick's three points count from the box's corner: in a 40 x 40 widget the box starts
        // at (11, 11) and the tick at (15, 20).
        const QPointF points[3] = {box.topLeft() + QPointF(4, 9), box.topLeft() + QPointF(7.5, 12.5),
                                   box.topLeft() + QPointF(14, 5.5)};
        painter.drawPolyline(points, 3);
    } else {
        painter.setPen(QPen(kOnSurfaceVariant, 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn in by 1 px, half the pen, so that the empty box covers the same 18 px as the
        // filled one.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
}

} // namespace core::ui
