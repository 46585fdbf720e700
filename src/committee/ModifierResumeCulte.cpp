/*
 * Builds the form that edits one service summary and posts the changed text. The constructor fills
 * six fields from the summary and ties a date picker to the first. A click on the button runs the
 * required-field rules, then parses the date, then sends everything with the id of the copied
 * summary. The busy flag spans the request and blocks a second one. Success leads to an alert
 * whose confirmation ends the dialog with true, while a failure shows a message and keeps the form
 * open.
 */
#include "committee/ModifierResumeCulte.h"

#include "committee/ResumeCulteApi.h"
#include "committee/ResumeField.h"
#include "committee/ResumeFormTexts.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/ui/AlertCard.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QPointer>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;

namespace {

// The date field read leniently: one or two digits for the day and the month.
std::optional<QDate> readModifierDate(const QString& text)
{
    // Both "5/3/2024" and "05/03/2024" give 5 March 2024. Text that names no real day, such as
    // "31/2/2024", gives an invalid date and so an empty result.
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

} // namespace

ModifierResumeCulte::ModifierResumeCulte(const ResumeCulte& resume, QWidget* parent)
    : QFrame(parent), m_resume(resume)
{
    setObjectName(QStringLiteral("ModifierResumeCulte"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    // Creates a field, fills it and appends it to the column, so the order of the calls below is
    // the order on screen. The object name lets the field be found from outside.
    const auto field = [&](const QString& name, const QString& label, const QString& icon,
                           const QString& value, int lines = 1) {
        auto* f = new ResumeField(label, QString(), icon, lines, body);
        f->setObjectName(name);
        f->setText(value);
        column->addWidget(f);
        return f;
    };
    // A summary of unknown day opens with an empty date, which must then be chosen.
    m_dateController =
        field(QStringLiteral("dateField"), QStringLiteral("Date du Culte"), QStringLiteral("calendar_today"),
              resume.date_culte ? core::format::frenchDate(*resume.date_culte) : QString());
    // The options come from a callback that reads the field when it is called, so the picker can
    // start from the text as it stands then and not from the date the form opened with.
    auto* date = new core::ui::DateField(m_dateController->lineEdit(), m_dateController, [this] {
        core::ui::DatePickerOptions options;
        // An empty or unreadable date falls back to today, as the picker needs some day to start
        // from.
        options.initialDate = readModifierDate(m_dateController->text()).value_or(QDate::currentDate());
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2101, 1, 1);
        options.helpText = QStringLiteral("Sélectionner la date du culte");
        options.confirmText = QStringLiteral("Confirmer");
        options.fieldLabelText = QStringLiteral("Date du culte");
        options.primary = theme::kPurpleDark;
        return options;
    });
    // With "5/3/2024" in the field, picking 5 March 2024 leaves the text as typed. An unreadable
    // text parses to an empty optional, which equals no day, so the picked day is then written.
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        // The day already shown, picked again, changes nothing.
        if (readModifierDate(m_dateController->text()) != day)
            m_dateController->setText(core::format::frenchDate(day));
    });
    m_dirigeantController = field(QStringLiteral("dirigeantField"), QStringLiteral("Dirigeant de culte"),
                                  QStringLiteral("person"), resume.dirigeant);
    m_predicateurController = field(QStringLiteral("predicateurField"), QStringLiteral("Prédicateur"),
                                    QStringLiteral("mic"), resume.predicateur);
    m_passageController = field(QStringLiteral("passageField"), QStringLiteral("Passages bibliques"),
                                QStringLiteral("book"), resume.passage_biliques);
    m_themeController = field(QStringLiteral("themeField"), QStringLiteral("Thème"),
                              QStringLiteral("lightbulb"), resume.theme);
    // The summary is the one field given five lines; the others keep the default of one.
    m_resumerController = field(QStringLiteral("resumeField"), QStringLiteral("Résumé"),
                                QStringLiteral("description"), resume.resumer, 5);

    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 16, QFont::Bold);
    look.background = theme::kPurpleDark;
    look.radius = 12;
    look.fixedHeight = 50;
    m_save = new core::ui::FilledButton(QStringLiteral("Valider les modifications"), look, body);
    m_save->setObjectName(QStringLiteral("validerButton"));
    connect(m_save, &QPushButton::clicked, this, &ModifierResumeCulte::_modifierCulte);
    column->addSpacing(6);
    column->addWidget(m_save);
    column->addStretch(1);
    buildResumeFormFrame(this, QStringLiteral("Modifier le Résumé de Culte"), body);
}

// The flag guards the save method and the button shows the state, so both are changed together
// here.
void ModifierResumeCulte::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setBusy(busy);
}

void ModifierResumeCulte::_modifierCulte()
{
    // Without this test a second click during the request would post the change again.
    if (m_busy)
        return;
    // The rules only ask that each field is filled in; whether the date can be read is checked
    // separately below.
    core::ui::FormRules rules;
    const auto add = [&](ResumeField* f, const QString& message) {
        rules.add(f, core::ui::textOf(f), {core::ui::required(message)});
    };
    add(m_dateController, QStringLiteral("Veuillez sélectionner une date"));
    add(m_dirigeantController, QStringLiteral("Veuillez entrer le nom du dirigeant"));
    add(m_predicateurController, QStringLiteral("Veuillez entrer le nom du prédicateur"));
    add(m_passageController, QStringLiteral("Veuillez entrer les passages bibliques"));
    add(m_themeController, QStringLiteral("Veuillez entrer le thème"));
    add(m_resumerController, QStringLiteral("Veuillez entrer le résumé"));
    // Each field has its own message, and the snackbar adds a general one for the user who does
    // not see the marked field.
    if (!rules.run()) {
        _showSnackBar(QStringLiteral("Veuillez remplir tous les champs obligatoires."));
        return;
    }
    const std::optional<QDate> day = readModifierDate(m_dateController->text());
    const QString id = m_resume.ID_RESUME_CULTE ? QString::number(*m_resume.ID_RESUME_CULTE) : QString();
    // Reached with a date such as "abc" or "31/2/2024", which passes the required rule but names
    // no day. Returning before the busy state is set leaves the form usable.
    if (!day) {
        const QString cause = QStringLiteral("date illisible: ") + m_dateController->text();
        core::diag(QStringLiteral("Exception lors de _modifierCulte: ") + cause);
        _showSnackBar(QStringLiteral("Erreur inattendue: ") + cause);
        return;
    }
    // Every check that can return early lies above this line, since only the reply handler clears
    // the busy state.
    setBusy(true);
    // The server gets the date in the wire format, made from the parsed day, so "5/3/2024" and
    // "05/03/2024" are sent alike.
    const QString wire = core::format::wireDate(*day);
    core::diag(QStringLiteral("Tentative de modification du culte ID: ") + id);
    core::diag(QStringLiteral("Date à envoyer: ") + wire);
    core::diag(QStringLiteral("Dirigeant: ") + m_dirigeantController->text());
    const core::Fields fields{
        {QStringLiteral("id"), id},
        {QStringLiteral("date_culte"), wire},
        {QStringLiteral("dirigeant"), m_dirigeantController->text()},
        {QStringLiteral("predicateur"), m_predicateurController->text()},
        {QStringLiteral("passage_biliques"), m_passageController->text()},
        {QStringLiteral("theme"), m_themeController->text()},
        {QStringLiteral("resumer"), m_resumerController->text()},
    };
    resumes::modifyResume(fields, this, [this](const core::Outcome<shared::ActionReply>& outcome) {
        // Cleared first, for both outcomes, so that a failed save can be tried again at once.
        setBusy(false);
        if (outcome) {
            core::ui::AlertSpec alert;
            alert.title = QStringLiteral("Succès!");
            alert.titleFont = theme::font(theme::kPoppins, 20, QFont::Bold);
            alert.message = QStringLiteral("Le résumé de culte a été mis à jour avec succès.");
            alert.messageFont = theme::font(theme::kPoppins, 15);
            // A click beside the alert does not dismiss it, so the user has to acknowledge the
            // save with the button.
            alert.barrierDismissible = false;
            core::ui::AlertAction ok;
            ok.label = QStringLiteral("OK");
            ok.result = true;
            ok.color = theme::kPurpleDark;
            ok.objectName = QStringLiteral("successOk");
            alert.actions = {ok};
            // The form may be destroyed while the alert is open. The guarded pointer turns null in
            // that case, where a captured raw pointer would dangle.
            QPointer<ModifierResumeCulte> self(this);
            core::ui::showAlert(this, alert, [self](const std::optional<QVariant>&) {
                if (!self)
                    return;
                // The lookup yields null when the form does not sit in an overlay dialog, and
                // there is then nothing to end. The alert's own result is ignored, as it has a
                // single action.
                if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(self))
                    dialog->finish(QVariant(true));
            });
            return;
        }
        // The three lead-ins are fixed, so one table is built on the first failure and reused by
        // later ones.
        static const core::FailureTexts texts =
            resumeSaveFailureTexts(QStringLiteral("Erreur lors de la mise à jour: "),
                                   QStringLiteral("Erreur de connexion au serveur. Statut: "),
                                   QStringLiteral("Erreur inattendue: "));
        const core::Problem& problem = outcome.problem();
        core::diag(QStringLiteral("Exception lors de _modifierCulte: ") + core::problemCause(problem));
        _showSnackBar(texts.text(problem));
        // Also records the failed write with the dialog around the form, which stays open with the
        // entered text.
        core::ui::OverlayDialog::noteWriteFailure(this, problem);
    });
}

void ModifierResumeCulte::_showSnackBar(const QString& message)
{
    core::ui::showSnackbar(this, core::ui::plainSnackbar(message, core::theme::kRedBright));
}

} // namespace committee
