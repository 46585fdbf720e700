#include "core/ui/RecyclingList.h"

#include "core/ui/RowScope.h"

#include <QEvent>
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

QWidget* lastTabStopOf(QWidget* item)
{
    const QList<QWidget*> stops = tabStopsOf(item);
    return stops.isEmpty() ? nullptr : stops.last();
}

} // namespace

RecyclingList::RecyclingList(Create create, Bind bind, Height height, QWidget* parent)
    : QAbstractScrollArea(parent), m_create(std::move(create)), m_bind(std::move(bind)),
      m_height(std::move(height))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QAbstractScrollArea { background: transparent; }"));
    verticalScrollBar()->setSingleStep(24);
}

void RecyclingList::setMargins(int outer, int spacing)
{
    m_outer = outer;
    m_spacing = spacing;
    relayout();
    placeItems();
}

void RecyclingList::setTrailingSpace(int space)
{
    m_trailing = space;
    relayout();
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
    relayout();
    placeItems();
}

void RecyclingList::setCount(int count)
{
    m_count = count;
    // Every pooled item is bound again: the rows behind the same indexes may have changed.
    std::fill(m_poolRows.begin(), m_poolRows.end(), -1);
    relayout();
    verticalScrollBar()->setValue(0);
    placeItems();
}

QList<QWidget*> RecyclingList::visibleItems() const
{
    QList<QWidget*> items;
    for (QWidget* item : m_pool) {
        if (item->isVisibleTo(viewport()))
            items.append(item);
    }
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return items;
}

int RecyclingList::rowOf(const QWidget* item) const
{
    const qsizetype at = m_pool.indexOf(const_cast<QWidget*>(item));
    return at < 0 ? -1 : m_poolRows.at(at);
}

void RecyclingList::relayout()
{
    const int width = std::max(0, viewport()->width() - 2 * m_outer);
    m_laidOutWidth = viewport()->width();
    m_tops.resize(m_count + 1);
    int y = m_outer;
    for (int row = 0; row < m_count; ++row) {
        m_tops[row] = y;
        y += m_height(row, width) + m_spacing;
    }
    m_tops[m_count] = y;
    fitRange();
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

void RecyclingList::placeItems()
{
    const auto [scroll, viewHeight] = window();
    const int offset = verticalScrollBar()->value();
    const int width = std::max(0, viewport()->width() - 2 * m_outer);
    int row = 0;
    if (m_count > 0) {
        const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend() - 1, scroll);
        row = int(std::max<qsizetype>(0, (first - m_tops.cbegin()) - 1));
    }
    int used = 0;
    for (; row < m_count && m_tops.at(row) < scroll + viewHeight; ++row, ++used) {
        if (used == m_pool.size()) {
            QWidget* item = m_create(viewport());
            // The pool shows the rows top first, so Tab goes through them in that order, right after
            // the list itself, not after whatever was built before the rows came: the controls of
            // each new item go after those of the item before.
            QWidget* after = this;
            for (qsizetype i = m_pool.size() - 1; i >= 0 && after == this; --i)
                if (QWidget* last = lastTabStopOf(m_pool.at(i)))
                    after = last;
            for (QWidget* stop : tabStopsOf(item)) {
                QWidget::setTabOrder(after, stop);
                after = stop;
            }
            m_pool.append(item);
            m_poolRows.append(-1);
        }
        QWidget* item = m_pool.at(used);
        // Placed before it is bound, so that the item can fit its texts to its width.
        item->setGeometry(m_outer, m_tops.at(row) - offset, width,
                          m_tops.at(row + 1) - m_tops.at(row) - m_spacing);
        if (m_poolRows.at(used) != row) {
            renewRowScope(item);
            m_bind(item, row);
            m_poolRows[used] = row;
        }
        item->show();
    }
    for (int i = used; i < m_pool.size(); ++i) {
        m_pool.at(i)->hide();
        renewRowScope(m_pool.at(i));
        m_poolRows[i] = -1;
    }
}

void RecyclingList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_laidOutWidth) {
        // Items fit their texts to their width when bound: a new width binds them again.
        std::fill(m_poolRows.begin(), m_poolRows.end(), -1);
        relayout();
    } else {
        fitRange();
    }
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
