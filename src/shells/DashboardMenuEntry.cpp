/*
 * Sizes and paints one menu button: a rounded background, an icon, a label on one line and
 * sometimes a chevron. The size hints, the cutting of the label and the painting share labelFont()
 * and labelRoom(), so the text is measured in the font it is drawn in. Hover and press change only
 * the background, while highlighting can also change the font and the room left, and so the size
 * asked for.
 */
#include "shells/DashboardMenuEntry.h"

#include "core/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace shells {

namespace {

constexpr int kIconSize = 24;
constexpr int kIconGap = 8;
constexpr qreal kRadius = 8;
constexpr int kChevronSize = 20;

} // namespace

DashboardMenuEntry::DashboardMenuEntry(const QString& icon, const QString& label, int pageIndex,
                                       QWidget* parent, const MenuEntryLook& look)
    : QAbstractButton(parent), m_icon(icon), m_pageIndex(pageIndex), m_look(look)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the entry, but clicking it does not take the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashboardMenuEntry::setHighlighted(bool highlighted)
{
    // Setting the same state again costs neither a new layout nor a repaint.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    // The highlighted label is heavier: its width changes.
    updateGeometry();
    update();
}

QFont DashboardMenuEntry::labelFont() const
{
    return core::theme::font(core::theme::kPoppins, 16,
                             m_highlighted ? m_look.highlightWeight : QFont::Medium);
}

int DashboardMenuEntry::labelRoom(int width) const
{
    // With the default look, an entry 200 wide leaves 200 - 32 - 24 - 8 = 136 for the label; a
    // chevron takes 28 more, leaving 108. The result is negative when the width is less than the
    // fixed parts.
    const int chevron = showsChevron() ? kIconGap + kChevronSize : 0;
    return width - 2 * m_look.horizontalPadding - kIconSize - kIconGap - chevron;
}

QString DashboardMenuEntry::shownLabel() const
{
    // The clamp keeps a very narrow entry from passing a negative width to the eliding.
    return QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, qMax(0, labelRoom(width())));
}

QSize DashboardMenuEntry::sizeHint() const
{
    // The advance is fractional and eliding measures it unrounded: a width rounded down would cut the
    // last letter of a label given exactly what it asked for.
    const int labelWidth = qCeil(QFontMetricsF(labelFont()).horizontalAdvance(text())) + 1;
    // labelRoom(0) is minus the width of everything but the label, so subtracting it adds those
    // parts back: -64 with the default look, hence a label of 100 asks for 164.
    return {labelWidth - labelRoom(0),
            qMax(kIconSize, QFontMetrics(labelFont()).height()) + 2 * m_look.verticalPadding};
}

QSize DashboardMenuEntry::minimumSizeHint() const
{
    // U+2026 is the "…" that eliding leaves, so the narrowest entry still fits it beside the icon.
    return {QFontMetrics(labelFont()).horizontalAdvance(QString(QChar(0x2026))) - labelRoom(0),
            sizeHint().height()};
}

void DashboardMenuEntry::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void DashboardMenuEntry::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void DashboardMenuEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (m_highlighted) {
        painter.fillPath(shape, m_look.highlightFill);
        if (m_look.highlightBorder.isValid()) {
            QPainterPath outline;
            // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole stroke
            // inside the widget instead of clipping its outer half.
            outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
            painter.strokePath(outline, QPen(m_look.highlightBorder, 1));
        }
    }
    // Pressed wins over hovered, and either tint is laid over the highlight rather than replacing
    // it.
    if (isDown())
        painter.fillPath(shape, core::theme::whiteAt(46));
    else if (m_hovered)
        painter.fillPath(shape, core::theme::whiteAt(20));

    const QRect content = rect().adjusted(m_look.horizontalPadding, m_look.verticalPadding,
                                          -m_look.horizontalPadding, -m_look.verticalPadding);
    // QRect::center() rounds down for an even height, which the + 1 makes up for: content from 12
    // to 35 has its centre at 23, and 23 - 12 + 1 puts the icon's top at 12.
    const QRect iconRect(content.left(), content.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
    const QColor iconColour = m_highlighted ? m_look.highlightIcon : QColor(Qt::white);
    painter.drawPixmap(
        iconRect, m_look.outlinedIcons
                      ? core::theme::outlinedIconPixmap(m_icon, kIconSize, iconColour, devicePixelRatioF())
                      : core::theme::iconPixmap(m_icon, kIconSize, iconColour, devicePixelRatioF()));

    int chevronRoom = 0;
    if (showsChevron()) {
        chevronRoom = kIconGap + kChevronSize;
        // right() is the last column inside the rectangle, so the + 1 ends the chevron exactly on
        // it: with right() at 183 it covers 164 to 183.
        const QRect chevronRect(content.right() - kChevronSize + 1,
                                content.center().y() - kChevronSize / 2 + 1, kChevronSize, kChevronSize);
        painter.drawPixmap(chevronRect, core::theme::iconPixmap(QStringLiteral("chevron_right"), kChevronSize,
                                                                m_look.highlightIcon, devicePixelRatioF()));
    }

    painter.setFont(labelFont());
    painter.setPen(m_highlighted ? m_look.highlightLabel : core::theme::whiteAt(217));
    // This width must stay equal to labelRoom(width()), which shownLabel() cuts the text to; a
    // part added to one has to be added to the other.
    const QRect textRect = content.adjusted(kIconSize + kIconGap, 0, -chevronRoom, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownLabel());
}

} // namespace shells
