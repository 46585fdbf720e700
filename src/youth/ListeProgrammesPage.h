#pragma once

#include "youth/ActivityApi.h"

#include "core/ui/LatestRequest.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace core::ui {
class LoadView;
} // namespace core::ui

namespace youth {

// A programme date as the cards show it: "15 janv..2024", "05 mars.2024"; a text that is not a date
// is shown as it is.
QString programmeDate(const QString& text);

// The youth programme entries of the session church for one year, one card each; deletion after a
// confirmation and the entry form in a dialog. Built once by the shell.
class ListeProgrammesPage : public QWidget {
    Q_OBJECT
public:
    // `role`: the fixed text "admin" the shell gives.
    explicit ListeProgrammesPage(const QString& role, QWidget* parent = nullptr);
    QString role() const { return m_role; }

    // "nochurch", "loading", "error", "empty" or "list".
    QString shownView() const;
    QString errorText() const;
    int selectedYear() const { return m_year; }
    const QList<Programme>& programmes() const { return m_programmes; }

    void _onYearChanged(int year);
    void refreshList();

private:
    void _loadNomEgliseAndFetchPrograms();
    void _fetchProgrammes();
    void _deleteProgramme(qint64 id);
    void _showAddProgrammePopup();
    QWidget* buildCard(const Programme& programme);
    void render();

    QString m_role;
    std::optional<QString> m_church;
    int m_year = 0;
    QList<int> m_years;
    QList<Programme> m_programmes;
    std::optional<QString> m_error;
    core::ui::LatestRequest m_load;

    QComboBox* m_yearBox = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QWidget* m_noChurchView = nullptr;
    QWidget* m_emptyView = nullptr;
    QWidget* m_listView = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace youth
