#include "core/ui/MultiLineField.h"

namespace core::ui {

MultiLineField::MultiLineField(const QString& name, const QString& hint, QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setAccessibleName(name);
    setPlaceholderText(hint);
}

} // namespace core::ui
