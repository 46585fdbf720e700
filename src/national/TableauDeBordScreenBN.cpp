/*
 * Shows eight national totals as a two-column grid of cards, asked for with the church name and
 * the session's admin type. _fetchData drives the page: it puts dots on the cards, calls the API,
 * then either writes the totals or shows a failure text in place of the cards. It runs once after
 * construction, again when the church changes, and on retry. Cards and totals are matched by
 * position alone, so kStatsCards, m_cards and the values array in show must keep one order.
 */
#include "national/TableauDeBordScreenBN.h"

#include "core/backend/ReplyReader.h"
#include "core/session/ChurchName.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/session/SessionStore.h"
#include "core/ui/Controls.h"
#include "core/ui/LoadView.h"
#include "core/ui/StatCard.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

struct StatsCardLook {
    const char16_t* title;
    const char16_t* icon;
    QColor start;
    QColor end;
};

// An entry's position fixes both its place in the grid and the total it receives: "Total Pasteurs"
// is entry 5, so it stands in row 2, column 1 and gets values[5].
const StatsCardLook kStatsCards[] = {
    {u"Total Églises", u"home_work", theme::kIndigo400, theme::kIndigo600},
    {u"Total Fidèles", u"group", theme::kTeal400, theme::kTeal},
    {u"Total Hommes", u"male", theme::kBlue400, theme::kBlue800},
    {u"Total Femmes", u"female", theme::kPink400, theme::kPink800},
    {u"Total Enfants", u"child_care", theme::kOrange400, theme::kOrange800},
    {u"Total Pasteurs", u"location_history", theme::kBrown400, theme::kBrown800},
    {u"Total Baptisés", u"water_drop", theme::kLightBlue400, theme::kLightBlue800},
    {u"Total Non-Baptisés", u"not_interested", theme::kBlueGrey400, theme::kBlueGrey800},
};

const QString kStatsNoChurch = QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.");

// What a failed load of the totals says, under the cards' place.
QString statsFailureText(const core::Problem& problem)
{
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

} // namespace

TableauDeBordScreenBN::TableauDeBordScreenBN(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("TableauDeBordScreenBN"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Tableau de bord"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(16);
    int index = 0;
    for (const StatsCardLook& card : kStatsCards) {
        grid->addWidget(_buildStatCard(QString::fromUtf16(card.title), QString::fromUtf16(card.icon),
                                       card.start, card.end),
                        index / 2, index % 2);
        ++index;
    }
    // Eight cards fill rows 0 to 3; the empty row 4 takes the spare height, so the cards stay at
    // the top.
    grid->setRowStretch(4, 1);
    // A failure, or no church to count for, shows in words with "Réessayer" in place of the cards: a
    // card of 0 would read as a count that was made.
    core::ui::LoadViewLook look;
    look.ringColor = theme::kIndigo;
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.failureIconColor = theme::kFailure;
    look.failureMargins = QMargins(16, 16, 16, 16);
    look.retryButton = core::ui::retryIconButton({.background = theme::kIndigo, .minimumHeight = 40});
    m_view = new core::ui::LoadView(look, this);
    m_view->setObjectName(QStringLiteral("statsView"));
    connect(m_view, &core::ui::LoadView::retryRequested, this, &TableauDeBordScreenBN::_fetchData);
    m_view->setContent(scroll);
    scroll->setWidget(body);
    outer->addWidget(m_view);
    // Before the first fetch has decided, every card waits.
    show(QStringLiteral("..."));
    m_view->showContentWhileLoading();
    QTimer::singleShot(0, this, &TableauDeBordScreenBN::_fetchData);
}

// Also appends the card to m_cards, so the order of the calls is the order in which totals are
// written later.
QWidget* TableauDeBordScreenBN::_buildStatCard(const QString& title, const QString& icon, const QColor& start,
                                               const QColor& end)
{
    auto* card =
        new core::ui::StatCard(title, icon, {core::ui::StatCardLook::Kind::Banner, start, end}, this);
    m_cards.append(card);
    return card;
}

// Three gaps of 16 are taken off the width before halving: a page 600 wide leaves 552, so 276 for
// a card and a height of 110. Cards narrower than 200 stop shrinking in height at 80.
void TableauDeBordScreenBN::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Two columns of cards 2.5 times as wide as high.
    const int cardWidth = (width() - 16 * 3) / 2;
    for (core::ui::StatCard* card : std::as_const(m_cards))
        card->setFixedHeight(qMax(80, int(cardWidth / 2.5)));
}

// An equal church starts no request. A different one is stored before the fetch, which takes the
// name from m_church.
void TableauDeBordScreenBN::setChurch(const core::SessionChurch& church)
{
    if (church == m_church)
        return;
    m_church = church;
    _fetchData();
}

// Asks the view which page is in front, so a text left in the label by an earlier failure is not
// reported once another page shows.
std::optional<QString> TableauDeBordScreenBN::failureText() const
{
    if (m_view->currentWidget() != m_view->failureView())
        return std::nullopt;
    return m_view->failureLabel()->text();
}

bool TableauDeBordScreenBN::totalsShown() const
{
    return m_view->showsLoadedList();
}

QStringList TableauDeBordScreenBN::shownValues() const
{
    QStringList values;
    for (const core::ui::StatCard* card : m_cards)
        values.append(card->value());
    return values;
}

void TableauDeBordScreenBN::show(const QString& uniform)
{
    for (core::ui::StatCard* card : std::as_const(m_cards))
        card->setValue(uniform);
}

// The loop runs to the number of cards and reads values at the same index, so a ninth card needs a
// ninth value here or the read goes past the end.
void TableauDeBordScreenBN::show(const BasicDashboardData& d)
{
    const qint64 values[] = {d.total_eglises, d.total_fideles,  d.total_hommes,   d.total_femmes,
                             d.total_enfants, d.total_pasteurs, d.total_baptises, d.total_non_baptises};
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setFigure(values[i]);
}

void TableauDeBordScreenBN::_fetchData()
{
    const core::SessionStore* session = core::app().session;
    // Looked up again on each fetch. Having no session store counts as having no admin type, which
    // stops the request below.
    const std::optional<QString> typeAdmin =
        session ? session->value(core::SessionStore::kTypeAdmin) : std::nullopt;
    const quint64 ticket = m_request.start();
    const std::optional<QString> churchName = m_church.name();
    if (!churchName || !typeAdmin) {
        core::diag(QStringLiteral("DEBUG: churchName ou typeAdmin est vide ou en chargement. Utilisation des "
                                  "valeurs par défaut."));
        m_request.finish(ticket);
        // Only a church still being read leaves the dots up. A church that is not loading goes to
        // the other branch, also when its name is known and just the admin type is missing.
        if (m_church.isLoading()) {
            // The church is still being read: the cards wait for it.
            show(QStringLiteral("..."));
            m_view->showContentWhileLoading();
        } else {
            m_view->showMissingChurch(kStatsNoChurch);
        }
        return;
    }
    // The dots replace the totals of the previous load, so the former numbers are not on screen
    // while new ones are on their way.
    show(QStringLiteral("..."));
    m_view->showContentWhileLoading();
    // Both optionals hold a value here because of the early return above, so they can be
    // dereferenced.
    api::tableauDeBordBn(
        *churchName, *typeAdmin, this, [this, ticket] { return m_request.finish(ticket); },
        [this](const core::Outcome<BasicDashboardData>& totals) {
            if (totals) {
                show(totals.value());
                m_view->showContent();
                return;
            }
            // The log gets the cause as well as the text; the page shows only the text.
            core::diag(QStringLiteral("Catch Error: ") + core::problemCause(totals.problem()));
            const QString text = statsFailureText(totals.problem());
            core::diag(QStringLiteral("Dashboard data error: ") + text);
            m_view->showFailure(text);
        });
}

} // namespace national
