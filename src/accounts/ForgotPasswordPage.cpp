#include "ForgotPasswordPage.h"

#include "InscriptionRules.h"
#include "InscriptionWidgets.h"
#include "PasswordRecoveryLayout.h"
#include "ResetPasswordPage.h"

#include "AppContext.h"
#include "backend/BackendClient.h"
#include "backend/Json.h"
#include "ui/AlertCard.h"
#include "ui/Navigator.h"
#include "ui/Theme.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;

namespace {
const QString kConnectionPrefix = QStringLiteral("Erreur de connexion : ");
} // namespace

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
    QPushButton* submit = nullptr;
    m_submitSlot =
        makeRecoverySubmit(QStringLiteral("Envoyer le code"), QStringLiteral("sendCodeButton"), &submit);
    form->addWidget(m_submitSlot);
    connect(submit, &QPushButton::clicked, this, &ForgotPasswordPage::_requestPasswordReset);
}

bool ForgotPasswordPage::validateForm()
{
    // The address is checked, and sent, as typed.
    const QString email = m_email->text();
    QString error;
    if (email.isEmpty())
        error = QStringLiteral("Veuillez entrer une adresse email.");
    else if (!startsWithEmailAddress(email))
        error = QStringLiteral("Veuillez entrer un email valide.");
    m_email->setErrorText(error);
    return error.isEmpty();
}

void ForgotPasswordPage::setBusy(bool busy)
{
    m_busy = busy;
    m_submitSlot->setCurrentIndex(busy ? 1 : 0);
}

void ForgotPasswordPage::_requestPasswordReset()
{
    if (m_busy || !validateForm())
        return;
    setBusy(true);
    const QByteArray body = core::JsonObjectWriter().add(QStringLiteral("email"), m_email->text()).toJson();
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    core::app().backend->postJson(
        QStringLiteral("recuperation_mot_de_passe/request_password_reset.php"), body, this,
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
                        const QString text =
                            message.isString()
                                ? message.toString()
                                : QStringLiteral("Un code de réinitialisation vous a été envoyé.");
                        QPointer<ForgotPasswordPage> self(this);
                        _showSuccessDialog(text, [self] {
                            if (!self)
                                return;
                            self->setBusy(false);
                            if (auto* nav = core::ui::Navigator::of(self))
                                nav->push(new ResetPasswordPage(self->m_email->text()));
                        });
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
    core::ui::OverlayDialog* dialog =
        core::ui::showAlert(this, alert, [onClosed](const std::optional<QVariant>&) { onClosed(); });
    dialog->content()->setObjectName(QStringLiteral("forgotSuccessDialog"));
}

} // namespace accounts
