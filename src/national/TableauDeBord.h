#pragma once

#include "core/session/ChurchName.h"

#include "core/ui/LatestRequest.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace core::ui {
class LoadView;
class PieChart;
} // namespace core::ui

namespace national {

// The youth organisation's national figures: men, women and children with their shares in a ring
// chart, then churches, youths, baptised and non-baptised. The church name only titles the page.
class TableauDeBord : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBord(const core::SessionChurch& church, QWidget* parent = nullptr);

    void setChurch(const core::SessionChurch& church);
    QString title() const;
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    bool hasChartData() const { return m_hasChartData; }
    // The figure of a reply key as shown (a figure that is none counts 0).
    qint64 figure(const QString& key) const;
    // The legend's shares, women, men, children: "66.7%".
    QStringList legendShares() const;
    core::ui::PieChart* chart() const { return m_chart; }

    void _fetchDashboardData();

private:
    void _calculatePopulationForChart();
    void refresh();
    QWidget* _buildDashboardCardWithDetails();
    QWidget* _buildDashboardCard(const QString& icon, const QColor& colour, const QString& title,
                                 QLabel** value);
    QWidget* _buildLegendItem(const QColor& colour, const QString& label, QLabel** share);

    core::SessionChurch m_church;
    core::ui::LatestRequest m_request;
    QList<QPair<QString, std::optional<qint64>>> m_figures;
    double m_total = 0;
    double m_femmes = 0;
    double m_hommes = 0;
    double m_enfants = 0;
    bool m_hasChartData = false;
    bool m_isLoading = true;
    QString m_errorMessage;

    QLabel* m_title = nullptr;
    core::ui::LoadView* m_view = nullptr;
    QLabel* m_rows[3] = {};
    QLabel* m_totalLine = nullptr;
    QStackedWidget* m_chartArea = nullptr;
    core::ui::PieChart* m_chart = nullptr;
    QLabel* m_shares[3] = {};
    QLabel* m_cards[4] = {};
};

} // namespace national
