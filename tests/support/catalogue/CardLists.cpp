#include "catalogue/CardLists.h"

#include "core/ui/RecyclingList.h"
#include "core/ui/WindowLayers.h"
#include "core/ui/WindowOverlay.h"
#include "support/LayoutChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace catalogue {

// Why `control` does not show whole where a person looks for it, or nothing: cut by what holds it or
// by the window's edge, or under a widget that stays put over it. What floats over a page (its
// floating buttons, the snackbars) is left to the checks of floating widgets.
QString controlName(const QWidget* control)
{
    QString name;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        name = button->text().simplified();
    if (name.isEmpty())
        name = control->accessibleName();
    if (name.isEmpty())
        name = control->objectName();
    return name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : name;
}

QString notWholeInView(QWidget* control)
{
    const QWidget* window = control->window();
    const QRect full(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect shown = shownRect(control);
    if (shown != full) {
        const QWidget* by = window;
        QRect at = control->rect();
        for (const QWidget* child = control; !child->isWindow(); child = child->parentWidget()) {
            at.translate(child->pos());
            if (!child->parentWidget()->rect().contains(at)) {
                by = child->parentWidget();
                break;
            }
        }
        return QStringLiteral("%1 shows %2x%3 of itself, cut by %4")
            .arg(describeWidget(control))
            .arg(shown.width())
            .arg(shown.height())
            .arg(describeWidget(by));
    }
    const QPoint inside[] = {full.center(), full.topLeft() + QPoint(1, 1), full.topRight() + QPoint(-1, 1),
                             full.bottomLeft() + QPoint(1, -1), full.bottomRight() + QPoint(-1, -1)};
    for (const QPoint point : inside) {
        const QWidget* at = window->childAt(point);
        if (!at || at == control || control->isAncestorOf(at) || at->isAncestorOf(control))
            continue;
        bool floats = false;
        for (const QWidget* up = at; up && up != window && !floats; up = up->parentWidget())
            floats = floatsOverItsHolder(up) || qobject_cast<const core::ui::WindowOverlay*>(up);
        if (!floats)
            return QStringLiteral("%1 under %2").arg(describeWidget(control), describeWidget(at));
    }
    return QString();
}

namespace {

// More presses of Tab than the demo's lists have actions: a walk past it is going round.
constexpr int kMostCardTabs = 600;

// An action of a row as the walk met it: the control, its row, its place among the row's actions and
// how many the row has.
struct CardStop {
    QPointer<QWidget> control;
    int row = -1;
    qsizetype index = -1;
    qsizetype of = 0;
    QString name;
};

// The row's item of `list` that holds `widget`, or null.
QWidget* itemHolding(const core::ui::RecyclingList* list, const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->parentWidget() == list->viewport())
            return const_cast<QWidget*>(at);
    return nullptr;
}

// The controls of a row's item that Tab is to reach, in the order they were made: shown, enabled,
// taking the focus from Tab.
QList<QWidget*> actionsOf(QWidget* item)
{
    QList<QWidget*> stops;
    QList<QWidget*> all{item};
    all += item->findChildren<QWidget*>();
    for (QWidget* control : std::as_const(all))
        if ((control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control->focusProxy() &&
            control->isVisible() && control->isEnabled())
            stops.append(control);
    return stops;
}

// What the focus on `widget` is, as the list's rows go: null control when it is not on a row's action.
CardStop stopAt(const core::ui::RecyclingList* list, QWidget* widget)
{
    CardStop stop;
    QWidget* item = widget ? itemHolding(list, widget) : nullptr;
    if (!item)
        return stop;
    const QList<QWidget*> actions = actionsOf(item);
    stop.control = widget;
    stop.row = list->rowOf(item);
    stop.index = actions.indexOf(widget);
    stop.of = actions.size();
    stop.name = QStringLiteral("%1 (row %2)").arg(controlName(widget)).arg(stop.row + 1);
    return stop;
}

QString nameOfFocus(const core::ui::RecyclingList* list, QWidget* focus)
{
    if (!focus)
        return QStringLiteral("nothing");
    const CardStop stop = stopAt(list, focus);
    return stop.control ? stop.name : controlName(focus);
}

// What scrolls the rows of `list` up and down: its own bar, or the bar of the page it scrolls with.
QScrollBar* barScrolling(core::ui::RecyclingList* list)
{
    if (list->verticalScrollBar()->maximum() > 0)
        return list->verticalScrollBar();
    for (QWidget* at = list->parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at);
            area && area->viewport()->isAncestorOf(list) && area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    return nullptr;
}

// The first action of the first row in sight that has one.
CardStop firstInSight(core::ui::RecyclingList* list)
{
    for (QWidget* item : list->visibleItems())
        if (const QList<QWidget*> actions = actionsOf(item); !actions.isEmpty())
            return stopAt(list, actions.first());
    return {};
}

void settleScroll()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void walkCardList(core::ui::RecyclingList* list, QList<KeyboardFault>& faults)
{
    const QString listName = list->accessibleName().isEmpty() ? list->objectName() : list->accessibleName();
    const auto fault = [&](const QString& control, const QString& detail) {
        faults.append({QStringLiteral("card tab"), control, listName + QStringLiteral(": ") + detail});
    };
    const auto judgeWhole = [&](const CardStop& stop) {
        if (!stop.control)
            return;
        if (const QString why = notWholeInView(stop.control); !why.isEmpty())
            fault(stop.name, QStringLiteral("has the focus but is not whole in view: ") + why);
    };
    QScrollBar* bar = barScrolling(list);
    if (bar) {
        bar->setValue(bar->minimum());
        settleScroll();
    }
    const CardStop first = firstInSight(list);
    if (!first.control)
        return;

    // Tab from what comes before the list lands on its first row's first action.
    first.control->setFocus(Qt::OtherFocusReason);
    settleScroll();
    QTest::keyClick(first.control, Qt::Key_Backtab);
    if (QWidget* before = QApplication::focusWidget(); before && !list->isAncestorOf(before)) {
        QTest::keyClick(before, Qt::Key_Tab);
        if (QApplication::focusWidget() != first.control)
            fault(controlName(before), QStringLiteral("Tab from it goes to %1, not to %2")
                                           .arg(nameOfFocus(list, QApplication::focusWidget()), first.name));
    }
    first.control->setFocus(Qt::OtherFocusReason);
    settleScroll();

    // Every action in order, each whole in view, then out of the list.
    QList<CardStop> visited{stopAt(list, first.control)};
    QSet<int> reached{first.row};
    judgeWhole(visited.last());
    bool inOrder = true;
    for (int tabs = 0; tabs < kMostCardTabs; ++tabs) {
        QWidget* from = QApplication::focusWidget();
        if (!from)
            break;
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* to = QApplication::focusWidget();
        if (!to || !list->isAncestorOf(to))
            break;
        const CardStop now = stopAt(list, to);
        const CardStop& before = visited.last();
        const bool next =
            now.control && ((now.row == before.row && now.index == before.index + 1) ||
                            (now.row > before.row && now.index == 0 && before.index == before.of - 1));
        if (!next) {
            fault(before.name, QStringLiteral("Tab goes to %1, not to the next action in order")
                                   .arg(now.control ? now.name : controlName(to)));
            inOrder = false;
            break;
        }
        visited.append(now);
        reached.insert(now.row);
        judgeWhole(now);
    }
    if (inOrder) {
        QWidget* out = QApplication::focusWidget();
        if (!out || list->isAncestorOf(out)) {
            fault(visited.last().name, QStringLiteral("Tab does not leave the list"));
        } else {
            // Shift+Tab from what follows comes back to the last action reached.
            QTest::keyClick(out, Qt::Key_Backtab);
            const CardStop back = stopAt(list, QApplication::focusWidget());
            if (!back.control || back.row != visited.last().row || back.index != visited.last().index)
                fault(controlName(out),
                      QStringLiteral("Shift+Tab goes to %1, not back to %2")
                          .arg(nameOfFocus(list, QApplication::focusWidget()), visited.last().name));
            else
                judgeWhole(back);
        }
    }

    // Every row that offers an action, scrolled through from top to end, was reached.
    bar = barScrolling(list);
    QSet<int> seen;
    QList<int> missed;
    const auto look = [&] {
        for (QWidget* item : list->visibleItems()) {
            const int row = list->rowOf(item);
            seen.insert(row);
            if (!actionsOf(item).isEmpty() && !reached.contains(row) && !missed.contains(row))
                missed.append(row);
        }
    };
    if (bar) {
        const int step = std::max(16, bar->pageStep() / 3);
        for (int value = bar->minimum();; value += step) {
            bar->setValue(std::min(value, bar->maximum()));
            settleScroll();
            look();
            if (value >= bar->maximum())
                break;
        }
    } else {
        look();
    }
    if (seen.size() < list->count())
        fault(listName, QStringLiteral("%1 of its %2 rows show when it is scrolled through")
                            .arg(seen.size())
                            .arg(list->count()));
    if (!missed.isEmpty()) {
        std::sort(missed.begin(), missed.end());
        QStringList rows;
        for (const int row : std::as_const(missed).mid(0, 8))
            rows.append(QString::number(row + 1));
        if (missed.size() > 8)
            rows.append(QStringLiteral("…"));
        fault(listName, QStringLiteral("Tab never reaches the actions of rows %1 (%2 of %3 rows with "
                                       "actions reached)")
                            .arg(rows.join(QStringLiteral(", ")))
                            .arg(reached.size())
                            .arg(reached.size() + missed.size()));
    }

    // At every scroll position the focus stays on the row it was put on, and Tab goes on from it to
    // the next action, whole in view.
    if (!bar || visited.size() < 2)
        return;
    bar->setValue(bar->minimum());
    settleScroll();
    const CardStop start = firstInSight(list);
    if (!start.control)
        return;
    start.control->setFocus(Qt::OtherFocusReason);
    settleScroll();
    for (const int share : {1, 2, 3}) {
        const int value = bar->minimum() + (bar->maximum() - bar->minimum()) * share / 3;
        bar->setValue(value);
        settleScroll();
        QWidget* focus = QApplication::focusWidget();
        const CardStop now = stopAt(list, focus);
        if (!now.control || now.row != start.row || now.index != start.index) {
            fault(start.name, QStringLiteral("scrolled to %1 of %2 px, the focus has gone to %3")
                                  .arg(value)
                                  .arg(bar->maximum())
                                  .arg(nameOfFocus(list, focus)));
            return;
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const CardStop after = stopAt(list, QApplication::focusWidget());
    const CardStop& expected = visited.at(1);
    if (!after.control || after.row != expected.row || after.index != expected.index)
        fault(start.name, QStringLiteral("scrolled to the end, Tab goes to %1, not to %2")
                              .arg(nameOfFocus(list, QApplication::focusWidget()), expected.name));
    else
        judgeWhole(after);
}

} // namespace

QList<KeyboardFault> walkCardListsByKeyboard(QWidget* root)
{
    QList<KeyboardFault> faults;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    for (core::ui::RecyclingList* list : root->findChildren<core::ui::RecyclingList*>()) {
        if (!list->isVisible() || list->count() == 0 || core::ui::layers::isOutOfReach(list) ||
            shownRect(list->viewport()).isEmpty())
            continue;
        // The walk leaves the list, and what scrolls it, as it found them.
        QList<std::pair<QPointer<QScrollBar>, int>> bars;
        for (QWidget* at = list; at && !at->isWindow(); at = at->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(at))
                bars.append({area->verticalScrollBar(), area->verticalScrollBar()->value()});
        walkCardList(list, faults);
        for (const auto& [bar, value] : std::as_const(bars))
            if (bar)
                bar->setValue(value);
    }
    putFocusBack(focus);
    return faults;
}

} // namespace catalogue
