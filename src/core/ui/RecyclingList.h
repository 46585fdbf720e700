#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

namespace core::ui {

class RowTab;

// A scrolling column of item widgets for long lists: only the items in view exist, and they are bound
// to other rows as the list scrolls, so a list of thousands shows and scrolls as lightly as ten.
// Items are real widgets (their buttons are buttons, their labels readable), unlike a delegate's.
// A row is measured only when it first comes into sight, and its height is kept until the rows or the
// item width change; the rows not measured yet count as high as the first rows measured on average,
// which the scroll bar shows. As rows come into sight and are measured, the rows in sight stay where they
// are on screen, and a list scrolled to its end stays at its end.
// What `bind` connects for its row takes rowScope(item) as context (core/ui/RowScope.h): the scope is
// renewed before every bind, so no action of an earlier row stays connected.
// Tab goes through the rows' actions as the kit's rule for lists says (core/ui/RowTab.h), the rows
// not laid out yet included, each row coming wholly into view; the item that has the focus keeps its
// row while the list scrolls it out of sight, so that the focus never passes to another row by itself.
// The list itself is a stop of Tab only while the rows in sight offer none (the keys still scroll it).
class RecyclingList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Create = std::function<QWidget*(QWidget* parent)>;
    using Bind = std::function<void(QWidget* item, int row)>;
    // The height of a row's item at a given width; asked once for each row that comes into sight,
    // and again after the rows or the width change.
    using Height = std::function<int(int row, int width)>;

    // Each row is as high as its item's layout makes it at the item width: a spare item, hidden, is
    // bound to the row and measured when the row first comes into sight (see measureByItem).
    RecyclingList(Create create, Bind bind, QWidget* parent = nullptr);
    // Each row is as high as `height` says; for items with no layout that could say it (painted ones).
    // An empty `height` measures the items, as above.
    RecyclingList(Create create, Bind bind, Height height, QWidget* parent = nullptr);

    // Shows `count` rows from the top; bound afresh even when the count is unchanged.
    void setCount(int count);
    int count() const { return m_count; }
    // The items on screen now, top first (tests and accessibility walk these).
    QList<QWidget*> visibleItems() const;
    // The row an item shows; -1 for none.
    int rowOf(const QWidget* item) const;
    // The item that shows `row`, scrolled into sight and bound first if it was not; null when the
    // list has no such row.
    QWidget* showRow(int row);
    // Scrolls the list, or the page that scrolls it, so that `row` shows whole with a little room
    // around it; a row taller than the view shows `control` (in the row) whole instead, or its top.
    void bringRowIntoView(int row, QWidget* control = nullptr);
    // The row whose item holds `widget` (the item or a widget inside it); -1 for none.
    int rowHolding(const QWidget* widget) const;

    void setMargins(int outer, int spacing);
    // Room after the last row (floating buttons over the bottom of the list).
    void setTrailingSpace(int space);

    // The list scrolls with the page around it instead of alone: it takes the height of all its rows
    // and makes only the rows inside `page`'s view, so what sits above the list in that page scrolls
    // away with it. Called once the list sits inside `page`'s widget.
    void scrollWithPage(QAbstractScrollArea* page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Forgets every row's height (the rows or their width changed), keeping the row at the top of the
    // sight where it is on screen.
    // Forgets every measured height and places the rows by the estimate.
    void forgetHeights();
    void remeasure();
    // The top of each row from the heights measured and the estimate for the others.
    void placeTops();
    // The scroll bar's range for the rows laid out, or the list's height when its page scrolls it.
    void fitRange();
    // Measures the rows in sight not measured yet, until every row in sight is.
    void measureInSight();
    void placeItems();
    // The row item that holds `widget`, or null.
    QWidget* itemHolding(const QWidget* widget) const;
    // Puts the items' controls in the window's focus chain in the order of their rows, right after
    // the list, and makes the list a stop of its own only while they offer none.
    void orderTabChain();
    // The part of the rows in sight, in the rows' coordinates: its top and its height.
    std::pair<int, int> window() const;
    // The row at `y` in the rows' coordinates (the last row below them all).
    int rowAt(int y) const;
    // Whatever scrolls the list (its own bar, or its page's) is at its end, past its start.
    bool scrolledToEnd() const;
    // Scrolls so that the sight begins at `top` in the rows' coordinates; to the end when `toEnd`.
    void scrollSightTo(int top, bool toEnd);
    int itemWidth() const;
    // Shows `row` in `item`, its connections to an earlier row cut.
    void bindItem(QWidget* item, int row);
    // The height of `row` at `width`: what the page's Height says, or what its item's layout takes.
    int rowHeight(int row, int width);
    // Binds the spare item to `row` at `width` and gives the height its layout asks at that width.
    int measureByItem(int row, int width);

    Create m_create;
    Bind m_bind;
    Height m_height;
    int m_count = 0;
    int m_outer = 8;
    int m_spacing = 8;
    int m_trailing = 0;
    int m_laidOutWidth = -1;
    QList<int> m_heights; // each row's measured height, -1 while it is not measured
    qint64 m_measuredTotal = 0;
    int m_measuredRows = 0;
    int m_estimate = 0;         // the height a row not measured yet counts for
    bool m_estimateSet = false; // set from the rows measured at the present width
    bool m_measuring = false;
    QList<int> m_tops; // top of each row, then the bottom of the last one
    QList<QWidget*> m_pool;
    // The item rows are measured with when the page gives no Height; made with the first row
    // measured, never shown, so Tab and screen readers never meet it.
    QWidget* m_gauge = nullptr;
    QList<int> m_poolRows;    // the row each pooled item shows, -1 when hidden
    bool m_rebindAll = false; // the items are to show their rows afresh at the next placing
    QPointer<QAbstractScrollArea> m_page;
    RowTab* m_tab = nullptr;
    // The rows in sight at the last placing: the first and the last.
    int m_firstInSight = 0;
    int m_lastInSight = -1;
    // The item that held the window's focus at the last placing, and the one it has just left.
    QPointer<QWidget> m_focusItem;
    QPointer<QWidget> m_leaving;
};

} // namespace core::ui
