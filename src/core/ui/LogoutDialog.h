#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace core::ui {

// The logout question of every shell: "Déconnexion" clears the session and runs `onLoggedOut`;
// "Annuler" or a click beside the dialog leaves everything as it was. While a form of the window holds
// what the user typed, whether to drop it is asked first.
struct LogoutWording {
    QString title = QStringLiteral("Confirmation");
    QString message = QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter ?");
    bool filledConfirm = false; // "Déconnexion" in white on red, not in red letters
};
void confirmLogout(QWidget* anyWidgetOfWindow, std::function<void()> onLoggedOut,
                   const LogoutWording& wording = {});

} // namespace core::ui
