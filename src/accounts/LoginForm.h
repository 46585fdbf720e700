#pragma once

#include "accounts/LoginDecorations.h"

class QLabel;

namespace core::ui {
class FilledTextField;
} // namespace core::ui

namespace accounts {

// The login form on its frosted card: the identifier and password fields, the recovery link, the
// error line, the login button and the sign-up link. It holds no request: the page reads its
// fields and tells it what to show.
class LoginForm : public FrostedCard {
    Q_OBJECT
public:
    LoginForm(const LoginBackdrop* backdrop, QWidget* layerWidget, QWidget* parent = nullptr);

    QString identifiant() const;
    QString motDePasse() const;
    // The error line (hidden when empty) and the login button's state.
    void showState(const QString& errorText, bool busy, bool offline);
    void setHighlightPhase(qreal v);

signals:
    void loginRequested();
    void forgotRequested();
    void signupRequested();

private:
    core::ui::FilledTextField* _buildTextField();
    core::ui::FilledTextField* _buildPasswordTextField();

    core::ui::FilledTextField* m_identifiant = nullptr;
    core::ui::FilledTextField* m_motDePasse = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_errorGap = nullptr;
    SweepButton* m_loginButton = nullptr;
};

} // namespace accounts
