#include "shells/DashboardMenuEntry.h"

#include "core/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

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
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashboardMenuEntry::setHighlighted(bool highlighted)
{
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
    const int chevron = showsChevron() ? kIconGap + kChevronSize : 0;
    return width - 2 * m_look.horizontalPadding - kIconSize - kIconGap - chevron;
}

int DashboardMenuEntry::labelLines(int room) const
{
    const QFontMetrics metrics(labelFont());
    if (metrics.horizontalAdvance(text()) <= room)
        return 1;
    return metrics.boundingRect(QRect(0, 0, qMax(1, room), 10000), Qt::TextWordWrap, text()).height() >
                   metrics.lineSpacing()
               ? 2
               : 1;
}

int DashboardMenuEntry::heightForWidth(int width) const
{
    const QFontMetrics metrics(labelFont());
    const int lines = labelLines(labelRoom(width));
    return qMax(kIconSize, metrics.height() + (lines - 1) * metrics.lineSpacing()) +
           2 * m_look.verticalPadding;
}

// As wide as the label needs to show whole, on one line or, for a label of several words, on two;
// as high as one line. The menu gives each entry the height its width asks for.
QSize DashboardMenuEntry::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    const QString label = text();
    const int oneLine = metrics.horizontalAdvance(label);
    int needed = oneLine;
    for (qsizetype at = label.indexOf(u' '); at > 0; at = label.indexOf(u' ', at + 1))
        needed = qMin(needed, qMax(metrics.horizontalAdvance(label.left(at)),
                                   metrics.horizontalAdvance(label.mid(at + 1))));
    return {needed - labelRoom(0), heightForWidth(oneLine - labelRoom(0))};
}

QSize DashboardMenuEntry::minimumSizeHint() const
{
    return {-labelRoom(0), sizeHint().height()};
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
            outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
            painter.strokePath(outline, QPen(m_look.highlightBorder, 1));
        }
    }
    if (isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 46));
    else if (m_hovered)
        painter.fillPath(shape, QColor(255, 255, 255, 20));

    const QRect content = rect().adjusted(m_look.horizontalPadding, m_look.verticalPadding,
                                          -m_look.horizontalPadding, -m_look.verticalPadding);
    const QRect iconRect(content.left(), content.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
    const QColor iconColour = m_highlighted ? m_look.highlightIcon : QColor(Qt::white);
    painter.drawPixmap(
        iconRect, m_look.outlinedIcons
                      ? core::theme::outlinedIconPixmap(m_icon, kIconSize, iconColour, devicePixelRatioF())
                      : core::theme::iconPixmap(m_icon, kIconSize, iconColour, devicePixelRatioF()));

    int chevronRoom = 0;
    if (showsChevron()) {
        chevronRoom = kIconGap + kChevronSize;
        const QRect chevronRect(content.right() - kChevronSize + 1,
                                content.center().y() - kChevronSize / 2 + 1, kChevronSize, kChevronSize);
        painter.drawPixmap(chevronRect, core::theme::iconPixmap(QStringLiteral("chevron_right"), kChevronSize,
                                                                m_look.highlightIcon, devicePixelRatioF()));
    }

    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(m_highlighted ? m_look.highlightLabel : QColor(255, 255, 255, 217));
    const QRect textRect = content.adjusted(kIconSize + kIconGap, 0, -chevronRoom, 0);
    const QFontMetrics metrics(font);
    if (labelLines(textRect.width()) == 1) {
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        return;
    }
    // Two lines: as many words as fit on the first, the rest on the second, ended with "…" when
    // even that is too long.
    const QString label = text();
    qsizetype cut = label.size();
    while (cut > 0 && metrics.horizontalAdvance(label.left(cut)) > textRect.width())
        cut = label.lastIndexOf(u' ', cut - 1);
    if (cut <= 0)
        cut = label.indexOf(u' ') > 0 ? label.indexOf(u' ') : label.size();
    const QString first = metrics.elidedText(label.left(cut), Qt::ElideRight, textRect.width());
    const QString second = metrics.elidedText(label.mid(cut).trimmed(), Qt::ElideRight, textRect.width());
    const int top = textRect.center().y() - (metrics.height() + metrics.lineSpacing()) / 2;
    painter.drawText(QRect(textRect.left(), top, textRect.width(), metrics.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, first);
    painter.drawText(QRect(textRect.left(), top + metrics.lineSpacing(), textRect.width(), metrics.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, second);
}

} // namespace shells
