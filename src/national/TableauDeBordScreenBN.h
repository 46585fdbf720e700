#pragma once

#include "core/ui/LatestRequest.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace national {

// The eight national totals of the association, read with the administrator type once the shell
// knows the church.
struct BasicDashboardData {
    qint64 total_hommes = 0;
    qint64 total_femmes = 0;
    qint64 total_baptises = 0;
    qint64 total_non_baptises = 0;
    qint64 total_enfants = 0;
    qint64 total_pasteurs = 0;
    qint64 total_eglises = 0;
    qint64 total_fideles = 0;

    // The reply's `data`: a missing or null total counts 0, any other kind of value than an integer
    // throws DecodeError; a missing or null `data` gives zeros.
    static BasicDashboardData fromJson(const QJsonObject& reply);
};

class TableauDeBordScreenBN : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBordScreenBN(const QString& churchName, QWidget* parent = nullptr);

    QString churchName() const { return m_churchName; }
    // A name that differs from the one held loads the totals again.
    void setChurchName(const QString& churchName);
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

    QString m_churchName;
    core::ui::LatestRequest m_request;
    QList<QLabel*> m_values;
};

} // namespace national
