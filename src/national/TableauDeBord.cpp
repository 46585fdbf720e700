/*
 * Shows the national youth figures on one page: it fetches them, works out the shares of women,
 * men and children, and writes them into labels and a ring chart made once in the constructor.
 * Data runs one way: _fetchDashboardData stores the reply in m_figures,
 * _calculatePopulationForChart derives the total and shares from it, and refresh copies the state
 * to the widgets. The loading flag and the error text decide which page of the LoadView refresh
 * shows. The builder methods must have filled the label pointers before refresh reaches the
 * figures.
 */
#include "national/TableauDeBord.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FailureEntries.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/ElevatedCard.h"
#include "core/ui/LoadView.h"
#include "core/ui/PieChart.h"
#include "core/ui/Theme.h"
#include "national/NationalApi.h"
#include "national/NationalKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace national {

namespace theme = core::theme;

namespace {

} // namespace

TableauDeBord::TableauDeBord(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("TableauDeBord"));
    m_figures = YouthDashboardData::empty().figures;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PageBar(QString(), theme::kDeepPurple, true, this);
    m_title = bar->titleLabel();
    column->addWidget(bar);

    core::ui::LoadViewLook look;
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    look.failureFont = theme::font(theme::kPoppins, 16);
    look.failureMargins = QMargins(32, 0, 32, 0);
    look.retryButton = [](QWidget* parent) {
        return actionButton(QStringLiteral("Réessayer"), QStringLiteral("refresh"), theme::kDeepPurple,
                            parent);
    };
    m_view = new core::ui::LoadView(look, this);
    connect(m_view, &core::ui::LoadView::retryRequested, this, &TableauDeBord::_fetchDashboardData);

    auto* scroll = new QScrollArea(m_view);
    scroll->setAccessibleName(QStringLiteral("Tableau de bord"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* cards = new QVBoxLayout(body);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(16);
    cards->addWidget(_buildDashboardCardWithDetails());
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    // The slot numbers tie each card to its key in refresh: 0 is effectif_eglise, 1 total_fideles,
    // 2 total_baptise, 3 total_non_baptise. Moving a card to another slot here means moving its
    // key there.
    first->addWidget(_buildDashboardCard(QStringLiteral("church"), theme::kIndigo,
                                         QStringLiteral("Effectif des Eglises"), &m_cards[0]));
    first->addWidget(_buildDashboardCard(QStringLiteral("people_alt"), theme::kTeal500,
                                         QStringLiteral("Effectif des Jeunes"), &m_cards[1]));
    cards->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    second->addWidget(_buildDashboardCard(QStringLiteral("water"), theme::kBlue,
                                          QStringLiteral("Total Baptisés"), &m_cards[2]));
    second->addWidget(_buildDashboardCard(QStringLiteral("person_off"), theme::kOrange,
                                          QStringLiteral("Total Non Baptisés"), &m_cards[3]));
    cards->addLayout(second);
    cards->addStretch(1);
    scroll->setWidget(body);
    m_view->setContent(scroll);
    column->addWidget(m_view, 1);

    // m_isLoading starts true, so this call sets the title, shows the loading page and returns
    // before any figure is written.
    refresh();
    // The zero delay leaves the fetch to the event loop, after the constructor has returned; with
    // the page as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, &TableauDeBord::_fetchDashboardData);
}

QWidget* TableauDeBord::_buildDashboardCardWithDetails()
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 20, this);
    card->setObjectName(QStringLiteral("distributionCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + QMargins(20, 20, 20, 20));
    auto* heading = new QHBoxLayout;
    auto* mark = new QLabel(card);
    mark->setPixmap(
        theme::iconPixmap(QStringLiteral("pie_chart"), 28, theme::kDeepPurple, devicePixelRatioF()));
    heading->addWidget(mark);
    heading->addWidget(core::ui::plainLabel(QStringLiteral("Répartition des Fidèles"),
                                            theme::font(theme::kPoppins, 18, QFont::Bold), theme::kDeepPurple,
                                            card),
                       1);
    column->addLayout(heading);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // The rows run men, women, children, as refresh fills m_rows. The legend and the chart run
    // women, men, children, so the same index means a different group in m_rows and in m_shares.
    const QString labels[] = {QStringLiteral("Hommes :"), QStringLiteral("Femmes :"),
                              QStringLiteral("Enfants :")};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(
            core::ui::plainLabel(labels[i], theme::font(theme::kPoppins, 15), theme::kGrey800, card));
        row->addStretch(1);
        m_rows[i] = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 15, QFont::Bold),
                                         theme::kGrey900, card);
        row->addWidget(m_rows[i]);
        column->addLayout(row);
    }
    m_totalLine = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 16, QFont::Bold),
                                       theme::kDeepPurple, card);
    m_totalLine->setObjectName(QStringLiteral("totalGeneral"));
    column->addWidget(m_totalLine);

    // Two pages share this place and refresh picks them by number: 0 is the chart, 1 the no-data
    // text, so the two addWidget calls must stay in this order. The fixed height keeps the area
    // the same size when they swap.
    m_chartArea = new QStackedWidget(card);
    m_chartArea->setFixedHeight(250);
    core::ui::PieChartStyle style;
    style.holeRadius = 40;
    style.sectionRadius = 70;
    style.sectionGap = 2;
    style.startAngle = -90;
    style.titleFont = theme::font(theme::kPoppins, 14, QFont::Bold);
    style.iconSize = 20;
    style.iconBadge = true;
    style.iconPosition = 1.05;
    m_chart = new core::ui::PieChart(style, m_chartArea);
    m_chart->setObjectName(QStringLiteral("pieChart"));
    m_chartArea->addWidget(m_chart);
    QLabel* none = core::ui::plainLabel(QStringLiteral("Aucune donnée de répartition disponible"),
                                        theme::font(theme::kPoppins, 14), theme::kGrey500, m_chartArea);
    none->setObjectName(QStringLiteral("noChartData"));
    none->setAlignment(Qt::AlignCenter);
    m_chartArea->addWidget(none);
    column->addWidget(m_chartArea);

    // The slots follow the shares array in refresh, and the colours repeat those of the chart's
    // sections, so a legend line and its slice match.
    column->addWidget(_buildLegendItem(theme::kPink, QStringLiteral("Femmes"), &m_shares[0]));
    column->addWidget(_buildLegendItem(theme::kBlue, QStringLiteral("Hommes"), &m_shares[1]));
    column->addWidget(_buildLegendItem(theme::kOrange, QStringLiteral("Enfants"), &m_shares[2]));
    return card;
}

// Returns the row and hands its percentage label back through share, which must not be null. The
// label is a child of the row, so the caller keeps the pointer without owning it.
QWidget* TableauDeBord::_buildLegendItem(const QColor& colour, const QString& label, QLabel** share)
{
    auto* item = new QWidget(this);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 2, 0, 2);
    auto* square = new QFrame(item);
    square->setFixedSize(14, 14);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(colour.name()));
    row->addWidget(square);
    row->addWidget(core::ui::plainLabel(label, theme::font(theme::kPoppins, 14), theme::kGrey800, item), 1);
    *share = core::ui::plainLabel(QString(), theme::font(theme::kPoppins, 14, QFont::Bold), colour, item);
    (*share)->setObjectName(QStringLiteral("legendShare"));
    row->addWidget(*share);
    return item;
}

// Works like _buildLegendItem: the card is returned for the layout, and its still empty number
// label goes out through value for refresh to fill.
QWidget* TableauDeBord::_buildDashboardCard(const QString& icon, const QColor& colour, const QString& title,
                                            QLabel** value)
{
    auto* card = new core::ui::ElevatedCard(core::ui::CardLook(), 16, this);
    card->setObjectName(QStringLiteral("figureCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(card->contentsMargins() + QMargins(16, 16, 16, 16));
    auto* mark = new QLabel(card);
    mark->setPixmap(theme::iconPixmap(icon, 40, colour, devicePixelRatioF()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    QLabel* name =
        core::ui::plainLabel(title, theme::font(theme::kPoppins, 15, QFont::Medium), theme::kGrey800, card);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    *value = core::ui::plainLabel(QString(), theme::font(theme::kRoboto, 28, QFont::Bold), colour, card);
    (*value)->setObjectName(QStringLiteral("figureValue"));
    (*value)->setAlignment(Qt::AlignCenter);
    column->addWidget(*value);
    return card;
}

// Changes the title alone. The fetch does not use the church, so none is started and a load under
// way goes on undisturbed.
void TableauDeBord::setChurch(const core::SessionChurch& church)
{
    m_church = church;
    m_title->setText(title());
}

QString TableauDeBord::title() const
{
    const QString shown = m_church.name().value_or(m_church.isLoading() ? QStringLiteral("Chargement...")
                                                                        : QStringLiteral("Non spécifié"));
    return QStringLiteral("Tableau de Bord - ") + shown;
}

// Stops at the first entry with this key. An unknown key and an entry without a value both give 0,
// so a caller cannot tell them from a real count of zero.
qint64 TableauDeBord::figure(const QString& key) const
{
    for (const auto& [name, value] : m_figures) {
        if (name == key)
            return value.value_or(0);
    }
    return 0;
}

// Reads the labels, not the share members, so it gives what refresh last wrote: empty strings
// before the first successful load, and the old percentages while a reload runs or after it fails.
QStringList TableauDeBord::legendShares() const
{
    return {m_shares[0]->text(), m_shares[1]->text(), m_shares[2]->text()};
}

namespace {

// Both statics are built once, on the first call. The lambdas capture nothing and can name
// unreachable only because it has static storage. Connection and transport failures add
// failureWords to that sentence, while a reply that is not JSON or has the wrong shape adds the
// problem's description.
const core::FailureTexts& youthFiguresFailureTexts()
{
    static const QString unreachable = QStringLiteral(
        "Impossible de se connecter au serveur. Vérifiez votre connexion internet ou l'URL. Erreur: ");
    static const core::FailureTexts texts{
        .general = QStringLiteral("Erreur lors de la récupération des données. Réponse non réussie."),
        .messageForm = core::MessageForm::AnyValue,
        .connection = [](const core::Problem& p) { return unreachable + core::failureWords(p); },
        .transport = [](const core::Problem& p) { return unreachable + core::failureWords(p); },
        .status = core::statusWordsWithBody(QStringLiteral("Erreur serveur: "),
                                            QStringLiteral(". Veuillez réessayer plus tard. Réponse: ")),
        .notJson = [](const core::Problem& p) { return unreachable + p.description; },
        .shape = [](const core::Problem& p) { return unreachable + p.description; },
    };
    return texts;
}

} // namespace

// Clears the old error first, because refresh tests it before writing figures and would hide a
// later success behind it. The reply sets m_isLoading to false before either refresh, which would
// otherwise stop at the loading page. On failure m_figures and the shares keep the last good
// reply.
void TableauDeBord::_fetchDashboardData()
{
    m_isLoading = true;
    m_errorMessage.clear();
    refresh();
    // The ticket is captured by value below, so m_request.finish gets the number of this very
    // request even if another fetch has started since.
    const quint64 ticket = m_request.start();
    api::dashboardDataYulmaro(
        this, [this, ticket] { return m_request.finish(ticket); },
        [this](const core::Outcome<YouthDashboardData>& data) {
            m_isLoading = false;
            if (data) {
                // The figures are stored first because the calculation reads them through
                // figure().
                m_figures = data.value().figures;
                _calculatePopulationForChart();
                refresh();
                return;
            }
            const core::Problem& problem = data.problem();
            // The request or its reading failed: the line, or a reply that could not be read.
            if (problem.kind != core::ProblemKind::Status && problem.kind != core::ProblemKind::Refused)
                core::diag(QStringLiteral("DEBUG: Exception attrapée lors de la requête: ") +
                           core::problemCause(problem));
            m_errorMessage = youthFiguresFailureTexts().text(problem);
            refresh();
        });
}

// Derives the total and the three shares in percent from the current figures. With 20 men, 40
// women and 0 children the total is 60 and the shares are about 33.3, 66.7 and 0. A total of 0
// means no chart data and sets the shares to 0 instead of dividing by zero, so m_hasChartData has
// to be set before them.
void TableauDeBord::_calculatePopulationForChart()
{
    const double hommes = double(figure(QStringLiteral("effectif_homme")));
    const double femmes = double(figure(QStringLiteral("effectif_femme")));
    const double enfants = double(figure(QStringLiteral("effectif_enfant")));
    m_total = hommes + femmes + enfants;
    m_hasChartData = m_total > 0;
    m_femmes = m_hasChartData ? femmes / m_total * 100 : 0;
    m_hommes = m_hasChartData ? hommes / m_total * 100 : 0;
    m_enfants = m_hasChartData ? enfants / m_total * 100 : 0;
}

// The order of the tests matters: loading hides an error, and an error hides the figures. Both
// return early, so the figure labels keep their former texts. The title comes first because it is
// due in all three states.
void TableauDeBord::refresh()
{
    m_title->setText(title());
    if (m_isLoading) {
        m_view->showLoading();
        return;
    }
    if (!m_errorMessage.isEmpty()) {
        m_view->showFailure(m_errorMessage);
        return;
    }
    m_rows[0]->setText(QString::number(figure(QStringLiteral("effectif_homme"))));
    m_rows[1]->setText(QString::number(figure(QStringLiteral("effectif_femme"))));
    m_rows[2]->setText(QString::number(figure(QStringLiteral("effectif_enfant"))));
    // The cast makes QString::number print whole digits; a double would go through the six-digit
    // 'g' format, and 1234567 would read 1.23457e+06.
    m_totalLine->setText(QStringLiteral("Total général : ") + QString::number(qint64(m_total)));
    m_cards[0]->setText(QString::number(figure(QStringLiteral("effectif_eglise"))));
    m_cards[1]->setText(QString::number(figure(QStringLiteral("total_fideles"))));
    m_cards[2]->setText(QString::number(figure(QStringLiteral("total_baptise"))));
    m_cards[3]->setText(QString::number(figure(QStringLiteral("total_non_baptise"))));
    const double shares[] = {m_femmes, m_hommes, m_enfants};
    for (int i = 0; i < 3; ++i)
        m_shares[i]->setText(QString::number(shares[i], 'f', 1) + QStringLiteral("%"));
    if (m_hasChartData) {
        // Sections are sized by the unrounded shares, and only their titles are rounded: 40 of 60
        // reads 67% here and 66.7% in the legend. The titles need not add up to 100, as three
        // equal shares read 33% each.
        m_chart->setSections({
            {m_femmes, theme::kPink, QString::number(qRound(m_femmes)) + QStringLiteral("%"),
             QStringLiteral("female")},
            {m_hommes, theme::kBlue, QString::number(qRound(m_hommes)) + QStringLiteral("%"),
             QStringLiteral("male")},
            {m_enfants, theme::kOrange, QString::number(qRound(m_enfants)) + QStringLiteral("%"),
             QStringLiteral("child_care")},
        });
        m_chartArea->setCurrentIndex(0);
    } else {
        m_chartArea->setCurrentIndex(1);
    }
    m_view->showContent();
}

} // namespace national
