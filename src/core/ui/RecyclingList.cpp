#include "core/ui/RecyclingList.h"

#include "core/Bounds.h"

#include "core/ui/RowScope.h"
#include "core/ui/RowTab.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace core::ui {

namespace {

// The widgets of `item` that take the focus (Tab's order is only kept among those), itself first.
QList<QWidget*> tabStopsOf(QWidget* item)
{
    QList<QWidget*> stops;
    if (item->focusPolicy() != Qt::NoFocus)
        stops.append(item);
    for (QWidget* part : item->findChildren<QWidget*>())
        if (part->focusPolicy() != Qt::NoFocus)
            stops.append(part);
    return stops;
}

// Lays `item` out at once for the row just bound to it. The sizes its layouts keep of their parts
// (a line whose text or visibility the row changed, inside a widget of its own) are thrown away
// first: they are renewed only when the events the change posted run, which a hidden item never
// gets, so the row would be laid out, or measured, with those of the row bound before it.
void layOutForRow(QWidget* item)
{
    for (QWidget* part : item->findChildren<QWidget*>())
        part->updateGeometry();
    const QList<QLayout*> layouts = item->findChildren<QLayout*>();
    for (QLayout* layout : layouts)
        layout->invalidate();
    // The outer layouts first: each places the widgets whose own layouts come after it.
    for (QLayout* layout : layouts)
        layout->activate();
}

// Room left around a row brought into view, as the kit leaves around any control.
constexpr int kRowInViewMargin = 8;

} // namespace

RecyclingList::RecyclingList(Create create, Bind bind, QWidget* parent)
    : RecyclingList(std::move(create), std::move(bind), Height(), parent)
{
}

RecyclingList::RecyclingList(Create create, Bind bind, Height height, QWidget* parent)
    : QAbstractScrollArea(parent), m_create(std::move(create)), m_bind(std::move(bind)),
      m_height(std::move(height))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
    m_tab = new RowTab(
        this, {
                  .count = [this] { return m_count; },
                  .parts = [this](int row) -> QList<QWidget*> {
                      QWidget* item = showRow(row);
                      return item ? QList<QWidget*>{item} : QList<QWidget*>{};
                  },
                  .rowOf = [this](const QWidget* widget) { return rowHolding(widget); },
                  .bringIntoView = [this](int row, QWidget* control) { bringRowIntoView(row, control); },
              });
}

void RecyclingList::setMargins(int outer, int spacing)
{
    m_outer = outer;
    m_spacing = spacing;
    remeasure();
    placeItems();
}

void RecyclingList::setTrailingSpace(int space)
{
    m_trailing = space;
    fitRange();
    placeItems();
}

void RecyclingList::scrollWithPage(QAbstractScrollArea* page)
{
    m_page = page;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows in sight change whenever the page scrolls (its widget moves), its view changes size,
    // or anything between the list and that view moves.
    for (QWidget* at = parentWidget(); at; at = at->parentWidget()) {
        at->installEventFilter(this);
        if (at == page->viewport())
            break;
    }
    fitRange();
    placeItems();
}

void RecyclingList::setCount(int count)
{
    m_count = count;
    // The rows behind the same indexes may have changed.
    forgetHeights();
    verticalScrollBar()->setValue(0);
    placeItems();
}

QList<QWidget*> RecyclingList::visibleItems() const
{
    QList<QWidget*> items;
    for (qsizetype i = 0; i < m_pool.size(); ++i) {
        // The item that keeps the focus for its row out of sight is not on screen.
        const int row = m_poolRows.at(i);
        if (m_pool.at(i)->isVisibleTo(viewport()) && row >= m_firstInSight && row <= m_lastInSight)
            items.append(m_pool.at(i));
    }
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return items;
}

int RecyclingList::rowOf(const QWidget* item) const
{
    const qsizetype at = item ? m_pool.indexOf(const_cast<QWidget*>(item)) : -1;
    return at < 0 ? -1 : m_poolRows.at(at);
}

QWidget* RecyclingList::itemHolding(const QWidget* widget) const
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->parentWidget() == viewport())
            return m_pool.contains(const_cast<QWidget*>(at)) ? const_cast<QWidget*>(at) : nullptr;
    return nullptr;
}

QWidget* RecyclingList::showRow(int row)
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const auto bound = [this, row]() -> QWidget* {
        const qsizetype at = m_poolRows.indexOf(row);
        return at >= 0 && m_pool.at(at)->isVisibleTo(viewport()) ? m_pool.at(at) : nullptr;
    };
    if (QWidget* item = bound())
        return item;
    bringRowIntoView(row);
    return bound();
}

void RecyclingList::bringRowIntoView(int row, QWidget* control)
{
    if (row < 0 || row >= m_count)
        return;
    // Measured on the way: a row measured as it comes into sight moves what lies under it, so the
    // list looks again until the row stands where it should.
    for (int round = 0; round < 4; ++round) {
        const auto [from, sight] = window();
        const int top = m_tops.at(row);
        const int height = m_tops.at(row + 1) - m_spacing - top;
        int wantTop = top;
        int wantHeight = height;
        if (height + 2 * kRowInViewMargin <= sight) {
            wantTop -= kRowInViewMargin;
            wantHeight += 2 * kRowInViewMargin;
        } else if (QWidget* item = control ? itemHolding(control) : nullptr;
                   item && rowOf(item) == row && control->height() <= sight) {
            // Taller than the view: the control shows whole, where it stands in its row.
            wantTop = top + control->mapTo(item, QPoint(0, 0)).y();
            wantHeight = control->height();
        } else {
            wantHeight = std::min(height, sight);
        }
        int to = from;
        if (wantTop < from)
            to = wantTop;
        else if (wantTop + wantHeight > from + sight)
            to = wantTop + wantHeight - sight;
        if (to == from)
            break;
        scrollSightTo(std::max(0, to), false);
        placeItems();
        if (window().first == from)
            break; // as far as the list or its page can go
    }
}

int RecyclingList::rowHolding(const QWidget* widget) const
{
    return rowOf(itemHolding(widget));
}

int RecyclingList::itemWidth() const
{
    return std::max(0, viewport()->width() - 2 * m_outer);
}

void RecyclingList::forgetHeights()
{
    // Every pooled item is bound again; those that keep their rows keep them.
    m_rebindAll = true;
    m_heights.fill(-1, m_count);
    m_measuredTotal = 0;
    m_measuredRows = 0;
    m_estimateSet = false;
    m_laidOutWidth = viewport()->width();
    placeTops();
    fitRange();
}

void RecyclingList::remeasure()
{
    const int from = window().first;
    const bool toEnd = scrolledToEnd();
    const int anchor = rowAt(from);
    const int offset = m_count > 0 ? m_tops.at(anchor) - from : 0;
    // Items fit their texts to their width when bound: a new width binds them again. Until rows are
    // measured at the new width, the others count as high as they did at the old one.
    forgetHeights();
    if (m_count > 0)
        scrollSightTo(m_tops.at(anchor) - offset, toEnd);
}

void RecyclingList::placeTops()
{
    m_tops.resize(m_count + 1);
    int y = m_outer;
    for (int row = 0; row < m_count; ++row) {
        m_tops[row] = y;
        const int height = m_heights.at(row);
        y += (height >= 0 ? height : m_estimate) + m_spacing;
    }
    m_tops[m_count] = y;
}

void RecyclingList::fitRange()
{
    const int bottom = m_tops.isEmpty() ? 0 : m_tops.last() + m_outer + m_trailing;
    if (m_page) {
        // The list is as tall as its rows: the page scrolls it.
        const int height = m_count > 0 ? bottom : 0;
        if (minimumHeight() != height)
            setMinimumHeight(height);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, bottom - viewport()->height()));
}

std::pair<int, int> RecyclingList::window() const
{
    const int scroll = verticalScrollBar()->value();
    const QWidget* view = m_page ? m_page->viewport() : nullptr;
    if (!view || !view->isAncestorOf(viewport()))
        return {scroll, viewport()->height()};
    // Where the page's view begins and ends, in the rows' coordinates.
    const int top = viewport()->mapFrom(view, QPoint(0, 0)).y();
    const int from = std::max(0, top);
    return {from, std::max(0, top + view->height() - from)};
}

int RecyclingList::rowAt(int y) const
{
    if (m_count == 0)
        return 0;
    const auto below = std::upper_bound(m_tops.cbegin(), m_tops.cend() - 1, y);
    return int(std::max<qsizetype>(0, (below - m_tops.cbegin()) - 1));
}

bool RecyclingList::scrolledToEnd() const
{
    const QScrollBar* bar = m_page ? m_page->verticalScrollBar() : verticalScrollBar();
    return bar->value() > 0 && bar->value() == bar->maximum();
}

void RecyclingList::scrollSightTo(int top, bool toEnd)
{
    const int from = window().first;
    if (!toEnd && top == from)
        return;
    if (!m_page) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(toEnd ? bar->maximum() : top);
        return;
    }
    // The page takes the list's new height before it scrolls: its range may have to grow for it.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_page, &request);
    QScrollBar* bar = m_page->verticalScrollBar();
    bar->setValue(toEnd ? bar->maximum() : bar->value() + top - from);
}

void RecyclingList::measureInSight()
{
    if (m_count == 0)
        return;
    // Scrolling here places no items: the caller places them once the rows in sight are measured.
    const QScopedValueRollback<bool> measuring(m_measuring, true);
    // The width is read for each row: a scroll of the page may show its scroll bar and narrow the list,
    // which forgets the heights measured so far.
    const auto measure = [this](int row) {
        const int height = std::max(0, rowHeight(row, itemWidth()));
        m_heights[row] = height;
        m_measuredTotal += height;
        ++m_measuredRows;
    };
    if (m_measuredRows == 0 && m_estimate == 0) {
        // Nothing was ever measured: the first row places the others until the rows in sight are.
        measure(0);
        m_estimate = m_heights.at(0);
        placeTops();
        fitRange();
    }
    for (;;) {
        const auto [from, sight] = window();
        const int first = rowAt(from);
        // What stays where it is on screen: the first row in sight measured before, else the first
        // row in sight; so rows measured above it, when the list scrolls up, do not push it down.
        int anchor = first;
        for (int row = first; row < m_count && m_tops.at(row) < from + sight; ++row) {
            if (m_heights.at(row) >= 0) {
                anchor = row;
                break;
            }
        }
        const int offset = m_tops.at(anchor) - from;
        const bool toEnd = scrolledToEnd();
        bool measured = false;
        int y = m_tops.at(first);
        for (int row = first; row < m_count && y < from + sight; ++row) {
            if (m_heights.at(row) < 0) {
                measure(row);
                measured = true;
            }
            y += m_heights.at(row) + m_spacing;
        }
        if (!measured)
            return;
        // The rows first measured after the rows or their width changed set what the others count
        // for, once: an estimate that moved with every row measured would shift the rows out of
        // sight, and the scroll bar with them, at every step.
        if (!m_estimateSet) {
            m_estimate = int((m_measuredTotal + m_measuredRows / 2) / m_measuredRows);
            m_estimateSet = true;
        }
        const int anchorTop = m_tops.at(anchor);
        const int bottom = m_tops.last();
        placeTops();
        fitRange();
        // Rows measured as high as they were counted move nothing: the page is left where it is, as
        // whoever scrolled it (a header folding with the scroll, say) may still be moving it.
        if (m_tops.at(anchor) != anchorTop || m_tops.last() != bottom)
            scrollSightTo(m_tops.at(anchor) - offset, toEnd);
    }
}

void RecyclingList::bindItem(QWidget* item, int row)
{
    renewRowScope(item);
    m_bind(item, row);
    // Laid out for its row at once, not at the next turn of the event loop: what looks at it before
    // then (Tab bringing it into view and judging it whole) sees its parts where they will show, not
    // where the row it showed before had them.
    layOutForRow(item);
}

int RecyclingList::rowHeight(int row, int width)
{
    return m_height ? m_height(row, width) : measureByItem(row, width);
}

int RecyclingList::measureByItem(int row, int width)
{
    if (!m_gauge) {
        // Beside the view, not in it: what looks for the rows' items among the view's children (the
        // list itself, a walk of its rows) never meets it.
        m_gauge = m_create(this);
        m_gauge->hide();
        // Its fonts and margins as the items on screen have them from their style.
        m_gauge->ensurePolished();
    }
    // At the width the row's item will have before it is bound, as the items are placed, so that
    // what the item fits to its width (a text it shortens) is measured as it will show.
    m_gauge->resize(width, std::max(1, m_gauge->height()));
    renewRowScope(m_gauge);
    m_bind(m_gauge, row);
    layOutForRow(m_gauge);
    const int height =
        m_gauge->hasHeightForWidth() ? m_gauge->heightForWidth(width) : m_gauge->sizeHint().height();
    return core::bounded(m_gauge->minimumHeight(), height, m_gauge->maximumHeight());
}

void RecyclingList::placeItems()
{
    if (m_measuring)
        return;
    measureInSight();
    const auto [scroll, viewHeight] = window();
    const int offset = verticalScrollBar()->value();
    const int width = itemWidth();
    const int first = rowAt(scroll);
    int last = first - 1;
    while (last + 1 < m_count && m_tops.at(last + 1) < scroll + viewHeight)
        ++last;
    m_firstInSight = first;
    m_lastInSight = last;
    // An item keeps its row while the row is in sight, so that what it shows, and the focus on it,
    // stay where they are as the list scrolls; the item with the focus keeps its row out of sight too
    // (Return still acts on the row the user chose, and Tab goes on from it), the window active or not.
    // The others take the rows that come into sight.
    const QWidget* focus = QWidget::window()->focusWidget();
    QWidget* focusItem = focus ? itemHolding(focus) : nullptr;
    // The item the focus has left since the last placing keeps its row until the focus has settled:
    // the placings that run while the focus moves (the row that takes it comes into view) run before
    // the program hears of the move, and a control hidden as it loses the focus reads as one taken out
    // of use for a while, which is given the focus back as soon as it shows again (here, for another
    // row). It is let go once the events of the move have run.
    if (m_focusItem != focusItem) {
        if (m_focusItem && m_focusItem != m_leaving) {
            m_leaving = m_focusItem;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_leaving = nullptr;
                    placeItems();
                },
                Qt::QueuedConnection);
        }
        m_focusItem = focusItem;
    }
    QList<int> free;
    for (int i = 0; i < m_pool.size(); ++i) {
        const int row = m_poolRows.at(i);
        QWidget* item = m_pool.at(i);
        const bool inSight = row >= first && row <= last;
        const bool held = row >= 0 && row < m_count && (item == focusItem || item == m_leaving);
        if (!inSight && !held)
            free.append(i);
    }
    bool rebound = false;
    // The rows or the width changed: the items that keep their rows show them afresh.
    if (std::exchange(m_rebindAll, false)) {
        for (int i = 0; i < m_pool.size(); ++i) {
            if (free.contains(i) || m_poolRows.at(i) < 0)
                continue;
            const int row = m_poolRows.at(i);
            QWidget* item = m_pool.at(i);
            item->setGeometry(m_outer, m_tops.at(row) - offset, width,
                              m_tops.at(row + 1) - m_tops.at(row) - m_spacing);
            bindItem(item, row);
            rebound = true;
        }
    }
    for (int row = first; row <= last; ++row) {
        if (m_poolRows.contains(row))
            continue;
        int at = -1;
        if (!free.isEmpty()) {
            at = free.takeFirst();
        } else {
            QWidget* item = m_create(viewport());
            m_tab->watch(item);
            m_pool.append(item);
            m_poolRows.append(-1);
            at = int(m_pool.size()) - 1;
        }
        QWidget* item = m_pool.at(at);
        // Placed before it is bound, so that the item can fit its texts to its width.
        item->setGeometry(m_outer, m_tops.at(row) - offset, width,
                          m_tops.at(row + 1) - m_tops.at(row) - m_spacing);
        bindItem(item, row);
        m_poolRows[at] = row;
        rebound = true;
    }
    for (int i = 0; i < m_pool.size(); ++i) {
        QWidget* item = m_pool.at(i);
        const int row = m_poolRows.at(i);
        if (free.contains(i)) {
            rebound = rebound || row >= 0;
            item->hide();
            renewRowScope(item);
            m_poolRows[i] = -1;
            continue;
        }
        item->setGeometry(m_outer, m_tops.at(row) - offset, width,
                          m_tops.at(row + 1) - m_tops.at(row) - m_spacing);
        item->show();
    }
    if (rebound)
        orderTabChain();
}

void RecyclingList::orderTabChain()
{
    QList<int> order;
    for (int i = 0; i < m_pool.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const int rowA = m_poolRows.at(a);
        const int rowB = m_poolRows.at(b);
        return rowA >= 0 && (rowB < 0 || rowA < rowB);
    });
    // Tab goes through the items in the order of their rows, right after the list itself, not after
    // whatever was built before the rows came.
    QWidget* after = this;
    bool offersStops = false;
    for (const int i : std::as_const(order)) {
        for (QWidget* stop : tabStopsOf(m_pool.at(i))) {
            QWidget::setTabOrder(after, stop);
            after = stop;
        }
        offersStops = offersStops || (m_poolRows.at(i) >= 0 && !RowTab::stopsOf(m_pool.at(i)).isEmpty());
    }
    // The list is no stop of its own while its rows offer some: Tab goes straight to them, and the
    // keys that scroll reach it from them.
    setFocusPolicy(offersStops ? Qt::ClickFocus : Qt::StrongFocus);
}

void RecyclingList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_laidOutWidth)
        remeasure();
    else
        fitRange();
    placeItems();
}

void RecyclingList::moveEvent(QMoveEvent* event)
{
    QAbstractScrollArea::moveEvent(event);
    placeItems();
}

void RecyclingList::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    placeItems();
}

void RecyclingList::wheelEvent(QWheelEvent* event)
{
    // Scrolled with its page, the list leaves the wheel to the page.
    if (m_page) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

bool RecyclingList::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        placeItems();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void RecyclingList::scrollContentsBy(int, int)
{
    placeItems();
}

} // namespace core::ui
