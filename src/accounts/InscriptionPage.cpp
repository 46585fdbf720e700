/*
 * Collects a login, an e-mail address and a password, sends them to the backend and, when they are
 * accepted, opens the next sign-up page with them and the text from the reply. The constructor
 * builds one card in a scrolling body under the app bar. A click on the submit button passes the
 * busy test, the field rules and the terms box, in that order, before the request starts. The
 * reply handler either empties the form and moves on, or keeps what was typed and shows why it
 * failed. A busy flag, changed together with the button, lets one request run at a time.
 */
#include "accounts/InscriptionPage.h"

#include "accounts/AccountsApi.h"
#include "accounts/AjouterEglisePage.h"
#include "accounts/ConditionsUtilisationDialog.h"
#include "accounts/ConnexionPage.h"
#include "accounts/InscriptionRules.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/OutlinedField.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/AppBar.h"
#include "core/ui/ErrorDialog.h"
#include "core/ui/FormRules.h"
#include "core/ui/Navigator.h"
#include "core/ui/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;
using core::theme::kMontserrat;
using core::theme::kPoppins;

namespace {

using core::theme::kBlue;

// One place for the look the four fields share: a corner radius of 10, with the rest of the style
// at its defaults. The parent owns the field.
core::ui::OutlinedField* makeField(const QString& label, const QString& hint, const QString& icon,
                                   const QString& name, QWidget* parent)
{
    core::ui::OutlinedFieldStyle style;
    style.radius = 10;
    auto* field = new core::ui::OutlinedField(label, hint, icon, style, parent);
    field->setObjectName(name);
    return field;
}

} // namespace

InscriptionPage::InscriptionPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InscriptionPage"));
    setAutoFillBackground(true);

    auto* bar = new core::ui::AppBar(QStringLiteral("Création de compte"), theme::kBlueDeep, true, this);
    bar->titleLabel()->setFont(theme::font(kMontserrat, 22, QFont::Bold));

    auto* card = core::ui::ElevatedCard::raised(16, 8, theme::blackAt(70), 40);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(card->contentMargins());
    form->setSpacing(0);

    auto* icon = new QLabel(card);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(
        theme::iconPixmap(QStringLiteral("person_add_alt_1"), 80, theme::kBlueDeep, devicePixelRatioF()));
    form->addWidget(icon);
    form->addSpacing(16);
    auto* heading = core::ui::plainLabel(QStringLiteral("Créer un nouveau compte administrateur"),
                                         theme::font(kMontserrat, 24, QFont::Bold), theme::kBlueDeep, card);
    heading->setObjectName(QStringLiteral("signupHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    form->addWidget(heading);
    form->addSpacing(32);

    m_login = makeField(QStringLiteral("Login"), QStringLiteral("Entrez votre nom d'utilisateur"),
                        QStringLiteral("person"), QStringLiteral("loginField"), card);
    form->addWidget(m_login);
    form->addSpacing(16);
    m_email = makeField(QStringLiteral("Email"), QStringLiteral("Entrez votre adresse email"),
                        QStringLiteral("email"), QStringLiteral("emailField"), card);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    form->addWidget(m_email);
    form->addSpacing(16);
    m_password = makeField(QStringLiteral("Mot de passe"), QStringLiteral("Entrez votre mot de passe"),
                           QStringLiteral("lock"), QStringLiteral("passwordField"), card);
    m_password->setMasked(true);
    m_password->enableVisibilityToggle();
    form->addWidget(m_password);
    form->addSpacing(16);
    m_confirmation =
        makeField(QStringLiteral("Confirmer le mot de passe"), QStringLiteral("Confirmez votre mot de passe"),
                  QStringLiteral("lock"), QStringLiteral("confirmationField"), card);
    m_confirmation->setMasked(true);
    m_confirmation->enableVisibilityToggle();
    form->addWidget(m_confirmation);
    form->addSpacing(16);

    auto* termsRow = new QHBoxLayout;
    termsRow->setSpacing(0);
    m_terms = new core::ui::MaterialCheckBox(card);
    m_terms->setObjectName(QStringLiteral("termsCheck"));
    m_terms->setAccessibleName(QStringLiteral("J'ai lu et j'accepte les Termes d'utilisation"));
    termsRow->addWidget(m_terms);
    termsRow->addSpacing(4);
    termsRow->addWidget(core::ui::plainLabel(QStringLiteral("J'ai lu et j'accepte les "),
                                             theme::font(kPoppins, 14), core::theme::kOnSurface, card));
    QFont linkFont = theme::font(kPoppins, 14);
    linkFont.setUnderline(true);
    QPushButton* termsLink =
        core::ui::linkButton(QStringLiteral("Termes d'utilisation"), linkFont, kBlue, card);
    termsLink->setObjectName(QStringLiteral("termsLink"));
    // Appended, not set alone, so that whatever linkButton() put there stays. Of two rules with
    // equal weight the later one wins in a style sheet; this one takes off the left and right
    // padding, so the link follows the words before it without an extra gap.
    termsLink->setStyleSheet(termsLink->styleSheet() + QStringLiteral("QPushButton { padding: 4px 0; }"));
    connect(termsLink, &QPushButton::clicked, this, &InscriptionPage::_showTermsOfUseDialog);
    termsRow->addWidget(termsLink);
    termsRow->addStretch(1);
    form->addLayout(termsRow);
    form->addSpacing(24);

    // The button's height: its label line plus 16 above and below.
    const QFont buttonFont = theme::font(kMontserrat, 18, QFont::Bold);
    m_submit = new core::ui::FilledButton(QStringLiteral("Etape Suivante"), buttonFont, Qt::white,
                                          theme::kBlueDeep, 10, QFontMetrics(buttonFont).height() + 32, card);
    m_submit->setObjectName(QStringLiteral("nextStepButton"));
    connect(m_submit, &QPushButton::clicked, this, &InscriptionPage::_sinscrire);
    form->addWidget(m_submit);
    form->addSpacing(16);

    QFont loginLinkFont = theme::font(kPoppins, 14);
    loginLinkFont.setUnderline(true);
    QPushButton* loginLink = core::ui::linkButton(QStringLiteral("Vous avez déjà un compte ? Se connecter"),
                                                  loginLinkFont, kBlue, card);
    loginLink->setObjectName(QStringLiteral("loginLink"));
    connect(loginLink, &QPushButton::clicked, this, [this] {
        // The login screen that opened the sign-up stays below the new one.
        if (auto* nav = core::ui::Navigator::of(this))
            nav->replace(new ConnexionPage);
    });
    form->addWidget(loginLink, 0, Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    // The stretch of 1 gives the scrolling body all the height that the bar does not need.
    column->addWidget(core::ui::centredScrollBody(card, 600, QMargins(24, 32, 24, 32), this), 1);
}

bool InscriptionPage::validateForm()
{
    // Each rule looks at the text as it is sent: trimmed. The confirmation is compared with the
    // password as typed.
    const auto sent = [](core::ui::OutlinedField* field) {
        return [field] { return field->text().trimmed(); };
    };
    // Compares with the password at the moment the rule runs, blanks included. With "abc123 "
    // typed as the password, the confirmation must hold the trailing blank too, while "abc123" is
    // what is sent.
    const auto matches = [this](const QString& confirmation) { return confirmation == m_password->text(); };
    // The password's length is counted after trimming: "  ab12  " has eight characters as typed
    // but four as sent, so it is refused.
    return core::ui::FormRules()
        .add(m_login, sent(m_login), {core::ui::required(QStringLiteral("Veuillez entrer un login"))})
        .add(m_email, sent(m_email),
             {core::ui::required(QStringLiteral("Veuillez entrer un email")),
              core::ui::rule(&startsWithEmailAddress,
                             QStringLiteral("Veuillez entrer une adresse email valide"))})
        .add(m_password, sent(m_password),
             {core::ui::required(QStringLiteral("Veuillez entrer un mot de passe")),
              core::ui::rule([](const QString& password) { return password.size() >= 6; },
                             QStringLiteral("Le mot de passe doit contenir au moins 6 caractères"))})
        .add(m_confirmation, core::ui::textOf(m_confirmation),
             {core::ui::required(QStringLiteral("Veuillez confirmer votre mot de passe")),
              core::ui::rule(matches, QStringLiteral("Les mots de passe ne correspondent pas"))})
        .run();
}

// The flag and the button change together here, so neither should be set on its own elsewhere: the
// flag guards _sinscrire(), the button shows the state.
void InscriptionPage::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setBusy(busy);
}

void InscriptionPage::_sinscrire()
{
    if (m_busy)
        return;
    if (!validateForm())
        return;
    // Tested after the fields, so this dialog comes up only when every field passes. The form is
    // not busy yet and needs no release on this way out.
    if (!m_terms->isChecked()) {
        _showErrorDialog(QStringLiteral("Veuillez accepter les termes d'utilisation pour créer un compte."));
        return;
    }
    setBusy(true);

    // Trimmed as in validateForm(), so the backend gets the very text whose content the rules
    // accepted.
    const QString login = m_login->text().trimmed();
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text().trimmed();
    const api::NewAccount account{.login = login, .email = email, .password = password};
    // The account is captured by value: the locals are gone once this method returns, and the
    // handler empties the fields before it needs the values for the next page.
    api::createAccount(this, account, [this, account](const core::Outcome<std::optional<QString>>& outcome) {
        // Built once, on the first reply, and shared by later ones; its functions capture nothing,
        // so they hold on to no page. An empty body gets a sentence of its own instead of a
        // complaint about its format, while transport and shape problems begin with the shared
        // connection prefix.
        static const core::FailureTexts texts{
            .general = QStringLiteral("Une erreur est survenue lors de l'inscription."),
            .messageForm = core::MessageForm::TextOnly,
            .transport = [](const core::Problem& p) { return kConnectionPrefix + describeFailure(p); },
            .notJson =
                [](const core::Problem& p) {
                    if (p.body.isEmpty())
                        return QStringLiteral("Réponse du serveur vide.");
                    return QStringLiteral("Erreur de format de la réponse du serveur : ") +
                           describeNotJson(p);
                },
            .shape = [](const core::Problem& p) { return kConnectionPrefix + describeShape(p); },
        };
        if (outcome) {
            // The form is emptied and freed before the next page goes on top, so a return to this
            // page finds no password and no accepted terms left in it.
            _clearFormFields();
            setBusy(false);
            // A successful reply may carry no text; the next page then gets kNoChurch in its
            // place. The other values come from the captured copy, since the fields are blank by
            // now.
            if (auto* nav = core::ui::Navigator::of(this))
                nav->push(new AjouterEglisePage(account.login, account.email, account.password,
                                                outcome.value().value_or(kNoChurch)));
            return;
        }
        // After a failure the fields keep their text, so the user can correct one and send again.
        setBusy(false);
        _showErrorDialog(texts.text(outcome.problem()));
    });
}

// Error texts are cleared along with the contents, so no message of an earlier attempt stays under
// an empty field.
void InscriptionPage::_clearFormFields()
{
    for (core::ui::OutlinedField* field : {m_login, m_email, m_password, m_confirmation}) {
        field->setText(QString());
        field->setErrorText(QString());
    }
    m_terms->setChecked(false);
}

void InscriptionPage::_showErrorDialog(const QString& message)
{
    core::ui::ErrorDialogStyle style;
    style.okColor = kBlue;
    style.okBold = true;
    core::ui::showErrorDialog(this, message, style);
}

void InscriptionPage::_showTermsOfUseDialog()
{
    ConditionsUtilisationDialog::open(this);
}

} // namespace accounts
