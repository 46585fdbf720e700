#pragma once

#include <QList>
#include <QWidget>

namespace core::ui {

struct CardGridLook {
    int maxCellWidth = 300;
    int gap = 20;         // between cells, in both directions
    qreal aspect = 1.0;   // a cell's width divided by its height
    int margin = 0;       // around the cells
    int minCellWidth = 0; // fewer columns rather than cells narrower than this (one column at least)
    // A row as tall as its tallest card needs at the cells' width, never shorter than the aspect
    // gives: a card that grows (a text unfolded) pushes the rows below it down instead of being cut.
    bool rowsGrowToFit = false;
    // Each row as high as its tallest card needs at the cells' width, whatever the aspect: a card
    // alone on its line is as high as its own card, with no room left empty under it.
    bool rowsAsHighAsCards = false;
};

class RowTab;

// Cards in as many columns of at most maxCellWidth as the width holds, every cell of the same size
// (or, with rowsGrowToFit, every cell of a row); its height follows its width, so that it sits in a
// scroll area with a resizable widget. A card whose size constraints change asks for a new placing
// with updateGeometry().
// Tab goes through the cards' actions as the kit's rule for lists says (core/ui/RowTab.h), card by
// card in their order, each card coming wholly into view of the scroll area that holds the grid.
class CardGrid : public QWidget {
    Q_OBJECT
public:
    explicit CardGrid(const CardGridLook& look, QWidget* parent = nullptr);

    // Takes the cards (the ones before are deleted), in order.
    void setCards(const QList<QWidget*>& cards);
    const QList<QWidget*>& cards() const { return m_cards; }
    int columnsFor(int width) const;
    void setRowsGrowToFit(bool grow);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int cellWidthFor(int width) const;
    int cardHolding(const QWidget* widget) const;
    // Scrolls the scroll area that holds the grid so that card `index` shows whole with a little room
    // around it; a card taller than the view shows `control` (in the card) whole instead.
    void bringCardIntoView(int index, QWidget* control) const;
    // The height of each row at this width.
    QList<int> rowHeightsFor(int width) const;
    void place();

    CardGridLook m_look;
    QList<QWidget*> m_cards;
    RowTab* m_tab = nullptr;
};

} // namespace core::ui
