#pragma once

#include <QString>

class QObject;
class QWidget;

namespace core::ui {

// What a widget is to a person, asked in one place by the snackbar's placement, the dialogs' focus
// and typed-input rules, and the checks of whole pages and of the keyboard.

// What a person clicks, types into or drags: a button, a line edit, a multi-line text that takes
// typing (a text only shown is not one), a choice list, a spin box, a tab bar, and a field of the
// kit, which counts whole, its label and outline with the line it is typed on. A scroll bar is not
// one here: what must stay clear of it says so itself.
bool isControl(const QWidget* widget);

// Marks `field`, a widget of the kit that draws a label and an outline around the line edit or list
// it holds, as one control: its working parts are looked at as it.
void markAsControl(QWidget* field);
// Whether `widget` was marked by markAsControl().
bool isMarkedControl(const QWidget* widget);

// Marks `picker`, a child of a line edit that fills it from a picker, as what it is: the line edit,
// read-only, is a field all the same (Return opens its picker).
void markAsFieldPicker(QObject* picker);
// Whether `widget` is a line edit filled by its picker (a child marked by markAsFieldPicker).
bool isFilledByPicker(const QWidget* widget);

// A field a person types text into: a line edit or a multi-line text, neither read-only.
bool isTextField(const QWidget* widget);
// The same, of several lines (Tab leaves it; Return makes a new line).
bool isMultiLineTextField(const QWidget* widget);
// The text a line edit or a multi-line text holds, read-only or not; empty for any other widget.
QString fieldText(const QWidget* widget);

} // namespace core::ui
