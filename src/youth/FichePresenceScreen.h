#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace core::ui {
class FilledTextField;
class LoadView;
} // namespace core::ui

namespace youth {

// The attendance sheet of one youth activity: its date, its type, and a checklist of the church's
// youths with a name search. Youths are named by display name ("nom prenom"); youths whose names
// are equal share one check. The sheet stays open after a save and starts again empty.
class FichePresenceScreen : public QWidget {
    Q_OBJECT
public:
    explicit FichePresenceScreen(QWidget* parent = nullptr);

    // "loading", "error", "empty" or "list".
    QString shownView() const;
    QString errorText() const { return m_error.value_or(QString()); }
    // The display names of the rows shown, in order.
    QStringList shownNames() const;
    // The display names checked, in the order they were first loaded.
    QStringList checkedNames() const;
    int checkedCount() const { return m_checkedCount; }
    int loadedCount() const { return int(m_jeunes.size()); }
    QString countText() const;
    std::optional<QDate> selectedDate() const { return m_date; }

    void _fetchJeunes();
    void _submitPresence();
    // Checks or unchecks every row of that display name.
    void setPresent(const QString& name, bool present);

private:
    void _loadEgliseLocaleAndFetchJeunes();
    void _filterJeunes();
    void _updateCheckedCount();
    void _showResultDialog(const QString& title, const QString& message, const QColor& color);
    void resetSheet();
    void render();

    std::optional<QString> m_church;
    QStringList m_jeunes; // the names, in the reply's order
    QStringList m_filtered;
    QStringList m_order;
    QHash<QString, bool> m_present;
    int m_checkedCount = 0;
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
    std::optional<QDate> m_date;
    quint64 m_loadTicket = 0;

    core::ui::FilledTextField* m_dateField = nullptr;
    core::ui::FilledTextField* m_typeField = nullptr;
    core::ui::FilledTextField* m_searchField = nullptr;
    QLabel* m_count = nullptr;
    core::ui::LoadView* m_area = nullptr;
    QWidget* m_emptyView = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyHint = nullptr;
    QWidget* m_listView = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QStackedWidget* m_submitArea = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace youth
