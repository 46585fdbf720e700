/*
 * Configures the form that adds a committee member and implements the one that modifies an
 * existing member. The add form only hands its texts and routes to a shared base class. The modify
 * form fills the inherited fields from the member, checks them on a click, posts them with the
 * kept id and photo, and closes with true on success. A failed save leaves the form open with its
 * text intact, so the user can try again.
 */
#include "committee/MembreComiteForms.h"

#include "committee/ComiteApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;

namespace {

shared::BoardEntrySetup comiteEntrySetup()
{
    shared::BoardEntrySetup setup;
    setup.objectName = QStringLiteral("NouveauMembreComite");
    setup.title = QStringLiteral("Ajouter un Membre du Comité");
    setup.intro = QStringLiteral("Entrez les détails du nouveau membre du comité.");
    setup.nameHint = QStringLiteral("Ex: Jean Dupont");
    setup.nameIcon = QStringLiteral("person");
    setup.postIcon = QStringLiteral("badge");
    setup.incomplete = QStringLiteral("Veuillez remplir tous les champs.");
    setup.routes = api::comiteRoutes();
    return setup;
}

// The photo goes back as the list made its address: the backend root before a stored relative
// name, an http(s) address unchanged. A value the list could not make an address of (none, or one
// that would leave the backend's folders) goes back as it came, so that the change loses nothing.
QString postedPhotoPath(const MembreComite& membre)
{
    // The prefix test covers https addresses too, and it comes first so that a full address skips
    // the conversion below.
    if (membre.photo_path.startsWith(QStringLiteral("http")))
        return membre.photo_path;
    const QString address = membre.photoUrl();
    return address.isEmpty() ? membre.photo_path : address;
}

} // namespace

NouveauMembreComite::NouveauMembreComite(QWidget* parent)
    : shared::BoardMemberEntryForm(comiteEntrySetup(), parent)
{
}

// --- ModifierMembreEcran ---

ModifierMembreEcran::ModifierMembreEcran(const MembreComite& membre, QWidget* parent)
    : shared::BoardMemberForm(QStringLiteral("Modifier Membre du Comité"),
                              QStringLiteral("Nom complet du membre"), QStringLiteral("person"),
                              QStringLiteral("work"), parent),
      m_id(membre.id ? QString::number(*membre.id) : QString()), m_photoPath(postedPhotoPath(membre))
{
    setObjectName(QStringLiteral("ModifierMembreEcran"));
    // The base class owns the two fields and the button; this constructor fills them and sets
    // their order in the column.
    m_nomPrenomController->setText(membre.nom_prenom);
    m_posteController->setText(membre.poste);
    m_saveButton->setText(QStringLiteral("Enregistrer les modifications"));
    formColumn()->addWidget(m_nomPrenomController);
    formColumn()->addWidget(m_posteController);
    formColumn()->addSpacing(8);
    formColumn()->addWidget(m_saveButton);
    formColumn()->addStretch(1);
    connect(m_saveButton, &QPushButton::clicked, this, &ModifierMembreEcran::_enregistrerModificationMembre);
    core::diag(QStringLiteral("ID du membre au chargement: ") + m_id);
}

void ModifierMembreEcran::_enregistrerModificationMembre()
{
    // A click during a running save stops at the first test, before the fields are validated
    // again. This keeps one form from posting the same change twice.
    if (isSaving() || !validateFields())
        return;
    // The id became an empty string when the member had none, and without it the post could not
    // say which member to change.
    if (m_id.isEmpty()) {
        showMessage(QStringLiteral("Erreur: ID du membre invalide ou manquant."), theme::kRedBright);
        return;
    }
    // Set only after every early return above, because the saving state is lifted again in the
    // reply handler alone.
    setSaving(true);
    const core::Fields fields{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("nom_prenom"), m_nomPrenomController->text()},
        {QStringLiteral("poste"), m_posteController->text()},
        {QStringLiteral("photo_path"), m_photoPath},
    };
    api::modifyMembre(fields, this, [this](const core::Outcome<shared::ActionReply>& outcome) {
        // The reply can arrive after the dialog has ended. Nothing is shown or closed then, so a
        // finished dialog is not given a second result.
        if (isClosed())
            return;
        // Lifted before the outcome is looked at, so the button works again after a failure.
        setSaving(false);
        if (outcome) {
            showMessage(QStringLiteral("Membre modifié avec succès ! 🎉"), theme::kGreen);
            // Ending with true lets whoever opened the dialog tell a saved change from a plain
            // close.
            close(true);
            return;
        }
        // Static because the texts depend on nothing in this form: the lambdas capture nothing and
        // take what they need from the problem passed in.
        static const core::FailureTexts texts{
            .general = QStringLiteral("Réponse API inattendue."),
            .refusalLeadIn = QStringLiteral("Erreur lors de la modification : "),
            .messageForm = core::MessageForm::TextOnly,
            .connection =
                [](const core::Problem&) { return QStringLiteral("Votre connexion est inactive."); },
            .transport =
                [](const core::Problem& p) {
                    return QStringLiteral("Une erreur est survenue: ") + p.errorText;
                },
            .status =
                [](const core::Problem& p) {
                    return QStringLiteral("Impossible de se connecter au serveur. Code: ") + p.statusText();
                },
            .otherwise =
                [](const core::Problem&) {
                    return QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
                },
            .write = true,
        };
        const core::Problem& problem = outcome.problem();
        core::diag(QStringLiteral("Erreur lors de la modification: ") + core::problemCause(problem));
        // The dialog is told of the failed write as well as the user, since the message alone is
        // only seen on screen.
        core::ui::OverlayDialog::noteWriteFailure(this, problem);
        showMessage(texts.text(problem), theme::kRedBright);
    });
}

} // namespace committee
