/*
 * Shows a church's attendance sheets as a grid of cards, filtered by two optional dates, and opens
 * a details page for a chosen one. The reply is a flat list of rows, which groupAttendanceRows
 * folds into activities before render turns them into cards. Opening the page, picking a date,
 * refreshing, coming back from a pushed page and deleting a sheet lead to the same
 * _fetchFichesPresence. The members m_load, m_deleting, m_error and m_groups together decide what
 * render shows, so code that changes them has to render afterwards.
 */
#include "youth/ListeFichesPresenceScreen.h"

#include "core/backend/ReplyReader.h"
#include "youth/ActivityApi.h"
#include "youth/ActivityParts.h"
#include "youth/FichePresenceScreen.h"
#include "youth/YouthUi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"
#include "core/session/ChurchName.h"
#include "core/session/SessionStore.h"
#include "core/ui/AlertCard.h"
#include "core/ui/CardGrid.h"
#include "core/ui/ConfirmAction.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/LeadWrapLayout.h"
#include "core/ui/LoadView.h"
#include "core/ui/Navigator.h"
#include "core/ui/PickerField.h"
#include "core/ui/Progress.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace youth {

namespace theme = core::theme;

namespace {

// Takes the place of the list when the session names no church; no request is sent then.
const QString kFichesNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// Reads the text as an ISO date-time and keeps the day alone, so that two times on one day compare
// as equal in the sort below. A text that can't be read gives nullopt.
std::optional<QDate> attendanceDay(const QString& text, QString* error = nullptr)
{
    const std::optional<QDateTime> moment = core::format::parseIsoDateTime(text, error);
    if (!moment)
        return std::nullopt;
    return moment->date();
}

// The card of one activity; a click anywhere on it but its buttons opens the details.
class AttendanceCard : public core::ui::ElevatedCard {
public:
    AttendanceCard(std::function<void()> onOpen, QWidget* parent = nullptr)
        : core::ui::ElevatedCard(core::ui::CardLook{}, 14, parent), m_onOpen(std::move(onOpen))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it. The rect test therefore lets the user cancel a click by dragging off the card before
        // letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onOpen();
    }

private:
    std::function<void()> m_onOpen;
};

// An activity's type as its card and its details show it: on at most two lines, cut with an
// ellipsis, so that a long type is never sliced through a line.
core::ui::ElidedLabel* attendanceTypeLabel(const QString& type, const QFont& font, const QColor& color,
                                           QWidget* parent)
{
    auto* label = new core::ui::ElidedLabel(type, 2, parent);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(core::ui::cssColour(color)));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines of this font plus 2 pixels: a line spacing of 24 gives 50. The font must
    // already be set, because the metrics are read here.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
    return label;
}

} // namespace

// Makes one group per pair of date text and type, in order of first appearance, then sorts the
// groups with the newest day first. Dates are grouped as text, not as days: the same day written
// with and without a time gives two groups.
QList<ActivityGroup> groupAttendanceRows(const QList<AttendanceRow>& rows)
{
    QList<ActivityGroup> groups;
    // Maps a key to a position in groups, not to a pointer, because appending to the list can move
    // its elements.
    QHash<QString, qsizetype> index;
    for (const AttendanceRow& row : rows) {
        // Rows without a date share this placeholder, and so one group per type. It can't be read
        // as a date, which sends those groups to the end of the sort.
        const QString date = row.dateActivite.value_or(QStringLiteral("Date Inconnue"));
        const QString type = row.typeActivite.value_or(QStringLiteral("Type Inconnu"));
        // The key joins both texts; the pair itself tells groups apart, so that "a-b" + "c" and
        // "a" + "b-c" stay two activities.
        const QString key = date + QChar(0x1F) + type;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // The insert comes before the append, so groups.size() is still the position the new
            // group is about to take: 0 for the first, 1 for the second.
            found = index.insert(key, groups.size());
            groups.append({date, type, {}});
        }
        // A row without a name has still created its group, so an activity with nobody recorded
        // gets a card with a count of 0. Names are not compared: one that stands on two rows is
        // counted twice.
        if (row.nomPrenom)
            groups[*found].presentJeunes.append(*row.nomPrenom);
    }
    // Unread dates come last; a strict order, so that sorting stays defined whatever the texts.
    QList<std::optional<QDate>> days;
    // Fills days in step with groups, so that days.at(i) belongs to groups.at(i). Parsing here
    // means one parse and at most one diagnostic per group, instead of one per comparison.
    for (const ActivityGroup& group : groups) {
        QString error;
        days.append(attendanceDay(group.dateActivite, &error));
        if (!days.last())
            core::diag(QStringLiteral("Erreur lors du tri des dates: ") + error);
    }
    // The sort moves positions, not groups, so that days and groups still match while it runs.
    // order starts as 0, 1, 2 and so on.
    QList<qsizetype> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so groups of the same day, and those without a readable day, keep the order in which
    // the rows first named them.
    std::stable_sort(order.begin(), order.end(), [&days](qsizetype a, qsizetype b) {
        // With one day unread, the readable one goes first; with both unread, neither precedes the
        // other. For the days 2024-03-02, unread and 2024-05-10, order becomes 2, 0, 1.
        if (!days.at(a) || !days.at(b))
            return days.at(a).has_value() && !days.at(b).has_value();
        return *days.at(a) > *days.at(b);
    });
    QList<ActivityGroup> sorted;
    for (qsizetype i : order)
        sorted.append(groups.at(i));
    return sorted;
}

// Shows a text that can't be read as it came, the placeholder for a missing date included. It
// stays silent about it, since groupAttendanceRows has already reported that text.
QString attendanceCardDate(const QString& text)
{
    const std::optional<QDate> day = attendanceDay(text);
    return day ? core::format::frenchLongDate(*day) : text;
}

// Unlike the date on the card, this one includes the weekday, and a text that can't be read is
// reported before it is shown unchanged.
QString attendanceDetailsDate(const QString& text)
{
    QString error;
    const std::optional<QDate> day = attendanceDay(text, &error);
    if (!day) {
        core::diag(QStringLiteral("Erreur de formatage de date: ") + error);
        return text;
    }
    return core::format::frenchWeekdayLongDate(*day);
}

// Builds the title bar, the filter card and the LoadView with its empty view and grid. Loading has
// to come last: it calls render before the constructor returns, and render works on m_body.
ListeFichesPresenceScreen::ListeFichesPresenceScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeFichesPresenceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    activityTitleBar(this, column, QStringLiteral("Activités de Présence"));

    auto* inner = new QWidget(this);
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(16, 16, 16, 8);
    innerColumn->setSpacing(12);
    auto* filters = new QFrame(inner);
    filters->setObjectName(QStringLiteral("filtersCard"));
    // The id selector keeps the background and rounding on this frame; a rule without a selector
    // would pass on to the labels and fields inside it.
    filters->setStyleSheet(QStringLiteral("#filtersCard { background: %1; border-radius: 12px; }")
                               .arg(theme::kSurfaceContainerLow.name()));
    auto* filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(16, 12, 16, 12);
    filterColumn->addWidget(core::ui::plainLabel(QStringLiteral("Filtres des activités"),
                                                 theme::font(theme::kPoppins, 16, QFont::DemiBold),
                                                 theme::kOnSurface, filters));
    // The two dates lead the row; too narrow for all four, the buttons go to a line below them, so
    // that no date or label is cut.
    auto* filterRow = new core::ui::LeadWrapLayout;
    filterRow->setSpacing(12);
    // One widget around both fields makes them a single item for the wrapping row, so a narrow
    // page moves the buttons and doesn't part the dates.
    auto* dates = new QWidget(filters);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(12);
    m_startField =
        activityField(QStringLiteral("Date de début"), QStringLiteral("calendar_today"), QString(), dates);
    m_startField->setObjectName(QStringLiteral("startDateField"));
    pickDatesInto(m_startField, true);
    m_endField =
        activityField(QStringLiteral("Date de fin"), QStringLiteral("calendar_today"), QString(), dates);
    m_endField->setObjectName(QStringLiteral("endDateField"));
    pickDatesInto(m_endField, false);
    dateRow->addWidget(m_startField, 1);
    dateRow->addWidget(m_endField, 1);
    filterRow->addWidget(dates, 1);
    core::ui::IconTextLook look;
    look.background = theme::kDeepPurple;
    look.minimumHeight = 44;
    auto* refresh =
        core::ui::iconTextButton(QStringLiteral("Rafraîchir"), QStringLiteral("refresh"), look, filters);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    // Refreshing keeps the chosen period, because the fetch reads m_start and m_end itself.
    connect(refresh, &QPushButton::clicked, this, &ListeFichesPresenceScreen::_fetchFichesPresence);
    filterRow->addWidget(refresh);
    // A copy, so that the green stays with this button: look is used again further down, for the
    // retry button.
    core::ui::IconTextLook newLook = look;
    newLook.background = theme::kGreen;
    auto* sheet =
        core::ui::iconTextButton(QStringLiteral("Nouvelle fiche"), QStringLiteral("add"), newLook, filters);
    sheet->setObjectName(QStringLiteral("newSheetButton"));
    connect(sheet, &QPushButton::clicked, this, &ListeFichesPresenceScreen::openSheet);
    filterRow->addWidget(sheet);
    filterColumn->addLayout(filterRow);
    innerColumn->addWidget(filters);
    innerColumn->addWidget(core::ui::plainLabel(QStringLiteral("Activités enregistrées :"),
                                                theme::font(theme::kPoppins, 18, QFont::DemiBold),
                                                theme::kOnSurface, inner));

    core::ui::LoadViewLook bodyLook = activityLoadLook(theme::font(theme::kPoppins, 16), theme::kError);
    bodyLook.failureIconSize = 56;
    bodyLook.failureIconColor = theme::kError;
    bodyLook.retryButton = core::ui::retryIconButton(look);
    m_body = new core::ui::LoadView(bodyLook, inner);
    // Retrying runs the same fetch as refreshing. It doesn't read the session again, so with no
    // church in m_church it ends in the same message.
    connect(m_body, &core::ui::LoadView::retryRequested, this,
            &ListeFichesPresenceScreen::_fetchFichesPresence);
    m_emptyView = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_emptyView);
    // This stretch and the one at the end share the spare height, which keeps the icon and its
    // texts in the middle.
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(m_emptyView);
    emptyIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("event_busy"), 72, theme::kGrey500, devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignCenter);
    auto* emptyText = activityText(
        QStringLiteral("Aucune activité de présence trouvée pour cette église ou cette période."),
        theme::font(theme::kPoppins, 17, QFont::Medium), theme::kGrey700, m_emptyView);
    emptyText->setObjectName(QStringLiteral("emptyMessage"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    auto* emptyHint =
        activityText(QStringLiteral("Essayez de sélectionner une autre période ou assurez-vous que des "
                                    "activités ont été enregistrées."),
                     theme::font(theme::kPoppins, 14), theme::kGrey600, m_emptyView);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);
    QScrollArea* scroll = core::ui::transparentScrollArea(QStringLiteral("listScroll"), m_body);
    // The scroll area is what the LoadView gets as its content, while render puts the cards into
    // m_grid inside it.
    m_listView = scroll;
    core::ui::CardGridLook gridLook;
    gridLook.maxCellWidth = 400;
    gridLook.gap = 20;
    // Width divided by height: a cell 300 wide is 200 high.
    gridLook.aspect = 1.5;
    gridLook.margin = 4;
    // A card 1.5 times as wide as high needs this width to hold a type on two lines, the date, the
    // count and its buttons: narrower, the window gets fewer columns.
    gridLook.minCellWidth = 260;
    m_grid = new core::ui::CardGrid(gridLook);
    scroll->setWidget(m_grid);
    m_body->setEmpty(m_emptyView);
    m_body->setContent(m_listView);
    innerColumn->addWidget(m_body, 1);
    column->addWidget(inner, 1);

    _loadEgliseLocaleAndFetchFiches();
}

QString ListeFichesPresenceScreen::shownView() const
{
    return activityShownView(m_body, m_emptyView);
}

// Copies the church name from the session into m_church. Loading, deleting and the details page
// work from this copy, so they agree on one church even if the session changes meanwhile.
void ListeFichesPresenceScreen::_loadEgliseLocaleAndFetchFiches()
{
    m_church = core::SessionChurch::current().name();
    _fetchFichesPresence();
}

// Loads the list for the current church and period. It renders twice: once at the start, with the
// old content dropped, and once when the reply to the latest load is in.
void ListeFichesPresenceScreen::_fetchFichesPresence()
{
    if (!m_church) {
        // Ends a load that may still be running before the error is set, since render asks m_load
        // for its state as well as looking at m_error.
        m_load.cancel();
        m_error = kFichesNoChurch;
        render();
        return;
    }
    // Identifies this load. When the start and the end date are picked in quick succession, two
    // loads run; the first reply then holds an outdated ticket and is dropped, whichever arrives
    // first.
    const quint64 ticket = m_load.start();
    // The old error and cards go before the render, so that the previous period's list doesn't
    // stand under the new filters while the reply is awaited.
    m_error.reset();
    m_groups.clear();
    render();
    // A date that wasn't chosen goes out as an empty text, so either end of the period can be set
    // without the other.
    activities::listAttendanceRows(
        *m_church, m_start ? core::format::wireDate(*m_start) : QString(),
        m_end ? core::format::wireDate(*m_end) : QString(), this,
        [this, ticket](const core::Outcome<QList<AttendanceRow>>& outcome) {
            // Only the latest load is applied: the reply to an older one would show a list the
            // filters no longer ask for.
            if (!m_load.finish(ticket))
                return;
            if (outcome) {
                m_groups = groupAttendanceRows(outcome.value());
            } else {
                // Static, so that the lambdas below can use it without capturing it. It serves a
                // failed connection as well as problems that no other entry covers.
                static const QString offline = QStringLiteral("Impossible de se connecter au serveur.");
                static const core::FailureTexts texts{
                    .general = QStringLiteral("Erreur inconnue lors du chargement des fiches de présence."),
                    .messageForm = core::MessageForm::AnyValue,
                    .connection = [](const core::Problem&) { return offline; },
                    .status =
                        [](const core::Problem& problem) {
                            return QStringLiteral(
                                       "Erreur de connexion au serveur (lister_fiches_presence): ") +
                                   problem.statusText();
                        },
                    .otherwise = [](const core::Problem&) { return offline; },
                };
                m_error = texts.text(outcome.problem());
            }
            // Runs for success and failure alike, and after finish, because render asks m_load
            // whether a load is still running.
            render();
        });
}

void ListeFichesPresenceScreen::render()
{
    // A running deletion is passed in the same flag as a running load. When the helper returns
    // true it has dealt with the state, and no cards are built.
    if (showActivityState(m_body, m_load.isLoading() || m_deleting, m_error, m_groups.isEmpty()))
        return;
    QList<QWidget*> cards;
    for (const ActivityGroup& group : m_groups)
        cards.append(buildCard(group));
    // buildCard gives the cards no parent, so the grid has to take them over here. It is filled
    // before the LoadView switches to it.
    m_grid->setCards(cards);
    m_body->showContent();
}

// Builds the card of one activity. The lambdas keep their own copy of the group, because the
// parameter refers into m_groups, which the next fetch clears while the card may still be on
// screen.
QWidget* ListeFichesPresenceScreen::buildCard(const ActivityGroup& group)
{
    auto* card = new AttendanceCard([this, group] { openDetails(group); });
    card->setObjectName(QStringLiteral("attendanceCard"));
    card->setCardInsets(QMargins(4, 4, 4, 6));
    auto* column = new QVBoxLayout(card);
    // Two calls with nearly the same name: contentMargins belongs to the card's own classes,
    // contentsMargins to QWidget. The layout gets their sum.
    column->setContentsMargins(card->contentMargins() + card->contentsMargins());
    column->setSpacing(6);
    auto* type = attendanceTypeLabel(group.typeActivite, theme::font(theme::kPoppins, 18, QFont::Bold),
                                     theme::kPrimary, card);
    type->setObjectName(QStringLiteral("cardType"));
    column->addWidget(type);
    auto* date = core::ui::plainLabel(QStringLiteral("Date: ") + attendanceCardDate(group.dateActivite),
                                      theme::font(theme::kPoppins, 14), theme::kGrey700, card);
    date->setObjectName(QStringLiteral("cardDate"));
    column->addWidget(date);
    auto* countRow = new QHBoxLayout;
    auto* groupIcon = new QLabel(card);
    groupIcon->setPixmap(
        theme::iconPixmap(QStringLiteral("group"), 20, theme::kGrey700, devicePixelRatioF()));
    countRow->addWidget(groupIcon);
    auto* count = core::ui::plainLabel(QString::number(group.presentJeunes.size()) +
                                           QStringLiteral(" jeune(s) présent(s)"),
                                       theme::font(theme::kPoppins, 14), theme::kGrey700, card);
    count->setObjectName(QStringLiteral("cardCount"));
    countRow->addWidget(count, 1);
    column->addLayout(countRow);
    // Takes up the spare height, so that the buttons sit at the bottom whether the type needs one
    // line or two.
    column->addStretch(1);
    auto* actions = new QHBoxLayout;
    auto* details =
        core::ui::linkButton(QStringLiteral("Voir Détails"), theme::font(theme::kPoppins, 14, QFont::Medium),
                             theme::kPrimary, card);
    details->setObjectName(QStringLiteral("detailsButton"));
    // The buttons of a sheet are told apart from the other sheets' by its activity and day.
    const QString sheet = group.typeActivite + QStringLiteral(", ") + date->text();
    details->setAccessibleDescription(sheet);
    // The button handles its own click and doesn't pass it on to the card, so the details open
    // once and not twice.
    connect(details, &QPushButton::clicked, this, [this, group] { openDetails(group); });
    actions->addWidget(details);
    actions->addStretch(1);
    auto* remove = core::ui::roundIconButton(QStringLiteral("delete"), theme::kError,
                                             QStringLiteral("Supprimer cette activité de présence"), card);
    remove->setObjectName(QStringLiteral("deleteSheet"));
    remove->setAccessibleDescription(sheet);
    // The deletion gets the group's date text, not the French long form on the card, because this
    // text goes into the request.
    connect(remove, &QToolButton::clicked, this,
            [this, group] { _confirmAndDeleteFiche(group.dateActivite, group.typeActivite); });
    actions->addWidget(remove);
    column->addLayout(actions);
    return card;
}

// Ties a picker to one of the two filter fields. The start flag is captured by both lambdas and
// selects m_start or m_end when they run.
void ListeFichesPresenceScreen::pickDatesInto(core::ui::FilledTextField* field, bool start)
{
    auto* date = new core::ui::DateField(field->edit(), field, [this, start] {
        core::ui::DatePickerOptions options;
        // Read when the options are asked for, not when the field is built, so the picker opens on
        // the day already chosen, or on today if there is none.
        options.initialDate = (start ? m_start : m_end).value_or(QDate::currentDate());
        options.firstDate = QDate(2000, 1, 1);
        // Every picker reaches 2101-01-01, as all date pickers of the program do, so that dates far
        // ahead can be chosen.
        options.lastDate = QDate(2101, 1, 1);
        options.helpText = start ? QStringLiteral("Sélectionner la date de début")
                                 : QStringLiteral("Sélectionner la date de fin");
        options.confirmText = QStringLiteral("Confirmer");
        return options;
    });
    // The day is stored before the fetch, which reads it from the member. Picking a date therefore
    // reloads the list at once, and the field shows the same form of the date that is sent.
    connect(date, &core::ui::DateField::picked, this, [this, field, start](const QDate& day) {
        (start ? m_start : m_end) = day;
        field->setText(core::format::wireDate(day));
        _fetchFichesPresence();
    });
}

// Opens an empty sheet on top of this page and reloads when it closes. The result is ignored, so
// the list is loaded again even if nothing was saved. Without a navigator the click does nothing.
void ListeFichesPresenceScreen::openSheet()
{
    core::ui::Navigator* navigator = core::ui::Navigator::of(this);
    if (!navigator)
        return;
    // This page may be destroyed before the pushed one closes. The QPointer is null by then and
    // the callback does nothing, where a plain this would dangle.
    QPointer<ListeFichesPresenceScreen> self(this);
    navigator->push(new FichePresenceScreen, [self](const QVariant&) {
        if (self)
            self->_fetchFichesPresence();
    });
}

void ListeFichesPresenceScreen::openDetails(const ActivityGroup& group)
{
    core::ui::Navigator* navigator = core::ui::Navigator::of(this);
    if (!navigator)
        return;
    QPointer<ListeFichesPresenceScreen> self(this);
    // The details page is built from the names already on the card, without a request of its own
    // in its constructor. The list is reloaded once it closes.
    navigator->push(new DetailsPresenceActiviteScreen(group.dateActivite, group.typeActivite,
                                                      m_church.value_or(QString()), group.presentJeunes),
                    [self](const QVariant&) {
                        if (self)
                            self->_fetchFichesPresence();
                    });
}

// Asks for confirmation, then deletes the sheet named by date and type for this church. Once
// confirmed, m_deleting is set and rendered, the request is sent, and its outcome goes through
// done, which closes the dialog and reports.
void ListeFichesPresenceScreen::_confirmAndDeleteFiche(const QString& date, const QString& type)
{
    if (!m_church)
        return;
    const core::ui::AlertSpec alert = core::ui::deleteConfirmation({
        .titleColor = theme::kRed,
        .message = QStringLiteral(
                       "Voulez-vous vraiment supprimer toutes les entrées de présence pour l'activité \"") +
                   type + QStringLiteral("\" du ") + date +
                   QStringLiteral(" ? Cette action est irréversible."),
    });
    QPointer<ListeFichesPresenceScreen> self(this);
    // Copied like date and type, since the callbacks run after this method has returned and its
    // reference parameters may be gone. What is deleted is thus what the dialog named.
    const QString church = *m_church;
    core::ui::confirmThenRun(
        this, alert, [self, date, type, church](const core::ui::CloseConfirmation& close) {
            if (!self)
                return;
            self->m_deleting = true;
            self->render();
            // Prepared before the request, so that the reply handler has one call to make. The
            // entries below cover success, the wording of a failure, and whether the list is
            // loaded again or just drawn again.
            const auto done = core::ui::closeAndReport<Verdict>(
                close,
                {
                    .succeeded =
                        [self](const Verdict& verdict) {
                            // The server's own message is preferred; the fixed sentence stands in
                            // when the verdict carries none.
                            core::ui::showSnackbar(
                                self,
                                core::ui::plainSnackbar(verdict.message.value_or(QStringLiteral(
                                                            "Activité de présence supprimée avec succès.")),
                                                        theme::kSuccess));
                            // The list is loaded again instead of taking the one card away, so it
                            // also picks up what others changed meanwhile.
                            self->_fetchFichesPresence();
                        },
                    .failureText =
                        [](const core::Problem& problem) {
                            static const core::FailureTexts texts{
                                .general =
                                    QStringLiteral("Échec de la suppression de l'activité de présence."),
                                .messageForm = core::MessageForm::TextOnly,
                                .status =
                                    [](const core::Problem& p) {
                                        return QStringLiteral(
                                                   "Erreur de serveur (supprimer_fiche_presence): ") +
                                               p.statusText();
                                    },
                                .otherwise =
                                    [](const core::Problem& p) {
                                        return QStringLiteral("Erreur lors de la suppression de l'activité "
                                                              "de présence: ") +
                                               core::problemCause(p);
                                    },
                            };
                            return texts.text(problem);
                        },
                    .sayFailure =
                        [self](const QString& text, const core::Problem&) {
                            core::ui::showSnackbar(self, core::ui::plainSnackbar(text, theme::kRedBright));
                        },
                    // Perhaps deleted before the time-out: the list shows what the server holds.
                    .reload = [self] { self->_fetchFichesPresence(); },
                    .unchanged = [self] { self->render(); },
                });
            activities::deleteAttendanceSheet(date, type, church, self,
                                              [self, done](const core::Outcome<Verdict>& outcome) {
                                                  // Cleared before done runs, because done leads to a
                                                  // render; with the flag still set, that render would
                                                  // be told that work is going on.
                                                  self->m_deleting = false;
                                                  done(outcome);
                                              });
        });
}

// Fills the page once from the values handed in: type, day and church on top, then the names, or a
// notice if there are none.
DetailsPresenceActiviteScreen::DetailsPresenceActiviteScreen(const QString& dateActivite,
                                                             const QString& typeActivite,
                                                             const QString& eglise,
                                                             const QStringList& presentJeunes,
                                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DetailsPresenceActiviteScreen"));
    // It takes the keys itself as it opens: a screen reader names it by its title.
    setAccessibleName(QStringLiteral("Détails de Présence"));
    QVBoxLayout* column = fullPageCard(this, QStringLiteral("Détails de Présence"), QSize(850, 950));
    // The helper returns the layout of the card; the card itself is reached through it and becomes
    // the parent of the widgets below.
    QWidget* card = column->parentWidget();

    auto* info = new QFrame(card);
    info->setObjectName(QStringLiteral("infoCard"));
    info->setStyleSheet(QStringLiteral("#infoCard { background: %1; border-radius: 12px; }")
                            .arg(theme::kSurfaceContainerLow.name()));
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 14, 16, 14);
    auto* head = new QHBoxLayout;
    auto* event = new QLabel(info);
    event->setPixmap(theme::iconPixmap(QStringLiteral("event"), 28, theme::kDeepPurple, devicePixelRatioF()));
    head->addWidget(event);
    auto* type = attendanceTypeLabel(typeActivite, theme::font(theme::kPoppins, 20, QFont::Bold),
                                     theme::kOnSurface, info);
    type->setObjectName(QStringLiteral("detailsType"));
    head->addWidget(type, 1);
    infoColumn->addLayout(head);
    auto* rule = new QFrame(info);
    rule->setFrameShape(QFrame::HLine);
    // A plain QFrame line is drawn in the widget's text colour, which is why a text colour style
    // tints it.
    rule->setStyleSheet(core::ui::textColourStyle(theme::kDeepPurple100));
    infoColumn->addWidget(rule);
    auto* date = core::ui::plainLabel(QStringLiteral("Date: ") + attendanceDetailsDate(dateActivite),
                                      theme::font(theme::kPoppins, 15), theme::kOnSurface, info);
    date->setObjectName(QStringLiteral("detailsDate"));
    infoColumn->addWidget(date);
    auto* church = core::ui::plainLabel(QStringLiteral("Église: ") + eglise, theme::font(theme::kPoppins, 15),
                                        theme::kOnSurface, info);
    church->setObjectName(QStringLiteral("detailsChurch"));
    infoColumn->addWidget(church);
    column->addWidget(info);
    auto* heading = core::ui::plainLabel(
        QStringLiteral("Jeunes présents (") + QString::number(presentJeunes.size()) + QStringLiteral(") :"),
        theme::font(theme::kPoppins, 18, QFont::DemiBold), theme::kOnSurface, card);
    heading->setObjectName(QStringLiteral("detailsHeading"));
    column->addWidget(heading);
    // Happens for an activity whose rows carry no name. The heading above then reads 0, and this
    // notice takes the place of the scroll area.
    if (presentJeunes.isEmpty()) {
        auto* none = new QFrame(card);
        none->setObjectName(QStringLiteral("noYouthCard"));
        none->setStyleSheet(
            theme::sheet(QStringLiteral("#noYouthCard { background: $grey50; border-radius: 12px; }")));
        auto* noneRow = new QHBoxLayout(none);
        auto* icon = new QLabel(none);
        icon->setPixmap(
            theme::iconPixmap(QStringLiteral("person_off"), 28, theme::kGrey500, devicePixelRatioF()));
        noneRow->addWidget(icon);
        auto* text = core::ui::plainLabel(QStringLiteral("Aucun jeune enregistré pour cette activité."),
                                          theme::font(theme::kPoppins, 15), theme::kGrey700, none);
        text->setObjectName(QStringLiteral("noYouthMessage"));
        noneRow->addWidget(text, 1);
        column->addWidget(none);
    } else {
        auto* scroll = new QScrollArea(card);
        scroll->setAccessibleName(QStringLiteral("Jeunes présents"));
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the list follow the width of the scroll area; otherwise it would keep its own size
        // and leave a gap or be cut.
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Beyond 400 pixels the names scroll within the list, so a long one doesn't stretch the
        // page. The bar stays visible even when the names fit.
        scroll->setMaximumHeight(400);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        // The 8 pixels on the right keep the rows clear of the scroll bar.
        rows->setContentsMargins(0, 0, 8, 0);
        rows->setSpacing(6);
        for (const QString& name : presentJeunes) {
            auto* row = new QFrame(list);
            row->setObjectName(QStringLiteral("youthRow"));
            // The id selector matters here: a QLabel is a QFrame too, and a rule without it would
            // also draw the border around the icon and the name.
            row->setStyleSheet(QStringLiteral("#youthRow { background: white; border: 1px solid %1; "
                                              "border-radius: 10px; }")
                                   .arg(theme::kDeepPurple50.name()));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 8, 12, 8);
            auto* icon = new QLabel(row);
            icon->setPixmap(
                theme::iconPixmap(QStringLiteral("person"), 22, theme::kDeepPurple, devicePixelRatioF()));
            line->addWidget(icon);
            auto* label =
                core::ui::plainLabel(name, theme::font(theme::kPoppins, 15), theme::kOnSurface, row);
            label->setObjectName(QStringLiteral("youthName"));
            line->addWidget(label, 1);
            rows->addWidget(row);
        }
        // Keeps a short list at the top, instead of spreading its rows over the height.
        rows->addStretch(1);
        // The scroll area takes ownership of list, which was made without a parent. Its layout is
        // complete by now, as setWidget expects.
        scroll->setWidget(list);
        column->addWidget(scroll);
    }
    column->addStretch(1);
}

} // namespace youth
