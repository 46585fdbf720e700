#pragma once

class QWidget;

namespace core::theme {

// `control`, which has the focus, wears the focus ring as if the keys had brought it there: the focus
// the program puts back after a box over it has closed is drawn as plainly as one reached by Tab.
// The ring itself is the theme's (Theme.cpp).
void showFocusRing(QWidget* control);

} // namespace core::theme
