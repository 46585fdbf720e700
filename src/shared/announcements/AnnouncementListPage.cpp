/*
 * Loads one church's announcements and shows them as a grid of cards, newest first. The request
 * has two inputs: the church, read once just after construction, and an optional day, changed by
 * the picker or the clear button. Refresh button, shortcut, retry, empty view, deleted cards and
 * the publish dialog lead to _refreshPublications, which stores the outcome in m_loadState,
 * m_publications and m_loadFailure. render() derives the title, the tooltips and the visible view
 * from those fields, so a change to them shows once it has run. Subclasses supply the cards and
 * the dialog through makeCard and makeDialog.
 */
#include "shared/announcements/AnnouncementListPage.h"

#include "shared/CardListView.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/session/AppSettings.h"
#include "core/session/ChurchName.h"
#include "core/ui/CardGrid.h"
#include "core/ui/Controls.h"
#include "core/ui/DatePicker.h"
#include "core/ui/LoadView.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace theme = core::theme;
using core::theme::kPoppins;

namespace {

// The page's own texts, kept together.
struct PublicationsTexts {
    QString noChurch = QStringLiteral("Nom de l'église non défini. Impossible de charger les publications.");
    QString failure = QStringLiteral("Exception: Error fetching publications");
    // Stands behind `oops` in the failure view, unless the backend refused in words of its own.
    QString oops = QStringLiteral("Oops ! Une erreur s'est produite : ");
    QString emptyNoDay = QStringLiteral("Aucune publication trouvée pour le moment.\nRevenez plus tard !");
    // Completed in render() by the French date and a full stop.
    QString emptyDay = QStringLiteral("Aucune publication trouvée pour le ");
    QString published = QStringLiteral("Annonce publiée avec succès !");
    QString notPublished = QStringLiteral("La publication a été annulée ou a échoué.");
    QString filterTip = QStringLiteral("Filtrer les publications par date");
    QString filterDayTip = QStringLiteral("Date sélectionnée: ");
};
// Built on first call and shared afterwards, so no text is constructed while the program is still
// starting up.
const PublicationsTexts& publicationsTexts()
{
    static const PublicationsTexts texts;
    return texts;
}

} // namespace

// buildBar and buildLoadView set the label, button, view and grid pointers that render()
// dereferences, so both must run before the first render().
AnnouncementListPage::AnnouncementListPage(const AnnouncementListSetup& setup, QWidget* parent)
    : QWidget(parent), m_setup(setup)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    m_view = buildLoadView();
    body->addWidget(m_view);
    column->addLayout(body, 1);

    auto* reload = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut answers only while the focus is on this page or a child of it, so other pages
    // can use the same key.
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, &AnnouncementListPage::_refreshPublications);

    // m_loadState starts as Done with no publications, so until the first load begins the page
    // shows its empty view under "Publications (0)".
    render();
    // Waits for the event loop, so that the subclass is fully constructed by then: makeCard is
    // pure virtual here and could not be called from this constructor.
    QTimer::singleShot(0, this, &AnnouncementListPage::_loadInitialData);
}

QWidget* AnnouncementListPage::buildBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("publicationsBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar alone; a bare background rule would also colour the label and the
    // buttons inside it.
    bar->setStyleSheet(QStringLiteral("#publicationsBar { background: %1; }").arg(theme::kBlue.name()));
    bar->setFixedHeight(70);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(4);
    m_title = core::ui::plainLabel(QString(), theme::font(kPoppins, 24, QFont::Bold), Qt::white, bar);
    m_title->setObjectName(QStringLiteral("publicationsTitle"));
    // The stretch gives the title all spare width and keeps the buttons at the right edge.
    row->addWidget(m_title, 1);
    auto* add = core::ui::roundIconButton(QStringLiteral("add_circle_outline"), Qt::white,
                                          QStringLiteral("Ajouter une nouvelle publication"), bar);
    add->setObjectName(QStringLiteral("ajouterPublicationButton"));
    connect(add, &QToolButton::clicked, this, &AnnouncementListPage::_showAddPublicationDialog);
    row->addWidget(add);
    m_filter = core::ui::roundIconButton(QStringLiteral("calendar_today"), Qt::white,
                                         publicationsTexts().filterTip, bar);
    m_filter->setObjectName(QStringLiteral("filtrerDateButton"));
    connect(m_filter, &QToolButton::clicked, this, &AnnouncementListPage::_selectDate);
    row->addWidget(m_filter);
    m_clear = core::ui::roundIconButton(QStringLiteral("clear"), theme::kRedAccent,
                                        QStringLiteral("Effacer le filtre de date"), bar);
    m_clear->setObjectName(QStringLiteral("effacerDateButton"));
    // Resets the day directly, because selectDay takes an empty day for a cancelled picker and
    // ignores it.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_day.reset();
        _refreshPublications();
    });
    row->addWidget(m_clear);
    auto* refresh = core::ui::roundIconButton(QStringLiteral("refresh"), Qt::white,
                                              QStringLiteral("Actualiser la liste des publications"), bar);
    refresh->setObjectName(QStringLiteral("actualiserPublicationsButton"));
    connect(refresh, &QToolButton::clicked, this, &AnnouncementListPage::_refreshPublications);
    row->addWidget(refresh);
    return bar;
}

// Builds the loading, failure, empty and content views in one LoadView; render() picks which of
// them shows. The failure view's retry and the empty view's button both start the same reload as
// the bar.
core::ui::LoadView* AnnouncementListPage::buildLoadView()
{
    core::ui::LoadViewLook look;
    look.ringColor = theme::kBlue;
    look.failureFont = theme::font(kPoppins, 18);
    look.failureStyle = core::ui::textColourStyle(theme::kRedBright);
    look.failureIconColor = theme::kRedBright;
    look.retryButton = cardListRetryButton(theme::kBlue);
    auto* view = new core::ui::LoadView(look, this);
    view->setObjectName(QStringLiteral("publicationsContent"));
    view->loadingView()->setObjectName(QStringLiteral("loadingView"));
    connect(view, &core::ui::LoadView::retryRequested, this, &AnnouncementListPage::_refreshPublications);

    core::ui::IconTextLook again;
    again.background = theme::kBlueWash;
    again.foreground = theme::kBlue;
    again.padding = QStringLiteral("10px 20px");
    auto* actualiser =
        core::ui::iconTextButton(QStringLiteral("Actualiser"), QStringLiteral("refresh"), again, this);
    actualiser->setObjectName(QStringLiteral("actualiserButton"));
    connect(actualiser, &QPushButton::clicked, this, &AnnouncementListPage::_refreshPublications);
    core::ui::EmptyStateLook emptyLook;
    emptyLook.icon = QStringLiteral("feed");
    emptyLook.iconSize = 100;
    emptyLook.iconColor = theme::kGrey500;
    emptyLook.font = theme::font(kPoppins, 20);
    emptyLook.font.setItalic(true);
    emptyLook.textColor = theme::kGrey600;
    // The text is left empty here and its label kept in m_emptyText, since the wording depends on
    // the day filter and is set by render().
    QWidget* empty = core::ui::emptyStateView(emptyLook, QString(), actualiser, this, &m_emptyText);
    empty->setObjectName(QStringLiteral("emptyView"));
    view->setEmpty(empty);

    m_grid = setCardGridContent(view, QStringLiteral("publicationsList"), QStringLiteral("publicationsGrid"),
                                500, 0.8);
    // An unfolded description makes its card taller than the tile's shape: the row grows with it.
    m_grid->setRowsGrowToFit(true);
    return view;
}

// The fallback depends on sessionText(), not on name(). A session text that is present but gives
// no usable name is therefore kept, the default church does not replace it, and the refresh
// reports that the church is missing.
void AnnouncementListPage::_loadInitialData()
{
    const core::SessionChurch stored = core::SessionChurch::current();
    // No church in the session: the church the settings name (none by default).
    const core::SessionChurch church =
        stored.sessionText() ? stored : core::SessionChurch::named(core::AppSettings::defaultChurch());
    core::diag(QStringLiteral("Nom Eglise chargé: ") + church.sessionText().value_or(QString()));
    m_nomEglise = church.name();
    _refreshPublications();
}

// Starts a load for the current church and day. The state goes to Pending and then to Done or
// Failed with the reply, with a render() at each change. Without a church it ends at once as Done
// with an empty list and a warning.
void AnnouncementListPage::_refreshPublications()
{
    // Taken before the church is checked, so that this path too goes through m_load and a reply
    // still under way is measured against the newer ticket.
    const quint64 ticket = m_load.start();
    // An empty or placeholder church is never sent.
    if (!m_nomEglise) {
        // No request follows on this path, so the ticket is closed here instead of in a callback.
        m_load.finish(ticket);
        m_loadState = LoadState::Done;
        m_publications.clear();
        render();
        _showCustomSnackBar(publicationsTexts().noChurch, theme::kRedBright, QStringLiteral("warning"));
        return;
    }
    // m_publications keeps its former list while the request runs, so publications() may still
    // hold another day's announcements until the reply arrives.
    m_loadState = LoadState::Pending;
    render();
    // Images that failed are tried again with the new list.
    core::ui::NetworkImageCache::instance().forgetFailures();
    publications::fetchPublications(
        m_setup.endpoints, *m_nomEglise, m_day, this,
        [this, ticket](const core::Outcome<QList<Publication>>& outcome) {
            // A reply whose ticket no longer counts changes nothing, neither the list nor the
            // state. Otherwise a slow answer for an earlier day could replace the list of the day
            // chosen after it.
            if (!m_load.finish(ticket))
                return;
            if (outcome) {
                m_loadState = LoadState::Done;
                m_publications = outcome.value();
            } else {
                // A refusal is told in its own words in place of the page's text.
                m_loadState = LoadState::Failed;
                // Emptied so that publications() does not go on returning a list that no longer
                // matches the filter.
                m_publications.clear();
                m_loadFailure = core::wordsUnlessRefused(publicationsTexts().failure).text(outcome.problem());
            }
            render();
        });
}

// An empty `day` is what the picker hands over when nothing was chosen, and it leaves the filter
// as it was. With 5 May set, choosing 5 May again sends no request, while 6 May stores the day and
// reloads.
void AnnouncementListPage::selectDay(const std::optional<QDate>& day)
{
    if (!day || day == m_day)
        return;
    m_day = day;
    _refreshPublications();
}

void AnnouncementListPage::_selectDate()
{
    core::ui::DatePickerOptions options;
    // Opens on the day already filtered by, or on today when there is no filter.
    options.initialDate = m_day.value_or(QDate::currentDate());
    options.firstDate = QDate(2000, 1, 1);
    options.lastDate = QDate(2101, 1, 1);
    options.primary = theme::kBlueDark;
    // The picker answers later, when the page may be gone; the guarded pointer is null by then and
    // the answer is dropped.
    QPointer<AnnouncementListPage> self(this);
    core::ui::showDatePicker(this, options, [self](const std::optional<QDate>& day) {
        if (self)
            self->selectDay(day);
    });
}

// The count appears only once a load is done: three announcements give "Publications (3)". While
// loading or after a failure a number would describe an old or emptied list.
QString AnnouncementListPage::title() const
{
    switch (m_loadState) {
    case LoadState::Pending:
        return QStringLiteral("Chargement des publications...");
    case LoadState::Failed:
        return QStringLiteral("Publications (Erreur)");
    case LoadState::Done:
        break;
    }
    return QStringLiteral("Publications (%1)").arg(m_publications.size());
}

// Brings the widgets in line with the fields and changes none of the fields itself, so it can be
// called after any change of state.
void AnnouncementListPage::render()
{
    m_title->setText(title());
    m_filter->setToolTip(m_day ? publicationsTexts().filterDayTip + core::format::frenchDate(*m_day)
                               : publicationsTexts().filterTip);
    // Repeats the tooltip for screen readers, so that the selected day is announced as well as
    // shown.
    m_filter->setAccessibleName(m_filter->toolTip());
    m_clear->setVisible(m_day.has_value());
    switch (m_loadState) {
    case LoadState::Pending:
        // Returns without touching the grid: the former cards stay in it behind the loading view
        // until the outcome replaces or removes them.
        m_view->showLoading();
        return;
    case LoadState::Failed:
        // Drops the cards of the last successful load, which would otherwise live on behind the
        // failure view.
        m_grid->setCards({});
        m_view->showFailure(publicationsTexts().oops + u'\n' + m_loadFailure);
        return;
    case LoadState::Done:
        break;
    }
    if (m_publications.isEmpty()) {
        m_grid->setCards({});
        // Tells an empty day apart from a church with no announcements at all, since the first can
        // be remedied by clearing the filter.
        m_emptyText->setText(m_day ? publicationsTexts().emptyDay + core::format::frenchDate(*m_day) + u'.'
                                   : publicationsTexts().emptyNoDay);
        m_view->showEmpty();
        return;
    }
    QList<QWidget*> cards;
    // The newest last in the reply, first on the page.
    for (auto it = m_publications.crbegin(); it != m_publications.crend(); ++it)
        cards.append(makeCard(*it, [this] { _refreshPublications(); }));
    // Cards are rebuilt on each successful load, so whatever a card was showing, such as an
    // unfolded description, starts afresh.
    m_grid->setCards(cards);
    m_view->showContent();
}

void AnnouncementListPage::_showAddPublicationDialog()
{
    QPointer<AnnouncementListPage> self(this);
    // The result has three cases: none at all, when the dialog went away without an answer, says
    // nothing; true confirms and reloads; false tells that nothing was published.
    core::ui::OverlayDialog::show(this, makeDialog(), {}, [self](const std::optional<QVariant>& result) {
        if (!self || !result)
            return;
        if (result->toBool()) {
            self->_showCustomSnackBar(publicationsTexts().published, theme::kGreen,
                                      QStringLiteral("check_circle"));
            // The day filter stays in force, so the reload asks for the same day as before.
            self->_refreshPublications();
            return;
        }
        self->_showCustomSnackBar(publicationsTexts().notPublished, theme::kRedBright,
                                  QStringLiteral("error"));
    });
}

void AnnouncementListPage::_showCustomSnackBar(const QString& message, const QColor& color,
                                               const QString& icon)
{
    core::ui::showIconSnackBar(this, color, icon, message);
}

void AnnouncementListPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::kPageGround);
}

} // namespace shared
