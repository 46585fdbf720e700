#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a person sees of the text selected in a field: the ground the selection is drawn on,
// against the field's own ground behind the text, and the selected text against that ground.
struct SelectionLook {
    bool shown = false;          // selecting the text changed what the field shows at all
    double groundContrast = 1.0; // of the selection's ground against the field's ground
    double textContrast = 1.0;   // of the selected text against the selection's ground
    QString describe() const;
    // Plainly seen: its ground stands apart from the field's and its text from its ground.
    bool plainlySeen() const;
};

// Selects the whole text of `field` (a line edit or a multi-line text that takes typing, given
// the focus by Tab; an empty one holds a name for the while), looks at it as drawn in its window,
// then leaves the field as it was, its text and its signals untouched.
SelectionLook lookOfSelection(QWidget* field);

// Whether giving `field` the focus by Tab changes how it, or the box drawn around it, looks
// beyond its text cursor: a border, a ring or a colour that tells a user at the keyboard where the
// keys go. `detail` says what was seen when it does not.
bool drawsItsFocus(QWidget* field, QString* detail = nullptr);

// The fields of `scope` a person can type into, shown, enabled and within reach, and the read-only
// fields that a picker fills.
QList<QWidget*> typingFields(QWidget* scope);
