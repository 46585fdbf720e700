#pragma once

class QWidget;

namespace core::ui {

// The focused control is kept wholly in view.

// From now on, the control that has the focus is kept wholly in view: when it takes the focus, and
// again whenever its form is laid out anew (a snackbar takes room at the form's foot, a line comes
// or goes above it), every scrolled part that holds it scrolls just enough to show it whole. A
// control taller than its view is left where it is. Once for the whole program; the dialogs and the
// pushed pages call it.
void keepFocusInView();
// Scrolls every scrolled part that holds `control` just enough to show it whole, the nearest first.
void bringIntoView(QWidget* control);

} // namespace core::ui
