#include "core/ui/FlowLayout.h"

#include <QWidget>

namespace core::ui {

FlowLayout::FlowLayout(int itemWidth, int spacing, QWidget* parent) : QLayout(parent), m_itemWidth(itemWidth)
{
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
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
    const int gap = qMax(0, spacing());
    const int width = qMax(1, qMin(m_itemWidth, area.width()));
    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    bool lineEmpty = true;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        if (!lineEmpty && x + width > area.left() + area.width()) {
            x = area.left();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (place)
            item->setGeometry(QRect(x, y, width, height));
        lineHeight = qMax(lineHeight, height);
        lineEmpty = false;
        x += width + gap;
    }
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
