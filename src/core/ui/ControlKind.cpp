/*
 * Sorts widgets into controls, text fields and picker-filled fields by their Qt class, their
 * read-only state and two marks. The marks are dynamic properties set on the object itself, so a
 * widget can be marked without a class of its own, and one never marked reads as false. The widget
 * tests build on one another: isControl and isTextField both rely on isMultiLineTextField.
 */
#include "core/ui/ControlKind.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace core::ui {

namespace {
const char* const kMarkedControl = "_taviroControl";
const char* const kFieldPicker = "_taviroFieldPicker";
} // namespace

void markAsFieldPicker(QObject* picker)
{
    picker->setProperty(kFieldPicker, true);
}

bool isFilledByPicker(const QWidget* widget)
{
    if (!qobject_cast<const QLineEdit*>(widget))
        return false;
    // The mark sits on the picker, not on the line edit, and only direct children are looked at: a
    // picker nested deeper is not found.
    for (const QObject* child : widget->children())
        if (child->property(kFieldPicker).toBool())
            return true;
    return false;
}

void markAsControl(QWidget* field)
{
    field->setProperty(kMarkedControl, true);
}

// The property is read straight from the widget, so it must not be null; the same goes for
// isControl, which ends here when no class matches.
bool isMarkedControl(const QWidget* widget)
{
    return widget->property(kMarkedControl).toBool();
}

bool isMultiLineTextField(const QWidget* widget)
{
    // QPlainTextEdit and QTextEdit are not derived from each other, so both need their own test.
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

bool isTextField(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    return isMultiLineTextField(widget);
}

QString fieldText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->toPlainText();
    return QString();
}

bool isControl(const QWidget* widget)
{
    // A line edit counts read-only too: a field filled by its picker opens it when clicked.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           isMultiLineTextField(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           isMarkedControl(widget);
}

} // namespace core::ui
