#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>

class QWidget;

namespace catalogue {

// Looks at each field of `scope` a person types into or a picker fills, as a user at the keyboard
// meets it: given the focus by Tab, it must draw that it has it (a border, a ring, beyond its text
// cursor); its text selected must be plainly seen, the selection's ground apart from the field's and
// the selected text apart from that ground. Each field is left as it was. Returns what failed
// ("focus not drawn", "selection not seen"), naming the field.
QList<KeyboardFault> judgeFields(QWidget* scope);

} // namespace catalogue
