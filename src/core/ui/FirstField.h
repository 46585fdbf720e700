#pragma once

#include <QList>

class QWidget;

namespace core::ui {

// Where the focus goes as a form or a list to pick from opens.

// Puts the focus on the first field of `area` that takes typing or a choice; without one, on its
// default button (or its first button) when `orButton`, else on `area` itself, so that the keys
// of the page reach it; then, once a field shows (a form that had to read something first), on
// that field, unless the focus has moved since. False when nothing in `area` could take the focus.
bool focusFirstField(QWidget* area, bool orButton);

// Opens a list to pick from (years, people) with the keyboard on `chosen`, the entry of the value its
// field holds, or on the first of `entries` when the field holds none of them (`chosen` null), and
// scrolls it into view: Return at once keeps what the field shows, and Tab moves on from there.
void focusChosenEntry(const QList<QWidget*>& entries, QWidget* chosen);

} // namespace core::ui
