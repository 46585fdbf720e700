#include "ResetPasswordPage.h"

#include "InscriptionRules.h"
#include "InscriptionWidgets.h"
#include "PasswordRecoveryLayout.h"

#include "AppContext.h"
#include "backend/BackendClient.h"
#include "backend/Json.h"
#include "ui/Navigator.h"
#include "ui/SuccessDialog.h"
#include "ui/Theme.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

namespace {
const QString kConnectionPrefix = QStringLiteral("Erreur de connexion : ");
} // namespace

ResetPasswordPage::ResetPasswordPage(const QString& email, QWidget* parent)
    : QWidget(parent), m_emailAddress(email)
{
    setObjectName(QStringLiteral("ResetPasswordPage"));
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
    QPushButton* submit = nullptr;
    m_submitSlot = makeRecoverySubmit(QStringLiteral("Réinitialiser le mot de passe"),
                                      QStringLiteral("resetButton"), &submit);
    form->addWidget(m_submitSlot);
    connect(submit, &QPushButton::clicked, this, &ResetPasswordPage::_resetPassword);
}

bool ResetPasswordPage::validateForm()
{
    QString codeError;
    if (m_code->text().isEmpty())
        codeError = QStringLiteral("Veuillez entrer le code de réinitialisation.");
    // The new password is trimmed before it is sent, as the sign-up and the login trim theirs: the
    // length is that of the password sent.
    QString passwordError;
    if (m_password->text().trimmed().size() < 6)
        passwordError = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères.");
    QString confirmationError;
    if (m_confirmation->text() != m_password->text())
        confirmationError = QStringLiteral("Les mots de passe ne correspondent pas.");
    m_code->setErrorText(codeError);
    m_password->setErrorText(passwordError);
    m_confirmation->setErrorText(confirmationError);
    return codeError.isEmpty() && passwordError.isEmpty() && confirmationError.isEmpty();
}

void ResetPasswordPage::setBusy(bool busy)
{
    m_busy = busy;
    m_submitSlot->setCurrentIndex(busy ? 1 : 0);
}

void ResetPasswordPage::_resetPassword()
{
    if (m_busy || !validateForm())
        return;
    setBusy(true);
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("email"), m_emailAddress)
                                .add(QStringLiteral("token"), m_code->text())
                                .add(QStringLiteral("password"), m_password->text().trimmed())
                                .toJson();
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    core::app().backend->postJson(
        QStringLiteral("recuperation_mot_de_passe/reset_password.php"), body, this,
        [this](const core::Reply& reply) {
            if (!isInPlace(this))
                return;
            QString failure;
            if (!reply.answered()) {
                failure = kConnectionPrefix + describeFailure(reply);
            } else {
                try {
                    const QJsonObject object = core::parseJsonObject(reply.body);
                    if (core::isJsonTrue(object.value(QStringLiteral("success")))) {
                        // A success is shown as one even when the reply forgot its message.
                        const QJsonValue message = object.value(QStringLiteral("message"));
                        _showSuccessDialog(message.isString()
                                               ? message.toString()
                                               : QStringLiteral("Votre mot de passe a été réinitialisé."));
                        return;
                    }
                    failure = core::optText(object, QStringLiteral("message"))
                                  .value_or(QStringLiteral("Une erreur est survenue."));
                } catch (const core::FormatError& error) {
                    failure = kConnectionPrefix + describeFormatError(error);
                } catch (const core::DecodeError& error) {
                    failure = kConnectionPrefix + describeDecodeError(error);
                }
            }
            setBusy(false);
            _showErrorDialog(failure);
        },
        options);
}

void ResetPasswordPage::_showErrorDialog(const QString& message)
{
    showRecoveryError(this, message);
}

void ResetPasswordPage::_showSuccessDialog(const QString& message)
{
    core::ui::SuccessDialogOptions options;
    options.message = message;
    options.okColor = QColor(0xFF2196F3);
    QPointer<ResetPasswordPage> self(this);
    core::ui::showSuccessDialog(this, options, [self](const std::optional<QVariant>&) {
        if (!self)
            return;
        self->setBusy(false);
        // Back to the first screen: both recovery pages leave together.
        if (auto* nav = core::ui::Navigator::of(self))
            nav->popToRoot();
    });
}

} // namespace accounts
