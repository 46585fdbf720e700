#pragma once

#include <QLineEdit>

class QAction;
class QIcon;

namespace core::ui {

// An icon inside a field (a search glass, a calendar, a cross that clears it): the field shows it as
// a button, which a screen reader calls `name`.
QAction* fieldIcon(QLineEdit* field, const QIcon& icon, QLineEdit::ActionPosition position,
                   const QString& name);

// The field's own clear cross, shown while it holds a text, called `name` by a screen reader.
void enableClearButton(QLineEdit* field, const QString& name);

} // namespace core::ui
