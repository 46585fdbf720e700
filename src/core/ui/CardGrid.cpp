#include "core/ui/CardGrid.h"

#include <cmath>

namespace core::ui {

CardGrid::CardGrid(const CardGridLook& look, QWidget* parent) : QWidget(parent), m_look(look)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CardGrid::setCards(const QList<QWidget*>& cards)
{
    qDeleteAll(m_cards);
    m_cards = cards;
    for (QWidget* card : m_cards) {
        card->setParent(this);
        card->show();
    }
    place();
    updateGeometry();
}

int CardGrid::columnsFor(int width) const
{
    const int room = qMax(1, width - 2 * m_look.margin);
    int columns = qMax(1, int(std::ceil(double(room + m_look.gap) / (m_look.maxCellWidth + m_look.gap))));
    while (columns > 1 && (room - (columns - 1) * m_look.gap) / columns < m_look.minCellWidth)
        --columns;
    return columns;
}

int CardGrid::cellWidthFor(int width) const
{
    const int room = qMax(1, width - 2 * m_look.margin);
    const int columns = columnsFor(width);
    return qMax(1, qMin(m_look.maxCellWidth, (room - (columns - 1) * m_look.gap) / columns));
}

int CardGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    const int rows = (int(m_cards.size()) + columns - 1) / columns;
    const int cellHeight = int(std::lround(cellWidthFor(width) / m_look.aspect));
    return 2 * m_look.margin + m_look.trailingSpace + rows * cellHeight + qMax(0, rows - 1) * m_look.gap;
}

void CardGrid::resizeEvent(QResizeEvent*)
{
    place();
}

void CardGrid::place()
{
    const int columns = columnsFor(width());
    const int cell = cellWidthFor(width());
    const int cellHeight = int(std::lround(cell / m_look.aspect));
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_cards.at(i)->setGeometry(m_look.margin + column * (cell + m_look.gap),
                                   m_look.margin + row * (cellHeight + m_look.gap), cell, cellHeight);
    }
    setMinimumHeight(heightForWidth(width()));
}

} // namespace core::ui
