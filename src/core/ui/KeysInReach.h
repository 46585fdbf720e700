#pragma once

namespace core::ui {

// From now on, for the whole program, no key reaches what lies out of reach under a dialog or a box
// (WindowLayers.h), whatever has the focus: while a dialog is open, a key meant for a control under
// it, or for its window when nothing has the focus (a question closed over a save that still runs),
// moves the focus back into the dialog on top (to the control of it that had it last, else to its
// first field) and acts on nothing else; a shortcut under it does not act. A control under it given
// the focus meanwhile gives it back the same way. Once for the whole program; the dialogs and the
// route stacks call it.
void keepKeysInReach();

} // namespace core::ui
