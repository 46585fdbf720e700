#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace core::ui {

// The logout question of every shell: "Déconnexion" clears the session and runs `onLoggedOut`;
// "Annuler" or a click beside the dialog leaves everything as it was.
void confirmLogout(QWidget* anyWidgetOfWindow, std::function<void()> onLoggedOut);
// The same question in a shell's own words.
void confirmLogout(QWidget* anyWidgetOfWindow, const QString& title, const QString& message,
                   std::function<void()> onLoggedOut);

} // namespace core::ui
