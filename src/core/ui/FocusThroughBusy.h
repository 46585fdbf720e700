#pragma once

#include <Qt>

class QWidget;

namespace core::ui {

// The focus of a control that goes out of use for a while (its request runs) or is drawn anew.

// From now on, a control that has the focus when it is disabled (a save button while its request
// runs) keeps it while its form shows: its keys press nothing, Tab moves on from it, and it takes
// them again once enabled. One that had the focus when it was hidden in place takes it back once it
// shows and is enabled again, unless the user has moved it meanwhile. One that goes while it has the
// focus (its list drawn anew) leaves it to the control drawn in its place (of its kind, names and
// words, the nearest), as it had it, ring and all; without one, to the first field of what shows,
// never to nothing. Once for the whole program; the dialogs and the pushed pages call it.
void keepFocusThroughBusy();

// The reason the focus is given back with, to a control that had it before (a box over it closed,
// its request ended): its focus ring shows again as it showed then, after the keys and not after a
// click.
inline constexpr Qt::FocusReason kFocusGivenBack = Qt::ActiveWindowFocusReason;

// Gives the focus back to `control`, which had it before a box opened over it, ring and all: also
// while it is out of use (a save whose request still runs), which then keeps it as if it had never
// lost it (its keys press nothing, Tab moves on, and it takes them again once enabled). False when
// it could not take it (gone out of sight, or its form no longer shows).
bool giveFocusBack(QWidget* control);

// `control` had the focus before a box opened over it and is out of sight as the box closes (its
// list hidden behind a skeleton while the box's request ran): the focus, put meanwhile on
// `standIn`, goes back to `control` as soon as it shows again, unless it has moved from `standIn`
// by then; to the control drawn in its place when its list is drawn anew meanwhile.
void giveFocusBackOnceShown(QWidget* control, QWidget* standIn);

} // namespace core::ui
