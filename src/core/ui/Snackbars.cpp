/*
 * Turns presets into snackbars and hands them to the host found for a widget. The presets build on
 * plainSnackbar(): the green, red and orange ones pick its background, and floatingSnackbar() sets
 * the shape and white text on top of it. The two functions at the end build a floating bar and
 * pass it to showSnackbar(), dropping its result, so their caller does not learn whether a host
 * was found.
 */
#include "core/ui/Snackbars.h"

#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

namespace core::ui {

namespace theme = core::theme;
using core::theme::kPoppins;

bool showSnackbar(const QWidget* from, const Snackbar& snackbar)
{
    SnackbarHost* host = SnackbarHost::of(from);
    if (!host)
        return false;
    host->show(snackbar);
    return true;
}

Snackbar plainSnackbar(const QString& message, const QColor& background, int durationMs)
{
    Snackbar snackbar;
    snackbar.message = message;
    // An invalid colour leaves the background a new Snackbar starts with.
    if (background.isValid())
        snackbar.background = background;
    snackbar.durationMs = durationMs;
    return snackbar;
}

Snackbar successSnackbar(const QString& message, int durationMs)
{
    return plainSnackbar(message, theme::kGreen, durationMs);
}

Snackbar failureSnackbar(const QString& message, int durationMs)
{
    return plainSnackbar(message, theme::kRed, durationMs);
}

Snackbar warningSnackbar(const QString& message, int durationMs)
{
    return plainSnackbar(message, theme::kOrange, durationMs);
}

Snackbar floatingSnackbar(const QString& message, const QColor& background, int durationMs,
                          Snackbar::Behaviour behaviour)
{
    Snackbar snackbar = plainSnackbar(message, background, durationMs);
    snackbar.behaviour = behaviour;
    snackbar.foreground = Qt::white;
    snackbar.floating = true;
    snackbar.margin = 16;
    snackbar.radius = 10;
    return snackbar;
}

void showIconSnackBar(QWidget* from, const QColor& color, const QString& icon, const QString& message)
{
    // Shown for 3000 ms, shorter than the presets' default of 4000, and replacing the current bar
    // so that repeated calls do not queue up.
    Snackbar snackbar = floatingSnackbar(message, color, 3000, Snackbar::Behaviour::ReplaceCurrent);
    snackbar.icon = icon;
    snackbar.iconGap = 10;
    snackbar.font = theme::font(kPoppins, 14, QFont::Medium);
    showSnackbar(from, snackbar);
}

void showFloatingSnackBar(QWidget* from, const QString& message, const QColor& color)
{
    showSnackbar(from, floatingSnackbar(message, color));
}

} // namespace core::ui
