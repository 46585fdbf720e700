/*
 * Builds the form for one service summary, checks what was typed and posts it. The constructor
 * lays out the fields, and the session's church is read once control is back in the event loop;
 * without a church name the save button stays disabled. The day is held twice, as text in the date
 * field and as m_selectedDate, which picking and typing both update and which is the value sent. A
 * save checks the fields, marks the form busy and sends; success clears the form and finishes its
 * dialog with true, while failure leaves the entries in place for another try.
 */
#include "committee/NouveauResumeCulte.h"

#include "committee/ResumeCulteApi.h"
#include "committee/ResumeField.h"
#include "committee/ResumeFormTexts.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "shared/PageKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace committee {

namespace theme = core::theme;

namespace {

// Shared by the five text fields; the date field has its own messages for a missing and for a
// malformed day.
const QString kNouveauEssential = QStringLiteral("Ce champ est essentiel.");

} // namespace

NouveauResumeCulte::NouveauResumeCulte(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NouveauResumeCulte"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    auto* intro = core::ui::plainLabel(QStringLiteral("Entrez les détails du nouveau résumé de culte."),
                                       theme::font(theme::kPoppins, 15), theme::kGrey700, body);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(intro);

    m_dateController = new ResumeField(QStringLiteral("Date du culte"), QStringLiteral("JJ/MM/AAAA"),
                                       QStringLiteral("calendar_today"), 1, body);
    m_dateController->setObjectName(QStringLiteral("dateField"));
    m_dateController->lineEdit()->setObjectName(QStringLiteral("dateFieldEdit"));
    // The day can be typed too; a click on it still opens the picker.
    auto* date = new core::ui::DateField(m_dateController->lineEdit(), m_dateController, [this] {
        core::ui::DatePickerOptions options;
        options.wheel = true;
        options.primary = theme::kPurpleDark;
        options.firstDate = QDate(2000, 1, 1);
        // The upper bound is 365 days of seconds from now, not a calendar year: on 1 January 2024,
        // a leap year, it gives 31 December 2024.
        options.lastDate = QDateTime::currentDateTime().addSecs(365 * 86400).date();
        // Read each time the options are built, so a day already typed or picked is the starting
        // point; today serves when there is none.
        options.initialDate = m_selectedDate.value_or(QDate::currentDate());
        return options;
    });
    date->setTypeable(true);
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        // The day is stored directly, so it does not depend on the text below being parsed back.
        m_selectedDate = day;
        m_dateController->setText(core::format::frenchDate(day));
    });
    // Each reported change of the text is read again, which keeps m_selectedDate in step with
    // typing.
    connect(m_dateController, &ResumeField::textChanged, this, &NouveauResumeCulte::_parseDateFromInput);
    column->addWidget(m_dateController);
    // Creates a field, names it and appends it to the column, so the order of the calls below is
    // the order on screen. A field has one line unless told otherwise; the summary asks for five.
    const auto field = [&](const QString& name, const QString& label, const QString& hint,
                           const QString& icon, int lines = 1) {
        auto* f = new ResumeField(label, hint, icon, lines, body);
        f->setObjectName(name);
        column->addWidget(f);
        return f;
    };
    m_dirigeantController = field(QStringLiteral("dirigeantField"), QStringLiteral("Dirigeant"),
                                  QStringLiteral("Nom du dirigeant"), QStringLiteral("person"));
    m_predicateurController = field(QStringLiteral("predicateurField"), QStringLiteral("Prédicateur"),
                                    QStringLiteral("Nom du prédicateur"), QStringLiteral("mic"));
    m_passageController = field(QStringLiteral("passageField"), QStringLiteral("Passage Biblique"),
                                QStringLiteral("Ex: Jean 3:16"), QStringLiteral("book"));
    m_themeController = field(QStringLiteral("themeField"), QStringLiteral("Thème"),
                              QStringLiteral("Thème du culte"), QStringLiteral("lightbulb"));
    m_resumeController = field(QStringLiteral("resumeField"), QStringLiteral("Résumé"),
                               QStringLiteral("Résumé du message"), QStringLiteral("notes"), 5);

    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 16, QFont::Bold);
    look.background = theme::kPurpleDark;
    look.radius = 12;
    look.fixedHeight = 50;
    m_save = new core::ui::FilledButton(QStringLiteral("Enregistrer le Résumé"), look, body);
    m_save->setObjectName(QStringLiteral("enregistrerButton"));
    connect(m_save, &QPushButton::clicked, this, &NouveauResumeCulte::_enregistrerResume);
    column->addSpacing(6);
    column->addWidget(m_save);
    column->addStretch(1);
    buildResumeFormFrame(this, QStringLiteral("Ajouter un Résumé de Culte"), body);

    // Puts the button in its waiting state: m_churchLoaded is still false, so it bears its usual
    // label but cannot be clicked. It needs m_save, hence its place after the button is built.
    updateSaveButton();
    // Once the form is in its dialog, so that its message has a window to show in.
    QTimer::singleShot(0, this, &NouveauResumeCulte::_recupererNomEglise);
}

// Derives the whole state of the button from m_busy, m_churchLoaded and the church name, so it
// must be called after any of them changes. Not busy, loaded and without a name gives "Nom église
// manquant", disabled; not busy, loaded and named gives the usual label, enabled. During a save
// the label is not touched.
void NouveauResumeCulte::updateSaveButton()
{
    const bool hasChurch = m_nomEglise.isNamed();
    m_save->setBusy(m_busy);
    if (!m_busy) {
        const QString label = m_churchLoaded && !hasChurch ? QStringLiteral("Nom église manquant")
                                                           : QStringLiteral("Enregistrer le Résumé");
        m_save->setText(label);
        m_save->setAccessibleName(label);
    }
    m_save->setEnabled(!m_busy && m_churchLoaded && hasChurch);
}

void NouveauResumeCulte::_recupererNomEglise()
{
    m_nomEglise = core::SessionChurch::current();
    // Set whether or not a name was found: it tells "not read yet" from "read, but missing", and
    // only the latter changes the button's label.
    m_churchLoaded = true;
    if (m_nomEglise.isNamed()) {
        core::diag(QStringLiteral("Nom de l'église récupéré: ") + *m_nomEglise.name());
    } else {
        core::diag(QStringLiteral("Nom de l'église non trouvé localement ou est vide."));
        core::ui::showFloatingSnackBar(
            this,
            QStringLiteral(
                "Nom de l'église non disponible. Veuillez vérifier votre connexion ou vous reconnecter."),
            theme::kOrange);
    }
    updateSaveButton();
}

void NouveauResumeCulte::_parseDateFromInput()
{
    const QString text = m_dateController->text();
    if (text.isEmpty()) {
        // Emptying the field also drops the day, so that selectedDate() does not report one the
        // user has removed.
        m_selectedDate.reset();
        return;
    }
    // A text that does not parse, such as a half-typed date, leaves the previous day in
    // m_selectedDate. The format rule in _enregistrerResume tests the text itself, so that older
    // day is not sent under an unreadable text.
    if (const std::optional<QDate> parsed = core::format::parseFrenchDate(text))
        m_selectedDate = *parsed;
    else
        core::diag(QStringLiteral("Erreur de format de date saisie: ") + text);
}

void NouveauResumeCulte::_enregistrerResume()
{
    // One save at a time: a second call while a reply is awaited would post the summary twice.
    if (m_busy)
        return;
    // The button is already disabled without a church, but the name is dereferenced further down,
    // so the check is made here too.
    if (!m_nomEglise.isNamed()) {
        core::ui::showFloatingSnackBar(
            this, QStringLiteral("Le nom de l'église est manquant. Impossible d'enregistrer le résumé."),
            theme::kOrange);
        return;
    }
    core::ui::FormRules rules;
    rules.add(m_dateController, core::ui::textOf(m_dateController),
              {core::ui::required(QStringLiteral("Veuillez saisir la date du culte.")),
               core::ui::rule([](const QString& v) { return core::format::parseFrenchDate(v).has_value(); },
                              QStringLiteral("Format de date invalide (JJ/MM/AAAA)."))});
    for (ResumeField* f : {m_dirigeantController, m_predicateurController, m_passageController,
                           m_themeController, m_resumeController})
        rules.add(f, core::ui::textOf(f), {core::ui::required(kNouveauEssential)});
    if (!rules.run())
        return;
    // The rules above judge the text, whereas the day sent is m_selectedDate; it must hold a value
    // before it is dereferenced below.
    if (!m_selectedDate) {
        core::ui::showFloatingSnackBar(
            this, QStringLiteral("Veuillez sélectionner une date ou saisir une date valide pour le culte."),
            theme::kOrange);
        return;
    }
    m_busy = true;
    updateSaveButton();
    // The weekday is computed from the same day as date_culte, so the two cannot disagree. Some
    // keys differ from those ResumeCulte::fromJson reads back: passages_bibliques and resume here,
    // passage_biliques and resumer there.
    const core::Fields fields{
        {QStringLiteral("jour"), core::format::frenchWeekday(*m_selectedDate)},
        {QStringLiteral("date_culte"), core::format::wireDate(*m_selectedDate)},
        {QStringLiteral("dirigeant"), m_dirigeantController->text()},
        {QStringLiteral("predicateur"), m_predicateurController->text()},
        {QStringLiteral("passages_bibliques"), m_passageController->text()},
        {QStringLiteral("theme"), m_themeController->text()},
        {QStringLiteral("resume"), m_resumeController->text()},
        {QStringLiteral("nom_eglise"), *m_nomEglise.name()},
    };
    resumes::saveResume(fields, this, [this](const core::Outcome<shared::ActionReply>& outcome) {
        // Released before the outcome is looked at, so that the button works again after a failure
        // as well as after a success.
        m_busy = false;
        updateSaveButton();
        if (outcome) {
            core::ui::showFloatingSnackBar(this, QStringLiteral("Résumé de culte enregistré avec succès ! 🎉"),
                                           theme::kGreen);
            _effacerChamps();
            // Outside a dialog there is nothing to finish, and the emptied form simply stays open.
            if (core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::of(this))
                dialog->finish(QVariant(true));
            return;
        }
        // Built at the first failure and reused for later ones.
        static const core::FailureTexts texts =
            resumeSaveFailureTexts(QStringLiteral("Erreur lors de l'enregistrement : "),
                                   QStringLiteral("Impossible de se connecter au serveur. Code: "),
                                   QStringLiteral("Une erreur inattendue est survenue: "));
        const core::Problem& problem = outcome.problem();
        core::diag(QStringLiteral("Erreur lors de l'envoi de la requête: ") + core::problemCause(problem));
        core::ui::showFloatingSnackBar(this, texts.text(problem), theme::kRedBright);
        core::ui::OverlayDialog::noteWriteFailure(this, problem);
    });
}

// Resets the day as well as the texts, so no earlier day is left behind whatever the emptied date
// field reports.
void NouveauResumeCulte::_effacerChamps()
{
    for (ResumeField* f : {m_dateController, m_dirigeantController, m_predicateurController,
                           m_passageController, m_themeController, m_resumeController})
        f->setText(QString());
    m_selectedDate.reset();
}

} // namespace committee
