/*
 * Builds a form for one activity, checks it, posts it as JSON and reports the result in a red line
 * and a snackbar. A two-page stack shows either a waiting view or the form, and render() derives
 * the page and the visible widgets from m_busy and m_churchMissing, so those flags are set before
 * it runs. The church is read once, at the end of construction; without it only the message is
 * shown. Pickers fill the date and time fields, and the request takes its values from the field
 * texts.
 */
#include "youth/SaisieActiviteScreen.h"

#include "youth/ActivityApi.h"
#include "youth/ActivityParts.h"
#include "youth/YouthUi.h"

#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRules.h"
#include "core/ui/MultiLineField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"
#include "core/ui/TimePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

SaisieActiviteScreen::SaisieActiviteScreen(const QString& adminType, std::function<void()> onAdded,
                                           QWidget* parent)
    : QWidget(parent), m_adminType(adminType), m_onAdded(std::move(onAdded))
{
    setObjectName(QStringLiteral("SaisieActiviteScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // Added first, so it is page 0 of the stack and the form page 1; render() switches by these
    // numbers.
    QWidget* busy = activityLoadingView(m_stack);
    busy->setObjectName(QStringLiteral("busyView"));
    m_stack->addWidget(busy);

    m_form = new QWidget(m_stack);
    m_form->setObjectName(QStringLiteral("activityForm"));
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(14);
    m_message = activityText(QString(), theme::font(theme::kPoppins, 15, QFont::Medium), theme::kRed, m_form);
    m_message->setObjectName(QStringLiteral("formMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    // Hidden explicitly, which is also how message() recognises that there is nothing to report.
    m_message->hide();
    column->addWidget(m_message);

    m_type = activityChoice(QStringLiteral("Type d'Activité"), QStringLiteral("category"),
                            youthActivityTypes(), QStringLiteral("Sélectionnez un type"), m_form);
    m_type->setObjectName(QStringLiteral("typeField"));
    column->addWidget(m_type);
    m_dateField = activityField(QStringLiteral("Date de l'Activité"), QStringLiteral("calendar_today"),
                                QStringLiteral("Sélectionnez la date"), m_form);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    // The options come from a callback, so the calendar can open on the day picked earlier, or on
    // today when none has been.
    auto* date = new core::ui::DateField(m_dateField->edit(), m_dateField, [this] {
        core::ui::DatePickerOptions options;
        options.initialDate = m_date.value_or(QDate::currentDate());
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2101, 1, 1);
        return options;
    });
    // The day is kept as a QDate for the next opening of the picker, while the field gets its wire
    // form, which _submitForm sends as it stands.
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        m_date = day;
        m_dateField->setText(core::format::wireDate(day));
    });
    column->addWidget(m_dateField);
    auto* times = new QHBoxLayout;
    times->setSpacing(12);
    m_startField = activityField(QStringLiteral("Heure de Début"), QStringLiteral("access_time"),
                                 QStringLiteral("Cliquez pour sélectionner"), m_form);
    m_startField->setObjectName(QStringLiteral("startTimeField"));
    pickTimesInto(m_startField, true);
    m_endField = activityField(QStringLiteral("Heure de Fin"), QStringLiteral("access_time"),
                               QStringLiteral("Cliquez pour sélectionner"), m_form);
    m_endField->setObjectName(QStringLiteral("endTimeField"));
    pickTimesInto(m_endField, false);
    times->addWidget(m_startField, 1);
    times->addWidget(m_endField, 1);
    column->addLayout(times);
    m_leader = activityField(QStringLiteral("Dirigeant de l'Activité"), QStringLiteral("person"),
                             QStringLiteral("Ex: Frère Kouadio Jean"), m_form);
    m_leader->setObjectName(QStringLiteral("leaderField"));
    column->addWidget(m_leader);
    m_participants = activityField(QStringLiteral("Nombre de Participants"), QStringLiteral("people"),
                                   QStringLiteral("Ex: 50"), m_form);
    m_participants->setObjectName(QStringLiteral("participantsField"));
    m_participants->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_participants);
    m_place = activityField(QStringLiteral("Lieu de l'Activité"), QStringLiteral("place"),
                            QStringLiteral("Ex: Salle principale"), m_form);
    m_place->setObjectName(QStringLiteral("placeField"));
    column->addWidget(m_place);
    auto* summaryLabel = core::ui::plainLabel(QStringLiteral("Résumé de l'Activité"),
                                              theme::font(theme::kPoppins, 14), theme::kDeepPurple, m_form);
    column->addWidget(summaryLabel);
    m_summary = new core::ui::MultiLineField(
        QStringLiteral("Résumé de l'Activité"),
        QStringLiteral("Décrivez brièvement l'activité et son déroulement."), m_form);
    m_summary->setObjectName(QStringLiteral("summaryField"));
    m_summary->setFont(theme::font(theme::kPoppins, 15));
    // Room for five lines plus 24 pixels: a line spacing of 20 gives 124. It is measured after
    // setFont, because the metrics follow the font.
    m_summary->setFixedHeight(m_summary->fontMetrics().lineSpacing() * 5 + 24);
    m_summary->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; "
                                            "border-radius: 15px; padding: 8px; }"
                                            "QPlainTextEdit:focus { border: 2px solid %2; }")
                                 .arg(theme::kDivider.name(), theme::kDeepPurple.name()));
    column->addWidget(m_summary);

    core::ui::IconTextLook look;
    look.background = theme::kDeepPurple;
    look.minimumHeight = 48;
    m_submit =
        core::ui::iconTextButton(QStringLiteral("Ajouter l'Activité"), QStringLiteral("add"), look, m_form);
    m_submit->setObjectName(QStringLiteral("submitActivity"));
    connect(m_submit, &QPushButton::clicked, this, &SaisieActiviteScreen::_submitForm);
    column->addWidget(m_submit);
    column->addStretch(1);
    m_stack->addWidget(m_form);

    // The church is looked up last: when it is missing, showMessage() runs render(), which needs
    // the stack, the form and the submit button to exist.
    m_stack->setCurrentWidget(m_form);
    _loadEgliseLocale();
}

void SaisieActiviteScreen::_loadEgliseLocale()
{
    // A placeholder or an empty church is never sent: the backend would file the record under no
    // church at all.
    if (const std::optional<QString> church = core::SessionChurch::current().name()) {
        // Kept for the life of the screen; _submitForm reads this copy and does not ask the
        // session again.
        m_church = church;
        return;
    }
    // Set before showMessage(), whose render() then hides everything on the form but the message.
    m_churchMissing = true;
    showMessage(QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
}

QString SaisieActiviteScreen::message() const
{
    // isHidden() reports only whether the label itself was hidden, so the text is still returned
    // while the screen or the form page is not on display.
    return m_message->isHidden() ? QString() : m_message->text();
}

void SaisieActiviteScreen::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    render();
}

void SaisieActiviteScreen::render()
{
    m_stack->setCurrentIndex(m_busy ? 0 : 1);
    // Without a church there is nothing to record: the message stands alone.
    for (QWidget* child : m_form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Direct children only, so the inner widgets of each field keep their own visibility; the
        // message is left out because showMessage() decides whether it is seen.
        if (child != m_message)
            child->setVisible(!m_churchMissing);
    }
    m_submit->setEnabled(!m_busy);
}

void SaisieActiviteScreen::pickTimesInto(core::ui::FilledTextField* field, bool start)
{
    // start is captured by value and selects the member to read or write, so one method serves
    // both fields. The picker opens on the time chosen before, or on the current time when there
    // is none.
    auto* time = new core::ui::TimeField(field->edit(), field, [this, start] {
        core::ui::TimePickerOptions options;
        options.initialTime = (start ? m_startTime : m_endTime).value_or(QTime::currentTime());
        return options;
    });
    connect(time, &core::ui::TimeField::picked, this, [this, field, start](const QTime& picked) {
        (start ? m_startTime : m_endTime) = picked;
        field->setText(core::ui::frenchTimeOfDay(picked));
    });
}

void SaisieActiviteScreen::_submitForm()
{
    // A second press, or a direct call, while a save is under way is dropped, so one activity is
    // not posted twice.
    if (m_busy)
        return;
    // Seven fields must be filled. The summary has no rule and is sent empty when nothing was
    // typed.
    core::ui::FormRules rules;
    rules
        .add(m_type, core::ui::choiceOf(m_type),
             {core::ui::required(QStringLiteral("Le type d'activité est requis."))})
        .add(m_dateField, core::ui::textOf(m_dateField),
             {core::ui::required(QStringLiteral("La date est requise."))})
        .add(m_startField, core::ui::textOf(m_startField),
             {core::ui::required(QStringLiteral("Heure de début requise."))})
        .add(m_endField, core::ui::textOf(m_endField),
             {core::ui::required(QStringLiteral("Heure de fin requise."))})
        .add(m_leader, core::ui::textOf(m_leader),
             {core::ui::required(QStringLiteral("Le nom du dirigeant est requis."))})
        .add(m_participants, core::ui::textOf(m_participants),
             {core::ui::required(QStringLiteral("Le nombre de participants est requis."))})
        .add(m_place, core::ui::textOf(m_place), {core::ui::required(QStringLiteral("Le lieu est requis."))});
    if (!rules.run())
        return;
    // Also guards a direct call, since this method is public and does not depend on the hidden
    // button.
    if (!m_church) {
        showMessage(QStringLiteral("Nom de l'église locale non trouvé. Impossible d'ajouter l'activité."));
        return;
    }
    // Removes the reason of an earlier failure, so a new attempt starts without it.
    showMessage(QString());
    // render() reads the flag, so it is set first; the waiting view then replaces the form until
    // the callback clears it.
    m_busy = true;
    render();
    // Each field value goes out as text, just as the field holds it; the QDate and QTime members
    // serve only the pickers.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("eglise_locale"), *m_church)
                                .add(QStringLiteral("type_activite"), m_type->value().value_or(QString()))
                                .add(QStringLiteral("date"), m_dateField->text())
                                .add(QStringLiteral("heureDebut"), m_startField->text())
                                .add(QStringLiteral("heureFin"), m_endField->text())
                                .add(QStringLiteral("dirigeant"), m_leader->text())
                                .add(QStringLiteral("nbre_participant"), m_participants->text())
                                .add(QStringLiteral("lieu"), m_place->text())
                                .add(QStringLiteral("resume"), m_summary->toPlainText())
                                .add(QStringLiteral("type_admin"), m_adminType)
                                .toJson();
    activities::saveActivity(body, this, [this](const core::Outcome<Verdict>& outcome) {
        // Cleared for both results before either branch renders, so the form comes back whatever
        // happened.
        m_busy = false;
        QString failure;
        std::optional<QString> success;
        if (!outcome) {
            // Built once, on the first failure; its lambda captures nothing, so it can outlive
            // this screen.
            static const core::FailureTexts texts{
                .general = QStringLiteral("Erreur lors de l'ajout de l'activité."),
                .messageForm = core::MessageForm::TextOnly,
                .otherwise =
                    [](const core::Problem& p) {
                        return QStringLiteral("Erreur réseau: ") + core::problemCause(p);
                    },
                .write = true,
            };
            failure = texts.text(outcome.problem());
            core::ui::OverlayDialog::noteWriteFailure(this, outcome.problem());
        } else {
            // A success without words still reads as one: `success` decides, the message only words it.
            success = outcome.value().message.value_or(QStringLiteral("Activité ajoutée avec succès."));
        }
        if (success) {
            // showMessage() is not needed here: the message was already emptied before the
            // request, and only the page has to change back.
            render();
            core::ui::showSnackbar(this, core::ui::plainSnackbar(*success));
            // An empty function would throw when called. The callback runs last, so nothing here
            // touches the screen afterwards should the owner close it.
            if (m_onAdded)
                m_onAdded();
            return;
        }
        // The form stays with what was entered, under the reason, so that it can be corrected and sent
        // again without typing it all anew.
        showMessage(failure);
        core::ui::showSnackbar(this, core::ui::plainSnackbar(failure));
    });
}

} // namespace youth
