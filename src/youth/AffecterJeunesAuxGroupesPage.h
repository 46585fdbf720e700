#pragma once

#include "youth/Group.h"
#include "youth/Youth.h"

#include "core/backend/Outcome.h"
#include "core/ui/LoadView.h"

namespace core::ui {
class RecyclingList;
}

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace youth {

// "Affecter Jeunes aux Groupes": the church's youths in no group, searched by name and checked, put
// into one group in one request. Closes itself with true after a successful assignment.
class AffecterJeunesAuxGroupesPage : public QWidget {
    Q_OBJECT
public:
    explicit AffecterJeunesAuxGroupesPage(QWidget* parent = nullptr);

    // For the tests and the benchmark.
    const QList<Youth>& unassigned() const { return m_unassigned; }
    QList<Youth> shownYouth() const;
    const QList<Group>& groups() const { return m_groups; }
    std::optional<Group> selectedGroup() const { return m_selectedGroup; }
    const QStringList& selectedIds() const { return m_selectedIds; }
    bool isLoading() const { return m_loading; }
    // The youths' rows on screen, top first: tick boxes named after each youth.
    QList<QCheckBox*> shownRows() const;
    // An assignment timed out: the server may have made it all the same, and the list behind reads
    // itself again when this page closes.
    bool mayHaveSaved() const { return m_mayHaveSaved; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    QString shownView() const;

    void setSearchText(const QString& text);
    void toggle(const QString& id);
    void _fetchData();
    void _assignYouthToGroup();

private:
    void _loadEgliseLocaleAndFetchData();
    void fetchGroupList(quint64 generation);
    void _filterYouth();
    void finishLoad(quint64 generation);
    // Shows `text` for a failed read; false when the load ends there (the lists emptied).
    bool failLoad(const QString& text, const core::Problem& problem);
    void dropYouth();  // the loaded youths and the shown rows
    void dropGroups(); // the groups and the chosen one
    void refresh();

    std::optional<QString> m_egliseLocale;
    QList<Youth> m_unassigned;
    QList<QString> m_lowerNames;       // the full names in lower case, once per load
    QList<int> m_shown;                // positions in m_unassigned
    std::optional<QString> m_shownFor; // the search, in lower case, m_shown holds the finds of
    QList<Group> m_groups;
    std::optional<Group> m_selectedGroup;
    QStringList m_selectedIds; // in the order they were chosen
    // It loads as soon as it is built: it shows its loading view from the first, with no field to take
    // the focus before its lists have come.
    bool m_loading = true;
    bool m_mayHaveSaved = false;
    quint64 m_generation = 0;
    std::optional<QString> m_errorMessage;
    QString m_searchText;

    core::ui::LoadView* m_body = nullptr;
    QWidget* m_contentView = nullptr;
    QComboBox* m_groupBox = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_youthArea = nullptr;
    QLabel* m_noYouth = nullptr;
    core::ui::RecyclingList* m_list = nullptr;
    QPushButton* m_assign = nullptr;
};

} // namespace youth
