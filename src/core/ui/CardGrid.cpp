/*
 * Places cards by hand, without a QLayout, starting from the width: it gives the number of
 * columns, then the cell width, then the height of each row. place() and heightForWidth() go
 * through the same helpers, so the height asked of the parent matches where the cards end. New
 * cards, a resize, a change of the row rule or a card's request for another size lead back to
 * place().
 */
#include "core/ui/CardGrid.h"

#include "core/ui/RowTab.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>

#include <cmath>

namespace core::ui {

CardGrid::CardGrid(const CardGridLook& look, QWidget* parent) : QWidget(parent), m_look(look)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_tab = new RowTab(
        this, {
                  .count = [this] { return int(m_cards.size()); },
                  .parts = [this](int index) -> QList<QWidget*> {
                      if (index < 0 || index >= m_cards.size())
                          return {};
                      return {m_cards.at(index)};
                  },
                  .rowOf = [this](const QWidget* widget) { return cardHolding(widget); },
                  .bringIntoView = [this](int index, QWidget* control) { bringCardIntoView(index, control); },
              });
}

void CardGrid::setCards(const QList<QWidget*>& cards)
{
    // The old cards are deleted at once, so the new list must hold none of them.
    qDeleteAll(m_cards);
    m_cards = cards;
    for (QWidget* card : m_cards) {
        card->setParent(this);
        // setParent hides a widget, so each card has to be shown again.
        card->show();
        m_tab->watch(card);
    }
    place();
    updateGeometry();
}

int CardGrid::cardHolding(const QWidget* widget) const
{
    // Climbs to the direct child of the grid; the grid itself, a widget outside it or a child that
    // is no card gives -1.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->parentWidget() == this)
            return int(m_cards.indexOf(const_cast<QWidget*>(at)));
    return -1;
}

void CardGrid::bringCardIntoView(int index, QWidget* control) const
{
    // Room left around a card brought into view, as the kit leaves around any row.
    constexpr int kMargin = 8;
    QWidget* card = m_cards.value(index);
    for (QWidget* at = parentWidget(); card && at; at = at->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(at);
        // Only a scroll area whose content holds the grid will do; the nearest such one is
        // scrolled and the climb stops there.
        if (!area || !area->widget() || !(area->widget() == this || area->widget()->isAncestorOf(this)))
            continue;
        const bool fits = card->height() + 2 * kMargin <= area->viewport()->height();
        area->ensureWidgetVisible(fits || !control ? card : control, 0, kMargin);
        return;
    }
}

void CardGrid::setRowsGrowToFit(bool grow)
{
    m_look.rowsGrowToFit = grow;
    place();
    updateGeometry();
}

int CardGrid::columnsFor(int width) const
{
    const int room = qMax(1, width - 2 * m_look.margin);
    // n cells and their gaps need n * (maxCellWidth + gap) - gap, hence the gap added to the room.
    // With the default look, a width of 960 gives ceil(980 / 320) = 4 columns of 225; a
    // minCellWidth of 250 then brings it down to 3.
    int columns = qMax(1, int(std::ceil(double(room + m_look.gap) / (m_look.maxCellWidth + m_look.gap))));
    while (columns > 1 && (room - (columns - 1) * m_look.gap) / columns < m_look.minCellWidth)
        --columns;
    return columns;
}

int CardGrid::cellWidthFor(int width) const
{
    const int room = qMax(1, width - 2 * m_look.margin);
    const int columns = columnsFor(width);
    // The cap matters once minCellWidth has removed a column: 960 over 3 columns would give 306,
    // kept to 300.
    return qMax(1, qMin(m_look.maxCellWidth, (room - (columns - 1) * m_look.gap) / columns));
}

namespace {

// The least height `card` can be given at `width` without cutting what it shows.
int cardNeedsHeight(const QWidget* card, int width)
{
    if (QLayout* layout = card->layout())
        return layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width)
                                           : layout->totalMinimumSize().height();
    return card->hasHeightForWidth() ? card->heightForWidth(width) : card->minimumSizeHint().height();
}

} // namespace

QList<int> CardGrid::rowHeightsFor(int width) const
{
    const int columns = columnsFor(width);
    // Rounded up: 7 cards in 3 columns take 3 rows, and an empty grid has none.
    const int rows = (int(m_cards.size()) + columns - 1) / columns;
    const int cell = cellWidthFor(width);
    QList<int> heights(rows, m_look.rowsAsHighAsCards ? 0 : int(std::lround(cell / m_look.aspect)));
    if (m_look.rowsGrowToFit || m_look.rowsAsHighAsCards) {
        for (int i = 0; i < m_cards.size(); ++i) {
            // A hidden card keeps its cell but adds no height to its row.
            if (!m_cards.at(i)->isHidden())
                heights[i / columns] = qMax(heights[i / columns], cardNeedsHeight(m_cards.at(i), cell));
        }
    }
    return heights;
}

int CardGrid::heightForWidth(int width) const
{
    const QList<int> rows = rowHeightsFor(width);
    int height = 2 * m_look.margin + qMax(0, int(rows.size()) - 1) * m_look.gap;
    for (int row : rows)
        height += row;
    return height;
}

bool CardGrid::event(QEvent* event)
{
    // A card without a layout around it tells its parent that it needs another size.
    if (event->type() == QEvent::LayoutRequest && (m_look.rowsGrowToFit || m_look.rowsAsHighAsCards)) {
        place();
        updateGeometry();
    }
    return QWidget::event(event);
}

void CardGrid::resizeEvent(QResizeEvent*)
{
    place();
}

void CardGrid::place()
{
    const int columns = columnsFor(width());
    const int cell = cellWidthFor(width());
    const QList<int> rows = rowHeightsFor(width());
    int top = m_look.margin;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        if (i > 0 && column == 0)
            top += rows.at(row - 1) + m_look.gap;
        m_cards.at(i)->setGeometry(m_look.margin + column * (cell + m_look.gap), top, cell, rows.at(row));
    }
    // A resizable scroll area takes this minimum as the height to scroll over. If setting it
    // resizes the grid in height alone, the cards are placed as before, since only the width
    // counts.
    setMinimumHeight(heightForWidth(width()));
}

} // namespace core::ui
