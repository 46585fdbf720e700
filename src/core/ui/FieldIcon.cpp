#include "core/ui/FieldIcon.h"

#include <QAction>
#include <QToolButton>

namespace core::ui {

namespace {

// The button a field shows for `action`.
void nameFieldButton(const QLineEdit* field, const QAction* action, const QString& name)
{
    for (QToolButton* button : field->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == action)
            button->setAccessibleName(name);
}

} // namespace

QAction* fieldIcon(QLineEdit* field, const QIcon& icon, QLineEdit::ActionPosition position,
                   const QString& name)
{
    QAction* action = field->addAction(icon, position);
    nameFieldButton(field, action, name);
    return action;
}

void enableClearButton(QLineEdit* field, const QString& name)
{
    field->setClearButtonEnabled(true);
    // Qt gives the action of its clear cross this name.
    if (auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        nameFieldButton(field, clear, name);
}

} // namespace core::ui
