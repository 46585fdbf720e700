/*
 * Lays cards out in one column, building and measuring rows as they come into view. Resizes,
 * moves, showing, changed cards and animation steps lead to place(), which measures at the current
 * width through measureAt(), turns heights into positions in placeTops(), builds the rows in view
 * and sets the geometry of the built cards. These steps share m_heights, m_tops and
 * m_measuredWidth; setting the last to -1 makes the next pass measure again. RowTab reaches the
 * rows through the callbacks it gets in the constructor.
 */
#include "core/ui/StaggeredColumn.h"

#include "core/Bounds.h"

#include "core/ui/RowTab.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

namespace core::ui {

namespace {

// Room left around a card brought into view, as the kit leaves around any row.
constexpr int kRowInViewMargin = 8;

// The result is kept between the card's own minimum and maximum height, which its size hint need
// not respect.
int heightAskedBy(const QWidget* card, int width)
{
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    return core::bounded(card->minimumHeight(), height, card->maximumHeight());
}

} // namespace

StaggeredColumn::StaggeredColumn(int durationMs, QWidget* parent) : QWidget(parent)
{
    m_run = new QVariantAnimation(this);
    m_run->setDuration(durationMs);
    m_run->setStartValue(0.0);
    m_run->setEndValue(1.0);
    connect(m_run, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        place();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_tab = new RowTab(
        this, {
                  .count = [this] { return m_count; },
                  .parts = [this](int row) -> QList<QWidget*> {
                      if (row < 0 || row >= m_count)
                          return {};
                      QWidget* card = cardAt(row);
                      // A card built just now has neither a measured height nor a geometry;
                      // place() gives it both before it is handed out.
                      place();
                      return {card};
                  },
                  .rowOf = [this](const QWidget* widget) { return rowHolding(widget); },
                  .bringIntoView = [this](int row, QWidget* control) { bringRowIntoView(row, control); },
              });
}

void StaggeredColumn::setCards(const QList<QWidget*>& cards)
{
    // The build function can stay empty because the loop fills every row, so cardAt() has nothing
    // left to build. The previous cards are deleted here, so the new list must not contain one of
    // them.
    reset(int(cards.size()), {});
    for (int row = 0; row < m_count; ++row) {
        cards.at(row)->setParent(this);
        m_built[row] = cards.at(row);
        m_tab->watch(cards.at(row));
        orderTabChain(row);
    }
    updateGeometry();
    place();
}

void StaggeredColumn::setRows(int count, Build build)
{
    reset(count, std::move(build));
    updateGeometry();
    place();
}

// m_tops is left as it was. The -1 width has measureAt() compute it again, and with no rows, where
// measureAt() returns early, place() notices that its size is not m_count + 1.
void StaggeredColumn::reset(int count, Build build)
{
    m_run->stop();
    m_progress = 1;
    qDeleteAll(m_built);
    m_built = QList<QWidget*>(count, nullptr);
    m_heights = QList<int>(count, -1);
    m_count = count;
    m_build = std::move(build);
    m_measuredWidth = -1;
    m_estimate = 0;
}

void StaggeredColumn::setMargins(int side, int top, int spacing)
{
    m_side = side;
    m_top = top;
    m_spacing = spacing;
    // A new top margin or spacing leaves the card width unchanged, so without this measureAt()
    // would return early and keep the old positions.
    m_measuredWidth = -1;
    updateGeometry();
    place();
}

QList<QWidget*> StaggeredColumn::cards() const
{
    QList<QWidget*> built;
    for (QWidget* card : m_built) {
        if (card)
            built.append(card);
    }
    return built;
}

void StaggeredColumn::play()
{
    // start() does nothing on a running animation, so a replay has to stop it first. Placing at
    // progress 0 then puts the built cards at their starting offset before the first step.
    m_run->stop();
    m_progress = 0;
    place();
    m_run->start();
}

bool StaggeredColumn::isPlaying() const
{
    return m_run->state() == QAbstractAnimation::Running;
}

// `row` must lie within 0 and m_count - 1, and the build function must return a widget. The card
// is stored before orderTabChain() runs, since that reads it from m_built; it becomes visible once
// place() shows it.
QWidget* StaggeredColumn::cardAt(int row)
{
    if (!m_built[row]) {
        QWidget* card = m_build(row);
        card->setParent(this);
        m_built[row] = card;
        m_tab->watch(card);
        orderTabChain(row);
    }
    return m_built[row];
}

// Starts from the last control of the nearest built row above that has one, or from the column
// itself. With rows 0 and 5 built, row 5 follows row 0; when row 3 is built later, its controls
// are put straight after row 0's and so before row 5's.
void StaggeredColumn::orderTabChain(int row)
{
    QWidget* after = nullptr;
    for (int before = row - 1; before >= 0 && !after; --before) {
        if (!m_built[before])
            continue;
        const QList<QWidget*> stops = RowTab::stopsOf(m_built[before]);
        after = stops.isEmpty() ? nullptr : stops.last();
    }
    if (!after)
        after = this;
    for (QWidget* stop : RowTab::stopsOf(m_built[row])) {
        // A tab order can only be set between widgets of the same window.
        if (stop->window() != after->window())
            return;
        QWidget::setTabOrder(after, stop);
        after = stop;
    }
}

int StaggeredColumn::cardWidthFor(int width) const
{
    return qMax(0, width - 2 * m_side);
}

int StaggeredColumn::measure(int row)
{
    QWidget* card = cardAt(row);
    const int height = heightAskedBy(card, m_measuredWidth);
    m_heights[row] = height;
    return height;
}

// Row 0 is built even when it is out of view, so that the estimate for the other rows rests on at
// least one real height. An unchanged width returns at once, which keeps scrolling cheap.
void StaggeredColumn::measureAt(int cardWidth)
{
    if (m_measuredWidth == cardWidth || m_count == 0)
        return;
    m_measuredWidth = cardWidth;
    m_heights.fill(-1, m_count);
    measure(0);
    for (int row = 1; row < m_count; ++row)
        if (m_built[row])
            measure(row);
    placeTops();
}

void StaggeredColumn::placeTops()
{
    // The rows not built yet count as high as those built, on average.
    qint64 sum = 0;
    int measured = 0;
    for (const int height : std::as_const(m_heights))
        if (height >= 0) {
            sum += height;
            ++measured;
        }
    // Adding half the divisor rounds to the nearest: heights of 100 and 101 give (201 + 1) / 2 =
    // 101.
    m_estimate = measured > 0 ? int((sum + measured / 2) / measured) : 0;
    m_tops.resize(m_count + 1);
    int y = m_top;
    for (int row = 0; row < m_count; ++row) {
        m_tops[row] = y;
        y += (m_heights.at(row) >= 0 ? m_heights.at(row) : m_estimate) + m_spacing;
    }
    // The spacing after the last row is taken off again. With a top margin and spacing of 8 and
    // three rows of 100, the tops are 8, 116 and 224 and the last entry is 324; totalHeight() adds
    // the bottom margin and returns 332.
    m_tops[m_count] = y - (m_count > 0 ? m_spacing : 0);
}

int StaggeredColumn::totalHeight() const
{
    return m_count == 0 || m_tops.size() != m_count + 1 ? 2 * m_top : m_tops.last() + m_top;
}

int StaggeredColumn::heightForWidth(int width) const
{
    // Answering may build the first card and measure again, hence the cast. The width asked about
    // becomes the measured one, so a later place() at another width measures once more.
    auto* self = const_cast<StaggeredColumn*>(this);
    self->measureAt(cardWidthFor(width));
    if (m_tops.size() != m_count + 1)
        self->placeTops();
    return totalHeight();
}

QSize StaggeredColumn::sizeHint() const
{
    return {400, heightForWidth(qMax(width(), 400))};
}

void StaggeredColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void StaggeredColumn::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Scrolling moves the column inside the viewport, so this is where rows scrolled into view get
    // built.
    place();
}

void StaggeredColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
}

bool StaggeredColumn::event(QEvent* event)
{
    // A card whose content changed asks for another size: the rows are measured again.
    if (event->type() == QEvent::LayoutRequest && !m_placing) {
        // The m_placing test above matters here: measure() uses m_measuredWidth as the card width,
        // so it must not turn to -1 while place() is running.
        m_measuredWidth = -1;
        place();
        updateGeometry();
    }
    return QWidget::event(event);
}

QAbstractScrollArea* StaggeredColumn::scrollingArea() const
{
    QWidget* view = parentWidget();
    auto* area = view ? qobject_cast<QAbstractScrollArea*>(view->parentWidget()) : nullptr;
    return area && area->viewport() == view ? area : nullptr;
}

void StaggeredColumn::place()
{
    // Changing the minimum height or a card's geometry can bring another call through the event
    // handlers; the inner call returns and the outer one finishes the work.
    if (m_placing)
        return;
    const QScopedValueRollback<bool> placing(m_placing, true);
    const int cardWidth = cardWidthFor(width());
    measureAt(cardWidth);
    if (m_tops.size() != m_count + 1)
        placeTops();
    if (m_count > 0) {
        // The rows in view: the parent is the scroll area's viewport, this column moves inside it.
        // Each row coming into view is built and measured, which moves the rows under it.
        const int viewTop = -y();
        // With the column at y = -300 in a viewport 200 high, the positions from 300 to 500 are in
        // view.
        const int viewHeight = parentWidget() ? parentWidget()->height() : this->height();
        // A card lower than the estimate pulls further rows into view, so the search repeats with
        // new tops until a round measures nothing. Eight rounds bound the work of one call.
        for (int round = 0; round < 8; ++round) {
            bool measured = false;
            for (int row = 0; row < m_count && m_tops.at(row) < viewTop + viewHeight; ++row)
                if (m_tops.at(row + 1) >= viewTop && m_heights.at(row) < 0) {
                    measure(row);
                    measured = true;
                }
            if (!measured)
                break;
            placeTops();
        }
    }
    const int total = totalHeight();
    // minimumSizeHint() is zero, so this explicit minimum is what tells the container how high the
    // column is.
    if (minimumHeight() != total)
        setMinimumHeight(total);
    static const QEasingCurve curve(QEasingCurve::OutCubic);
    for (int i = 0; i < m_count; ++i) {
        QWidget* card = m_built[i];
        if (!card)
            continue;
        // A card built outside the view, as RowTab's callback can ask for, may arrive here
        // unmeasured.
        if (m_heights.at(i) < 0)
            measure(i);
        // Since i is below m_count, `begin` stays below 1 and the division is defined. Card 2 of 4
        // begins at 0.5; at progress 0.75 its local part is 0.5, the curve gives 0.875, and a card
        // 368 wide stands 0.125 * 368 / 2 = 23 to the right of its place.
        const qreal begin = qreal(i) / m_count;
        const qreal local = m_progress <= begin ? 0 : qMin(1.0, (m_progress - begin) / (1 - begin));
        const int shift = int((1 - curve.valueForProgress(local)) * cardWidth / 2);
        card->setGeometry(m_side + shift, m_tops.at(i), cardWidth, m_heights.at(i));
        card->show();
    }
}

// Climbs to the direct child of the column that holds the widget. The result is -1 for a widget
// outside the column, and for a child that is not one of the cards.
int StaggeredColumn::rowHolding(const QWidget* widget) const
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->parentWidget() == this)
            return int(m_built.indexOf(const_cast<QWidget*>(at)));
    return -1;
}

void StaggeredColumn::bringRowIntoView(int row, QWidget* control)
{
    QAbstractScrollArea* area = scrollingArea();
    if (!area || row < 0 || row >= m_count || !m_built[row])
        return;
    // The view takes the column's new height first: a row built for the move may have made it taller.
    QEvent request(QEvent::LayoutRequest);
    // Sent rather than posted, so that the view handles it before the scroll bar's range is used
    // for clamping below.
    QCoreApplication::sendEvent(area, &request);
    place();
    QScrollBar* bar = area->verticalScrollBar();
    const int sight = area->viewport()->height();
    const int top = m_tops.at(row);
    const int height = m_heights.at(row) >= 0 ? m_heights.at(row) : m_estimate;
    int wantTop = top;
    int wantHeight = height;
    // In a view 300 high, a row of 280 fits with its margins (296), while one of 290 does not
    // (306) and falls to the control or to its own top.
    if (height + 2 * kRowInViewMargin <= sight) {
        wantTop -= kRowInViewMargin;
        wantHeight += 2 * kRowInViewMargin;
    } else if (control && m_built[row]->isAncestorOf(control) && control->height() <= sight) {
        wantTop = top + control->mapTo(m_built[row], QPoint(0, 0)).y();
        wantHeight = control->height();
    } else {
        wantHeight = std::min(height, sight);
    }
    // Where the column's top stands in what the view scrolls.
    const int offset = y() + bar->value();
    const int from = bar->value();
    // Scrolls no further than needed. With 300 in sight from 200, a span from 450 to 550 ends past
    // 500, so the bar goes to 250; a span starting at 150 takes it to 150, and one already in
    // sight leaves it alone.
    int to = from;
    if (offset + wantTop < from)
        to = offset + wantTop;
    else if (offset + wantTop + wantHeight > from + sight)
        to = offset + wantTop + wantHeight - sight;
    if (to != from)
        bar->setValue(std::clamp(to, bar->minimum(), bar->maximum()));
}

} // namespace core::ui
