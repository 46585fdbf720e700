/*
 * Asks whether to log out and, on a yes, ends the session. confirmLogout first passes through
 * askBeforeLeaving, whose callback opens the alert built by askLogout; the alert's answer then
 * decides whether the session is cleared and the caller's onLoggedOut runs.
 */
#include "core/ui/LogoutDialog.h"

#include "core/AppContext.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QPointer>

namespace core::ui {

namespace {
void askLogout(QWidget* anyWidgetOfWindow, std::function<void()> onLoggedOut, const LogoutWording& wording)
{
    AlertSpec alert;
    alert.title = wording.title;
    alert.titleFont = theme::font(theme::kMontserrat, 20, QFont::Bold);
    alert.message = wording.message;
    alert.messageFont = theme::font(theme::kMontserrat, 15);
    AlertAction cancel;
    cancel.label = QStringLiteral("Annuler");
    cancel.result = false;
    cancel.objectName = QStringLiteral("logoutCancel");
    AlertAction confirm;
    confirm.label = QStringLiteral("Déconnexion");
    confirm.result = true;
    confirm.color = theme::kRed;
    if (wording.filledConfirm) {
        confirm.filled = true;
        // The fill takes the red before the label colour turns white; the other way round both
        // would be white.
        confirm.fill = confirm.color;
        confirm.color = Qt::white;
    }
    confirm.objectName = QStringLiteral("logoutConfirm");
    alert.actions = {cancel, confirm};
    showAlert(anyWidgetOfWindow, alert, [onLoggedOut](const std::optional<QVariant>& result) {
        // An empty result, from an alert closed without a button, counts as "Annuler".
        if (!result || !result->toBool())
            return;
        // Cleared before onLoggedOut, so that the callback already finds the session empty.
        if (app().session)
            app().session->clear();
        onLoggedOut();
    });
}
} // namespace

void confirmLogout(QWidget* anyWidgetOfWindow, std::function<void()> onLoggedOut,
                   const LogoutWording& wording)
{
    // A form open with what the user typed in it would be lost with the session: that is asked first.
    QPointer<QWidget> window(anyWidgetOfWindow->window());
    // The wording is captured by copy: the default `{}` argument is a temporary that ends with
    // this call.
    askBeforeLeaving(anyWidgetOfWindow, [window, onLoggedOut = std::move(onLoggedOut), wording] {
        if (window)
            askLogout(window, onLoggedOut, wording);
    });
}

} // namespace core::ui
