/*
 * Asks for an e-mail address, has the backend send a reset code to it and then opens the reset
 * page. A click on the submit button runs the field's rules, marks the form busy and starts the
 * request; the reply ends in an error dialog or a success dialog. On success the next page opens
 * only once the dialog has closed, and the form stays busy until then. The busy state lives in the
 * submit slot, and the click handler asks it before starting anything.
 */
#include "accounts/ForgotPasswordPage.h"

#include "accounts/AccountsApi.h"

#include "accounts/InscriptionRules.h"
#include "accounts/PasswordRecoveryLayout.h"
#include "accounts/ResetPasswordPage.h"
#include "accounts/SubmitSlot.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/OutlinedField.h"

#include "core/ui/AlertCard.h"
#include "core/ui/FormRules.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

ForgotPasswordPage::ForgotPasswordPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ForgotPasswordPage"));
    QVBoxLayout* form = buildRecoveryPage(
        this,
        {QStringLiteral("Mot de passe oublié"), QStringLiteral("lock_outline"),
         QStringLiteral("Réinitialisation du mot de passe"),
         QStringLiteral("Veuillez entrer votre adresse email pour recevoir un code de réinitialisation."),
         580});

    m_email = makeRecoveryField(QStringLiteral("Adresse Email"), QStringLiteral("Entrez votre email"),
                                QStringLiteral("mail_outline"), QStringLiteral("emailField"));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(m_email);
    form->addSpacing(24);
    m_submitSlot = makeRecoverySubmit(QStringLiteral("Envoyer le code"), QStringLiteral("sendCodeButton"));
    form->addWidget(m_submitSlot);
    connect(m_submitSlot->button(), &QPushButton::clicked, this, &ForgotPasswordPage::_requestPasswordReset);
}

bool ForgotPasswordPage::validateForm()
{
    // The address is checked, and sent, as typed.
    return core::ui::FormRules()
        .add(m_email, core::ui::textOf(m_email),
             {core::ui::required(QStringLiteral("Veuillez entrer une adresse email.")),
              core::ui::rule(&startsWithEmailAddress, QStringLiteral("Veuillez entrer un email valide."))})
        .run();
}

bool ForgotPasswordPage::isBusy() const
{
    return m_submitSlot->isBusy();
}

void ForgotPasswordPage::setBusy(bool busy)
{
    m_submitSlot->setBusy(busy);
}

void ForgotPasswordPage::_requestPasswordReset()
{
    // The busy test comes first, so a click during a running request neither starts another nor
    // runs the rules again.
    if (isBusy() || !validateForm())
        return;
    setBusy(true);
    api::requestPasswordReset(
        this, m_email->text(), [this](const core::Outcome<std::optional<QString>>& reply) {
            const RecoveryOutcome outcome =
                recoveryOutcome(reply, QStringLiteral("Un code de réinitialisation vous a été envoyé."));
            if (outcome.succeeded) {
                // The closure runs when the dialog closes, and this page may be deleted by then.
                // The weak pointer then reads null and the closure returns; a captured `this`
                // would dangle.
                QPointer<ForgotPasswordPage> self(this);
                _showSuccessDialog(outcome.message, [self] {
                    if (!self)
                        return;
                    // Released before the push, so that the form can be used again if the user
                    // comes back to it from the reset page.
                    self->setBusy(false);
                    if (auto* nav = core::ui::Navigator::of(self))
                        nav->push(new ResetPasswordPage(self->m_email->text()));
                });
                return;
            }
            // On failure the form is freed at once, before the dialog, so that the address can be
            // corrected and sent again.
            setBusy(false);
            _showErrorDialog(outcome.message);
        });
}

void ForgotPasswordPage::_showErrorDialog(const QString& message)
{
    showRecoveryError(this, message);
}

void ForgotPasswordPage::_showSuccessDialog(const QString& message, std::function<void()> onClosed)
{
    core::ui::AlertSpec alert;
    alert.title = QStringLiteral("Succès");
    alert.titleFont = theme::font(theme::kRoboto, 24, QFont::Bold);
    alert.message = message;
    alert.messageFont = theme::font(theme::kRoboto, 14);
    core::ui::AlertAction ok;
    ok.label = QStringLiteral("OK");
    ok.font = theme::font(theme::kRoboto, 14, QFont::Medium);
    ok.objectName = QStringLiteral("successOk");
    alert.actions = {ok};
    // The dialog's result is ignored: `onClosed` runs with or without a chosen action. It is
    // captured by value, as the parameter is gone once this method returns.
    core::ui::OverlayDialog* dialog =
        core::ui::showAlert(this, alert, [onClosed](const std::optional<QVariant>&) { onClosed(); });
    dialog->content()->setObjectName(QStringLiteral("forgotSuccessDialog"));
}

} // namespace accounts
