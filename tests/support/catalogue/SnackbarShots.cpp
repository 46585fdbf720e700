/*
 * Builds a success and a failure snackbar, shows a given one in the host that belongs to the view
 * in front, and finds the controls a host covers. The host that showInView returns can be passed
 * on to controlsUnderSnackbar.
 */
#include "catalogue/SnackbarShots.h"

#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "support/LayoutChecks.h"

namespace catalogue {

namespace {
// Long enough to wait out any catalogue.
constexpr int kShownMs = 10 * 60 * 1000;
} // namespace

QList<SnackbarSample> snackbarSamples()
{
    core::ui::Snackbar success =
        core::ui::floatingSnackbar(QStringLiteral("Enregistré avec succès !"), core::theme::kGreen, kShownMs);
    success.icon = QStringLiteral("check_circle");
    success.font = core::theme::font(core::theme::kPoppins, 14, QFont::Medium);
    const core::ui::Snackbar failure = core::ui::failureSnackbar(
        QStringLiteral("Erreur lors de l'enregistrement : le serveur a refusé la demande. Vérifiez les "
                       "champs saisis et votre connexion, puis réessayez."),
        kShownMs);
    return {{QStringLiteral("succes"), success}, {QStringLiteral("echec"), failure}};
}

// Returns null, with nothing shown, when neither the view in front nor the window gives a host.
core::ui::SnackbarHost* showInView(QWidget* window, const core::ui::Snackbar& snackbar)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    const core::ui::Navigator* navigator = core::ui::Navigator::of(window);
    // An open dialog wins over the navigator's top page; with neither, the window's own host is
    // kept.
    const QWidget* inView = !dialogs.isEmpty() ? dialogs.last()->content()
                            : navigator        ? navigator->top()
                                               : nullptr;
    core::ui::SnackbarHost* host = core::ui::SnackbarHost::of(window);
    if (inView) {
        // The parent's visibility is tested, not the host's, so a host that is itself hidden still
        // qualifies.
        for (auto* own : inView->findChildren<core::ui::SnackbarHost*>())
            if (own->parentWidget()->isVisible()) {
                host = own;
                break;
            }
    }
    if (host)
        host->show(snackbar);
    return host;
}

QStringList controlsUnderSnackbar(QWidget* window, const core::ui::SnackbarHost* host)
{
    const QList<core::ui::OverlayDialog*> dialogs = core::ui::OverlayDialog::openDialogs(window);
    // With dialogs open, the last one is the root, not the whole window.
    const QWidget* root = dialogs.isEmpty() ? window : static_cast<QWidget*>(dialogs.last());
    return controlsUnder(root, host);
}

} // namespace catalogue
