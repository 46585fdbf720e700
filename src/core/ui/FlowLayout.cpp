/*
 * Fills lines with equal columns of items, and one routine, arrange, both measures and places
 * them. heightForWidth runs it without moving anything, to learn the height a width needs;
 * setGeometry runs it again to set each item's place. Both take the contents margins off before
 * they call it, so the height announced for a width is the one the items then fill. Changes to the
 * item list invalidate the layout, so that its size is asked for anew.
 */
#include "core/ui/FlowLayout.h"

#include <QWidget>

namespace core::ui {

FlowLayout::FlowLayout(int itemWidth, int spacing, QWidget* parent) : QLayout(parent), m_itemWidth(itemWidth)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // The layout owns the items still in its list; one handed out by takeAt belongs to the caller.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::arrange(const QRect& area, bool place) const
{
    // A negative spacing counts as none. The gap is added to the area's width below because a line
    // of n items has only n - 1 gaps.
    const int gap = qMax(0, spacing());
    // As many items a line as fit at their width; they then share the line's whole width.
    const int perLine = qMax(1, (area.width() + gap) / (m_itemWidth + gap));
    // With items 100 wide, a gap of 10 and an area of 340: 350 / 110 gives 3 a line, each (340 -
    // 20) / 3 = 106 wide, and the last, starting at 232, gets 108.
    const int width = qMax(1, (area.width() - (perLine - 1) * gap) / perLine);
    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    int inLine = 0;
    for (QLayoutItem* item : m_items) {
        // A hidden item takes no column, so it leaves no hole.
        if (item->isEmpty())
            continue;
        // Wrapping waits for the next item to place, so a full last line adds neither a gap nor an
        // empty line to the height.
        if (inLine == perLine) {
            x = area.left();
            y += lineHeight + gap;
            lineHeight = 0;
            inLine = 0;
        }
        // The last of a full line takes what division left over, to the line's end.
        const int itemWidth = inLine == perLine - 1 ? qMax(1, area.left() + area.width() - x) : width;
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height();
        if (place)
            item->setGeometry(QRect(x, y, itemWidth, height));
        lineHeight = qMax(lineHeight, height);
        ++inLine;
        x += width + gap;
    }
    const bool lineEmpty = inLine == 0;
    return lineEmpty ? 0 : y + lineHeight - area.top();
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const QRect area(0, 0, width - margins.left() - margins.right(), 0);
    return arrange(area, false) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    // Every item on one line.
    int shown = 0;
    for (const QLayoutItem* item : m_items)
        shown += item->isEmpty() ? 0 : 1;
    const QMargins margins = contentsMargins();
    const int width = shown * m_itemWidth + qMax(0, shown - 1) * qMax(0, spacing());
    return QSize(width + margins.left() + margins.right(),
                 heightForWidth(width + margins.left() + margins.right()));
}

QSize FlowLayout::minimumSize() const
{
    // One item, however narrow; the height follows the width given.
    QSize size(0, 0);
    // The width is capped at the item width, so the layout can shrink to one column.
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(
                QSize(qMin(m_itemWidth, item->minimumSize().width()), item->sizeHint().height()));
    }
    const QMargins margins = contentsMargins();
    return size.grownBy(margins);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

} // namespace core::ui
