#pragma once

#include "core/session/ChurchName.h"

#include "core/ui/LatestRequest.h"
#include "national/BasicDashboardData.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace core::ui {
class StatCard;
}

namespace national {

class TableauDeBordScreenBN : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBordScreenBN(const core::SessionChurch& church, QWidget* parent = nullptr);

    const core::SessionChurch& church() const { return m_church; }
    // A church that differs from the one held loads the totals again.
    void setChurch(const core::SessionChurch& church);
    // The eight values shown, in card order.
    QStringList shownValues() const;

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
    QList<core::ui::StatCard*> m_cards;
};

} // namespace national
