/*
 * Builds the second sign-up screen, checks its three fields and sends them with the account data
 * given to the constructor. A click on the submit button runs _finaliserInscription, which goes
 * through validateForm, marks the page busy and calls api::createChurch. The answer leads either
 * to a success dialog and from there to a new login screen, or to an error dialog that leaves the
 * page ready for another try. The busy state lives in the SubmitSlot and keeps a second request
 * from leaving while one is out.
 */
#include "accounts/AjouterEglisePage.h"

#include "accounts/AccountsApi.h"
#include "accounts/ConnexionPage.h"
#include "accounts/InscriptionRules.h"
#include "accounts/SubmitSlot.h"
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
#include "core/ui/SuccessDialog.h"
#include "core/ui/Theme.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace accounts {

namespace theme = core::theme;
using core::theme::kMontserrat;

namespace {

// What step 1 hands over when the backend named no church: not a church to register.
const QString kDefaultFailure = QStringLiteral("Une erreur est survenue lors de la finalisation.");

} // namespace

// The account data and the church name are copied into constants and not examined here: the page
// opens even without a usable church name, and validateForm refuses it at submission.
AjouterEglisePage::AjouterEglisePage(const QString& login, const QString& email, const QString& password,
                                     const QString& nomEglise, QWidget* parent)
    : QWidget(parent), m_login(login), m_email(email), m_password(password), m_nomEglise(nomEglise)
{
    setObjectName(QStringLiteral("AjouterEglisePage"));
    // A plain child widget paints no background of its own, so whatever lies behind the page would
    // show through.
    setAutoFillBackground(true);

    auto* bar = new core::ui::AppBar(QStringLiteral("Finaliser l'inscription"), theme::kNavy, true, this);
    bar->titleLabel()->setFont(theme::font(kMontserrat, 22, QFont::Bold));

    auto* card = core::ui::ElevatedCard::raised(24, 12, theme::blackAt(51), 32);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(card->contentMargins());
    // The gaps between the rows are given one by one with addSpacing, so the layout's own spacing
    // is 0.
    form->setSpacing(0);

    auto* icon = new QLabel(card);
    icon->setAlignment(Qt::AlignCenter);
    // The icon is rendered once, for the pixel ratio known at construction, to stay sharp on a
    // high-density screen.
    icon->setPixmap(
        theme::iconPixmap(QStringLiteral("verified_user"), 96, theme::kNavy, devicePixelRatioF()));
    form->addWidget(icon);
    form->addSpacing(24);
    auto* heading =
        core::ui::plainLabel(QStringLiteral("Informations complementaires"),
                             theme::font(kMontserrat, 28, QFont::Bold), core::theme::kOnSurface, card);
    heading->setObjectName(QStringLiteral("churchHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    form->addWidget(heading);
    form->addSpacing(12);
    auto* step = core::ui::plainLabel(QStringLiteral("2/2"), theme::font(kMontserrat, 18),
                                      core::theme::kGrey700, card);
    step->setAlignment(Qt::AlignCenter);
    form->addWidget(step);
    form->addSpacing(40);

    m_contact =
        _buildTextFormField(QStringLiteral("Numéro de Contact"), QStringLiteral("Ex: +225 01 02 03 04 05"),
                            QStringLiteral("phone"), QStringLiteral("contactField"));
    // A hint for on-screen keyboards only: a physical keyboard can still type anything, and
    // validateForm asks no more of the contact than that it is not empty.
    m_contact->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addWidget(m_contact);
    form->addSpacing(20);
    m_localisation = _buildTextFormField(QStringLiteral("Localisation / Quartier"),
                                         QStringLiteral("Ex: Cocody Angré, Abidjan"),
                                         QStringLiteral("location_on"), QStringLiteral("localisationField"));
    form->addWidget(m_localisation);
    form->addSpacing(20);
    m_nombreFideles = _buildTextFormField(QStringLiteral("Nombre de fidèles"),
                                          QStringLiteral("Entrez le nombre de fidèles"),
                                          QStringLiteral("people_alt"), QStringLiteral("nombreFidelesField"));
    // Again only a keyboard hint, which is why validateForm still has to check that the text is a
    // whole number.
    m_nombreFideles->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    form->addWidget(m_nombreFideles);
    form->addSpacing(32);

    auto* submit =
        new core::ui::FilledButton(QStringLiteral("Valider"), theme::font(kMontserrat, 20, QFont::Bold),
                                   Qt::white, theme::kBrightBlue, 16, 56);
    submit->setObjectName(QStringLiteral("validerButton"));
    connect(submit, &QPushButton::clicked, this, &AjouterEglisePage::_finaliserInscription);
    // The slot takes the button in and holds the busy state. isBusy and setBusy both go through
    // it, so the page has no flag of its own to keep in step.
    m_submitSlot = new SubmitSlot(submit, 56, QStringLiteral("validerProgress"), card);
    form->addWidget(m_submitSlot);
    form->addSpacing(24);

    QPushButton* back = core::ui::linkButton(QStringLiteral("Retour"),
                                             theme::font(kMontserrat, 14, QFont::Bold), theme::kNavy, card);
    back->setObjectName(QStringLiteral("retourButton"));
    // Goes back one screen, or does nothing when the page sits in no navigator. The link is not
    // tied to the busy state: if the page leaves while a request is out, postFromPage drops the
    // late answer and no dialog appears.
    connect(back, &QPushButton::clicked, this, [this] {
        if (auto* nav = core::ui::Navigator::of(this))
            nav->pop();
    });
    form->addWidget(back, 0, Qt::AlignHCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    // The stretch of 1 gives the scrolling body all the height left under the bar.
    column->addWidget(core::ui::centredScrollBody(card, 480, QMargins(24, 32, 24, 32), this), 1);
}

// The field is created without a parent. It gets one when the caller adds it to the card's layout,
// so each field built here must be added to a layout.
core::ui::OutlinedField* AjouterEglisePage::_buildTextFormField(const QString& label, const QString& hint,
                                                                const QString& icon,
                                                                const QString& objectName)
{
    core::ui::OutlinedFieldStyle style;
    style.radius = 16;
    style.paddingH = 20;
    style.paddingV = 20;
    auto* field = new core::ui::OutlinedField(label, hint, icon, style);
    field->setObjectName(objectName);
    return field;
}

bool AjouterEglisePage::isBusy() const
{
    return m_submitSlot->isBusy();
}

void AjouterEglisePage::setBusy(bool busy)
{
    m_submitSlot->setBusy(busy);
}

// With the three fields filled, "abc" or "-3" is stopped at the count, while "0" and "12" go on to
// the church test. Both gates report through the error dialog, whereas the count rule is attached
// to its field.
bool AjouterEglisePage::validateForm()
{
    // The empty fields are named together in a dialog, before the count is looked at; the church
    // handed over by step 1 comes last.
    const auto filled = [this] {
        return !m_nombreFideles->text().isEmpty() && !m_contact->text().isEmpty() &&
               !m_localisation->text().isEmpty();
    };
    // The count travels as a number: text that is not a whole number is refused, not sent as 0.
    const auto wholeCount = [](const QString& nombre) {
        const std::optional<qint64> count = parseWholeNumber(nombre);
        return count && *count >= 0;
    };
    // Blank text and the kNoChurch marker both mean that no name is known; without the second test
    // the marker itself would be registered as a church. Trimming serves the test only, and the
    // name is sent as received.
    const auto churchKnown = [this] { return !m_nomEglise.trimmed().isEmpty() && m_nomEglise != kNoChurch; };
    const auto report = [this](const QString& message) { _showErrorDialog(message); };
    return core::ui::FormRules()
        .gate(filled,
              QStringLiteral("Veuillez remplir tous les champs (nombre de fidèles, contact, localisation)."),
              report)
        .add(m_nombreFideles, core::ui::textOf(m_nombreFideles),
             {core::ui::rule(wholeCount, QStringLiteral("Veuillez entrer un nombre entier de fidèles."))})
        .gate(churchKnown,
              QStringLiteral("Le nom de l'église n'a pas été communiqué par le serveur. Veuillez "
                             "recommencer l'inscription."),
              report)
        .run();
}

void AjouterEglisePage::_finaliserInscription()
{
    // The busy test comes first, so a click during a running request returns without validating or
    // opening a dialog.
    if (isBusy() || !validateForm())
        return;
    // validateForm only says yes or no, so the count is parsed again. The text and the parser are
    // the same as in its rule, which is what allows `*count` below to be read without a test.
    const std::optional<qint64> count = parseWholeNumber(m_nombreFideles->text());
    const QString contact = m_contact->text();
    const QString localisation = m_localisation->text();
    // Set before the request leaves, so that the setBusy(false) of the callback always comes after
    // it.
    setBusy(true);

    const api::NewChurch church{
        .account = {.login = m_login, .email = m_email, .password = m_password},
        .nomEglise = m_nomEglise,
        .nombreDeFideles = *count,
        .contact = contact,
        .localisation = localisation,
    };
    // Capturing `this` relies on the page being the context of the request: the callback does not
    // run once the page is gone or has left its route.
    api::createChurch(this, church, [this](const core::Outcome<core::Accepted>& outcome) {
        if (outcome) {
            // The dialog is opened before the button is released, so a finished sign-up is not
            // offered for submission again ahead of it.
            _showSuccessDialog();
            setBusy(false);
            return;
        }
        // Built once and shared by all instances of the page, so these lambdas must not capture
        // `this`: the pointer of the first page would be kept for the later ones.
        static const core::FailureTexts texts{
            .general = kDefaultFailure,
            .messageForm = core::MessageForm::TextOnly,
            .transport = [](const core::Problem& p) { return kConnectionPrefix + describeFailure(p); },
            .status =
                [](const core::Problem& p) {
                    // An empty body offers no words of the server to quote, so the message gives
                    // the status instead. This is the problem readChurchCreation returns for a
                    // status outside 200 to 299 with nothing in it.
                    if (p.body.isEmpty())
                        return QStringLiteral("Erreur de connexion au serveur (") + p.statusText() +
                               QStringLiteral("): Réponse vide.");
                    // A status that refuses in words is told in them, as a refusal is.
                    return core::refusalWords(p, kDefaultFailure);
                },
            .notJson =
                [](const core::Problem& p) {
                    return QStringLiteral("Erreur de format de la réponse du serveur : ") +
                           describeNotJson(p);
                },
            .shape = [](const core::Problem& p) { return kConnectionPrefix + describeShape(p); },
        };
        // The button comes back before the error is shown. The fields are left as typed, so the
        // user can correct them and submit again.
        setBusy(false);
        _showErrorDialog(texts.text(outcome.problem()));
    });
}

void AjouterEglisePage::_showSuccessDialog()
{
    core::ui::SuccessDialogOptions options;
    options.message =
        QStringLiteral("Votre compte a été créé avec succès. Vous pouvez maintenant vous connecter.");
    options.titleFont = theme::font(kMontserrat, 24, QFont::Bold);
    options.messageFont = theme::font(kMontserrat, 16);
    options.okFont = theme::font(kMontserrat, 18, QFont::Bold);
    options.okColor = theme::kNavy;
    // The dialog closes at some later time, when the page may already be destroyed; the QPointer
    // is then null and nothing happens. The dialog's result is ignored, so however it is closed
    // the user goes on to the login screen.
    QPointer<AjouterEglisePage> self(this);
    core::ui::showSuccessDialog(this, options, [self](const std::optional<QVariant>&) {
        if (self)
            self->_navigateToConnexion();
    });
}

void AjouterEglisePage::_showErrorDialog(const QString& message)
{
    core::ui::ErrorDialogStyle style;
    style.okColor = theme::kNavy;
    style.okBold = true;
    core::ui::showErrorDialog(this, message, style);
}

// resetTo clears this page away with the others, so nothing may use its members after the call.
// The login page is created only once a navigator is found, so none is left without an owner.
void AjouterEglisePage::_navigateToConnexion()
{
    // The new login screen is the only screen left: there is nothing to go back to.
    if (auto* nav = core::ui::Navigator::of(this))
        nav->resetTo(new ConnexionPage);
}

} // namespace accounts
