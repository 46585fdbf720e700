#pragma once

#include "youth/BasicDashboardData.h"

#include "core/backend/Outcome.h"
#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

namespace core::ui {
class LoadView;
class StatCard;
} // namespace core::ui

namespace youth {

// The statistics page's own service: the counts of one church, or the problem that kept them away.
class ApiService {
public:
    using Result = std::variant<BasicDashboardData, core::Problem>;
    static void fetchBasicDashboardData(const QString& churchName, QObject* context,
                                        std::function<void(const Result&)> done);
};

// The youth organisation's statistics: six counts on coloured cards, loaded for a named church only
// and again whenever the shell hands over another one. While the church is read the cards wait; with
// no church the missing-church message stands alone, no count beside it.
class TableauDeBordScreenYULMARO : public QWidget {
    Q_OBJECT
public:
    explicit TableauDeBordScreenYULMARO(const core::SessionChurch& church, QWidget* parent = nullptr);

    // The shell's rebuild with the church: another church than the current one reloads.
    void setChurch(const core::SessionChurch& church);
    const core::SessionChurch& church() const { return m_church; }

    // What the cards hold ("..." while pending), whether they show, and the error text or the
    // missing-church message in their place.
    QStringList values() const;
    bool countsShown() const;
    std::optional<QString> errorText() const;
    bool isPending() const { return m_request.isLoading(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _fetchData();
    void show(const ApiService::Result& result);
    void showValues(const QStringList& values);
    void layoutCards();

    core::SessionChurch m_church;
    core::ui::LatestRequest m_request;
    core::ui::LoadView* m_view = nullptr;
    QWidget* m_grid = nullptr;
    QList<core::ui::StatCard*> m_cards;
};

} // namespace youth
