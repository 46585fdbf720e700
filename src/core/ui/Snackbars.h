#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace core::ui {

// The floating snackbar with a leading icon that replaces the one on screen.
void showIconSnackBar(QWidget* from, const QColor& color, const QString& icon, const QString& message);

// The floating snackbar without an icon, queued behind the one on screen.
void showFloatingSnackBar(QWidget* from, const QString& message, const QColor& color);

} // namespace core::ui
