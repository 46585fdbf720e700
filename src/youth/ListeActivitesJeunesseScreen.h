#pragma once

#include "youth/ActivityApi.h"

#include "core/ui/LatestRequest.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class QLabel;

namespace core::ui {
class FilledTextField;
class LoadView;
} // namespace core::ui

namespace youth {

// The youth activities of the session church as cards, narrowed to a date range on demand, with
// the entry form in a dialog and deletion after a confirmation. Built once by the shell.
class ListeActivitesJeunesseScreen : public QWidget {
    Q_OBJECT
public:
    // `role`: the fixed text "admin" the shell gives.
    explicit ListeActivitesJeunesseScreen(const QString& role, QWidget* parent = nullptr);
    QString role() const { return m_role; }

    // "loading", "error", "empty" or "list".
    QString shownView() const;
    QString errorText() const { return m_error.value_or(QString()); }
    const QList<Activity>& activities() const { return m_activities; }
    std::optional<QDate> startDate() const { return m_start; }
    std::optional<QDate> endDate() const { return m_end; }

    // Loads with the current filter dates.
    void _fetchActivitesJeunesse();

private:
    void _loadEgliseLocaleAndFetchActivites();
    // Makes `field` the start or end date filter, filled by the date picker.
    void pickDatesInto(core::ui::FilledTextField* field, bool start);
    void _supprimerActivite(const QString& id);
    void _showAddActivitePopup();
    void _resetFilters();
    QWidget* buildCard(const Activity& activity);
    void render();

    QString m_role;
    std::optional<QString> m_church;
    QList<Activity> m_activities;
    std::optional<QString> m_error;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    core::ui::LatestRequest m_load;

    core::ui::FilledTextField* m_startField = nullptr;
    core::ui::FilledTextField* m_endField = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_listView = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace youth
