/*
 * Lists the youth activities of the session's church as cards, with a date filter, a form for
 * adding and a delete on each card. Every change goes through one fetch: filters, reset, retry,
 * saving and deleting do not edit the list in place but ask the server again with the current
 * dates. A fetch takes a ticket from the load tracker, and a reply is applied only if its ticket
 * is still the current one. The result goes into the error text or the list, and render() then
 * picks what to show from loading state, error and list.
 */
#include "youth/ListeActivitesJeunesseScreen.h"

#include "core/backend/ReplyReader.h"
#include "youth/ActivityApi.h"
#include "youth/ActivityParts.h"
#include "youth/SaisieActiviteScreen.h"
#include "youth/YouthUi.h"

#include "core/AppContext.h"
#include "core/backend/Errors.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace youth {

namespace theme = core::theme;

namespace {

const QString kActivitiesNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// Treats an empty text like a missing one, so that no card row ends after its label.
QString activityShown(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("Non spécifié");
}

} // namespace

// Builds the whole screen first and starts the load last, because loading renders at once and uses
// the widgets made here.
ListeActivitesJeunesseScreen::ListeActivitesJeunesseScreen(const QString& role, QWidget* parent)
    : QWidget(parent), m_role(role)
{
    setObjectName(QStringLiteral("ListeActivitesJeunesseScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* bar = activityTitleBar(this, column, QStringLiteral("Activités Jeunesse"));
    const ActivityBarActions actions =
        activityBarActions(bar, QStringLiteral("Réinitialiser les filtres et rafraîchir"));
    actions.add->setObjectName(QStringLiteral("addActivity"));
    connect(actions.add, &QPushButton::clicked, this, &ListeActivitesJeunesseScreen::_showAddActivitePopup);
    // The refresh button also clears both dates; refreshing with the filters kept is not what it
    // does.
    connect(actions.refresh, &QToolButton::clicked, this, &ListeActivitesJeunesseScreen::_resetFilters);

    auto* filters = new QWidget(this);
    filters->setMaximumWidth(800);
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(16, 16, 16, 8);
    filterRow->setSpacing(12);
    m_startField =
        activityField(QStringLiteral("Date Début"), QStringLiteral("calendar_today"), QString(), filters);
    m_startField->setObjectName(QStringLiteral("startDateField"));
    pickDatesInto(m_startField, true);
    m_endField =
        activityField(QStringLiteral("Date Fin"), QStringLiteral("calendar_today"), QString(), filters);
    m_endField->setObjectName(QStringLiteral("endDateField"));
    pickDatesInto(m_endField, false);
    filterRow->addWidget(m_startField, 1);
    filterRow->addWidget(m_endField, 1);
    // The stretches 1 : 100 : 1 give the filters nearly all the width until they reach their
    // maximum of 800, after which the sides take the rest. A 1600-wide window leaves about 400 on
    // each side. The cards below use the same scheme, so both blocks line up.
    auto* filterHolder = new QHBoxLayout;
    filterHolder->addStretch(1);
    filterHolder->addWidget(filters, 100);
    filterHolder->addStretch(1);
    column->addLayout(filterHolder);

    core::ui::LoadViewLook bodyLook =
        activityLoadLook(theme::font(theme::kPoppins, 16, QFont::Bold), theme::kRed);
    bodyLook.failureIconShown = false;
    bodyLook.retryButton = core::ui::retryIconButton({.background = theme::kDeepPurple, .minimumHeight = 40});
    m_body = new core::ui::LoadView(bodyLook, this);
    // Retry starts from the church lookup rather than from the fetch, so a failure caused by a
    // missing church name is also tried afresh.
    connect(m_body, &core::ui::LoadView::retryRequested, this,
            &ListeActivitesJeunesseScreen::_loadEgliseLocaleAndFetchActivites);
    // Kept as a member because shownView() needs it to tell the empty state from the others.
    m_emptyView = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_emptyView);
    emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event"), 80, theme::kGrey500, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    auto* emptyText =
        core::ui::plainLabel(QStringLiteral("Aucune activité jeunesse trouvée."),
                             theme::font(theme::kPoppins, 18, QFont::Medium), theme::kGrey700, m_emptyView);
    emptyText->setObjectName(QStringLiteral("emptyMessage"));
    emptyColumn->addWidget(emptyText, 0, Qt::AlignCenter);
    auto* emptyHint = core::ui::plainLabel(QStringLiteral("Utilisez les filtres de date."),
                                           theme::font(theme::kPoppins, 14), theme::kGrey600, m_emptyView);
    emptyHint->setObjectName(QStringLiteral("emptyHint"));
    emptyColumn->addWidget(emptyHint, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("listScroll"), m_body);
    m_listView = scroll;
    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* holder = new QWidget;
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(16, 8, 16, 16);
    auto* cardsColumn = new QWidget(holder);
    cardsColumn->setMaximumWidth(800);
    m_cards = new QVBoxLayout(cardsColumn);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    // The trailing stretch pushes the cards to the top when they do not fill the height. render()
    // inserts cards by index, which puts them before it.
    m_cards->addStretch(1);
    holderRow->addStretch(1);
    holderRow->addWidget(cardsColumn, 100);
    holderRow->addStretch(1);
    scroll->setWidget(holder);
    m_body->setEmpty(m_emptyView);
    m_body->setContent(m_listView);
    column->addWidget(m_body, 1);

    // Must stay last: it can reach render() before returning, and that needs m_body with its two
    // views as well as m_cards.
    _loadEgliseLocaleAndFetchActivites();
}

QString ListeActivitesJeunesseScreen::shownView() const
{
    return activityShownView(m_body, m_emptyView);
}

// The name is read from the session each time, so a retry sees a church that has become known
// since. Without one the screen shows the message and sends no request.
void ListeActivitesJeunesseScreen::_loadEgliseLocaleAndFetchActivites()
{
    const std::optional<QString> church = core::SessionChurch::current().name();
    if (!church) {
        m_error = kActivitiesNoChurch;
        render();
        return;
    }
    m_church = church;
    _fetchActivitesJeunesse();
}

// The single way to load the list. It reads the church and the two dates from the members, so
// callers set those first and then call it.
void ListeActivitesJeunesseScreen::_fetchActivitesJeunesse()
{
    if (!m_church) {
        // render() looks at the loading state as well as the error, so a load still under way is
        // ended before the message is shown.
        m_load.cancel();
        m_error = QStringLiteral("Identifiant de l'église locale manquant pour charger les activités.");
        render();
        return;
    }
    // Taken before render() so that the screen shows this load as running. If the user picks a
    // start date and then an end date quickly, two loads run; the first reply then carries an
    // outdated ticket and is dropped.
    const quint64 ticket = m_load.start();
    // Clears the message of an earlier failure, which would otherwise still be set when this load
    // succeeds.
    m_error.reset();
    render();
    // A date that is not set is sent as an empty text. The two are independent, so a start without
    // an end is possible, and the reverse too.
    const QString debut = m_start ? core::format::wireDate(*m_start) : QString();
    const QString fin = m_end ? core::format::wireDate(*m_end) : QString();
    activities::listActivities(
        *m_church, debut, fin, this, [this, ticket](const core::Outcome<QList<Activity>>& outcome) {
            // Only the latest load is applied: the reply to an older one would show a list the
            // filters no longer ask for.
            if (!m_load.finish(ticket))
                return;
            if (outcome) {
                // Replaces the whole list. In the failure branch the old list stays in
                // m_activities and only m_error changes.
                m_activities = outcome.value();
            } else {
                // The line's faults and an answer that cannot be read are told in the client's words.
                static const core::FailureTexts texts{
                    .general = QStringLiteral("Erreur inconnue du serveur."),
                    .messageForm = core::MessageForm::AnyValue,
                    .status =
                        [](const core::Problem& problem) {
                            return QStringLiteral("Erreur de connexion au serveur: ") + problem.statusText();
                        },
                    // The reader names only the key at fault: the page says that the answer was wrong.
                    .shape = [](const core::Problem&) { return core::replyFault::unreadable(QString()); },
                };
                m_error = texts.text(outcome.problem());
            }
            render();
        });
}

// Called after each change of state. showActivityState returns true when it has dealt with
// loading, error or an empty list itself; the cards are rebuilt only when it returns false.
void ListeActivitesJeunesseScreen::render()
{
    if (showActivityState(m_body, m_load.isLoading(), m_error, m_activities.isEmpty()))
        return;
    // The old cards go first, or each reload would add a second set under the new one.
    clearActivityCards(m_cards);
    // Card i is inserted at index i, so the cards keep the order of the reply: three cards take
    // positions 0, 1 and 2.
    for (int i = 0; i < m_activities.size(); ++i)
        m_cards->insertWidget(i, buildCard(m_activities.at(i)));
    m_body->showContent();
}

// Returns a card with no parent set here; inserting it into m_cards gives it one. Rows appear in
// the order in which they are added to `column`, which activityCard fills in through its last
// argument.
QWidget* ListeActivitesJeunesseScreen::buildCard(const Activity& activity)
{
    const std::optional<QString>& type = activity.type_activite;
    QVBoxLayout* column = nullptr;
    QWidget* card =
        activityCard(QStringLiteral("activityCard"),
                     type && !type->isEmpty() ? *type : QStringLiteral("Type d'activité non spécifié"),
                     QStringLiteral("activityTitle"), &column);
    const QColor iconColor = theme::kDeepPurple;
    const auto row = [&](const QString& icon, const QString& label, const QString& value) {
        column->addWidget(activityInfoRow(icon, iconColor, label, value, false, card));
    };
    row(QStringLiteral("calendar_today"), QStringLiteral("Date: "), activityShown(activity.date));
    row(QStringLiteral("person"), QStringLiteral("Dirigeant: "), activityShown(activity.dirigeant));
    // Each end falls back separately: a start of 14:00 with no end reads "14:00 - N/A", and with
    // both missing the row reads "N/A - N/A" rather than "Non spécifié".
    const QString hours = activity.heureDebut.value_or(QStringLiteral("N/A")) + QStringLiteral(" - ") +
                          activity.heureFin.value_or(QStringLiteral("N/A"));
    row(QStringLiteral("access_time"), QStringLiteral("Heure: "), activityShown(hours));
    row(QStringLiteral("group"), QStringLiteral("Participants: "), activityShown(activity.nbre_participant));
    row(QStringLiteral("place"), QStringLiteral("Lieu: "), activityShown(activity.lieu));

    const std::optional<QString>& resume = activity.resume;
    // Without a summary the card gets neither the text nor the button, so there is no toggle that
    // opens nothing.
    if (resume && !resume->isEmpty()) {
        QWidget* summary = activityInfoRow(QStringLiteral("description"), iconColor,
                                           QStringLiteral("Résumé: "), *resume, true, card);
        summary->setObjectName(QStringLiteral("summaryRow"));
        // Starts hidden, in step with the button's first text and icon; the click handler works
        // out the next state from this.
        summary->hide();
        core::ui::IconTextLook toggleLook;
        toggleLook.background = Qt::transparent;
        toggleLook.foreground = theme::kDeepPurple;
        toggleLook.padding = QStringLiteral("0 8px");
        toggleLook.greyWhenDisabled = false;
        auto* toggle = core::ui::iconTextButton(QStringLiteral("Afficher le résumé"),
                                                QStringLiteral("expand_more"), toggleLook, card);
        toggle->setObjectName(QStringLiteral("summaryToggle"));
        // Told apart from the other cards' toggles by the activity whose summary it shows.
        toggle->setAccessibleDescription(
            QStringList{activity.type_activite.value_or(QString()), activity.date.value_or(QString())}.join(
                QStringLiteral(", ")));
        // The card is the context object and the parent of both widgets, so the connection ends
        // with them when the cards are rebuilt. The look is copied because the local variable is
        // gone by the time of the click.
        connect(toggle, &QPushButton::clicked, card, [toggle, summary, toggleLook] {
            // isHidden() tells whether this row itself was hidden. isVisible() would also be false
            // whenever a parent is not on screen, and the toggle would then go the wrong way.
            const bool show = summary->isHidden();
            summary->setVisible(show);
            toggle->setText(show ? QStringLiteral("Masquer le résumé")
                                 : QStringLiteral("Afficher le résumé"));
            toggle->setIcon(theme::icon(show ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                        20, toggleLook.foreground));
        });
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(summary);
    }
    // A record without an id offers no delete: the backend could not be told which one to remove.
    if (const std::optional<QString> id = activity.id) {
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                                 QStringLiteral("Supprimer l'activité"), card);
        remove->setObjectName(QStringLiteral("deleteActivity"));
        // Told apart from the other cards' deletes by the activity it deletes.
        remove->setAccessibleDescription(QStringList{activity.type_activite.value_or(QString()),
                                                     activity.date.value_or(QString()),
                                                     activity.heureDebut.value_or(QString())}
                                             .join(QStringLiteral(", ")));
        // The handler holds its own copy of the id, since m_activities may be replaced while the
        // card is on screen. The dereference relies on the check above.
        connect(remove, &QToolButton::clicked, this, [this, id] { _supprimerActivite(*id); });
        column->addWidget(remove, 0, Qt::AlignRight);
    }
    return card;
}

// Serves both filters: `start` decides whether a picked day goes into m_start or m_end.
void ListeActivitesJeunesseScreen::pickDatesInto(core::ui::FilledTextField* field, bool start)
{
    // The options come from a function, so today's date is taken when DateField calls it and not
    // fixed while the screen is built.
    auto* date = new core::ui::DateField(field->edit(), field, [] {
        core::ui::DatePickerOptions options;
        options.initialDate = QDate::currentDate();
        options.firstDate = QDate(2000, 1, 1);
        // Every picker reaches 2101-01-01, as all date pickers of the program do, so that dates far
        // ahead can be chosen.
        options.lastDate = QDate(2101, 1, 1);
        return options;
    });
    // The date is stored before the fetch because the fetch reads the members, not the field. Each
    // pick reloads at once, with no separate button to apply the filters.
    connect(date, &core::ui::DateField::picked, this, [this, field, start](const QDate& day) {
        (start ? m_start : m_end) = day;
        // Shows the date in the same form in which it is sent to the server.
        field->setText(core::format::wireDate(day));
        _fetchActivitesJeunesse();
    });
}

// Members and fields are cleared together, as the fetch reads the former and the user sees the
// latter. One load at the end covers both dates.
void ListeActivitesJeunesseScreen::_resetFilters()
{
    m_start.reset();
    m_end.reset();
    m_startField->setText(QString());
    m_endField->setText(QString());
    _fetchActivitesJeunesse();
}

// Asks first, then deletes, then reports. The card is not removed here; it goes when the reloaded
// list no longer holds the record.
void ListeActivitesJeunesseScreen::_supprimerActivite(const QString& id)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message = QStringLiteral("Êtes-vous sûr de vouloir supprimer cette activité ?"),
    });
    // The confirmation and the request both outlast this call, so the callbacks hold a guarded
    // pointer instead of `this`.
    QPointer<ListeActivitesJeunesseScreen> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        // The screen may have closed while the question was open; in that case no delete is sent.
        if (!self)
            return;
        activities::deleteActivity(
            id, self,
            core::ui::closeAndReport<Verdict>(
                close, {
                           .succeeded =
                               [self](const Verdict& verdict) {
                                   // The server's own message takes precedence, and the fixed text
                                   // stands in when it sent none.
                                   core::ui::showSnackbar(
                                       self, core::ui::plainSnackbar(verdict.message.value_or(
                                                 QStringLiteral("Activité supprimée avec succès."))));
                                   // The dates in the members are untouched, so the list comes
                                   // back with the same filters.
                                   self->_fetchActivitesJeunesse();
                               },
                           .failureText =
                               [](const core::Problem& problem) {
                                   // Static, so the texts are built once and shared by later
                                   // failures. An answer with a bad status and a failure of
                                   // another kind get different lead-ins, so the user can tell a
                                   // server error from a broken exchange.
                                   static const core::FailureTexts texts{
                                       .general = core::unexplainedRefusalText(),
                                       .refusalLeadIn = QStringLiteral("Erreur: "),
                                       .messageForm = core::MessageForm::TextOnly,
                                       .status =
                                           [](const core::Problem& p) {
                                               return QStringLiteral("Erreur de serveur: ") + p.statusText();
                                           },
                                       .otherwise =
                                           [](const core::Problem& p) {
                                               return QStringLiteral("Erreur de suppression: ") +
                                                      core::problemCause(p);
                                           },
                                   };
                                   return texts.text(problem);
                               },
                           .sayFailure =
                               [self](const QString& text, const core::Problem&) {
                                   core::ui::showSnackbar(self, core::ui::plainSnackbar(text));
                               },
                           // Perhaps deleted before the time-out: the list shows what the server holds.
                           .reload = [self] { self->_fetchActivitesJeunesse(); },
                       }));
    });
}

void ListeActivitesJeunesseScreen::_showAddActivitePopup()
{
    QPointer<ListeActivitesJeunesseScreen> self(this);
    // The form's callback needs the dialog, but the dialog is opened with the finished form. The
    // shared holder solves this: the callback captures it empty, and it is filled once
    // openActivityFormDialog returns. The inner QPointer turns null when the dialog is destroyed.
    auto dialog = std::make_shared<QPointer<core::ui::OverlayDialog>>();
    // A saved activity: the list reloads with its filters, then the dialog closes.
    auto* form = new SaisieActiviteScreen(QStringLiteral("admin"), [self, dialog] {
        // Screen and dialog are checked separately, since either may be gone when the save
        // completes.
        if (self)
            self->_fetchActivitesJeunesse();
        if (*dialog)
            (*dialog)->finish(true);
    });
    *dialog = openActivityFormDialog(this, QStringLiteral("Ajouter une Nouvelle Activité"), form, 0.5, 0.7,
                                     theme::kDeepPurple, [self] {
                                         // If this callback and the form's both run, two loads
                                         // start; the ticket in _fetchActivitesJeunesse lets only
                                         // the later one through.
                                         if (self)
                                             self->_fetchActivitesJeunesse();
                                     });
}

} // namespace youth
