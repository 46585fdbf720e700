#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>

class QWidget;

namespace catalogue {

// Goes by Tab through every list of rows with actions in `root` (a page, or the dialog on top),
// whatever draws it: in a view that scrolls, a holder whose children of one kind (their class and
// name) each hold a button Tab stops at is a list, and those children its rows. From the first row's
// first action, each Tab must reach another action of that row or the first of a row further on, each
// focused action whole in the window (not cut by what holds it or by the window's edge, not under a
// band that stays put over the list, not under a floating button), then leave the list; Shift+Tab from
// there must come back to the last action reached. The list is then scrolled from top to end: every row
// that shows an action must have been reached on the way, and each row alone on its line must be as
// high as its own card asks at its width, when the list's cards ask for different heights.
// Returns what failed ("row tab", the action or the list, what was seen); the focus and the scrolling
// are put back.
QList<KeyboardFault> walkRowListsByKeyboard(QWidget* root);

} // namespace catalogue
