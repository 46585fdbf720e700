/*
 * Loads a church's member figures and shows them as six cards, a pie chart and its legend.
 * fetchDashboardData starts a load, _handleReplies stores its figures or an error text, and
 * refresh() alone turns that state into what is seen: indicator, error or data. The widgets are
 * built once, in the constructor, and later loads only change their contents. Cards are tied to
 * their figures by member pointers, while pie sections and legend rows are tied by their position.
 * Layout is separate from loading: applyWidth follows the window's size.
 */
#include "accounts/TableauDeBordScreen.h"

#include "accounts/AccountsApi.h"
#include "accounts/TableauDeBordWidgets.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/PlainText.h"
#include "core/session/ChurchName.h"
#include "core/ui/Controls.h"
#include "core/ui/LoadView.h"
#include "core/ui/PieChart.h"
#include "core/ui/Progress.h"
#include "core/ui/StatCard.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace accounts {

namespace theme = core::theme;

namespace {

// The comparison in applyWidth is strict: a window 600 wide is still narrow, one of 601 is wide.
constexpr int kWideWindow = 600;

// The texts of one envelope {success, message, data}: a failure the page raises itself, with the
// reply's message or the page's default.
core::FailureTexts envelopeTexts(const QString& serverErrorPrefix, const QString& defaultMessage)
{
    // Used for a reply of the wrong shape and also for a refusal whose own message cannot be read.
    const auto unexpected = [](const core::Problem& p) {
        return core::format::joined(
            {QStringLiteral("Réponse du serveur inattendue : "), p.description, QStringLiteral(".")});
    };
    // A request that could not be sent or did not complete: the text after "Une erreur est survenue: ".
    // The line at fault is told as one, a slow answer included.
    const auto unreachable = [](const core::Problem&) {
        return QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet.");
    };
    // Functions needing the prefix or the default message capture it by copy: callers keep the
    // result in a static, which outlives the arguments of this call.
    return {
        .connection = unreachable,
        .protocol =
            [](const core::Problem&) { return QStringLiteral("La communication avec le serveur a échoué."); },
        .transport =
            [](const core::Problem& p) {
                return QStringLiteral("La requête n'a pas abouti (%1).").arg(p.errorText);
            },
        .status =
            [serverErrorPrefix](const core::Problem& p) {
                return core::AppError(serverErrorPrefix + p.statusText() +
                                      QStringLiteral(". Veuillez réessayer."))
                    .text();
            },
        .notJson =
            [](const core::Problem& p) {
                return core::format::joined(
                    {QStringLiteral("Réponse du serveur illisible : "), p.description, QStringLiteral(".")});
            },
        .shape = unexpected,
        .refused =
            [defaultMessage, unexpected](const core::Problem& p) {
                // The reply's words are preferred, with defaultMessage handed over for a reply
                // that has none. If reading them fails, the problem met on the way is described
                // instead.
                const core::Outcome<QString> words = core::textRefusalWords(p, defaultMessage);
                return words ? core::AppError(words.value()).text() : unexpected(words.problem());
            },
        // An address the client refuses: its own words say which and why.
        .notSent = [](const core::Problem& p) { return p.errorText; },
        .timeOut = unreachable,
    };
}

core::ui::LoadViewLook errorLook()
{
    core::ui::LoadViewLook look;
    look.ringColor = theme::kShellAccent;
    look.failureName = QStringLiteral("statsError");
    look.failureTextName = QStringLiteral("errorText");
    look.failureMargins = QMargins(24, 24, 24, 24);
    look.failureIconColor = core::theme::kRedBright;
    look.failureFont = theme::font(theme::kPoppins, 18, QFont::DemiBold);
    look.failureStyle = core::ui::textColourStyle(theme::kFailure);
    // A factory rather than a button: the load view supplies the parent. The click is not
    // connected here; the screen listens to the view's retryRequested signal.
    look.retryButton = [](QWidget* parent) {
        auto* retry = new QPushButton(QStringLiteral("Réessayer"), parent);
        retry->setCursor(Qt::PointingHandCursor);
        retry->setIcon(theme::icon(QStringLiteral("refresh"), 20, Qt::white));
        retry->setIconSize(QSize(20, 20));
        retry->setFont(theme::font(theme::kPoppins, 16, QFont::Bold));
        // The theme's names are resolved by sheet() first, and %1 is filled in its result.
        retry->setStyleSheet(
            theme::sheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                        "border-radius: 22px; padding: 12px 20px; }"
                                        "QPushButton:hover { background: $indigo400; }"
                                        "QPushButton:pressed { background: $indigo700; }"))
                .arg(theme::kIndigo.name()));
        // The radius repeats the 22px of the style sheet, so that the focus ring follows the
        // button's corners.
        core::theme::setFocusRingShape(retry, 22);
        return retry;
    };
    return look;
}

using core::ui::plainLabel;

} // namespace

// The data view must be built before refresh() or applyWidth() can run: it creates the cards,
// grid, legend and pie they use without a null check.
TableauDeBordScreen::TableauDeBordScreen(const core::SessionChurch& church, QWidget* parent)
    : QWidget(parent), m_church(church)
{
    setObjectName(QStringLiteral("TableauDeBordScreen"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_views = new core::ui::LoadView(errorLook(), this);
    column->addWidget(m_views);
    // The indicator and failure views belong to the LoadView. They are kept here so that refresh()
    // can pick one and the error text can be set.
    m_busyView = m_views->loadingView();
    m_busyView->setObjectName(QStringLiteral("statsBusy"));
    m_errorView = m_views->failureView();
    m_errorLabel = m_views->failureLabel();
    connect(m_views, &core::ui::LoadView::retryRequested, this, [this] { fetchDashboardData(m_church); });
    // The cast holds because buildDataView returns the QScrollArea it creates; returning another
    // kind of widget there would break it.
    m_dataView = static_cast<QScrollArea*>(buildDataView());
    m_views->setContent(m_dataView);

    // The desktop's form of pulling the page down to refresh it.
    auto* refreshKey = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut acts only while the focus is on this screen or one of its children, so other
    // pages can have their own refresh key.
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, &TableauDeBordScreen::_refreshFromPage);

    refresh();
    fetchDashboardData(m_church);
}

// --- loading ---

void TableauDeBordScreen::fetchDashboardData(const core::SessionChurch& church)
{
    const std::optional<QString> churchName = church.name();
    if (!churchName) {
        // Figures of no church would be zeros that look real: nothing is asked, the page says why.
        m_latest.cancel();
        // A load may have been running when the name went missing. Without this reset refresh()
        // would stay on the indicator, since it tests loading before the error.
        m_isLoading = false;
        m_errorMessage = QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
        refresh();
        return;
    }
    // Each load gets its own number. The check handed to fetchStatistics compares it with the
    // latest one, so an older load can be told from the current one.
    const quint64 generation = m_latest.start();
    // The state is set before the request is made: were the handler to run at once, setting it
    // afterwards would leave the page loading for good.
    m_isLoading = true;
    m_errorMessage.reset();
    refresh();

    api::fetchStatistics(
        *churchName, this, [this, generation] { return m_latest.isLatest(generation); },
        [this](const api::Statistics& statistics) { _handleReplies(statistics); });
}

void TableauDeBordScreen::_handleReplies(const api::Statistics& statistics)
{
    // The two parts are read in order and the first failure wins. If the totals fail, the
    // distribution is not looked at, even if it arrived, and the earlier figures stay in
    // m_figures.
    std::optional<QString> failure;
    if (!statistics.totals) {
        // Built at the first such failure and kept. The distribution has its own static below
        // because its prefix and default message differ.
        static const core::FailureTexts texts =
            envelopeTexts(QStringLiteral("Erreur serveur stats: "),
                          QStringLiteral("Erreur lors du chargement des stats générales."));
        failure = texts.text(statistics.totals.problem());
    } else {
        // The totals are kept even when the distribution then fails.
        const api::StatisticTotals& totals = statistics.totals.value();
        m_figures.totalFideles = totals.totalFideles;
        m_figures.totalBaptises = totals.totalBaptises;
        m_figures.totalNonBaptises = totals.totalNonBaptises;
        if (!statistics.split) {
            static const core::FailureTexts texts =
                envelopeTexts(QStringLiteral("Erreur serveur distribution: "),
                              QStringLiteral("Erreur lors du chargement de la distribution."));
            failure = texts.text(statistics.split.problem());
        } else {
            const api::StatisticSplit& split = statistics.split.value();
            m_figures.hommes = split.hommes;
            m_figures.femmes = split.femmes;
            m_figures.enfants = split.enfants;
        }
    }
    if (failure) {
        // Setting the message is what makes refresh() choose the error view. Figures already
        // stored stay in memory but are not drawn.
        m_errorMessage = QStringLiteral("Une erreur est survenue: ") + *failure;
        core::diag(QStringLiteral("Catch Error: ") + *failure);
    }
    // This is cleared on success and on failure alike, before refresh(), which would otherwise
    // keep showing the indicator.
    m_isLoading = false;
    refresh();
}

// Gives one decimal: 1 of 3 becomes "33.3%" and 2 of 3 "66.7%". A total of zero gives "0.0%"
// instead of a division by zero.
QString TableauDeBordScreen::percentageText(qint64 part, qint64 total)
{
    const double share = total > 0 ? double(part) / double(total) * 100.0 : 0.0;
    // A point as the decimal separator, whatever the locale.
    return QString::number(share, 'f', 1) + QLatin1Char('%');
}

// Serves both the F5 shortcut and the button in the header. The retry button calls
// fetchDashboardData directly, as it is part of the failure view.
void TableauDeBordScreen::_refreshFromPage()
{
    // While a load runs the page shows only its indicator: nothing to refresh from.
    if (!m_isLoading)
        fetchDashboardData(m_church);
}

// --- drawing ---

void TableauDeBordScreen::refresh()
{
    // Loading takes precedence over an error, and an error over data. The cards, pie and legend
    // are written only in the last case, so totals kept from a half-failed load do not reach them.
    if (m_isLoading) {
        m_views->setCurrentWidget(m_busyView);
        return;
    }
    if (m_errorMessage) {
        m_errorLabel->setText(*m_errorMessage);
        m_views->setCurrentWidget(m_errorView);
        return;
    }
    // The member pointer stored with each card reads its current value from m_figures, so a new
    // card needs no change here.
    for (const auto& [card, figure] : std::as_const(m_cards))
        card->setFigure(m_figures.*figure);
    QList<core::ui::PieSection> sections;
    const qint64 total = m_figures.hommes + m_figures.femmes + m_figures.enfants;
    // The index means men, women, children, in that order. It must agree with
    // _getDemographicSections and with the order in which the legend rows were added, since
    // m_legend is read by position.
    for (int i = 0; i < 3; ++i) {
        sections.append(_getDemographicSections(i));
        const qint64 part = i == 0 ? m_figures.hommes : i == 1 ? m_figures.femmes : m_figures.enfants;
        m_legend[i]->setPercentage(percentageText(part, total));
    }
    m_pie->setSections(sections);
    m_views->setCurrentWidget(m_dataView);
}

// With 40 men, 50 women and 30 children the total is 120, and the titles read "33.3%", "41.7%" and
// "25.0%". The section itself carries the unrounded share, so the drawing does not inherit the
// rounding.
core::ui::PieSection TableauDeBordScreen::_getDemographicSections(int index) const
{
    // The shares are of men + women + children, whatever the member total says.
    const qint64 total = m_figures.hommes + m_figures.femmes + m_figures.enfants;
    const auto share = [total](qint64 part) {
        return total > 0 ? double(part) / double(total) * 100.0 : 0.0;
    };
    core::ui::PieSection section;
    switch (index) {
    case 0:
        section = {share(m_figures.hommes), theme::kBlueDark, percentageText(m_figures.hommes, total),
                   QStringLiteral("male")};
        break;
    case 1:
        section = {share(m_figures.femmes), theme::kPink700, percentageText(m_figures.femmes, total),
                   QStringLiteral("female")};
        break;
    // Index 2 lands here, as would any other value; refresh() passes 0 to 2.
    default:
        section = {share(m_figures.enfants), theme::kOrange700, percentageText(m_figures.enfants, total),
                   QStringLiteral("child_care")};
        break;
    }
    return section;
}

void TableauDeBordScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// The width is applied again on showing: until the screen is placed in a window, window() is the
// screen itself, and its width would decide the wide or narrow form.
void TableauDeBordScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyWidth();
}

// The 48 is the sum of the left and right margins of 24 set in buildDataView: a screen 800 wide
// leaves the grid 752. This basis is updated at every call, ahead of the early return, because it
// changes even when the form does not.
void TableauDeBordScreen::applyWidth()
{
    // Wide or narrow goes by the window, as the rest of the program does.
    m_grid->setColumnBasis(width() - 48);
    const bool wide = window()->width() > kWideWindow;
    // Only crossing the threshold rearranges the grid and the chart card; other resizes stop here.
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_grid->setWide(wide);
    m_chartCard->setWide(wide);
    // The rearranged content has a new size hint, and the layout system must be told to ask for it
    // again.
    if (QWidget* content = m_dataView->widget())
        content->updateGeometry();
}

// --- views ---

QWidget* TableauDeBordScreen::buildDataView()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("statsData"));
    // In a low window its figures run past the foot: it stays a stop of Tab, so that the keys scroll them.
    scroll->setAccessibleName(QStringLiteral("Tableau de bord"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which is why the horizontal scroll bar can be
    // switched off; only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(theme::sheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba($black, 70); border-radius: 2px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")));
    scroll->viewport()->setAutoFillBackground(false);

    // Created without a parent: the scroll area takes ownership in setWidget below.
    auto* surface = new TableauDeBordSurface;
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    auto* refreshButton = new QToolButton(surface);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setText(QStringLiteral("Actualiser"));
    refreshButton->setToolTip(QStringLiteral("Actualiser (F5)"));
    refreshButton->setAccessibleName(QStringLiteral("Actualiser"));
    refreshButton->setIcon(theme::icon(QStringLiteral("refresh"), 24, theme::kIndigo800));
    refreshButton->setIconSize(QSize(24, 24));
    refreshButton->setCursor(Qt::PointingHandCursor);
    refreshButton->setAutoRaise(true);
    refreshButton->setStyleSheet(
        theme::sheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; padding: 8px; }"
                                    "QToolButton:hover { background: rgba($indigo800, 20); }")));
    connect(refreshButton, &QToolButton::clicked, this, &TableauDeBordScreen::_refreshFromPage);

    // The builders run in screen order, and they also fill m_cards and m_chartCard, so they must
    // precede the addCard calls at the end.
    column->addWidget(_buildSectionHeader(QStringLiteral("Statistiques Générales"), refreshButton));
    column->addSpacing(24);
    column->addWidget(_buildGeneralStats());
    column->addSpacing(40);
    column->addWidget(_buildSectionHeader(QStringLiteral("Répartition des Fidèles")));
    column->addSpacing(24);
    column->addWidget(_buildDemographicChart());
    // The stretch takes the spare height of a tall window, keeping the sections at the top.
    column->addStretch(1);

    for (const auto& [card, figure] : std::as_const(m_cards))
        surface->addCard(card);
    surface->addCard(m_chartCard);
    scroll->setWidget(surface);
    // QScrollArea::setWidget turns automatic background filling on, so switching it off has to
    // come after that call.
    surface->setAutoFillBackground(false);
    return scroll;
}

// The title takes all the width the trailing widget leaves, and a thin rule closes the header. A
// null trailing is accepted and leaves the title alone on its row.
QWidget* TableauDeBordScreen::_buildSectionHeader(const QString& title, QWidget* trailing)
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = plainLabel(title, header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setWordWrap(true);
    label->setFont(theme::font(theme::kMontserrat, 26, QFont::Bold));
    label->setStyleSheet(core::ui::textColourStyle(theme::kIndigo800));
    row->addWidget(label, 1);
    if (trailing) {
        // The refresh button arrives as a child of the surface; moving it makes the header its
        // owner.
        trailing->setParent(header);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);
    column->addSpacing(8);
    auto* divider = new QFrame(header);
    divider->setFixedHeight(2);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(theme::kGrey400.name()));
    column->addWidget(divider);
    column->addSpacing(8);
    return header;
}

// Besides creating the card, this records it with the figure it shows. A card built elsewhere
// would not be updated by refresh() and would not be given to the surface.
core::ui::StatCard* TableauDeBordScreen::_buildStatCard(const QString& label, qint64 Figures::*figure,
                                                        const QString& icon, const QColor& colour)
{
    auto* card = new core::ui::StatCard(label, icon, {core::ui::StatCardLook::Kind::Tile, colour, {}});
    m_cards.append({card, figure});
    return card;
}

// The cards mix both parts of the reply: the member and baptism totals come from the first, men,
// women and children from the distribution. The member total is shown as received, not summed from
// the other three.
QWidget* TableauDeBordScreen::_buildGeneralStats()
{
    m_grid = new TableauDeBordStatGrid;
    m_grid->addCard(_buildStatCard(QStringLiteral("Total Fidèles"), &Figures::totalFideles,
                                   QStringLiteral("groups"), theme::kGreenDark));
    m_grid->addCard(_buildStatCard(QStringLiteral("Total Hommes"), &Figures::hommes, QStringLiteral("male"),
                                   theme::kBlueDark));
    m_grid->addCard(_buildStatCard(QStringLiteral("Total Femmes"), &Figures::femmes, QStringLiteral("female"),
                                   theme::kPink700));
    m_grid->addCard(_buildStatCard(QStringLiteral("Total Enfants"), &Figures::enfants,
                                   QStringLiteral("child_care"), theme::kOrange700));
    m_grid->addCard(_buildStatCard(QStringLiteral("Total Baptisés"), &Figures::totalBaptises,
                                   QStringLiteral("water"), theme::kPurple700));
    m_grid->addCard(_buildStatCard(QStringLiteral("Total Non-Baptisés"), &Figures::totalNonBaptises,
                                   QStringLiteral("cancel"), theme::kRed));
    return m_grid;
}

// Rows are recorded in the order of the calls, and that order is their index in refresh().
TableauDeBordLegendItem* TableauDeBordScreen::_buildLegendItem(const QColor& colour, const QString& label)
{
    auto* item = new TableauDeBordLegendItem(colour, label);
    m_legend.append(item);
    return item;
}

QWidget* TableauDeBordScreen::_buildDemographicChart()
{
    core::ui::PieChartStyle style;
    style.holeRadius = 60;
    style.sectionRadius = 100;
    style.sectionGap = 4;
    style.background = Qt::white;
    style.titleFont = theme::font(theme::kMontserrat, 16, QFont::Bold);
    style.iconSize = 28;
    style.iconShadow = Qt::black;
    // The pie and the legend have no parent yet; both are handed to the chart card, which lays
    // them out.
    m_pie = new core::ui::PieChart(style);

    auto* legend = new QWidget;
    legend->setObjectName(QStringLiteral("legend"));
    auto* rows = new QVBoxLayout(legend);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The colours repeat those of the matching pie sections and stat cards. Change them together,
    // or the legend would no longer identify the slices.
    rows->addWidget(_buildLegendItem(theme::kBlueDark, QStringLiteral("Hommes")));
    rows->addWidget(_buildLegendItem(theme::kPink700, QStringLiteral("Femmes")));
    rows->addWidget(_buildLegendItem(theme::kOrange700, QStringLiteral("Enfants")));

    m_chartCard = new TableauDeBordChartCard(m_pie, legend);
    return m_chartCard;
}

} // namespace accounts
