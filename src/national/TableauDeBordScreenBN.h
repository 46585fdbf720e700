#pragma once

#include "core/session/ChurchName.h"

#include "core/ui/LatestRequest.h"
#include "national/BasicDashboardData.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace core::ui {
class LoadView;
class StatCard;
} // namespace core::ui

namespace national {

class TableauDeBordScreenBN : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBordScreenBN(const core::SessionChurch& church, QWidget* parent = nullptr);

    const core::SessionChurch& church() const { return m_church; }
    // A church that differs from the one held loads the totals again.
    void setChurch(const core::SessionChurch& church);
    // The eight values of the cards, in card order.
    QStringList shownValues() const;
    // The cards show totals that loaded.
    bool totalsShown() const;
    // The words shown in place of the cards (a failure, no church), when they are.
    std::optional<QString> failureText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fetchData();
    void show(const QString& uniform);
    void show(const BasicDashboardData& data);
    QWidget* _buildStatCard(const QString& title, const QString& icon, const QColor& start,
                            const QColor& end);

    core::SessionChurch m_church;
    core::ui::LatestRequest m_request;
    core::ui::LoadView* m_view = nullptr;
    QList<core::ui::StatCard*> m_cards;
};

} // namespace national
