#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>
#include <QString>

class QWidget;

namespace catalogue {

// Goes by Tab through the rows of each card list of `root` (a page, or the dialog on top) that holds
// rows, as many as the list's rows, those it has not laid out included: from the first row's first
// action, each Tab must reach the next action of that row, or the first of the next row that has one,
// then leave the list past its last row; Shift+Tab from there must come back to the last row's last
// action, and Tab from what comes before the list must land on the first row's first. Each action
// that takes the focus must show whole in the window: not cut by its list or the window's edge, not
// under a band that stays put over the list (what floats over a page is judged with the snackbars).
// Then the list is scrolled from top to end with the focus on the first row's action: the focus must
// stay on that row, and Tab from there must still reach the next action, whole in view. Last, every
// row that shows an action while scrolled through must have been reached.
// Returns what failed ("card tab", the action, what was seen); the focus and the scrolling are put back.
QList<KeyboardFault> walkCardListsByKeyboard(QWidget* root);

// Why `control` does not show whole where a person looks for it, or nothing: cut by what holds it or
// by the window's edge, or under a widget that stays put over it. What floats over a page (its
// floating buttons, the snackbars) is left to the checks of floating widgets.
QString notWholeInView(QWidget* control);

// What a person hears of `control`: its text, else its accessible name, else its object name or class.
QString controlName(const QWidget* control);

} // namespace catalogue
