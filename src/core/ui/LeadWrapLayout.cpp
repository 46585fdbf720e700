/*
 * Lays a row of items on one line, or breaks it into several when their minimum widths and gaps do
 * not fit. The height told for a width and the placing in setGeometry() both take their lines from
 * linesAt() and their heights from lineHeight(), so the two agree. Measuring starts from shown(),
 * which leaves hidden items out, and adding or taking an item invalidates the layout so that Qt
 * measures it again.
 */
#include "core/ui/LeadWrapLayout.h"

#include <QWidget>

namespace core::ui {

LeadWrapLayout::LeadWrapLayout(QWidget* parent) : QLayout(parent) {}

LeadWrapLayout::~LeadWrapLayout()
{
    // The layout owns its items; deleting a QWidgetItem leaves the widget itself to its parent.
    for (const Entry& entry : std::as_const(m_items))
        delete entry.item;
}

void LeadWrapLayout::addWidget(QWidget* widget, int stretch, int spacingBefore)
{
    // Reparents the widget to the one the layout manages, which a QWidgetItem alone does not do.
    addChildWidget(widget);
    m_items.append({new QWidgetItem(widget), stretch, spacingBefore});
    invalidate();
}

void LeadWrapLayout::addItem(QLayoutItem* item)
{
    m_items.append({item, 0, -1});
    invalidate();
}

QLayoutItem* LeadWrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem* LeadWrapLayout::takeAt(int index)
{
    // Null past the end is what stops the usual loop on takeAt(0). An item taken out is the
    // caller's to delete.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index).item;
    invalidate();
    return item;
}

// The pointers lead into m_items, so they hold only until an item is added or taken. When the
// first item is hidden, the next shown one becomes the lead.
QList<const LeadWrapLayout::Entry*> LeadWrapLayout::shown() const
{
    QList<const Entry*> entries;
    for (const Entry& entry : m_items) {
        if (!entry.item->isEmpty())
            entries.append(&entry);
    }
    return entries;
}

int LeadWrapLayout::gapBefore(const Entry& entry) const
{
    return entry.spacingBefore >= 0 ? entry.spacingBefore : qMax(0, spacing());
}

int LeadWrapLayout::lineWidth(const QList<const Entry*>& entries, bool hints) const
{
    int width = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const QLayoutItem* item = entries.at(i)->item;
        width += (hints ? item->sizeHint() : item->minimumSize()).width();
        if (i > 0)
            width += gapBefore(*entries.at(i));
    }
    return width;
}

int LeadWrapLayout::lineHeight(const QList<const Entry*>& entries)
{
    int height = 0;
    for (const Entry* entry : entries)
        height = qMax(height, entry->item->sizeHint().height());
    return height;
}

int LeadWrapLayout::lineGap() const
{
    return m_lineSpacing >= 0 ? m_lineSpacing : qMax(0, spacing());
}

QList<QList<const LeadWrapLayout::Entry*>> LeadWrapLayout::linesAt(int width) const
{
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    const QList<const Entry*> entries = shown();
    // With gaps of 10 and minimum widths of 150, 120, 100 and 90, a room of 490 keeps one line. At
    // 300 the lead goes alone, 120 and 100 share the next line (230), and 90 would make it 330, so
    // it starts a third.
    if (entries.size() <= 1 || room >= lineWidth(entries, false))
        return {entries};
    QList<QList<const Entry*>> lines{entries.mid(0, 1)};
    QList<const Entry*> line;
    for (const Entry* entry : entries.mid(1)) {
        QList<const Entry*> longer = line;
        longer.append(entry);
        // An item wider than the room still takes a line of its own.
        if (!line.isEmpty() && lineWidth(longer, false) > room) {
            lines.append(line);
            longer = {entry};
        }
        line = longer;
    }
    lines.append(line);
    return lines;
}

QSize LeadWrapLayout::sizeHint() const
{
    const QList<const Entry*> entries = shown();
    const QMargins margins = contentsMargins();
    return QSize(lineWidth(entries, true), lineHeight(entries)).grownBy(margins);
}

QSize LeadWrapLayout::minimumSize() const
{
    const QList<const Entry*> entries = shown();
    const QMargins margins = contentsMargins();
    if (entries.isEmpty())
        return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    int width = 0;
    for (const Entry* entry : entries)
        width = qMax(width, entry->item->minimumSize().width());
    // The height of the lead over the rest; a row that needs more lines gets them from its height
    // for its width.
    int height = lineHeight(entries);
    if (entries.size() > 1)
        height = lineHeight(entries.mid(0, 1)) + lineGap() + lineHeight(entries.mid(1));
    return QSize(width, height).grownBy(margins);
}

int LeadWrapLayout::heightForWidth(int width) const
{
    const QList<QList<const Entry*>> lines = linesAt(width);
    const QMargins margins = contentsMargins();
    int height = lineGap() * int(lines.size() - 1);
    for (const QList<const Entry*>& line : lines)
        height += lineHeight(line);
    return height + margins.top() + margins.bottom();
}

void LeadWrapLayout::placeLine(const QList<const Entry*>& entries, const QRect& line) const
{
    int stretch = 0;
    for (const Entry* entry : entries)
        stretch += entry->stretch;
    const int extra = qMax(0, line.width() - lineWidth(entries, false));
    int x = line.left();
    int remaining = extra;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& entry = *entries.at(i);
        if (i > 0)
            x += gapBefore(entry);
        int width = entry.item->minimumSize().width();
        if (entry.stretch > 0) {
            // Shared out of what is left, so that rounding loses nothing.
            const int share = remaining * entry.stretch / stretch;
            remaining -= share;
            stretch -= entry.stretch;
            width += share;
        }
        // What an item at its maximum cannot take is not handed to the others: they move up and
        // the line ends short.
        width = qMin(width, entry.item->maximumSize().width());
        const int height = qMin(line.height(), entry.item->maximumSize().height());
        entry.item->setGeometry(QRect(x, line.top() + (line.height() - height) / 2, width, height));
        x += width;
    }
}

void LeadWrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    // The full width, not that of `area`: linesAt() takes the margins off itself.
    const QList<QList<const Entry*>> lines = linesAt(rect.width());
    m_wrapped = lines.size() > 1;
    int top = area.top();
    for (const QList<const Entry*>& line : lines) {
        const int height = lineHeight(line);
        placeLine(line, QRect(area.left(), top, area.width(), height));
        top += height + lineGap();
    }
}

} // namespace core::ui
