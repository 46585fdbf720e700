#pragma once

#include <QList>

class QWidget;

namespace core::ui {

// The order in which Tab goes through a page or a dialog, the same for every one of them.

// The controls inside `area` that Tab reaches, in the order they are drawn: top to bottom, then left
// to right; a save button drawn before the last field (in the bar at the top) comes after it.
QList<QWidget*> tabOrder(const QWidget* area);

// A control where the user types or chooses a value (read-only fields only show one, but for a field
// its picker fills, where Return opens the picker).
bool isEntryField(const QWidget* widget);
// A button that saves its form: its default button, or a button named for saving.
bool isSaveButton(const QWidget* widget);

} // namespace core::ui
