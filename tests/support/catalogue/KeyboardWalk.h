#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TestEnv;

namespace catalogue {

// What the keyboard alone cannot do in a form: its kind ("tab", "tab order", "opening", "picker",
// "tab types", "escape", "leaving", "refused save", "save"), the
// control it is about, and what was seen.
struct KeyboardFault {
    QString kind;
    QString control;
    QString detail;
};

// Goes through `form` (a form in a dialog or a pushed page of `window`) by keyboard alone, the way a
// person without a mouse does: the form opens on its first field as drawn; Tab from there must reach
// each of its fields in the order they are drawn, then its save button; Tab in a multi-line field
// moves on and types nothing; Return or Space on a field that opens a picker opens it, on the field's
// value: Return at once keeps what the field shows (an empty one takes today, this year or the first
// entry), and a value moved to by a key and picked is the one the next opening starts on. Then it
// fills the fields it can by typing (a choice by the arrow keys; a search is left empty), ticks the
// first box of a list to tick by Space; Escape must then ask before it drops what was typed or
// picked, and otherwise close the form or ask, and so must each of its buttons to leave by ("Fermer",
// its close cross), pressed by Return, Space, a click or a screen reader. It reaches the save button by Tab
// (its view scrolls to it) and saves with Return, the stand-in refusing that first save: the form stays open
// with the focus on its save button, and a second Return must send the write again. The form may have closed
// after. Returns what failed, nothing when all held. `openedOn` is where the focus was once the form had
// opened. `refusal` is what the stand-in answers the refused save (empty: a short refusal of its own).
QList<KeyboardFault> walkFormByKeyboard(TestEnv& env, QWidget* window, QWidget* form, QWidget* openedOn,
                                        const QByteArray& refusal = {});

// Goes by Tab through the rows of each paginated table of `root` (a page, or the dialog on top) that
// shows some: from the first row's first action, each Tab must reach the next action of that row, or
// the first of the next row, then past the last row the table's pager (when it has a control to work)
// or what follows the table; Shift+Tab from there must come back to the last row's last action.
// Returns what failed ("table tab", the action Tab left, what was seen); the focus is put back.
QList<KeyboardFault> walkTablesByKeyboard(QWidget* root);

// Puts the focus back on `focus` after a walk, or nowhere when it was nowhere, and lets the page
// settle.
void putFocusBack(QWidget* focus);

// Whether a fault is one of those known to remain, on the page named `page` ("ulmaro-09-…-800x600
// ajouterReunionButton"); it is noted as seen.
bool isKnownKeyboardFault(const QString& page, const KeyboardFault& fault);
// The known faults no walk met, each as a problem to report, of those whose page `walked` says the
// run went through, at the size the fault names if it names one.
QStringList goneKeyboardFaults(const std::function<bool(const QString& page)>& walked);

} // namespace catalogue
