#pragma once

#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"
#include "members/FideleData.h"
#include "members/FidelesQuery.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace core::ui {
class LoadView;
class PaginatedTable;
} // namespace core::ui

namespace members {

class FideleCardList;
class FidelesPrintFlow;
class FidelesTableModel;

// "Liste des Fidèles": the local church's member register. Loads the session church's members,
// searches them locally, sorts and pages them in a table (wide) or shows them as cards (narrow),
// opens the entry and modification forms, deletes after confirmation, and prints or saves the
// list as a PDF.
class ListeFidelesPage : public QWidget {
    Q_OBJECT
public:
    enum class LoadState { Pending, Done, Failed };

    explicit ListeFidelesPage(QWidget* parent = nullptr);
    ~ListeFidelesPage() override;

    // What the page holds, for its tests.
    LoadState loadState() const { return m_loadState; }
    const QList<FideleData>& allFideles() const { return m_query.all(); }
    QList<FideleData> filteredFideles() const { return m_query.filtered(); }
    QList<FideleData> _paginatedFideles() const { return m_query.currentPageFideles(); }
    int currentPage() const { return m_query.currentPage(); }
    int totalPages() const { return m_query.totalPages(); }
    int rowsPerPage() const { return m_query.rowsPerPage(); }
    int sortColumn() const { return m_query.sortColumn(); }
    bool sortAscending() const { return m_query.sortAscending(); }
    bool isPdfBusy() const;
    bool showsTable() const;

    void _loadNomEgliseAndFideles();
    void _filterFideles();
    void _sortFideles(int columnIndex, bool ascending);
    void _goToPage(int page);
    void setRowsPerPage(int rows);

    static QString _getPhotoUrl(const std::optional<QString>& photo);
    static bool _isValidImageUrl(const QString& url);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _handleAddFidele();
    void _handleEditFidele(const FideleData& fidele);
    void _handleDeleteFidele(const FideleData& fidele);
    void _handlePrintList();
    void _showSnackBar(const QString& message, const QColor& background);

    QWidget* _buildAppBar();
    QWidget* _buildHeaderCard();
    QWidget* _buildDovuduzLayout();
    QWidget* _buildMobileLayout();
    QWidget* _buildNoDataWidget(const QString& objectName, QLabel** message, QLabel** icon);
    core::ui::LoadView* _buildLoadView();

    void setAllFideles(QList<FideleData> fideles);
    void refresh();
    void refreshList();

    // Member load and lists.
    LoadState m_loadState = LoadState::Done;
    bool m_loadedListEmpty = true; // the member load's own list: a failed or absent load counts as empty
    bool m_churchMissing = false;  // no usable church in the session: nothing was asked for
    QString m_loadError;
    core::ui::LatestRequest m_load;
    core::SessionChurch m_nomEglise = core::SessionChurch::loading();
    std::optional<QString> m_typeAdmin;
    FidelesQuery m_query;
    bool m_wide = true;

    // Widgets.
    QWidget* m_body = nullptr;
    QWidget* m_content = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QLabel* m_total = nullptr;
    core::ui::LoadView* m_listArea = nullptr;
    QWidget* m_emptyView = nullptr;
    QLabel* m_emptyMessage = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QWidget* m_tableLayout = nullptr;
    core::ui::PaginatedTable* m_table = nullptr;
    FidelesTableModel* m_model = nullptr;
    FideleCardList* m_cards = nullptr;
    FidelesPrintFlow* m_print = nullptr;
};

} // namespace members
