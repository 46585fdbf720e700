#include "catalogue/RowLists.h"

#include "catalogue/CardLists.h"
#include "core/ui/WindowLayers.h"
#include "support/LayoutChecks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace catalogue {

namespace {

// More presses of Tab than the demo's lists have actions: a walk past it is going round.
constexpr int kMostRowTabs = 600;
// What a row may differ from the height its card asks, in pixels (rounding of a layout).
constexpr int kHeightSlack = 2;

// A list of rows as the walk found it: the view that scrolls it, the widget whose children are its
// rows, and the kind of those children.
struct RowList {
    QPointer<QAbstractScrollArea> area;
    QPointer<QWidget> holder;
    QString kind;
};

QString kindOf(const QWidget* widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') + widget->objectName();
}

bool isStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
           widget->isVisible() && widget->isEnabled();
}

// The controls of `row` Tab is to stop at, in the order they were made: itself, then those inside.
QList<QWidget*> actionsOf(QWidget* row)
{
    QList<QWidget*> stops;
    if (isStop(row))
        stops.append(row);
    for (QWidget* control : row->findChildren<QWidget*>())
        if (isStop(control) && !isPartOfControl(control))
            stops.append(control);
    return stops;
}

// Whether `row` holds a button Tab stops at, inside it: an action on the row (a row that is one
// control is no card, and a form's fields are no rows).
bool holdsAction(QWidget* row)
{
    const QList<QAbstractButton*> buttons = row->findChildren<QAbstractButton*>();
    return std::any_of(buttons.cbegin(), buttons.cend(),
                       [](const QWidget* button) { return isStop(button) && !isPartOfControl(button); });
}

// The lists inside `at`, a widget of `area`'s scrolled part: the first holder on each branch whose
// children of one kind, two at least, each hold an action. A view that scrolls inside is judged on its
// own.
void findLists(QAbstractScrollArea* area, QWidget* at, QList<RowList>& lists)
{
    QHash<QString, int> kinds;
    QList<QWidget*> children;
    for (QObject* object : at->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !child->isVisible() || child->isWindow() || qobject_cast<QAbstractScrollArea*>(child) ||
            isPartOfControl(child) || isControl(child))
            continue;
        children.append(child);
        if (holdsAction(child))
            ++kinds[kindOf(child)];
    }
    for (auto kind = kinds.cbegin(); kind != kinds.cend(); ++kind) {
        if (kind.value() >= 2) {
            lists.append({area, at, kind.key()});
            return;
        }
    }
    for (QWidget* child : std::as_const(children))
        findLists(area, child, lists);
}

// The row of `list` that holds `widget`, or null.
QWidget* rowHolding(const RowList& list, const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->parentWidget() == list.holder)
            return kindOf(at) == list.kind ? const_cast<QWidget*>(at) : nullptr;
    return nullptr;
}

// The rows of `list` shown now, as they stand from the top, then from the left.
QList<QWidget*> rowsOf(const RowList& list)
{
    QList<QWidget*> rows;
    for (QObject* object : list.holder->children())
        if (auto* row = qobject_cast<QWidget*>(object); row && row->isVisible() && kindOf(row) == list.kind)
            rows.append(row);
    std::sort(rows.begin(), rows.end(), [](const QWidget* a, const QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return rows;
}

// What tells a row from another whatever widget shows it: what it says, and how its actions are named.
QString signatureOf(QWidget* row)
{
    QStringList parts;
    for (const QLabel* label : row->findChildren<QLabel*>())
        if (label->isVisibleTo(row))
            parts << label->text().simplified() << label->accessibleName();
    for (const QWidget* control : actionsOf(row))
        parts << control->accessibleName() << control->accessibleDescription();
    return parts.join(QLatin1Char('|'));
}

// Where `row` stands in what its list scrolls, whatever scrolls it now.
QPoint placeOf(const RowList& list, const QWidget* row)
{
    return row->mapTo(list.area->viewport(), QPoint(0, 0)) +
           QPoint(list.area->horizontalScrollBar()->value(), list.area->verticalScrollBar()->value());
}

// An action as the walk met it: the control, its row (what it says, where it stands) and its place
// among the row's actions.
struct RowStop {
    QPointer<QWidget> control;
    QString row;
    QPoint place;
    qsizetype index = -1;
    qsizetype of = 0;
    int number = 0; // the row's number among those reached, from 1
    QString name;
};

RowStop stopAt(const RowList& list, QWidget* widget)
{
    RowStop stop;
    QWidget* row = widget ? rowHolding(list, widget) : nullptr;
    if (!row)
        return stop;
    const QList<QWidget*> actions = actionsOf(row);
    stop.control = widget;
    stop.row = signatureOf(row);
    stop.place = placeOf(list, row);
    stop.index = actions.indexOf(widget);
    stop.of = actions.size();
    return stop;
}

// What scrolls `list` up and down: its own view, or a view that holds it.
QScrollBar* barScrolling(const RowList& list)
{
    for (QWidget* at = list.area; at && !at->isWindow(); at = at->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at);
            area && (area == list.area || area->viewport()->isAncestorOf(list.area)) &&
            area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    return nullptr;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The height `row` asks at its width: what its layout (or itself) asks, within its bounds; -1 when it
// says nothing.
int heightAskedBy(const QWidget* row)
{
    int height = -1;
    if (const QLayout* layout = row->layout())
        height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(row->width())
                                             : layout->totalSizeHint().height();
    else if (row->hasHeightForWidth())
        height = row->heightForWidth(row->width());
    else if (row->sizeHint().isValid())
        height = row->sizeHint().height();
    return height < 0 ? -1 : std::clamp(height, row->minimumHeight(), row->maximumHeight());
}

// Whether `row` is alone on its line among `rows`: no other stands beside it.
bool aloneOnItsLine(const QWidget* row, const QList<QWidget*>& rows)
{
    return std::none_of(rows.cbegin(), rows.cend(), [row](const QWidget* other) {
        return other != row && other->y() < row->y() + row->height() &&
               row->y() < other->y() + other->height();
    });
}

QString listNameOf(const RowList& list)
{
    const QString name =
        list.area->accessibleName().isEmpty() ? list.area->objectName() : list.area->accessibleName();
    return (name.isEmpty() ? describeWidget(list.area) : name) + QStringLiteral(" (") + list.kind +
           QLatin1Char(')');
}

void walkRowList(QWidget* root, const RowList& list, QList<KeyboardFault>& faults)
{
    const QString listName = listNameOf(list);
    const auto fault = [&](const QString& control, const QString& detail) {
        faults.append({QStringLiteral("row tab"), control, listName + QStringLiteral(": ") + detail});
    };
    const QList<const QWidget*> floating = floatingOver(root);
    const auto judgeWhole = [&](const RowStop& stop) {
        if (!stop.control)
            return;
        if (const QString why = notWholeInView(stop.control); !why.isEmpty()) {
            fault(stop.name, QStringLiteral("has the focus but is not whole in view: ") + why);
            return;
        }
        const QRect shown = shownRect(stop.control);
        for (const QWidget* over : floating)
            if (over->isVisible() && !over->isAncestorOf(stop.control) && shownRect(over).intersects(shown)) {
                fault(stop.name, QStringLiteral("has the focus under %1").arg(describeWidget(over)));
                return;
            }
    };
    // From the top of the list.
    for (QWidget* at = list.area; at && !at->isWindow(); at = at->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    settle();
    if (!list.holder)
        return;
    RowStop first;
    for (QWidget* row : rowsOf(list))
        if (const QList<QWidget*> actions = actionsOf(row); !actions.isEmpty()) {
            first = stopAt(list, actions.first());
            break;
        }
    if (!first.control)
        return;

    // Every action in order, each whole in view, then out of the list.
    first.control->setFocus(Qt::TabFocusReason);
    settle();
    QList<RowStop> visited;
    QSet<QString> reached;
    const auto note = [&](RowStop stop) {
        const bool newRow = visited.isEmpty() || visited.last().row != stop.row;
        stop.number = visited.isEmpty() ? 1 : visited.last().number + (newRow ? 1 : 0);
        stop.name = QStringLiteral("%1 (row %2)").arg(controlName(stop.control)).arg(stop.number);
        visited.append(stop);
        reached.insert(stop.row);
        judgeWhole(stop);
    };
    note(stopAt(list, QApplication::focusWidget() == first.control ? first.control.data() : nullptr));
    if (!visited.last().control) {
        fault(controlName(first.control), QStringLiteral("does not keep the focus it is given"));
        return;
    }
    bool inOrder = true;
    for (int tabs = 0; tabs < kMostRowTabs; ++tabs) {
        QWidget* from = QApplication::focusWidget();
        if (!from)
            break;
        QTest::keyClick(from, Qt::Key_Tab);
        settle();
        QWidget* to = QApplication::focusWidget();
        if (!to || !list.holder || !list.holder->isAncestorOf(to))
            break;
        const RowStop now = stopAt(list, to);
        const RowStop& before = visited.last();
        const bool sameRow = now.control && now.row == before.row && now.index > before.index;
        const bool furtherOn = now.control && now.row != before.row && now.index == 0 &&
                               before.index == before.of - 1 &&
                               (now.place.y() > before.place.y() ||
                                (now.place.y() == before.place.y() && now.place.x() > before.place.x()));
        if (!sameRow && !furtherOn) {
            fault(before.name,
                  QStringLiteral("Tab goes to %1, not to the next action in order")
                      .arg(now.control ? controlName(now.control) + QStringLiteral(" of another row")
                                       : controlName(to)));
            inOrder = false;
            break;
        }
        note(now);
    }
    if (inOrder) {
        QWidget* out = QApplication::focusWidget();
        if (!out || (list.holder && list.holder->isAncestorOf(out))) {
            fault(visited.last().name, QStringLiteral("Tab does not leave the list"));
        } else {
            // Shift+Tab from what follows comes back to the last action reached.
            QTest::keyClick(out, Qt::Key_Backtab);
            settle();
            const RowStop back = stopAt(list, QApplication::focusWidget());
            if (!back.control || back.row != visited.last().row || back.index != visited.last().index)
                fault(controlName(out),
                      QStringLiteral("Shift+Tab goes to %1, not back to %2")
                          .arg(QApplication::focusWidget() ? controlName(QApplication::focusWidget())
                                                           : QStringLiteral("nothing"),
                               visited.last().name));
            else
                judgeWhole(RowStop{back.control, back.row, back.place, back.index, back.of,
                                   visited.last().number, visited.last().name});
        }
    }

    // Scrolled through from top to end: every row that offers an action was reached, and each row
    // alone on its line is as high as its card asks.
    QScrollBar* bar = barScrolling(list);
    QStringList seen;
    QStringList missed;
    QList<std::pair<QString, std::pair<int, int>>> heights; // a row, its height and the height it asks
    const auto look = [&] {
        if (!list.holder)
            return;
        const QList<QWidget*> rows = rowsOf(list);
        for (QWidget* row : rows) {
            if (shownRect(row).isEmpty())
                continue;
            const QString signature = signatureOf(row);
            if (!seen.contains(signature))
                seen.append(signature);
            if (!actionsOf(row).isEmpty() && !reached.contains(signature) && !missed.contains(signature))
                missed.append(signature);
            if (aloneOnItsLine(row, rows) &&
                std::none_of(heights.cbegin(), heights.cend(),
                             [&signature](const auto& known) { return known.first == signature; }))
                if (const int asked = heightAskedBy(row); asked >= 0)
                    heights.append({signature, {row->height(), asked}});
        }
    };
    if (bar) {
        bar->setValue(bar->minimum());
        settle();
        const int step = std::max(16, bar->pageStep() / 3);
        for (int value = bar->minimum();; value += step) {
            bar->setValue(std::min(value, bar->maximum()));
            settle();
            look();
            if (value >= bar->maximum())
                break;
        }
    } else {
        look();
    }
    if (!missed.isEmpty()) {
        QStringList rows;
        for (const QString& row : std::as_const(missed).mid(0, 3))
            rows.append(QLatin1Char('"') + row.left(60) + QLatin1Char('"'));
        fault(
            listName,
            QStringLiteral("Tab never reaches the actions of %1 of the %2 rows with actions shown "
                           "when it is scrolled through (%3%4)")
                .arg(missed.size())
                .arg(missed.size() + reached.size())
                .arg(rows.join(QStringLiteral(", ")), missed.size() > 3 ? QStringLiteral(", …") : QString()));
    }
    int fewest = INT_MAX;
    int most = 0;
    for (const auto& [row, height] : std::as_const(heights)) {
        fewest = std::min(fewest, height.second);
        most = std::max(most, height.second);
    }
    if (most - fewest > kHeightSlack) {
        QStringList wrong;
        for (const auto& [row, height] : std::as_const(heights))
            if (std::abs(height.first - height.second) > kHeightSlack)
                wrong.append(QStringLiteral("\"%1\" is %2 px high where its card asks %3")
                                 .arg(row.left(40))
                                 .arg(height.first)
                                 .arg(height.second));
        if (!wrong.isEmpty())
            fault(listName, QStringLiteral("%1 of %2 rows are not as high as their own card: %3%4")
                                .arg(wrong.size())
                                .arg(heights.size())
                                .arg(wrong.mid(0, 3).join(QStringLiteral("; ")),
                                     wrong.size() > 3 ? QStringLiteral("; …") : QString()));
    }
}

} // namespace

QList<KeyboardFault> walkRowListsByKeyboard(QWidget* root)
{
    QList<KeyboardFault> faults;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QList<RowList> lists;
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && !isPartOfControl(area) && !core::ui::layers::isOutOfReach(area) &&
            !shownRect(area->viewport()).isEmpty())
            findLists(area, area->viewport(), lists);
    for (const RowList& list : std::as_const(lists)) {
        if (!list.area || !list.holder || !list.holder->isVisible())
            continue;
        // The walk leaves the list, and what scrolls it, as it found them.
        QList<std::pair<QPointer<QScrollBar>, int>> bars;
        for (QWidget* at = list.area; at && !at->isWindow(); at = at->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(at))
                bars.append({area->verticalScrollBar(), area->verticalScrollBar()->value()});
        walkRowList(root, list, faults);
        for (const auto& [bar, value] : std::as_const(bars))
            if (bar)
                bar->setValue(value);
        settle();
    }
    putFocusBack(focus);
    return faults;
}

} // namespace catalogue
