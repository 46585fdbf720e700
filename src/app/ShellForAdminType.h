#pragma once

#include <QString>

class QWidget;

namespace app {

// The workspace each administrator type opens after login; null for a type the program does not know.
QWidget* shellForAdminType(const QString& typeAdmin);

} // namespace app
