#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>

class QWidget;
class TestEnv;

namespace catalogue {

// While a save of `form` is on its way (its reply held), Escape asks before dropping the entry, and
// the entry is gone on with by Return on "Continuer la saisie": the focus must then be back in the
// form, a Tab walk round the whole window must never leave it, and typing must reach nothing under
// it (no field under it changes, no request goes out). Returns what failed ("keys under the form");
// nothing when Escape asks nothing (the form has its own way).
QList<KeyboardFault> judgeKeysStayInForm(TestEnv& env, QWidget* window, QWidget* form);

} // namespace catalogue
