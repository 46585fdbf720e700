/*
 * Takes the typing fields of a scope one by one, asks the look helpers whether focus and selected
 * text can be seen in each, and turns each failure into a fault naming the field.
 */
#include "catalogue/FieldJudges.h"

#include "core/ui/ControlKind.h"
#include "support/FieldLook.h"
#include "support/PageDriver.h"

#include <QPointer>

namespace catalogue {

namespace {

// Falls back from the accessible name to the nearest named holder, then to the class name.
QString fieldName(const QWidget* field)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    for (const QWidget* up = field; up; up = up->parentWidget())
        if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_")))
            return up->objectName();
    return QString::fromLatin1(field->metaObject()->className());
}

} // namespace

QList<KeyboardFault> judgeFields(QWidget* scope)
{
    QList<KeyboardFault> faults;
    QList<QPointer<QWidget>> fields;
    for (QWidget* field : typingFields(scope))
        fields.append(field);
    for (const QPointer<QWidget>& field : fields) {
        if (!field || !field->isVisible())
            continue;
        QString detail;
        if (!drawsItsFocus(field, &detail))
            faults.append({QStringLiteral("focus not drawn"), fieldName(field), detail});
        // Looked up again because the focus check may have destroyed the field. Fields that are
        // not text fields skip the selection check, while a text field can earn both faults.
        if (!field || !core::ui::isTextField(field))
            continue;
        const SelectionLook look = lookOfSelection(field);
        if (!look.plainlySeen())
            faults.append({QStringLiteral("selection not seen"), fieldName(field), look.describe()});
    }
    PageDriver::settle();
    return faults;
}

} // namespace catalogue
