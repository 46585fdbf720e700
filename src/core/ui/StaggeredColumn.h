#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QVariantAnimation;

namespace core::ui {

class RowTab;

// A column of cards that, when played, slides each card from half its width to the right to its
// place, card i of n over the part of the run from i/n to the end (ease-out cubic). Inside a scroll
// area it builds a row's card only once the row comes into view, so a list of thousands shows as
// fast as its first screen. Each row is as high as its own card asks at the column's width; a row not
// built yet counts as high as the rows built so far on average, until it comes into view.
// Tab goes through the cards' actions as the kit's rule for lists says (core/ui/RowTab.h), the rows
// not built yet included, each card coming wholly into view.
class StaggeredColumn : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget*(int row)>;

    explicit StaggeredColumn(int durationMs, QWidget* parent = nullptr);
    // Takes the cards over (the previous ones are deleted) and shows them at rest.
    void setCards(const QList<QWidget*>& cards);
    // `count` rows whose cards `build` makes when they come into view (the previous ones are deleted).
    void setRows(int count, Build build);
    // The margins at the sides and at the top and bottom, and the space between two cards.
    void setMargins(int side, int top, int spacing);
    int count() const { return m_count; }
    // The cards built so far, in row order.
    QList<QWidget*> cards() const;
    void play();
    bool isPlaying() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void reset(int count, Build build);
    void place();
    QWidget* cardAt(int row);
    int cardWidthFor(int width) const;
    // Measures again, at `cardWidth`, the cards built (the first row's card built for it when none
    // is), when the width changed since they were measured.
    void measureAt(int cardWidth);
    // The height `row`'s card asks at the width the rows were measured at; it is built for it.
    int measure(int row);
    // The top of each row from the heights measured and the estimate for the others, then the
    // bottom of the last row.
    void placeTops();
    int totalHeight() const;
    // The view that scrolls the column: the scroll area whose viewport holds it, or null.
    QAbstractScrollArea* scrollingArea() const;
    int rowHolding(const QWidget* widget) const;
    // Scrolls the view so that `row` shows whole with a little room around it; a row taller than the
    // view shows `control` (in the row) whole instead, or its top.
    void bringRowIntoView(int row, QWidget* control);
    // Puts `card`'s controls in the window's focus chain after those of the row before it.
    void orderTabChain(int row);

    int m_count = 0;
    Build m_build;
    QList<QWidget*> m_built; // by row; null until built
    QList<int> m_heights;    // by row; -1 until measured at m_measuredWidth
    QList<int> m_tops;       // the top of each row, then the bottom of the last one
    int m_estimate = 0;
    int m_side = 16;
    int m_top = 8;
    int m_spacing = 8;
    int m_measuredWidth = -1;
    bool m_placing = false;
    QVariantAnimation* m_run = nullptr;
    qreal m_progress = 1;
    RowTab* m_tab = nullptr;
};

} // namespace core::ui
