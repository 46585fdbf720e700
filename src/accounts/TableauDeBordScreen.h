#pragma once

#include "accounts/AccountsApi.h"
#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace core::ui {
class LoadView;
class PieChart;
class StatCard;
struct PieSection;
} // namespace core::ui

namespace accounts {

class TableauDeBordChartCard;
class TableauDeBordLegendItem;
class TableauDeBordStatGrid;

// The local church's figures: six totals on cards and the split of its members into men, women
// and children as a ring chart with its legend. Both figures' scripts are asked together.
class TableauDeBordScreen : public QWidget {
    Q_OBJECT
public:
    struct Figures {
        qint64 totalFideles = 0;
        qint64 totalBaptises = 0;
        qint64 totalNonBaptises = 0;
        qint64 hommes = 0;
        qint64 femmes = 0;
        qint64 enfants = 0;
    };

    // `church`: the session church the shell hands it.
    explicit TableauDeBordScreen(const core::SessionChurch& church, QWidget* parent = nullptr);

    // Loads both replies and redraws; "Réessayer" and the refresh action call it with the
    // constructor's church. Only the latest load is applied.
    void fetchDashboardData(const core::SessionChurch& church);

    QString nomEglise() const { return m_church.shownName(); }
    bool isBusy() const { return m_isLoading; }
    std::optional<QString> errorText() const { return m_errorMessage; }
    const Figures& figures() const { return m_figures; }
    bool isWide() const { return m_wide; }

    // The largest figure kept: a count above it is taken as this much.
    static constexpr qint64 kMaxFigure = api::kMaxFigure;

    // One decimal, a point, then "%"; 0.0% for every share when the total is not above 0.
    static QString percentageText(qint64 part, qint64 total);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _handleReplies(const api::Statistics& statistics);
    void refresh();
    void applyWidth();
    void _refreshFromPage();

    QWidget* _buildSectionHeader(const QString& title, QWidget* trailing = nullptr);
    QWidget* _buildGeneralStats();
    QWidget* _buildDemographicChart();
    core::ui::StatCard* _buildStatCard(const QString& label, qint64 Figures::*figure, const QString& icon,
                                       const QColor& colour);
    TableauDeBordLegendItem* _buildLegendItem(const QColor& colour, const QString& label);
    core::ui::PieSection _getDemographicSections(int index) const;
    QWidget* buildDataView();

    // State.
    const core::SessionChurch m_church;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    Figures m_figures;
    core::ui::LatestRequest m_latest;
    bool m_wide = true;

    // Views.
    core::ui::LoadView* m_views = nullptr;
    QWidget* m_busyView = nullptr;
    QWidget* m_errorView = nullptr;
    QScrollArea* m_dataView = nullptr;
    QLabel* m_errorLabel = nullptr;
    TableauDeBordStatGrid* m_grid = nullptr;
    QList<QPair<core::ui::StatCard*, qint64 Figures::*>> m_cards;
    TableauDeBordChartCard* m_chartCard = nullptr;
    core::ui::PieChart* m_pie = nullptr;
    QList<TableauDeBordLegendItem*> m_legend;
};

} // namespace accounts
