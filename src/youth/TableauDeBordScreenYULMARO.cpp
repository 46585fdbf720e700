/*
 * Shows six youth counts as cards, loaded for one church. Each load takes a ticket, puts
 * placeholders in the cards and asks for the data; the reply is used if its ticket is still the
 * current one, and then fills the cards or shows a failure text. A new church or the retry button
 * starts the same load again. The cards have no layout of their own: their places are computed
 * from the page's width at each resize.
 */
#include "youth/TableauDeBordScreenYULMARO.h"

#include "core/session/ChurchName.h"

#include "youth/YouthApi.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/LoadView.h"
#include "core/ui/StatCard.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

// One card's title, icon and the two shades of its gradient.
struct StatsCardLook {
    // Points to string literals, which live as long as the program; the page turns them into
    // QStrings when it builds the cards.
    const char16_t* title;
    const char16_t* icon;
    QColor light;
    QColor dark;
};

namespace {

// What a failed load of the counts says in place of the cards.
QString statsFailureText(const core::Problem& problem)
{
    // The table is built once, and the status wording is worked out per problem because it
    // includes the reply's status and body.
    static const core::FailureTexts texts{
        .leadIn = QStringLiteral("Erreur de chargement des données: "),
        .general = QStringLiteral("Erreur inconnue lors de la récupération des données du tableau de bord."),
        .status =
            [](const core::Problem& p) {
                return QStringLiteral("Échec du chargement des données du tableau de bord: ") +
                       p.statusText() + QStringLiteral(". Corps: ") + p.body;
            },
    };
    return texts.text(problem);
}
// Space between cards, both across and down, in pixels.
constexpr int kStatsGap = 30;
const QString kStatsNoChurch =
    QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");

// Blue, green, red, amber, purple, cyan: each from its 300 shade to its 800 shade.
const StatsCardLook kStatsCards[] = {
    {u"Total Jeunes", u"people_alt", theme::kBlue300, theme::kBlue800},
    {u"Total Hommes", u"male", theme::kGreen300, theme::kGreen800},
    {u"Total Femmes", u"female", theme::kRed300, theme::kRed800},
    {u"Total Baptisés", u"church", theme::kAmber300, theme::kAmber800},
    {u"Total Non-Baptisés", u"question_mark", theme::kPurple300, theme::kPurpleDark},
    {u"Total Enfants", u"child_care", theme::kCyan300, theme::kCyan800},
};

} // namespace

// Turns the outcome into a variant holding either the counts or the problem, so the caller gets
// both through one callback. A problem is logged here before it is passed on.
void ApiService::fetchBasicDashboardData(const QString& churchName, QObject* context,
                                         std::function<void(const Result&)> done)
{
    api::dashboardData(churchName, context,
                       [done = std::move(done)](const core::Outcome<BasicDashboardData>& data) {
                           if (data) {
                               done(data.value());
                               return;
                           }
                           core::diag(QStringLiteral("Catch Error: ") + core::problemCause(data.problem()));
                           done(data.problem());
                       });
}

// The cards must exist before the first load at the end, which writes a placeholder into each.
TableauDeBordScreenYULMARO::TableauDeBordScreenYULMARO(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("TableauDeBordScreenYULMARO"));
    QScrollArea* scroll = pageScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Tableau de bord"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(30, 30, 30, 30);
    core::ui::LoadViewLook look;
    look.failureName = QStringLiteral("statsFailure");
    look.failureTextName = QStringLiteral("errorMessage");
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.failureIconShown = false;
    look.retryButton = core::ui::retryIconButton({.background = theme::kBlue800, .minimumHeight = 40});
    look.failureStretched = false;
    look.heightOfShownView = true;
    m_view = new core::ui::LoadView(look, body);
    connect(m_view, &core::ui::LoadView::retryRequested, this, &TableauDeBordScreenYULMARO::_fetchData);
    m_grid = new QWidget(m_view);
    m_grid->setObjectName(QStringLiteral("statGrid"));
    // The table's order fixes the cards' order, and values are matched to cards by position. A
    // card added or moved here needs the same change in the list of counts built for a successful
    // reply.
    for (const StatsCardLook& card : kStatsCards)
        m_cards.append(new core::ui::StatCard(
            QString::fromUtf16(card.title), QString::fromUtf16(card.icon),
            {core::ui::StatCardLook::Kind::RaisedBanner, card.light, card.dark}, m_grid));
    m_view->setContent(m_grid);
    column->addWidget(m_view);
    column->addStretch(1);
    scroll->setWidget(body);
    _fetchData();
}

// An equal church state is ignored, so repeated notices do not restart the load. A changed one is
// stored first, because the load reads the name from the member.
void TableauDeBordScreenYULMARO::setChurch(const core::SessionChurch& church)
{
    if (church == m_church)
        return;
    m_church = church;
    _fetchData();
}

void TableauDeBordScreenYULMARO::_fetchData()
{
    // The ticket is taken before the church is checked, so that a load without a name also
    // outdates the one before it. Otherwise a late reply for the previous church could replace the
    // missing church message with its counts.
    const quint64 ticket = m_request.start();
    const std::optional<QString> churchName = m_church.name();
    if (!churchName) {
        core::diag(QStringLiteral("DEBUG: churchName est vide ou en chargement, ne pas appeler l'API."));
        // No request will follow, so the ticket is closed here.
        m_request.finish(ticket);
        if (m_church.isLoading()) {
            // The church is still being read: the cards wait for it.
            showValues(QStringList(m_cards.size(), QStringLiteral("...")));
            m_view->showContentWhileLoading();
        } else {
            m_view->showMissingChurch(kStatsNoChurch);
        }
        return;
    }
    // Clears the previous counts at once, so figures of another church do not stay up during the
    // load.
    showValues(QStringList(m_cards.size(), QStringLiteral("...")));
    m_view->showContentWhileLoading();
    ApiService::fetchBasicDashboardData(*churchName, this, [this, ticket](const ApiService::Result& result) {
        // A reply of a request that another one has replaced is never shown.
        if (m_request.finish(ticket))
            show(result);
    });
}

void TableauDeBordScreenYULMARO::show(const ApiService::Result& result)
{
    // A variant holds one of the two, so past this branch the counts are certain to be there.
    if (const auto* problem = std::get_if<core::Problem>(&result)) {
        const QString text = statsFailureText(*problem);
        core::diag(QStringLiteral("Dashboard data error: ") + text);
        m_view->showFailure(text);
        return;
    }
    const BasicDashboardData& data = std::get<BasicDashboardData>(result);
    // Must keep the order of the card table: total, men, women, baptised, not baptised, children.
    showValues({QString::number(data.totalJeunes), QString::number(data.totalHommes),
                QString::number(data.totalFemmes), QString::number(data.totalBaptises),
                QString::number(data.totalNonBaptises), QString::number(data.totalEnfants)});
    m_view->showContent();
}

// A list shorter than the cards leaves the remaining ones with an empty text, since an index past
// the end yields an empty string; surplus values are ignored.
void TableauDeBordScreenYULMARO::showValues(const QStringList& values)
{
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setValue(values.value(i));
}

// Reads the texts back from the cards in table order, placeholders included.
QStringList TableauDeBordScreenYULMARO::values() const
{
    QStringList shown;
    for (const core::ui::StatCard* card : m_cards)
        shown.append(card->value());
    return shown;
}

// Tells which view is in front and does not look at the texts in the cards.
bool TableauDeBordScreenYULMARO::countsShown() const
{
    return m_view->currentWidget() == m_grid;
}

// The check on the current view keeps a text left from an earlier failure from being reported once
// another view is shown.
std::optional<QString> TableauDeBordScreenYULMARO::errorText() const
{
    if (m_view->currentWidget() != m_view->failureView())
        return std::nullopt;
    return m_view->failureLabel()->text();
}

// Qt also sends a resize event when the page is first shown, which gives the cards their first
// places.
void TableauDeBordScreenYULMARO::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

// The 60 taken off the width is the body's margin of 30 on each side. Each case sets the cards per
// row and their size, and the shared code below centres and places them.
void TableauDeBordScreenYULMARO::layoutCards()
{
    // Above 900 px three columns of cards 2.2 times as wide as high; below, rows of two (above
    // 600 px) or one card 200 px high, centred.
    const int available = qMax(0, width() - 60);
    int cardWidth = 0;
    int cardHeight = 200;
    int perRow = 1;
    if (available > 900) {
        // With 1000 available, two gaps leave 940, so a card is 313 wide and 142 high.
        perRow = 3;
        cardWidth = (available - 2 * kStatsGap) / 3;
        cardHeight = qRound(cardWidth / 2.2);
    } else if (available > 600) {
        perRow = 2;
        // With 700 available a card is 320 wide; the row takes 670 and starts at 15.
        cardWidth = (available - 60) / 2;
    } else {
        // Floored at 0, so a very narrow page gives no negative width. With 400 available the card
        // is 350 wide and starts at 25.
        cardWidth = qMax(0, available - 50);
    }
    const int rowWidth = perRow * cardWidth + (perRow - 1) * kStatsGap;
    const int left = qMax(0, (available - rowWidth) / 2);
    for (int i = 0; i < m_cards.size(); ++i) {
        // Cards fill row by row: with three per row, the fifth card, index 4, lands in row 1,
        // column 1.
        const int row = i / perRow;
        const int col = i % perRow;
        m_cards[i]->setGeometry(left + col * (cardWidth + kStatsGap), row * (cardHeight + kStatsGap),
                                cardWidth, cardHeight);
    }
    // Rounds up, so a part-filled row still counts: six cards make 2, 3 or 6 rows. The grid has no
    // layout to report a height, so it is fixed here, for example 3 rows of 200 with two gaps,
    // 660.
    const int rows = (int(m_cards.size()) + perRow - 1) / perRow;
    m_grid->setFixedHeight(rows * cardHeight + (rows - 1) * kStatsGap);
}

} // namespace youth
