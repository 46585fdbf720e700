#pragma once

#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QColor>
#include <QString>

class QWidget;

namespace core::ui {

// Shows `snackbar` in the snackbar area of `from`'s window; false, and nothing shown, when the
// window has none.
bool showSnackbar(const QWidget* from, const Snackbar& snackbar);

// The presets the pages start from; a page whose snackbar looks otherwise changes the fields that
// differ on the one it is given.

// The plain bar at the bottom of the window, queued behind the one on screen; the default dark
// background while `background` is invalid.
Snackbar plainSnackbar(const QString& message, const QColor& background = QColor(), int durationMs = 4000);
// The plain bar of an action that went well (green), failed (red) or needs the user's attention
// (orange); a page with a shade of its own gives it to plainSnackbar.
Snackbar successSnackbar(const QString& message, int durationMs = 4000);
Snackbar failureSnackbar(const QString& message, int durationMs = 4000);
Snackbar warningSnackbar(const QString& message, int durationMs = 4000);
// The floating bar: a margin on every side and corners of 10, white text on `background`.
Snackbar floatingSnackbar(const QString& message, const QColor& background, int durationMs = 4000,
                          Snackbar::Behaviour behaviour = Snackbar::Behaviour::Queue);

// The floating snackbar with a leading icon that replaces the one on screen.
void showIconSnackBar(QWidget* from, const QColor& color, const QString& icon, const QString& message);

// The floating snackbar without an icon, queued behind the one on screen.
void showFloatingSnackBar(QWidget* from, const QString& message, const QColor& color);

} // namespace core::ui
