#include "committee/MembreComiteForms.h"

#include "committee/ComiteApi.h"

#include "core/backend/Diagnostics.h"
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
      m_id(membre.id ? QString::number(*membre.id) : QString()), m_photoPath(membre.photo_path)
{
    setObjectName(QStringLiteral("ModifierMembreEcran"));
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
    if (isSaving() || !validateFields())
        return;
    if (m_id.isEmpty()) {
        showMessage(QStringLiteral("Erreur: ID du membre invalide ou manquant."), theme::kRedBright);
        return;
    }
    setSaving(true);
    const core::Fields fields{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("nom_prenom"), m_nomPrenomController->text()},
        {QStringLiteral("poste"), m_posteController->text()},
        {QStringLiteral("photo_path"), m_photoPath},
    };
    api::modifyMembre(fields, this, [this](const core::Outcome<shared::ActionReply>& outcome) {
        if (isClosed())
            return;
        setSaving(false);
        if (!outcome && outcome.problem().kind == core::ProblemKind::Refused) {
            showMessage(QStringLiteral("Erreur lors de la modification : ") +
                            core::refusalWords(outcome.problem(), QStringLiteral("Réponse API inattendue.")),
                        theme::kRedBright);
            return;
        }
        if (outcome) {
            showMessage(QStringLiteral("Membre modifié avec succès ! 🎉"), theme::kGreen);
            close(true);
            return;
        }
        const core::Problem& problem = outcome.problem();
        switch (problem.kind) {
        case core::ProblemKind::Refused: // told above
        case core::ProblemKind::NotJson:
        case core::ProblemKind::Shape:
            core::diag(QStringLiteral("Erreur lors du décodage JSON (modification): ") + problem.description);
            showMessage(QStringLiteral("Erreur lors du traitement de la réponse du serveur."),
                        theme::kRedBright);
            return;
        case core::ProblemKind::Status:
            core::diag(QStringLiteral("Erreur HTTP (modification): ") + problem.statusText());
            showMessage(QStringLiteral("Impossible de se connecter au serveur. Code: ") +
                            problem.statusText(),
                        theme::kRedBright);
            return;
        case core::ProblemKind::Transport:
            core::ui::OverlayDialog::noteWriteFailure(this, problem);
            if (problem.failure == core::Failure::Connection) {
                showMessage(core::writeFailureText(problem, QStringLiteral("Votre connexion est inactive.")),
                            theme::kRedBright);
                return;
            }
            core::diag(QStringLiteral("Erreur inattendue (modification): ") + problem.errorText);
            showMessage(QStringLiteral("Une erreur est survenue: ") + problem.errorText, theme::kRedBright);
            return;
        }
    });
}

} // namespace committee
