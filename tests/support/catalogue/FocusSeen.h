#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>

class QWidget;

namespace catalogue {

// `field`, a multi-line text that has just taken the focus, must show whole: inside every view and
// the window that hold it, and under no button drawn over it (a save floating over the form).
// Returns what failed ("field whole").
QList<KeyboardFault> judgeFieldWhole(QWidget* window, QWidget* field);

// A button the program has put the focus on (a box closed, a form gone) wears the focus ring, as one
// reached by Tab does. Returns what failed ("focus drawn"); nothing when the focus is on no button.
QList<KeyboardFault> judgeFocusDrawn(QWidget* window);

} // namespace catalogue
