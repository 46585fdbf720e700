/*
 * Builds the entry form for one youth and sends it to the backend. The constructor creates the
 * text and choice fields through the helpers of JeuneForm; submit() then leads to
 * _enregistrerFidele(), which checks the required fields, looks up the church, marks the form busy
 * and hands the collected values to sendJeune(). Both checks come before the busy state, so an
 * early return leaves the form ready for another try.
 */
#include "youth/SaisieFideleFormContent.h"

#include "youth/YouthApi.h"
#include "youth/YouthUi.h"

#include "core/session/ChurchName.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormLook.h"
#include "core/ui/FormRules.h"
#include "core/ui/Snackbars.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace youth {

SaisieFideleFormContent::SaisieFideleFormContent(QWidget* parent)
    : JeuneForm(50, QStringLiteral("Enregistrer le Fidèle"), parent)
{
    setObjectName(QStringLiteral("SaisieFideleFormContent"));
    m_nom =
        addTextField(QStringLiteral("Nom du Fidèle"), QStringLiteral("person"), QStringLiteral("nomField"));
    m_prenom = addTextField(QStringLiteral("Prénom du Fidèle"), QStringLiteral("person_outline"),
                            QStringLiteral("prenomField"));
    // The chosen label itself goes to the backend as civilite, so rewording a choice here also
    // changes the data sent.
    m_civilite = addChoiceField(QStringLiteral("Civilité"), QStringLiteral("wc"),
                                {QStringLiteral("Homme"), QStringLiteral("Femme"), QStringLiteral("Enfant")},
                                QStringLiteral("civiliteField"));
    m_profession =
        addTextField(QStringLiteral("Profession"), QStringLiteral("work"), QStringLiteral("professionField"));
    m_telephone =
        addTextField(QStringLiteral("Téléphone"), QStringLiteral("phone"), QStringLiteral("telephoneField"));
    // The hint suits an on-screen keyboard to phone numbers; it does not filter what is typed, and
    // the rule applied on submission asks just for a filled field.
    m_telephone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_domicile =
        addTextField(QStringLiteral("Domicile"), QStringLiteral("home"), QStringLiteral("domicileField"));
    m_responsabilite = addTextField(QStringLiteral("Responsabilité"), QStringLiteral("assignment_ind"),
                                    QStringLiteral("responsabiliteField"));
    // Sent as the word Oui or Non, not as a boolean.
    m_baptise =
        addChoiceField(QStringLiteral("Baptisé"), QStringLiteral("water_drop"),
                       {QStringLiteral("Oui"), QStringLiteral("Non")}, QStringLiteral("baptiseField"));
}

void SaisieFideleFormContent::submit()
{
    _enregistrerFidele();
}

void SaisieFideleFormContent::_enregistrerFidele()
{
    QPointer<SaisieFideleFormContent> self(this);
    core::ui::FormRules rules;
    // Profession, domicile and responsabilité have no rule and may stay empty; the other five
    // fields block the save until they are filled.
    rules.add(m_nom, core::ui::textOf(m_nom), {core::ui::required(QStringLiteral("Veuillez entrer le nom"))})
        .add(m_prenom, core::ui::textOf(m_prenom),
             {core::ui::required(QStringLiteral("Veuillez entrer le prénom"))})
        .add(m_civilite, core::ui::choiceOf(m_civilite),
             {core::ui::required(QStringLiteral("Veuillez sélectionner la civilité"))})
        .add(m_telephone, core::ui::textOf(m_telephone),
             {core::ui::required(QStringLiteral("Veuillez entrer le numéro de téléphone"))})
        .add(m_baptise, core::ui::choiceOf(m_baptise),
             {core::ui::required(QStringLiteral("Veuillez indiquer si le jeune est baptisé"))});
    if (!rules.run()) {
        core::ui::showSnackbar(
            this, core::ui::plainSnackbar(QStringLiteral("Veuillez remplir tous les champs requis.")));
        return;
    }
    // The church is looked up at each submission rather than kept from construction. Without one
    // nothing is sent, since the record carries it as eglise_locale.
    const std::optional<QString> church = egliseLocale();
    if (!church) {
        core::ui::showSnackbar(this, core::ui::plainSnackbar(QStringLiteral(
                                         "Nom de l'église locale non trouvé. Impossible d'enregistrer.")));
        return;
    }
    setBusy(true);
    // The value_or calls cover an unset choice, although the rules above have already turned such
    // a form away. An optional text left empty is still sent under its key.
    const core::Fields sent = {
        {QStringLiteral("nom"), m_nom->text()},
        {QStringLiteral("prenom"), m_prenom->text()},
        {QStringLiteral("profession"), m_profession->text()},
        {QStringLiteral("telephone"), m_telephone->text()},
        {QStringLiteral("domicile"), m_domicile->text()},
        {QStringLiteral("responsabilite"), m_responsabilite->text()},
        {QStringLiteral("baptise"), m_baptise->value().value_or(QString())},
        {QStringLiteral("civilite"), m_civilite->value().value_or(QString())},
        {QStringLiteral("eglise_locale"), *church},
    };
    sendJeune(sent, &api::saisieJeune, QStringLiteral("Fidèle enregistré avec succès !"),
              QStringLiteral("Erreur lors de l'enregistrement."),
              QStringLiteral("Erreur d'enregistrement: "));
}

} // namespace youth
