/*
 * Collects a code and a new password, checks them locally, then sends them with the e-mail address
 * given at construction. A click leads through _resetPassword to validateForm, then to the request
 * and to one of two alerts. The submit slot holds the busy state, which both blocks a second
 * submission and shows the ring. Failure returns the user to the filled form; success leaves the
 * page once its alert is closed.
 */
#include "accounts/ResetPasswordPage.h"

#include "accounts/AccountsApi.h"
#include "accounts/PasswordRecoveryLayout.h"
#include "accounts/SubmitSlot.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/OutlinedField.h"

#include "core/ui/FormRules.h"
#include "core/ui/Navigator.h"
#include "core/ui/SuccessDialog.h"
#include "core/ui/Theme.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

ResetPasswordPage::ResetPasswordPage(const QString& email, QWidget* parent)
    : QWidget(parent), m_emailAddress(email)
{
    setObjectName(QStringLiteral("ResetPasswordPage"));
    // The form layout must exist before the fields: they are created without a parent and join the
    // page when added to it. The last value, 380, replaces the default card width of 580.
    QVBoxLayout* form = buildRecoveryPage(
        this,
        {QStringLiteral("Réinitialiser le mot de passe"), QStringLiteral("lock_reset"),
         QStringLiteral("Nouveau mot de passe"),
         QStringLiteral("Veuillez entrer le code reçu par e-mail et votre nouveau mot de passe."), 380});

    m_code =
        makeRecoveryField(QStringLiteral("Code de réinitialisation"), QStringLiteral("Entrez le code reçu"),
                          QStringLiteral("key"), QStringLiteral("codeField"));
    form->addWidget(m_code);
    form->addSpacing(20);
    m_password = makeRecoveryField(QStringLiteral("Nouveau mot de passe"),
                                   QStringLiteral("Entrez votre nouveau mot de passe"),
                                   QStringLiteral("lock"), QStringLiteral("newPasswordField"));
    m_password->setMasked(true);
    form->addWidget(m_password);
    form->addSpacing(20);
    m_confirmation = makeRecoveryField(QStringLiteral("Confirmer le mot de passe"),
                                       QStringLiteral("Confirmez le nouveau mot de passe"),
                                       QStringLiteral("lock_open"), QStringLiteral("confirmationField"));
    m_confirmation->setMasked(true);
    form->addWidget(m_confirmation);
    form->addSpacing(24);
    m_submitSlot =
        makeRecoverySubmit(QStringLiteral("Réinitialiser le mot de passe"), QStringLiteral("resetButton"));
    form->addWidget(m_submitSlot);
    connect(m_submitSlot->button(), &QPushButton::clicked, this, &ResetPasswordPage::_resetPassword);
}

bool ResetPasswordPage::validateForm()
{
    // The new password is trimmed before it is sent, as the sign-up and the login trim theirs: the
    // length is that of the password sent.
    const auto sentPassword = [this] { return m_password->text().trimmed(); };
    // The confirmation is compared with the password as typed, outer spaces included: "secret1"
    // does not match "secret1 ", although both trim to the same text.
    const auto matches = [this](const QString& confirmation) { return confirmation == m_password->text(); };
    // The length rule sees the trimmed text: "abcd" followed by three spaces counts as 4
    // characters and is refused.
    return core::ui::FormRules()
        .add(m_code, core::ui::textOf(m_code),
             {core::ui::required(QStringLiteral("Veuillez entrer le code de réinitialisation."))})
        .add(m_password, sentPassword,
             {core::ui::rule([](const QString& password) { return password.size() >= 6; },
                             QStringLiteral("Le mot de passe doit contenir au moins 6 caractères."))})
        .add(m_confirmation, core::ui::textOf(m_confirmation),
             {core::ui::rule(matches, QStringLiteral("Les mots de passe ne correspondent pas."))})
        .run();
}

bool ResetPasswordPage::isBusy() const
{
    return m_submitSlot->isBusy();
}

void ResetPasswordPage::setBusy(bool busy)
{
    m_submitSlot->setBusy(busy);
}

void ResetPasswordPage::_resetPassword()
{
    // The busy test comes first, so a click during a request neither sends again nor runs the
    // rules over the form.
    if (isBusy() || !validateForm())
        return;
    setBusy(true);
    // The password is trimmed here exactly as in validateForm; the two must stay alike, or the
    // length checked would not be that of the value sent.
    api::resetPassword(this, m_emailAddress, m_code->text(), m_password->text().trimmed(),
                       [this](const core::Outcome<std::optional<QString>>& reply) {
                           const RecoveryOutcome outcome = recoveryOutcome(
                               reply, QStringLiteral("Votre mot de passe a été réinitialisé."));
                           if (outcome.succeeded) {
                               // The page stays busy while the success alert is up, so the same
                               // code cannot be submitted again; the alert's callback clears it.
                               _showSuccessDialog(outcome.message);
                               return;
                           }
                           // The button returns before the error alert is shown, so the user can
                           // correct the fields and retry.
                           setBusy(false);
                           _showErrorDialog(outcome.message);
                       });
}

void ResetPasswordPage::_showErrorDialog(const QString& message)
{
    showRecoveryError(this, message);
}

void ResetPasswordPage::_showSuccessDialog(const QString& message)
{
    core::ui::SuccessDialogOptions options;
    options.message = message;
    options.okColor = core::theme::kBlue;
    // The alert's callback may run after the page has been destroyed. The guarded pointer is then
    // null and the callback does nothing.
    QPointer<ResetPasswordPage> self(this);
    core::ui::showSuccessDialog(this, options, [self](const std::optional<QVariant>&) {
        if (!self)
            return;
        // Clearing the busy state comes before leaving: popToRoot removes this page, which is not
        // touched afterwards.
        self->setBusy(false);
        // Back to the first screen: both recovery pages leave together.
        if (auto* nav = core::ui::Navigator::of(self))
            nav->popToRoot();
    });
}

} // namespace accounts
