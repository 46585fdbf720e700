/*
 * Edits an existing youth record on top of the shared JeuneForm. The constructor adds the fields
 * and fills them from the given Jeune; submit() then checks the entries, the record's id and the
 * session church, in that order, and sends nothing until all three are in place. The values go to
 * sendJeune() together with the update call and the texts for its outcome. The stored photo is
 * only displayed here and is not among the values listed for sending.
 */
#include "youth/ModifierJeuneFormContent.h"

#include "youth/YouthApi.h"
#include "youth/YouthUi.h"

#include "core/session/ChurchName.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormLook.h"
#include "core/ui/FormRules.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Snackbars.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace youth {

namespace {

const QString kModifierRequired = QStringLiteral("Ce champ est requis");

// The youth's value when it is exactly one of the choices; none otherwise.
std::optional<QString> modifierChoice(const std::optional<QString>& value, const QStringList& choices)
{
    // The comparison is exact, including case: "Oui" is kept, while "oui" or "Oui " gives no
    // value. The field then starts without a choice, and the required rule makes the user pick one
    // before saving.
    return value && choices.contains(*value) ? value : std::nullopt;
}

} // namespace

// The fields are created first and filled last, because _initializeControllers() writes through
// the pointers set here.
ModifierJeuneFormContent::ModifierJeuneFormContent(const Jeune& jeune, QWidget* parent)
    : JeuneForm(60, QStringLiteral("Modifier le Jeune"), parent), m_jeune(jeune)
{
    setObjectName(QStringLiteral("ModifierJeuneFormContent"));
    m_nomController =
        addTextField(QStringLiteral("Nom"), QStringLiteral("person"), QStringLiteral("nomField"));
    m_prenomController = addTextField(QStringLiteral("Prénom"), QStringLiteral("person_outline"),
                                      QStringLiteral("prenomField"));
    m_civilite = addChoiceField(QStringLiteral("Civilité"), QStringLiteral("wc"),
                                {QStringLiteral("Homme"), QStringLiteral("Femme"), QStringLiteral("Enfant")},
                                QStringLiteral("civiliteField"));
    m_professionController =
        addTextField(QStringLiteral("Profession"), QStringLiteral("work"), QStringLiteral("professionField"));
    m_telephoneController =
        addTextField(QStringLiteral("Téléphone"), QStringLiteral("phone"), QStringLiteral("telephoneField"));
    // The hint steers on-screen keyboards; it does not check what is typed, and the rules below
    // only require the field to be filled.
    m_telephoneController->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_domicileController =
        addTextField(QStringLiteral("Domicile"), QStringLiteral("home"), QStringLiteral("domicileField"));
    m_responsabiliteController =
        addTextField(QStringLiteral("Responsabilité"), QStringLiteral("assignment_ind"),
                     QStringLiteral("responsabiliteField"));
    m_baptise =
        addChoiceField(QStringLiteral("Baptisé"), QStringLiteral("water_drop"),
                       {QStringLiteral("Oui"), QStringLiteral("Non")}, QStringLiteral("baptiseField"));
    _initializeControllers();
}

// Copies the record into the fields. A missing value becomes an empty text, which the required
// rules then report when the user saves.
void ModifierJeuneFormContent::_initializeControllers()
{
    m_nomController->setText(m_jeune.nom.value_or(QString()));
    m_prenomController->setText(m_jeune.prenom.value_or(QString()));
    m_telephoneController->setText(m_jeune.telephone.value_or(QString()));
    m_domicileController->setText(m_jeune.domicile.value_or(QString()));
    m_professionController->setText(m_jeune.profession.value_or(QString()));
    m_responsabiliteController->setText(m_jeune.responsabilite.value_or(QString()));
    // These choices repeat the ones given to the fields in the constructor, so both places must
    // change together. A choice added only there would be dropped here when a record holding it is
    // opened.
    m_civilite->setValue(modifierChoice(
        m_jeune.civilite, {QStringLiteral("Homme"), QStringLiteral("Femme"), QStringLiteral("Enfant")}));
    m_baptise->setValue(modifierChoice(m_jeune.baptise, {QStringLiteral("Oui"), QStringLiteral("Non")}));
    // Set before the next line, since storedPhotoUrl() reads it.
    m_storedPhoto = m_jeune.photo.value_or(QString());
    // Without a usable photo an empty QUrl is passed.
    photo()->setUrl(storedPhotoUrl().value_or(QUrl()));
}

std::optional<QUrl> ModifierJeuneFormContent::storedPhotoUrl() const
{
    // A bare file name is read below the same folder as in the register and its report, so that the
    // form shows the photo the list shows.
    return api::jeunePhotoUrl(m_storedPhoto);
}

void ModifierJeuneFormContent::submit()
{
    _modifierJeune();
}

// Collects the rules in the order of the fields on the form and runs them together. Each check
// that fails shows a snackbar and returns before anything is marked busy or sent, so the form
// stays open for correction.
void ModifierJeuneFormContent::_modifierJeune()
{
    core::ui::FormRules rules;
    for (core::ui::FilledTextField* field : {m_nomController, m_prenomController}) {
        rules.add(field, core::ui::textOf(field), {core::ui::required(kModifierRequired)});
    }
    rules.add(m_civilite, core::ui::choiceOf(m_civilite),
              {core::ui::required(QStringLiteral("Veuillez sélectionner la civilité"))});
    for (core::ui::FilledTextField* field :
         {m_professionController, m_telephoneController, m_domicileController, m_responsabiliteController}) {
        rules.add(field, core::ui::textOf(field), {core::ui::required(kModifierRequired)});
    }
    rules.add(m_baptise, core::ui::choiceOf(m_baptise),
              {core::ui::required(QStringLiteral("Veuillez indiquer le statut de baptême"))});
    if (!rules.run()) {
        core::ui::showSnackbar(
            this, core::ui::plainSnackbar(QStringLiteral("Veuillez remplir tous les champs requis.")));
        return;
    }
    // The id names the record to change, so an update without it would have no target. The user
    // cannot supply it in the form, hence the advice to go back and try again.
    const QString id = m_jeune.idText();
    if (id.isEmpty()) {
        core::ui::showSnackbar(
            this,
            core::ui::plainSnackbar(
                QStringLiteral("Impossible de modifier: ID du jeune manquant. Veuillez revenir en arrière et "
                               "réessayer."),
                core::theme::kRedBright));
        return;
    }
    // An empty church would file the youth under no church: the form says so and sends nothing.
    const std::optional<QString> church = egliseLocale();
    if (!church) {
        core::ui::showSnackbar(
            this, core::ui::plainSnackbar(
                      QStringLiteral("Nom de l'église locale non trouvé. Impossible d'enregistrer."),
                      core::theme::kRedBright));
        return;
    }
    // Set only after the last check: an earlier return would otherwise leave the form busy with no
    // request under way.
    setBusy(true);
    // The whole record is sent, unchanged values included. The rules have already made sure that
    // both choices are set, so their empty fallbacks only satisfy the type.
    const core::Fields sent = {
        {QStringLiteral("id_jeune"), id},
        {QStringLiteral("nom"), m_nomController->text()},
        {QStringLiteral("prenom"), m_prenomController->text()},
        {QStringLiteral("telephone"), m_telephoneController->text()},
        {QStringLiteral("domicile"), m_domicileController->text()},
        {QStringLiteral("profession"), m_professionController->text()},
        {QStringLiteral("responsabilite"), m_responsabiliteController->text()},
        {QStringLiteral("civilite"), m_civilite->value().value_or(QString())},
        {QStringLiteral("baptise"), m_baptise->value().value_or(QString())},
        {QStringLiteral("eglise_locale"), *church},
    };
    // The update call is passed as a function, which leaves the sending and the handling of its
    // result to sendJeune().
    sendJeune(sent, &api::modifierJeune, QStringLiteral("Jeune modifié avec succès !"),
              QStringLiteral("Erreur lors de la modification."), QStringLiteral("Erreur de modification: "));
}

} // namespace youth
