/*
 * A text field painted by hand around a frameless QLineEdit, with a label that floats up when the
 * field has focus or text. The widget draws the box, border, prefix icon and label; the line edit,
 * the password toggle and the error text are child widgets placed by layoutChildren(). boxHeight()
 * is the common measure for painting, placing and the size hint, and the error goes below it.
 * Focus and text are read from the line edit at paint time, so changes to them only need a
 * repaint.
 */
#include "core/ui/FilledTextField.h"

#include "core/ui/ControlKind.h"
#include "core/ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace core::ui {

namespace {
constexpr int kIconSize = 24;
constexpr int kIconGap = 12;
constexpr qreal kFloatingScale = 0.75;
} // namespace

FilledTextField::FilledTextField(const QString& label, const QString& prefixIcon, const FieldStyle& style,
                                 QWidget* parent)
    : QWidget(parent), m_label(label), m_prefixIcon(prefixIcon), m_style(style)
{
    markAsControl(this);
    // Defaults go into this field's own copy of the style, before the children below take their
    // fonts from it.
    if (theme::isUnset(m_style.labelFont))
        m_style.labelFont = theme::font(theme::kRoboto, 16);
    if (theme::isUnset(m_style.textFont))
        m_style.textFont = theme::font(theme::kRoboto, 16);
    if (theme::isUnset(m_style.errorFont))
        m_style.errorFont = theme::font(theme::kRoboto, 12);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);

    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(m_style.textFont);
    m_edit->setAccessibleName(label);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(
        theme::sheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; "
                                    "padding: 0; lineedit-password-character: 8226; }"))
            .arg(m_style.textColor.name(QColor::HexArgb)));
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Text, m_style.textColor);
    m_edit->setPalette(pal);
    // The focus lands on the line edit, not on this widget, so its focus events have to be watched
    // from here.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    // The first character typed or the last one erased can move the label, which this widget
    // paints.
    connect(m_edit, &QLineEdit::textChanged, this, qOverload<>(&QWidget::update));

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("fieldError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(m_style.errorFont);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(m_style.errorColor.name(QColor::HexArgb)));
    m_error->hide();
}

QString FilledTextField::text() const
{
    return m_edit->text();
}

void FilledTextField::setText(const QString& text)
{
    m_edit->setText(text);
}

void FilledTextField::enablePasswordToggle(const QColor& iconColor)
{
    // Must be set before updateTrailingIcon(), which draws the icon in this colour.
    m_trailingColor = iconColor;
    m_edit->setEchoMode(QLineEdit::Password);
    m_trailing = new QToolButton(this);
    m_trailing->setObjectName(QStringLiteral("visibilityToggle"));
    m_trailing->setAutoRaise(true);
    m_trailing->setCursor(Qt::PointingHandCursor);
    m_trailing->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_trailing->setIconSize(QSize(kIconSize, kIconSize));
    connect(m_trailing, &QToolButton::clicked, this, [this] {
        m_edit->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
        updateTrailingIcon();
    });
    updateTrailingIcon();
    layoutChildren();
}

bool FilledTextField::isTextHidden() const
{
    // The echo mode is the only record of the toggle's state, so the icon and the text can't
    // disagree.
    return m_edit->echoMode() == QLineEdit::Password;
}

void FilledTextField::updateTrailingIcon()
{
    if (!m_trailing)
        return;
    const bool hidden = isTextHidden();
    m_trailing->setIcon(theme::icon(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                    kIconSize, m_trailingColor));
    // The icon shows the present state, while the name tells what a click will do.
    m_trailing->setAccessibleName(hidden ? QStringLiteral("Afficher le mot de passe")
                                         : QStringLiteral("Masquer le mot de passe"));
}

void FilledTextField::setErrorText(const QString& error)
{
    m_error->setText(error);
    // Visibility changes before the two calls below, because sizeHint() and layoutChildren() count
    // the error only while it is visible.
    m_error->setVisible(!error.isEmpty());
    updateGeometry();
    layoutChildren();
}

QString FilledTextField::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

// With a vertical padding of 16 and both fonts 19 px high, this is 32 + 19 + qCeil(8.55) = 60.
int FilledTextField::boxHeight() const
{
    const QFontMetrics text(m_style.textFont);
    const QFontMetrics label(m_style.labelFont);
    // Room for the floated label above the typed line, as a filled material field has.
    return 2 * m_style.paddingV + text.height() + qCeil(label.height() * kFloatingScale * 0.6);
}

QSize FilledTextField::sizeHint() const
{
    int h = boxHeight();
    if (m_error->isVisible())
        h += 4 + m_error->sizeHint().height();
    return {200, h};
}

// The width the field needs to show its floated label whole, as paintEvent() doesn't elide it in
// that state. The label font must be sized in pixels: pixelSize() is -1 for a font in points, and
// qMax() would turn that into 1 px.
int FilledTextField::floatingLabelWidth() const
{
    QFont labelFont = m_style.labelFont;
    labelFont.setPixelSize(qMax(1, qRound(labelFont.pixelSize() * kFloatingScale)));
    const int left = m_prefixIcon.isEmpty() ? m_style.paddingH : 12 + kIconSize + kIconGap;
    return left + QFontMetrics(labelFont).horizontalAdvance(m_label) + m_style.paddingH;
}

void FilledTextField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void FilledTextField::layoutChildren()
{
    const int h = boxHeight();
    int left = m_style.paddingH;
    if (!m_prefixIcon.isEmpty())
        left = 12 + kIconSize + kIconGap;
    int right = m_style.paddingH;
    if (m_trailing) {
        // The 32-px button stands 12 px from the right edge; with a gap of 4 the text stops 48 px
        // short of it, the same 48 that paintEvent() keeps free for the resting label.
        m_trailing->setGeometry(width() - 12 - 32, (h - 32) / 2, 32, 32);
        right = 12 + 32 + 4;
    }
    const QFontMetrics text(m_style.textFont);
    // The line sits low in the box to leave the top to the floated label: a height of 60, padding
    // of 16 and text of 19 put it at 27.
    const int editTop = h - m_style.paddingV - text.height() + 2;
    // At least 10 px wide, so a very narrow field never gives the line edit a negative width.
    m_edit->setGeometry(left, editTop, qMax(10, width() - left - right), text.height() + 2);
    if (m_error->isVisible())
        m_error->setGeometry(12, h + 4, width() - 24, m_error->heightForWidth(width() - 24));
}

bool FilledTextField::eventFilter(QObject* watched, QEvent* event)
{
    // Qt moves the focus before it sends these events, so hasFocus() already tells the new state
    // in updateHint(). The event is passed on, as the line edit needs it for its cursor.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updateHint();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void FilledTextField::setHint(const QString& hint)
{
    m_hint = hint;
    updateHint();
}

void FilledTextField::updateHint()
{
    // At rest the label sits where the hint would: the hint shows only once the label has floated.
    m_edit->setPlaceholderText(m_edit->hasFocus() ? m_hint : QString());
}

void FilledTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel centres a 1-px outline on whole pixels.
    const QRectF box(0.5, 0.5, width() - 1.0, boxHeight() - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, m_style.radius, m_style.radius);
    painter.fillPath(path, m_style.fill);
    const bool focused = m_edit->hasFocus();
    // A style with an error border width of 0 keeps its usual border in error and shows only the
    // message.
    const bool inError = m_error->isVisible() && m_style.errorBorderWidth > 0;
    if (inError) {
        const qreal w = focused && m_style.focusedErrorBorderWidth > 0 ? m_style.focusedErrorBorderWidth
                                                                       : m_style.errorBorderWidth;
        painter.setPen(QPen(m_style.errorColor, w));
        // Moves the line inwards as the pen gets thicker, so the border's outer edge stays on the
        // widget's edge: a width of 2 puts the line at 1.0, covering 0 to 2.
        painter.drawRoundedRect(box.adjusted(w / 2 - 0.5, w / 2 - 0.5, 0.5 - w / 2, 0.5 - w / 2),
                                m_style.radius, m_style.radius);
    } else if (focused) {
        painter.setPen(QPen(m_style.focusedBorder, m_style.focusedBorderWidth));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_style.radius, m_style.radius);
    } else if (isEnabled() && m_style.enabledBorder.alpha() > 0) {
        painter.setPen(QPen(m_style.enabledBorder, m_style.enabledBorderWidth));
        painter.drawPath(path);
    }

    int left = m_style.paddingH;
    if (!m_prefixIcon.isEmpty()) {
        const QPixmap icon =
            theme::iconPixmap(m_prefixIcon, kIconSize, m_style.iconColor, devicePixelRatioF());
        painter.drawPixmap(12, (boxHeight() - kIconSize) / 2, icon);
        // Must equal the left edge in layoutChildren(), or the label and the typed text no longer
        // line up.
        left = 12 + kIconSize + kIconGap;
    }

    const bool floating = focused || !m_edit->text().isEmpty();
    QFont labelFont = m_style.labelFont;
    painter.setPen(m_style.labelColor);
    if (floating) {
        labelFont.setPixelSize(qMax(1, qRound(labelFont.pixelSize() * kFloatingScale)));
        painter.setFont(labelFont);
        const QFontMetrics fm(labelFont);
        // drawText() takes the baseline here: with the line edit at 27 and a descent of 3 it is
        // 20, which leaves 4 px between the label and the line edit.
        painter.drawText(QPointF(left, m_edit->geometry().top() - 4 - fm.descent()), m_label);
    } else {
        painter.setFont(labelFont);
        const QFontMetrics fm(labelFont);
        const int right = m_trailing ? 48 : m_style.paddingH;
        const QString shown = fm.elidedText(m_label, Qt::ElideRight, width() - left - right);
        painter.drawText(QRectF(left, 0, width() - left - right, boxHeight()),
                         Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
}

} // namespace core::ui
