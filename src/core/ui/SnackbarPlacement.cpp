// Where a snackbar goes: the lowest band where no control of what is in view shows, else the foot of
// what gives up room for it.

#include "core/ui/SnackbarHost.h"

#include "core/ui/ControlKind.h"
#include "core/ui/SnackbarRoom.h"
#include "core/ui/WindowLayers.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHash>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace core::ui {

using namespace snackbarroom;

namespace {

const char* const kSnackbarArea = "snackbarArea";

// Whether `area` scrolls what a person works (rows, buttons): any band over its view would have
// one of them under it once scrolled there (the last row, scrolled to the end).
bool scrollsControls(const QAbstractScrollArea* area)
{
    if (area->verticalScrollBar()->maximum() <= 0 && area->horizontalScrollBar()->maximum() <= 0)
        return false;
    if (qobject_cast<const QAbstractItemView*>(area))
        return true;
    const QList<QWidget*> held = area->viewport()->findChildren<QWidget*>();
    return std::any_of(held.begin(), held.end(),
                       [](const QWidget* widget) { return !widget->isHidden() && keptClear(widget); });
}

// Where the buttons of `reachable` that step aside would stand while a snackbar shows at `placed` (in
// `top`'s coordinates): those a page lays over itself rise together, just above it, once one of them
// lies across it.
QList<QRect> risenAbove(const QRect& placed, const QWidget* reachable, const QWidget* top)
{
    QHash<const QWidget*, QList<QRect>> byPage;
    for (const QWidget* widget : reachable->findChildren<QWidget*>()) {
        if (!widget->property(kStepsAside).toBool() || !widget->isVisible())
            continue;
        const QPoint resting = widget->mapTo(top, QPoint(0, widget->property(kRisenBy).toInt()));
        byPage[widget->parentWidget()].append(QRect(resting, widget->size()));
    }
    QList<QRect> risen;
    for (const QList<QRect>& buttons : std::as_const(byPage)) {
        const int lift = liftAbove(placed, buttons);
        for (const QRect& button : buttons)
            if (lift > 0)
                risen.append(button.translated(0, -lift));
    }
    return risen;
}

// Where the rows of `view` show in `top`: from the top of its view down to its last row.
QRect rowsIn(const QAbstractItemView* view, const QWidget* top)
{
    const QAbstractItemModel* model = view->model();
    const int rows = model ? model->rowCount(view->rootIndex()) : 0;
    if (rows == 0)
        return {};
    QRect last;
    for (int column = 0; last.isEmpty() && column < model->columnCount(view->rootIndex()); ++column)
        last = view->visualRect(model->index(rows - 1, column, view->rootIndex()));
    if (last.isEmpty())
        return {};
    const QWidget* viewport = view->viewport();
    return QRect(viewport->mapTo(top, QPoint(0, 0)), QSize(viewport->width(), last.bottom() + 1)) &
           shownIn(viewport, top);
}

// Where the controls of `reachable` show in `top`, but those of `host` and the buttons that step aside
// themselves: a view that scrolls what a person works counts whole (the room below its sight and its
// bars included), and is also added to `scrolling`, as is a list of rows from its top down to its
// last row.
QList<QRect> controlsShownIn(const QWidget* reachable, const QWidget* top, const QWidget* host,
                             QList<QRect>& scrolling)
{
    QList<QRect> rects;
    if (!top)
        return rects;
    for (const QWidget* widget : reachable->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget == host || host->isAncestorOf(widget) ||
            widget->property(kStepsAside).toBool() || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        QRect rect;
        const auto* area = qobject_cast<const QAbstractScrollArea*>(widget);
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        if (area && !keptClear(widget) && scrollsControls(area)) {
            rect = shownIn(area, top);
            if (!rect.isEmpty())
                scrolling.append(rect);
        } else if (view && !qobject_cast<const QHeaderView*>(view)) {
            rect = rowsIn(view, top);
            // A band over a list's rows or its header, above its last row, would stand mid-page,
            // over the names of its columns: the list counts as one that scrolls.
            if (!rect.isEmpty()) {
                QRect list = shownIn(view, top);
                list.setBottom(rect.bottom());
                scrolling.append(list);
            }
        } else if (keptClear(widget)) {
            rect = shownIn(widget, top);
        }
        if (!rect.isEmpty())
            rects.append(rect);
    }
    return rects;
}

// The marked area shown in the window, or null.
QWidget* markedArea(const QWidget* window)
{
    const QList<QWidget*> marked = window->findChildren<QWidget*>();
    for (QWidget* area : marked) {
        if (area->property(kSnackbarArea).toBool() && area->isVisibleTo(window))
            return area;
    }
    return nullptr;
}

} // namespace

void SnackbarHost::showOver(QWidget* area)
{
    area->setProperty(kSnackbarArea, true);
}

QRect SnackbarHost::spanIn(const QRect& windowRect) const
{
    if (m_overArea)
        return windowRect;
    QWidget* window = parentWidget();
    if (const QWidget* area = markedArea(window))
        return rectIn(area, window).intersected(windowRect);
    return windowRect;
}

QRect SnackbarHost::placementFor(const QRect& windowRect) const
{
    const QRect area = spanIn(windowRect);
    const int margin = m_current.floating ? m_current.margin : 0;
    const int width = qMax(0, area.width() - 2 * margin);
    const int height = layout()
                           ? qMax(48, layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width)
                                                                          : layout()->sizeHint().height())
                           : 48;
    const QRect bottom(area.left() + margin, area.bottom() + 1 - margin - height, width, height);
    // Where room was made, the foot of the area is free.
    if (!m_showing || m_roomGiver)
        return bottom;
    // The lowest band where no control shows, below every view that scrolls: a band above one would
    // stand far from the foot, at the top of a page whose list fills it; the page makes room at its
    // foot instead.
    QList<QRect> scrolling;
    const QList<QRect> controls = controlsShownIn(reachableArea(), parentWidget(), this, scrolling);
    QRect placed = bottom;
    for (int step = 0; step < 256; ++step) {
        int top = placed.bottom() + 1;
        for (const QRect& control : controls) {
            if (control.intersects(placed))
                top = qMin(top, control.top());
        }
        if (std::any_of(scrolling.begin(), scrolling.end(),
                        [&placed](const QRect& view) { return view.intersects(placed); }))
            break;
        if (top > placed.bottom()) {
            // A band a floating button would rise from onto a control is no place: the page makes room at
            // its foot, where the button rests again above the snackbar.
            const QList<QRect> risen = risenAbove(placed, reachableArea(), parentWidget());
            const bool landsOnControl =
                std::any_of(risen.begin(), risen.end(), [&controls](const QRect& button) {
                    return std::any_of(controls.begin(), controls.end(), [&button](const QRect& control) {
                        return control.intersects(button);
                    });
                });
            if (!landsOnControl)
                return placed;
            break;
        }
        placed.moveBottom(top - 1 - qMax(margin, kRoomGap));
        if (placed.top() < area.top())
            break;
    }
    // None: at the foot, once what is in view has made room for it.
    m_wantsRoom = true;
    return bottom;
}

QWidget* SnackbarHost::reachableArea() const
{
    // While a dialog is open, only its own controls can be reached.
    QWidget* top = parentWidget();
    if (!m_overArea) {
        if (const DialogLayer* dialog = layers::topDialog(top); dialog && dialog->content())
            return dialog->content();
    }
    return top;
}

QWidget* SnackbarHost::roomGiver() const
{
    QWidget* top = parentWidget();
    if (m_overArea)
        return top;
    if (DialogLayer* dialog = layers::topDialog(top))
        return dialog;
    if (QWidget* area = markedArea(top)) {
        auto* pages = qobject_cast<QStackedWidget*>(area);
        return pages ? pages->currentWidget() : area;
    }
    return layers::shownPage(top);
}

void SnackbarHost::place()
{
    if (!m_showing) {
        giveRoomBack();
        return;
    }
    if (m_roomGiver && m_roomGiver != roomGiver())
        giveRoomBack();
    m_wantsRoom = false;
    reposition();
    if (m_roomGiver || m_wantsRoom)
        makeRoom();
}

void SnackbarHost::makeRoom()
{
    QWidget* giver = roomGiver();
    if (!giver)
        return;
    QWidget* top = parentWidget();
    // A page of a stack is made shorter: its margins would make the stack, and the window, taller
    // when the page cannot shrink. A dialog, or an area, lays what it holds out inside its margins;
    // so does an area with snackbars of its own, which shows them at its own foot: made shorter, it
    // would take them up with it, over what it holds.
    const bool byMargins = m_overArea || !qobject_cast<QStackedWidget*>(giver->parentWidget());
    if (m_roomGiver != giver) {
        giveRoomBack();
        m_roomGiver = giver;
        m_roomByMargins = byMargins;
        m_keptMaximumHeight = giver->maximumHeight();
        // Without the room it keeps for its floating buttons, which may change meanwhile (resized).
        m_keptMargins = withoutFloatingRoom(giver->contentsMargins(), giver);
    }
    // What it holds ends above the snackbar, and above the buttons that float over it and rise to
    // stand just above the snackbar (keepClearOfSnackbars).
    const QRect at = rectIn(giver, top);
    int end = geometry().top() - kRoomGap;
    if (byMargins) {
        for (const QWidget* floating : giver->findChildren<QWidget*>()) {
            if (!floating->property(kStepsAside).toBool() || !floating->isVisible())
                continue;
            const QRect button = rectIn(floating, top);
            const bool across = button.left() < geometry().right() && button.right() > geometry().left();
            if (across && button.bottom() >= geometry().top() - kRoomGap - 1)
                end = qMin(end, geometry().top() - kRoomGap - button.height() - kRoomGap);
        }
    }
    if (byMargins) {
        QMargins margins = withFloatingRoom(m_keptMargins, giver);
        margins.setBottom(qMax(margins.bottom(), at.bottom() + 1 - end));
        if (giver->contentsMargins() != margins)
            giver->setContentsMargins(margins);
    } else {
        giver->setMaximumHeight(qMax(giver->minimumHeight(), qMin(m_keptMaximumHeight, end - at.top())));
    }
}

void SnackbarHost::giveRoomBack()
{
    QPointer<QWidget> giver = std::exchange(m_roomGiver, nullptr);
    if (!giver)
        return;
    if (m_roomByMargins)
        giver->setContentsMargins(withFloatingRoom(m_keptMargins, giver));
    else
        giver->setMaximumHeight(m_keptMaximumHeight);
}

void SnackbarHost::placeAgain(const QWidget* anyWidgetOfWindow)
{
    SnackbarHost* host = of(anyWidgetOfWindow);
    if (!host || !host->m_showing)
        return;
    host->place();
    // The page just shown may still be laying itself out: once more when it has.
    QTimer::singleShot(0, host, [host] {
        if (host->m_showing)
            host->place();
    });
}

} // namespace core::ui
