#pragma once

#include "youth/JeunesQuery.h"

#include "core/backend/Outcome.h"
#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace youth {

class JeunesTable;

// "Liste des Jeunes": the youth register of the session church. Loads the whole list, searches,
// filters by civility and pages it in memory, adds, changes and deletes youths, and prints the
// filtered list.
class ListeJeunesPageYULMARO : public QWidget {
    Q_OBJECT
public:
    explicit ListeJeunesPageYULMARO(QWidget* parent = nullptr);

    // What the page holds, for its tests.
    const JeunesQuery& query() const { return m_query; }
    bool isLoading() const { return m_request.isLoading() || m_deleting; }
    QString errorMessage() const { return m_errorMessage; }
    // The view shown: "skeleton", "error", "table", "noResult" or "empty".
    QString shownView() const;

    void _fetchJeunes();
    // What the load does with its outcome, once it has arrived.
    void _applyListeJeunes(const core::Outcome<QList<Jeune>>& jeunes);

private:
    void _loadEgliseLocaleAndFetchJeunes();
    void _filterJeunes();
    void _updateJeunesOnPage();
    void _confirmDelete(const Jeune& jeune);
    void _deleteJeune(const QString& id, const std::function<void(bool)>& close);
    void _printJeunesList();
    void openEntry();
    void openModification(const Jeune& jeune);
    void failLoad(const QString& message);
    void refresh();

    QWidget* _buildAppBar();
    QWidget* _buildFilters();
    QWidget* _buildTable();
    static QWidget* _buildLoadingSkeletonCustomTable(QWidget* parent);
    static core::ui::LoadViewLook _errorMessageLook();
    QWidget* _buildEmptyListMessage();
    QWidget* _buildNoSearchResultsMessage();

    core::SessionChurch m_egliseLocale = core::SessionChurch::loading();
    JeunesQuery m_query;
    core::ui::LatestRequest m_request;
    bool m_deleting = false;
    bool m_printing = false;
    QString m_errorMessage;

    QLabel* m_total = nullptr;
    QLabel* m_churchLabel = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_civilite = nullptr;
    QComboBox* m_perPage = nullptr;
    core::ui::LoadView* m_content = nullptr;
    QWidget* m_tableView = nullptr;
    QWidget* m_noResult = nullptr;
    QLabel* m_emptyLabel = nullptr;
    JeunesTable* m_table = nullptr;
};

} // namespace youth
