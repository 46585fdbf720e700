#include "core/ui/MultiLineField.h"

namespace core::ui {

MultiLineField::MultiLineField(const QString& name, const QString& hint, QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setAccessibleName(name);
    // A screen reader may land on the part that shows the text rather than on the box: it says the
    // same name there.
    viewport()->setAccessibleName(name);
    setPlaceholderText(hint);
}

} // namespace core::ui
