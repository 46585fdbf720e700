#pragma once

#include "catalogue/KeyboardWalk.h"

#include <QList>

class QAbstractButton;
class QWidget;
class TestEnv;

namespace catalogue {

// A widget as the faults name it: its class, what a screen reader calls it, and its object name.
QString described(QWidget* widget);

// Saves `form` (filled) by Return on `save`, reached by Tab, while the stand-in holds the reply, and
// presses Return again while it is held: the form must stay open with what was typed in it and the
// focus on its save. The reply, a refusal, is then let go: its words must show, and once the box
// that tells them (if any) has closed, the focus is on the save again, its ring drawn. Returns what
// failed ("save in flight"); `formGone` tells whether the form has gone.
QList<KeyboardFault> judgeSaveInFlight(TestEnv& env, QWidget* window, QWidget* form, QAbstractButton* save,
                                       bool& formGone);

// Presses each of `waysOut`, the buttons of `form` that leave it without saving ("Fermer", its close
// cross, "Annuler"), while the form holds what was typed: by Return, by Space, by a click and by a
// screen reader. Each press must leave the form open with what was typed and ask first, the question
// then answered by going on with the entry. Returns what failed ("leaving"); `formGone` tells whether
// the form has gone.
QList<KeyboardFault> judgeLeavingAsks(QWidget* window, QWidget* form, const QList<QAbstractButton*>& waysOut,
                                      bool& formGone);

// Once a form has closed, the focus is on a control a screen reader names, never nowhere nor on the
// frame of the shell's side menu. Returns what failed ("focus after closing").
QList<KeyboardFault> judgeFocusAfterClosing(QWidget* window);

} // namespace catalogue
