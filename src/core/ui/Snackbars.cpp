#include "core/ui/Snackbars.h"

#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

namespace core::ui {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

Snackbar floatingSnackbar(const QString& message, const QColor& color)
{
    Snackbar snackbar;
    snackbar.message = message;
    snackbar.background = color;
    snackbar.foreground = Qt::white;
    snackbar.floating = true;
    snackbar.margin = 16;
    snackbar.radius = 10;
    return snackbar;
}

} // namespace

void showIconSnackBar(QWidget* from, const QColor& color, const QString& icon, const QString& message)
{
    auto* host = SnackbarHost::of(from);
    if (!host)
        return;
    Snackbar snackbar = floatingSnackbar(message, color);
    snackbar.icon = icon;
    snackbar.iconGap = 10;
    snackbar.font = theme::font(kPoppins, 14, QFont::Medium);
    snackbar.durationMs = 3000;
    snackbar.behaviour = Snackbar::Behaviour::ReplaceCurrent;
    host->show(snackbar);
}

void showFloatingSnackBar(QWidget* from, const QString& message, const QColor& color)
{
    auto* host = SnackbarHost::of(from);
    if (!host)
        return;
    Snackbar snackbar = floatingSnackbar(message, color);
    snackbar.durationMs = 4000;
    host->show(snackbar);
}

} // namespace core::ui
