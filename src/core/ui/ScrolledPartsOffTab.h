#pragma once

namespace core::ui {

// A scrolled part is no stop of Tab while a control of it takes Tab.

// From now on, a scrolled part (a scroll area) is no stop of Tab of its own while a control inside it
// takes Tab: Tab goes to its controls, and the focus on one of them brings it into view. A scrolled
// part that holds no such control (figures or texts only) stays a stop, so that the keys can scroll
// it, and so does one given an accessible name (a stop on purpose). Once for the whole program; the
// route stacks and the dialogs call it.
void keepScrolledPartsOffTab();

} // namespace core::ui
