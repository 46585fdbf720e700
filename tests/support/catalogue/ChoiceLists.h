#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>

class QWidget;

namespace catalogue {

// Drives each choice list of `form` as a person at the keyboard does: Space opens it, Down moves,
// Return takes. The list must open with its choice highlighted (none when the field is empty),
// Down must highlight the next entry (the first, from an empty field) so that it is plainly seen
// against the other entries, in the program's highlight, and Return must take the entry that was
// highlighted. Each field gets its value back after (a page's filter is chosen again). Returns what failed
// ("choice list", the field, what was seen).
QList<KeyboardFault> judgeChoiceLists(QWidget* form);

} // namespace catalogue
