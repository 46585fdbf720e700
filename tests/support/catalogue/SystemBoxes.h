#pragma once

#include "catalogue/Reach.h"

#include <QList>

class QWidget;
class TestEnv;

namespace catalogue {

// Opens in turn each box of the system's own that a button of `root` (a page, or the form on top)
// opens: the print box and the boxes that pick a file or a photo, found by the buttons' names, also
// through the kit's sheet or alert such a button shows first. The boxes are the program's test
// doubles, held open: while one stands, everything in the window is pressed, focused and typed
// into the way a screen reader does (reachedUnderTheTop), and nothing may answer. Each box is
// closed after with nothing chosen, and what opened on the way is closed. Returns what answered
// ("reach under the print box", the button that opened it, what answered).
QList<ReachFault> reachedUnderSystemBoxes(TestEnv& env, QWidget* window, QWidget* root);

} // namespace catalogue
