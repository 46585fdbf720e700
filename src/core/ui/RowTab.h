#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace core::ui {

// How Tab goes through a list whose rows hold actions (the kit's table, its card list): from one
// action of a row to the next, then to the first action of the next row that has one, the rows not
// laid out yet included; past the last row's last action, out of the list; Shift+Tab the same way
// back. Come into the list by Tab, the focus lands on the first row's first action; by Shift+Tab, on
// the last row's last. Whatever puts the focus on an action (Tab, a click, the program), its row
// comes wholly into view, or the action itself when the row is taller than the view.
// The list answers for its rows through `Rows`, and shows the rule each widget it shows rows with.
class RowTab : public QObject {
    Q_OBJECT
public:
    struct Rows {
        // How many rows the list has, those it has not laid out included.
        std::function<int()> count;
        // The widgets that show `row`, made and bound for it now if the list had not (a card list
        // scrolls it into sight); none when the row shows nothing.
        std::function<QList<QWidget*>(int row)> parts;
        // The row that `widget`, one of the list's or inside one, shows; -1 for none.
        std::function<int(const QWidget* widget)> rowOf;
        // Scrolls the list so that `control`, in `row`, shows whole, with as much of its row as fits.
        std::function<void(int row, QWidget* control)> bringIntoView;
    };

    // Lives as long as `list`.
    RowTab(QWidget* list, Rows rows);

    // `rowWidget` is one the list shows rows with: Tab and Shift+Tab on its actions, the focus that
    // comes into it by Tab from outside the rows, and the focus that lands on one of its actions are
    // looked after. Again for a widget already shown to it does no harm.
    void watch(QWidget* rowWidget);

    // Scrolls the list so that `control`, a widget of one of its rows or inside one, shows whole with
    // as much of its row as fits. False when `control` is in no row of the list.
    bool bringIntoView(QWidget* control);

    // The controls of a row's widget that Tab stops at, in the order they were made: shown, enabled,
    // taking the focus from Tab.
    static QList<QWidget*> stopsOf(QWidget* rowWidget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tab (`next`) or Shift+Tab from the focus: true when the focus went to another action of the
    // rows; false when it is not on an action of a row, or when it leaves the rows (before the first
    // action or past the last): the key then moves it on as it moves it from any widget.
    bool move(bool next);
    QList<QWidget*> stopsOfRow(int row) const;
    // The first action of the first row that has one, going from `row` on (or back, when not `next`);
    // its last action going back.
    QWidget* nearestStop(int row, bool next) const;
    void focusOn(QWidget* stop, bool next);

    QWidget* m_list;
    Rows m_rows;
    bool m_moving = false;
};

} // namespace core::ui
