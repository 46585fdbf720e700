/*
 * Shows the youth programmes of the session church for one chosen year, as cards that can be
 * deleted, with an entry form in a dialog. The church, the year, the last list received, the last
 * error and the running load are kept as members, and render() derives the visible view from them.
 * Opening, refreshing and retrying read the church again before fetching, while a year change or a
 * saved entry fetches with the church already held. Deleting changes nothing locally: the list is
 * loaded again afterwards.
 */
#include "youth/ListeProgrammesPage.h"

#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "youth/ActivityApi.h"
#include "youth/ActivityParts.h"
#include "youth/SaisieProgrammeJeunessePage.h"

#include "core/AppContext.h"
#include "core/backend/ReplyReader.h"
#include "core/format/IsoDateTime.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace youth {

namespace theme = core::theme;

namespace {

const QString kProgrammesNoChurch =
    QStringLiteral("Impossible de charger les programmes. Le nom de l'église locale n'a pas été trouvé.");

} // namespace

// Text that does not parse comes back unchanged, so a badly formed date still appears on the card.
// The dot in the pattern is literal and is added after the French short month: "janv." already
// ends in a dot and so shows two, while "mars" has none of its own and shows one.
QString programmeDate(const QString& text)
{
    const std::optional<QDateTime> moment = core::format::parseIsoDateTime(text);
    if (!moment)
        return text;
    return QLocale(QLocale::French, QLocale::France).toString(moment->date(), QStringLiteral("dd MMM.yyyy"));
}

// Builds the whole page first and loads last. The order matters because render() uses the body,
// the view without a church and the card column, so all of them must exist before the first load
// starts.
ListeProgrammesPage::ListeProgrammesPage(const QString& role, QWidget* parent) : QWidget(parent), m_role(role)
{
    setObjectName(QStringLiteral("ListeProgrammesPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* bar = activityTitleBar(this, column, QStringLiteral("Liste des Programmes"));
    const ActivityBarActions actions = activityBarActions(bar, QStringLiteral("Rafraîchir la liste"));
    actions.add->setObjectName(QStringLiteral("addProgramme"));
    connect(actions.add, &QPushButton::clicked, this, &ListeProgrammesPage::_showAddProgrammePopup);
    connect(actions.refresh, &QToolButton::clicked, this, &ListeProgrammesPage::refreshList);

    // _generateAvailableYears: five years back to four ahead, made once.
    m_year = QDate::currentDate().year();
    // Ten years in ascending order: in 2024 the list runs from 2019 to 2028, with the current year
    // at index 5.
    for (int year = m_year - 5; year <= m_year + 4; ++year)
        m_years.append(year);
    auto* yearHolder = new QWidget(this);
    yearHolder->setMaximumWidth(400);
    auto* yearColumn = new QVBoxLayout(yearHolder);
    yearColumn->setContentsMargins(16, 12, 16, 8);
    auto* yearHead = new QHBoxLayout;
    auto* yearIcon = new QLabel(yearHolder);
    yearIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event"), 20, theme::kDeepPurple, devicePixelRatioF()));
    yearHead->addWidget(yearIcon);
    yearHead->addWidget(core::ui::plainLabel(QStringLiteral("Sélectionner l'année"),
                                             theme::font(theme::kPoppins, 14), theme::kDeepPurple,
                                             yearHolder),
                        1);
    yearColumn->addLayout(yearHead);
    m_yearBox = core::ui::dropDown(QStringLiteral("Sélectionner l'année"), yearHolder);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    m_yearBox->setFont(theme::font(theme::kPoppins, 15));
    // The entries are added in the order of m_years, so a position in the box is also an index
    // into that list. The handler below and each setCurrentIndex() call depend on this match.
    for (int year : m_years)
        m_yearBox->addItem(QString::number(year), year);
    m_yearBox->setCurrentIndex(int(m_years.indexOf(m_year)));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex(). That
    // lets refreshList() and _onYearChanged() move the box without starting a second load. It also
    // fires when the same year is picked again, which then reloads it.
    connect(m_yearBox, &QComboBox::activated, this, [this](int index) { _onYearChanged(m_years.at(index)); });
    yearColumn->addWidget(m_yearBox);
    auto* yearRow = new QHBoxLayout;
    yearRow->addStretch(1);
    // The large stretch factor gives the holder nearly all the width until it reaches its maximum
    // of 400; beyond that the two outer stretches share the rest and keep it centred. The body row
    // further down does the same with 900.
    yearRow->addWidget(yearHolder, 100);
    yearRow->addStretch(1);
    column->addLayout(yearRow);

    const QFont messageFont = theme::font(theme::kPoppins, 16, QFont::Medium);
    core::ui::LoadViewLook bodyLook = activityLoadLook(messageFont, theme::kRed);
    bodyLook.failureIconShown = false;
    bodyLook.retryButton = core::ui::retryIconButton({.background = theme::kDeepPurple, .minimumHeight = 40});
    m_body = new core::ui::LoadView(bodyLook, this);
    // Retrying looks the church up again instead of only repeating the request, so a church that
    // has changed in the session meanwhile is taken into account.
    connect(m_body, &core::ui::LoadView::retryRequested, this,
            &ListeProgrammesPage::_loadNomEgliseAndFetchPrograms);
    m_body->setMaximumWidth(900);
    // Without a church nothing loads: a state of its own, beside the load view's.
    m_noChurchView = new QWidget(m_body);
    auto* noChurchColumn = new QVBoxLayout(m_noChurchView);
    QLabel* noChurch = activityText(kProgrammesNoChurch, messageFont, theme::kRed, m_noChurchView);
    noChurch->setObjectName(QStringLiteral("noChurchMessage"));
    noChurch->setAlignment(Qt::AlignCenter);
    noChurchColumn->addWidget(noChurch, 0, Qt::AlignCenter);
    m_emptyView = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_emptyView);
    emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event_busy"), 72, theme::kGrey500, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    QLabel* emptyText =
        activityText(QStringLiteral("Aucun programme trouvé pour l'année sélectionnée ou votre église."),
                     theme::font(theme::kPoppins, 16), theme::kGrey600, m_emptyView);
    emptyText->setObjectName(QStringLiteral("emptyMessage"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("listScroll"), m_body);
    m_listView = scroll;
    // Made without a parent because the scroll area takes ownership of it in setWidget().
    auto* holder = new QWidget;
    m_cards = new QVBoxLayout(holder);
    m_cards->setContentsMargins(16, 8, 16, 16);
    m_cards->setSpacing(12);
    // This stretch stays behind the cards and pushes them to the top when they do not fill the
    // view. render() inserts at positions 0, 1, 2 and so on for that reason; appending would put
    // the cards below the stretch.
    m_cards->addStretch(1);
    scroll->setWidget(holder);
    m_body->addWidget(m_noChurchView);
    m_body->setEmpty(m_emptyView);
    m_body->setContent(m_listView);
    auto* bodyRow = new QHBoxLayout;
    bodyRow->addStretch(1);
    bodyRow->addWidget(m_body, 100);
    bodyRow->addStretch(1);
    column->addLayout(bodyRow, 1);

    _loadNomEgliseAndFetchPrograms();
}

// Reads the answer from the widget on display rather than from the members, so it reports what the
// last render() really put up. Any widget not matched by the checks counts as "list".
QString ListeProgrammesPage::shownView() const
{
    QWidget* shown = m_body->currentWidget();
    if (shown == m_noChurchView)
        return QStringLiteral("nochurch");
    if (shown == m_body->loadingView())
        return QStringLiteral("loading");
    if (shown == m_body->failureView())
        return QStringLiteral("error");
    if (shown == m_emptyView)
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

QString ListeProgrammesPage::errorText() const
{
    return m_body->failureLabel()->text();
}

// Takes the church from the session each time and keeps it in m_church, where an empty value means
// there is none. In that case a load still under way is cancelled, since it was started for a
// church that no longer applies.
void ListeProgrammesPage::_loadNomEgliseAndFetchPrograms()
{
    m_church = core::SessionChurch::current().name();
    if (m_church)
        _fetchProgrammes();
    else
        m_load.cancel();
    // Needed for the case without a church, where nothing else has updated the view; with a
    // church, _fetchProgrammes() has already rendered the loading state.
    render();
}

// Returns to the current year as well as reloading, so a different year chosen before is given up.
// Callers that want to keep the selection use _onYearChanged() with m_year instead.
void ListeProgrammesPage::refreshList()
{
    m_year = QDate::currentDate().year();
    m_yearBox->setCurrentIndex(int(m_years.indexOf(m_year)));
    _loadNomEgliseAndFetchPrograms();
}

// Also serves as a plain reload when it is given the year already selected, as the entry dialog
// does. The church is not read again here; without one, only the view is rendered.
void ListeProgrammesPage::_onYearChanged(int year)
{
    m_year = year;
    const qsizetype index = m_years.indexOf(year);
    // A year outside the list leaves the box where it was, because index -1 would clear its
    // selection. The year is still stored and used for the load.
    if (index >= 0)
        m_yearBox->setCurrentIndex(int(index));
    if (m_church)
        _fetchProgrammes();
    render();
}

// Requires m_church to hold a value, since it is dereferenced without a check; both callers test
// it first. The year is passed on as it stands now, and a later change starts a load of its own.
void ListeProgrammesPage::_fetchProgrammes()
{
    // The ticket ties the reply to this load. If 2025 and then 2026 are chosen quickly, a late
    // reply for 2025 carries the older ticket and is dropped, so it cannot appear under 2026.
    // Starting the load and clearing the old error come before render(), which reads both.
    const quint64 ticket = m_load.start();
    m_error.reset();
    render();
    activities::listProgrammes(*m_church, m_year, this,
                               [this, ticket](const core::Outcome<QList<Programme>>& outcome) {
                                   // The body follows the latest load alone.
                                   if (!m_load.finish(ticket))
                                       return;
                                   if (outcome) {
                                       // The list is replaced only on success. After a failure
                                       // programmes() still returns the previous entries, while
                                       // m_error holds the message.
                                       m_programmes = outcome.value();
                                       render();
                                       return;
                                   }
                                   // Static, so the texts are built once, at the first failure,
                                   // and shared by later ones.
                                   static const core::FailureTexts texts{
                                       .leadIn = QStringLiteral("Erreur: "),
                                       // The script's `message` is shown whatever its kind, as its text.
                                       .general = QStringLiteral("Échec du chargement des programmes."),
                                       .messageForm = core::MessageForm::AnyValue,
                                       .status = core::statusWords(QStringLiteral("Erreur serveur: Code "),
                                                                   QStringLiteral(". Réessayez plus tard.")),
                                   };
                                   m_error = texts.text(outcome.problem());
                                   render();
                               });
}

// Picks the view in a fixed order: the missing church first, then the states handled by
// showActivityState(), and the cards only when neither applies. It can be called at any time and
// more than once for the same data, as it starts no request.
void ListeProgrammesPage::render()
{
    if (!m_church) {
        m_body->setCurrentWidget(m_noChurchView);
        return;
    }
    if (showActivityState(m_body, m_load.isLoading(), m_error, m_programmes.isEmpty()))
        return;
    // Cards are built anew on each pass, so the old ones must go first or every reload would add a
    // second set.
    clearActivityCards(m_cards);
    for (int i = 0; i < m_programmes.size(); ++i)
        m_cards->insertWidget(i, buildCard(m_programmes.at(i)));
    m_body->showContent();
}

// Builds one card from a programme. The delete button carries its own copy of the id, so the card
// does not depend on the programme object after this method returns.
QWidget* ListeProgrammesPage::buildCard(const Programme& programme)
{
    // Filled in by activityCard() through the pointer passed to it; the rows and the delete button
    // are then added to this column. The row helper captures it by reference, so it must not be
    // called before the card exists.
    QVBoxLayout* column = nullptr;
    QWidget* card = activityCard(QStringLiteral("programmeCard"), programme.type_activite,
                                 QStringLiteral("programmeTitle"), &column);
    const auto row = [&](const QString& icon, const QString& label, const QString& value) {
        // _buildInfoRow: the label in bold, a blank, the value.
        column->addWidget(
            activityInfoRow(icon, theme::kDeepPurple, label + QLatin1Char(' '), value, false, card));
    };
    row(QStringLiteral("calendar_today"), QStringLiteral("Date:"), programmeDate(programme.date));
    row(QStringLiteral("place"), QStringLiteral("Lieu:"), programme.lieu);
    row(QStringLiteral("person"), QStringLiteral("Dirigeant:"), programme.dirigeant);
    row(QStringLiteral("mic"), QStringLiteral("Orateur:"), programme.orateur);
    // The two times are joined as received, without parsing: "08:00" and "10:00" give "08:00 -
    // 10:00", and an empty end leaves "08:00 - ".
    row(QStringLiteral("access_time"), QStringLiteral("Heure:"),
        programme.heureDebut + QStringLiteral(" - ") + programme.heureFin);
    row(QStringLiteral("calendar_view_day"), QStringLiteral("Année:"), QString::number(programme.annee));
    // A record without an id offers no delete: the backend could not be told which one to remove.
    if (programme.hasId) {
        auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kRed,
                                                 QStringLiteral("Supprimer ce programme"), card);
        remove->setObjectName(QStringLiteral("deleteProgramme"));
        // Told apart from the other cards' bins by the programme it deletes.
        remove->setAccessibleDescription(programme.type_activite + QStringLiteral(", ") + programme.date);
        // Copied because the programme is a reference into m_programmes, and that list may have
        // been replaced by the time the button is clicked.
        const qint64 id = programme.ID_PROG_JEUNESSE;
        connect(remove, &QToolButton::clicked, this, [this, id] { _deleteProgramme(id); });
        column->addWidget(remove, 0, Qt::AlignRight);
    }
    return card;
}

// Asks first and sends the request only once the user has confirmed. Success and the reload case
// both end in _loadNomEgliseAndFetchPrograms(), so the cards come from the server's answer and the
// year shown is kept.
void ListeProgrammesPage::_deleteProgramme(qint64 id)
{
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .message =
            QStringLiteral("Voulez-vous vraiment supprimer ce programme ? Cette action est irréversible."),
    });
    // The confirmation is answered later, when the page may already have been destroyed. The
    // guarded pointer turns null in that case, and the check at the start of the callback then
    // sends nothing.
    QPointer<ListeProgrammesPage> self(this);
    core::ui::confirmThenRun(this, alert, [self, id](const core::ui::CloseConfirmation& close) {
        if (!self)
            return;
        activities::deleteProgramme(
            id, self,
            core::ui::closeAndReport<Verdict>(
                close, {
                           .succeeded =
                               [self](const Verdict&) {
                                   boldSnackBar(self, QStringLiteral("Programme supprimé avec succès!"),
                                                theme::kGreen);
                                   self->_loadNomEgliseAndFetchPrograms();
                               },
                           .failureText =
                               [](const core::Problem& problem) {
                                   // Different wording for different failures: a refusal gets its
                                   // own lead-in, a server status is framed around its code, and
                                   // the remaining problems are worded as a connection error with
                                   // the cause appended.
                                   static const core::FailureTexts texts{
                                       .general = core::unexplainedRefusalText(),
                                       .refusalLeadIn = QStringLiteral("Échec de la suppression: "),
                                       .messageForm = core::MessageForm::AnyValue,
                                       .status = core::statusWords(
                                           QStringLiteral("Erreur serveur lors de la suppression: Code "),
                                           QStringLiteral(".")),
                                       .otherwise =
                                           [](const core::Problem& p) {
                                               return QStringLiteral("Erreur de connexion: Impossible de "
                                                                     "supprimer le programme. ") +
                                                      core::problemCause(p);
                                           },
                                   };
                                   return texts.text(problem);
                               },
                           .sayFailure =
                               [self](const QString& text, const core::Problem&) {
                                   boldSnackBar(self, text, theme::kRedBright);
                               },
                           // Perhaps deleted before the time-out: the list shows what the server holds.
                           .reload = [self] { self->_loadNomEgliseAndFetchPrograms(); },
                       }));
    });
}

// The form needs a way to close the dialog, yet the dialog can only be opened once the form
// exists. Both callbacks therefore hold guarded pointers and do nothing for a page or dialog that
// is gone.
void ListeProgrammesPage::_showAddProgrammePopup()
{
    QPointer<ListeProgrammesPage> self(this);
    // Shared holder that breaks this circle: the form's callback captures it while still empty,
    // and it is filled when the dialog opens. Capturing a plain copy of the pointer would leave
    // the callback with null for good.
    auto dialog = std::make_shared<QPointer<core::ui::OverlayDialog>>();
    // A saved entry: the list reloads for the year shown, then the dialog closes.
    auto* form = new SaisieProgrammeJeunessePage(QStringLiteral("admin"), [self, dialog] {
        // Passing the current year back reloads the list without moving the selection, so an entry
        // saved for another year does not show up until that year is chosen.
        if (self)
            self->_onYearChanged(self->m_year);
        if (*dialog)
            (*dialog)->finish(true);
    });
    *dialog = openActivityFormDialog(this, QStringLiteral("Ajouter un Nouveau Programme"), form, 0.6, 0.8,
                                     theme::kRed, [self] {
                                         if (self)
                                             self->_onYearChanged(self->m_year);
                                     });
}

} // namespace youth
