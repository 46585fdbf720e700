#pragma once

#include "youth/BasicDashboardData.h"

#include "core/ui/LatestRequest.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QLabel;

namespace core::ui {
class StatCard;
}

namespace youth {

// The statistics page's own service: the counts of one church, or the description of why there are
// none ("Exception: Impossible de se connecter au serveur ou de charger les données: Exception: …").
class ApiService {
public:
    using Result = std::variant<BasicDashboardData, QString>;
    static void fetchBasicDashboardData(const QString& churchName, QObject* context,
                                        std::function<void(const Result&)> done);
};

// The youth organisation's statistics: six counts on coloured cards, loaded for a real church name
// only and again whenever the shell hands over another one.
class TableauDeBordScreenYULMARO : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBordScreenYULMARO(const QString& churchName, QWidget* parent = nullptr);

    // The shell's rebuild with a church name: a name other than the current one reloads.
    void setChurchName(const QString& churchName);
    QString churchName() const { return m_churchName; }

    // What the cards show ("..." while pending), and the error text when the load failed.
    QStringList values() const;
    std::optional<QString> errorText() const;
    bool isPending() const { return m_request.isLoading(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fetchData();
    void show(const ApiService::Result& result);
    void showValues(const QStringList& values);
    void layoutCards();

    QString m_churchName;
    core::ui::LatestRequest m_request;
    QWidget* m_grid = nullptr;
    QList<core::ui::StatCard*> m_cards;
    QLabel* m_error = nullptr;
};

} // namespace youth
