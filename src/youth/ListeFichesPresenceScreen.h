#pragma once

#include "youth/ActivityApi.h"

#include "core/ui/LatestRequest.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace core::ui {
class CardGrid;
class FilledTextField;
class LoadView;
} // namespace core::ui

namespace youth {

// One activity of the attendance list: the rows of one date text and one type text.
struct ActivityGroup {
    QString dateActivite;
    QString typeActivite;
    QStringList presentJeunes;

    bool operator==(const ActivityGroup&) const = default;
};

// The attendance rows grouped by date text and type text together, in the order of their first
// row, then newest day first; groups whose date does not read as a day come last, in that order.
QList<ActivityGroup> groupAttendanceRows(const QList<AttendanceRow>& rows);

// A date text as the cards show it: "14 juin 2025" (or with the weekday: "samedi 14 juin 2025"); a
// text that is not a date is shown as it is.
QString attendanceCardDate(const QString& text);
QString attendanceDetailsDate(const QString& text);

// The youth shell's page of attendance sheets: one card per activity, newest first, within an
// optional date range; opens a new sheet, an activity's details, and deletes an activity's sheet.
class ListeFichesPresenceScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeFichesPresenceScreen(QWidget* parent = nullptr);

    // "loading", "error", "empty" or "list".
    QString shownView() const;
    QString errorText() const { return m_error.value_or(QString()); }
    const QList<ActivityGroup>& groups() const { return m_groups; }

    void _fetchFichesPresence();

private:
    void _loadEgliseLocaleAndFetchFiches();
    // Makes `field` the start or end date filter, filled by the date picker.
    void pickDatesInto(core::ui::FilledTextField* field, bool start);
    void _confirmAndDeleteFiche(const QString& date, const QString& type);
    void openSheet();
    void openDetails(const ActivityGroup& group);
    QWidget* buildCard(const ActivityGroup& group);
    void render();

    std::optional<QString> m_church;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    QList<ActivityGroup> m_groups;
    std::optional<QString> m_error;
    bool m_deleting = false;
    core::ui::LatestRequest m_load;

    core::ui::FilledTextField* m_startField = nullptr;
    core::ui::FilledTextField* m_endField = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_listView = nullptr;
    core::ui::CardGrid* m_grid = nullptr;
};

// The read-only details of one activity's attendance: its type, date, church and the youths present.
class DetailsPresenceActiviteScreen : public QWidget {
    Q_OBJECT
public:
    DetailsPresenceActiviteScreen(const QString& dateActivite, const QString& typeActivite,
                                  const QString& eglise, const QStringList& presentJeunes,
                                  QWidget* parent = nullptr);
};

} // namespace youth
