/*
 * Shows a form for one youth activity and saves it as a JSON record. A stack holds a loading view
 * and the form, and m_busy decides through render() which of the two is seen. The constructor
 * builds both, starts the entrance animation and reads the church name, which is kept for the
 * banner and for the save. Saving runs the field rules, then requires a church, then goes busy and
 * sends; the reply ends the busy state, and on success the form is cleared before the caller's
 * callback runs.
 */
#include "youth/SaisieProgrammeJeunessePage.h"

#include "youth/ActivityApi.h"
#include "youth/ActivityParts.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FormRules.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/ScaleBox.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "core/ui/TimePicker.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

constexpr int kProgrammeEntranceMs = 700;

// Surrounding spaces are ignored, and anything but a whole number that fits 64 bits gives no
// value: " 2024 " yields 2024, while "20a4" and an empty text yield nothing. The form rule and the
// JSON body both use this function, so they agree on what a year is.
std::optional<qint64> programmeYearValue(const QString& text)
{
    bool ok = false;
    const qint64 year = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(year) : std::nullopt;
}

} // namespace

SaisieProgrammeJeunessePage::SaisieProgrammeJeunessePage(const QString& adminType,
                                                         std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent), m_adminType(adminType), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("SaisieProgrammeJeunessePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    // Added first, the loading view gets index 0 and the form, added later, index 1; render()
    // relies on this order.
    QWidget* busy = activityLoadingView(m_stack);
    m_stack->addWidget(busy);

    auto* page = new QWidget(m_stack);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(4, 4, 4, 4);
    pageColumn->setSpacing(12);
    // The church's name after a church icon, the two centred on a tinted band.
    m_bannerBox = new QWidget(page);
    m_bannerBox->setObjectName(QStringLiteral("churchBannerBox"));
    m_bannerBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one widget by its object name, so the tint and the rounded corners
    // do not spread to the icon and label inside it. Changing the object name alone would lose
    // both.
    m_bannerBox->setStyleSheet(QStringLiteral("#churchBannerBox { background: %1; border-radius: 12px; }")
                                   .arg(theme::kDeepPurple50.name()));
    auto* bannerRow = new QHBoxLayout(m_bannerBox);
    bannerRow->setContentsMargins(10, 10, 10, 10);
    bannerRow->setSpacing(8);
    bannerRow->addStretch(1);
    auto* churchIcon = new QLabel(m_bannerBox);
    churchIcon->setObjectName(QStringLiteral("churchBannerIcon"));
    churchIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("church"), 22, theme::kDeepPurple, devicePixelRatioF()));
    bannerRow->addWidget(churchIcon);
    // A long name stays on one line, cut with an ellipsis, whole in its tooltip; a short one is as
    // wide as its text, so that the icon and the name stay centred.
    m_banner = new core::ui::ElidedLabel(QString(), m_bannerBox);
    m_banner->setFont(theme::font(theme::kPoppins, 16, QFont::DemiBold));
    m_banner->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(core::ui::cssColour(theme::kDeepPurple)));
    m_banner->setObjectName(QStringLiteral("churchBanner"));
    // The large stretch gives the name nearly all the free width before the two side stretches of
    // 1 get theirs. Once the name reaches the maximum width set in _loadNomEglise(), the rest is
    // split equally between the sides, which keeps the pair centred.
    bannerRow->addWidget(m_banner, 1000);
    bannerRow->addStretch(1);
    // Hidden until a church name is known, so a session without one shows no empty band.
    m_banner->hide();
    m_bannerBox->hide();
    pageColumn->addWidget(m_bannerBox);

    core::ui::CardLook look;
    look.radius = 25;
    auto* card = new core::ui::ElevatedCard(look, 20, page);
    card->setCardInsets(QMargins(6, 6, 6, 8));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentMargins() + card->contentsMargins());
    column->setSpacing(14);
    m_dateField = activityField(QStringLiteral("Date de l'activité"), QStringLiteral("event"),
                                QStringLiteral("Sélectionnez la date"), card);
    m_dateField->setObjectName(QStringLiteral("dateField"));
    // The picker accepts days from 1 January 2000 to 1 January 2101. The options come from a
    // function, so the current date is read whenever it is called and not fixed when the page is
    // built.
    auto* date = new core::ui::DateField(m_dateField->edit(), m_dateField, [] {
        core::ui::DatePickerOptions options;
        options.initialDate = QDate::currentDate();
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2101, 1, 1);
        return options;
    });
    // A picked day also overwrites the programme year, even one typed by hand: picking a day in
    // March 2026 puts 2026 there. The year can still be edited afterwards, and changing it does
    // not touch the date.
    connect(date, &core::ui::DateField::picked, this, [this](const QDate& day) {
        m_dateField->setText(core::format::wireDate(day));
        m_year->setText(QString::number(day.year()));
    });
    column->addWidget(m_dateField);
    m_type = activityChoice(QStringLiteral("Type d'Activité"), QStringLiteral("category"),
                            youthActivityTypes(), QStringLiteral("Sélectionnez un type"), card);
    m_type->setObjectName(QStringLiteral("typeField"));
    column->addWidget(m_type);
    m_place = activityField(QStringLiteral("Lieu de l'activité"), QStringLiteral("place"), QString(), card);
    m_place->setObjectName(QStringLiteral("placeField"));
    column->addWidget(m_place);
    m_leader = activityField(QStringLiteral("Nom du Dirigeant"), QStringLiteral("person"), QString(), card);
    m_leader->setObjectName(QStringLiteral("leaderField"));
    column->addWidget(m_leader);
    m_speaker = activityField(QStringLiteral("Nom de l'Orateur"), QStringLiteral("mic"), QString(), card);
    m_speaker->setObjectName(QStringLiteral("speakerField"));
    column->addWidget(m_speaker);
    auto* times = new QHBoxLayout;
    times->setSpacing(12);
    m_startField = activityField(QStringLiteral("Heure de Début"), QStringLiteral("access_time"),
                                 QStringLiteral("HH:MM:SS"), card);
    m_startField->setObjectName(QStringLiteral("startTimeField"));
    pickTimesInto(m_startField);
    m_endField = activityField(QStringLiteral("Heure de Fin"), QStringLiteral("access_time"),
                               QStringLiteral("HH:MM:SS"), card);
    m_endField->setObjectName(QStringLiteral("endTimeField"));
    pickTimesInto(m_endField);
    times->addWidget(m_startField, 1);
    times->addWidget(m_endField, 1);
    column->addLayout(times);
    m_year = activityField(QStringLiteral("Année du programme"), QStringLiteral("date_range"),
                           QStringLiteral("Ex: 2024"), card);
    m_year->setObjectName(QStringLiteral("yearField"));
    m_year->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Starts at the current year so that the field is already valid; picking a date replaces it.
    m_year->setText(QString::number(QDate::currentDate().year()));
    column->addWidget(m_year);
    core::ui::IconTextLook buttonLook;
    buttonLook.background = theme::kDeepPurple;
    buttonLook.minimumHeight = 50;
    m_save = core::ui::iconTextButton(QStringLiteral("Enregistrer le programme"), QStringLiteral("save"),
                                      buttonLook, card);
    m_save->setObjectName(QStringLiteral("saveProgramme"));
    connect(m_save, &QPushButton::clicked, this, &SaisieProgrammeJeunessePage::_enregistrerProgrammeJeunesse);
    column->addWidget(m_save);
    // The card is placed in the scaling box, and the box rather than the card goes into the page's
    // column, so the growth can be animated apart from the layout of the fields.
    m_cardScale = new core::ui::ScaleBox(card, page);
    m_cardScale->setObjectName(QStringLiteral("programmeCardScale"));
    pageColumn->addWidget(m_cardScale);
    pageColumn->addStretch(1);
    m_stack->addWidget(page);
    // The form is shown at once, because the church name is read synchronously below and there is
    // nothing to wait for.
    m_stack->setCurrentIndex(1);

    // The card fades in and grows from 95 % to its full size once, as the form opens.
    auto* fade = new QGraphicsOpacityEffect(card);
    card->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(kProgrammeEntranceMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Passing null makes the card delete its effect, so once the fade is over it is painted
    // directly again instead of through an off-screen pixmap. With the card as context, the
    // connection ends if the card is destroyed first.
    connect(animation, &QPropertyAnimation::finished, card, [card] { card->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // The starting scale must be set before animateTo(). Growth and fade share the same duration
    // and curve, so they run in step.
    m_cardScale->setScale(0.95);
    m_cardScale->animateTo(1.0, kProgrammeEntranceMs, QEasingCurve::OutCubic);

    _loadNomEglise();
}

qreal SaisieProgrammeJeunessePage::cardScale() const
{
    return m_cardScale->scale();
}

// Runs once, from the constructor. Without a usable name m_church stays empty, the banner stays
// hidden and a later save is refused.
void SaisieProgrammeJeunessePage::_loadNomEglise()
{
    // A placeholder or an empty church is never sent: the backend would file the record under no
    // church at all.
    const std::optional<QString> church = core::SessionChurch::current().name();
    if (!church)
        return;
    m_church = church;
    m_banner->setFullText(*church);
    m_banner->setToolTip(*church);
    // The limit is the width of the whole name in the banner's font plus 2 pixels of slack: a name
    // measuring 180 pixels may take up to 182. It has to follow setFont(), since another font
    // would give another width.
    m_banner->setMaximumWidth(QFontMetrics(m_banner->font()).horizontalAdvance(*church) + 2);
    m_banner->show();
    m_bannerBox->show();
}

// Brings the view in line with m_busy, so it has to be called after each change of that flag.
// Index 0 is the loading view, 1 the form.
void SaisieProgrammeJeunessePage::render()
{
    m_stack->setCurrentIndex(m_busy ? 0 : 1);
    m_save->setEnabled(!m_busy);
}

// Attaches a time picker to one field; the start and end fields share this code. The picker is a
// child of the field and the connection uses the field as its context, so both end with it.
void SaisieProgrammeJeunessePage::pickTimesInto(core::ui::FilledTextField* field)
{
    auto* time = new core::ui::TimeField(field->edit(), field, [] {
        core::ui::TimePickerOptions options;
        options.initialTime = QTime::currentTime();
        return options;
    });
    // The appended ":00" supplies the seconds of the HH:MM:SS form shown as the field's hint, as
    // the picked time is written without them.
    connect(time, &core::ui::TimeField::picked, field, [field](const QTime& picked) {
        field->setText(core::ui::frenchTimeOfDay(picked) + QStringLiteral(":00"));
    });
}

// Empties the values and the error texts together, so a cleared form shows no stale messages. The
// year is emptied too and does not return to the current one; picking the next date fills it
// again.
void SaisieProgrammeJeunessePage::_clearForm()
{
    for (core::ui::FilledTextField* field :
         {m_dateField, m_place, m_leader, m_speaker, m_year, m_startField, m_endField}) {
        field->setText(QString());
        field->setErrorText(QString());
    }
    m_type->setValue(std::nullopt);
    m_type->setErrorText(QString());
}

// The busy check comes first so that a second call during a running save sends nothing twice.
void SaisieProgrammeJeunessePage::_enregistrerProgrammeJeunesse()
{
    if (m_busy)
        return;
    using core::ui::required;
    using core::ui::textOf;
    // All eight fields are required, and the year must also parse as a whole number. Nothing here
    // compares the start time with the end time.
    core::ui::FormRules rules;
    rules.add(m_dateField, textOf(m_dateField), {required(QStringLiteral("La date est requise"))})
        .add(m_type, core::ui::choiceOf(m_type), {required(QStringLiteral("Le type d'activité est requis."))})
        .add(m_place, textOf(m_place), {required(QStringLiteral("Le lieu est requis"))})
        .add(m_leader, textOf(m_leader), {required(QStringLiteral("Le nom du dirigeant est requis"))})
        .add(m_speaker, textOf(m_speaker), {required(QStringLiteral("Le nom de l'orateur est requis"))})
        .add(m_startField, textOf(m_startField), {required(QStringLiteral("Heure de début requise"))})
        .add(m_endField, textOf(m_endField), {required(QStringLiteral("Heure de fin requise"))})
        .add(m_year, textOf(m_year),
             {required(QStringLiteral("L'année est requise")),
              core::ui::rule([](const QString& text) { return programmeYearValue(text).has_value(); },
                             QStringLiteral("Veuillez entrer une année valide"))});
    if (!rules.run()) {
        boldSnackBar(this, QStringLiteral("Veuillez corriger les erreurs avant d'enregistrer."),
                     theme::kRedBright);
        return;
    }
    // Checked after the fields and before the busy state, so a refusal leaves the form visible
    // with its entries intact. It also makes the dereference of m_church below valid.
    if (!m_church) {
        boldSnackBar(this, QStringLiteral("Erreur: Nom de l'église non trouvé. Impossible d'enregistrer."),
                     theme::kRedBright);
        return;
    }
    m_busy = true;
    render();
    // The year is written as a number, the date and times as the text in their fields.
    // Dereferencing the parsed year is valid because the rule above has accepted the same field
    // through the same function.
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("date"), m_dateField->text())
                                .add(QStringLiteral("lieu"), m_place->text())
                                .add(QStringLiteral("dirigeant"), m_leader->text())
                                .add(QStringLiteral("orateur"), m_speaker->text())
                                .add(QStringLiteral("type_activite"), m_type->value().value_or(QString()))
                                .add(QStringLiteral("annee"), *programmeYearValue(m_year->text()))
                                .add(QStringLiteral("heureDebut"), m_startField->text())
                                .add(QStringLiteral("heureFin"), m_endField->text())
                                .add(QStringLiteral("eglise_locale"), *m_church)
                                .add(QStringLiteral("type_admin"), m_adminType)
                                .toJson();
    // Busy ends before the outcome is examined, so success and failure both bring the form back. A
    // failure returns early and keeps the entries, which lets the user try again without retyping
    // them.
    activities::saveProgramme(body, this, [this](const core::Outcome<Verdict>& outcome) {
        m_busy = false;
        render();
        if (!outcome) {
            // Static, so the texts are built at the first failure and reused later; this works
            // because the lambda captures nothing from the page or the reply.
            static const core::FailureTexts texts{
                .general = core::unexplainedRefusalText(),
                .refusalLeadIn = QStringLiteral("Échec de l'enregistrement: "),
                .messageForm = core::MessageForm::AnyValue,
                .status = core::statusWords(QStringLiteral("Erreur serveur: Code "),
                                            QStringLiteral(". Réessayez plus tard.")),
                .otherwise =
                    [](const core::Problem&) {
                        return QStringLiteral(
                            "Erreur de connexion: Impossible de joindre le serveur. Vérifiez "
                            "votre connexion.");
                    },
                .write = true,
            };
            boldSnackBar(this, texts.text(outcome.problem()), theme::kRedBright);
            core::ui::OverlayDialog::noteWriteFailure(this, outcome.problem());
            return;
        }
        boldSnackBar(this, QStringLiteral("Programme enregistré avec succès!"), theme::kGreen);
        _clearForm();
        // The callback is optional, and calling an empty std::function would throw. It runs last,
        // once the form is cleared, so nothing in this handler uses the page after it.
        if (m_onSaved)
            m_onSaved();
    });
}

} // namespace youth
