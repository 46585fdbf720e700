#pragma once

#include "core/session/ChurchName.h"
#include "core/ui/LatestRequest.h"

#include "members/Cellule.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;

namespace core::ui {
class LoadView;
class PaginatedTable;
} // namespace core::ui

namespace members {

class CelluleDataSource;

// The neighbourhood cells of the church the shell names: a search over the loaded list, a paginated
// table, deletion after confirmation and the entry form pushed as a page.
class ListeCellulesDovuduzScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListeCellulesDovuduzScreen(const core::SessionChurch& church, QWidget* parent = nullptr);

    enum class LoadState { Waiting, Failed, Done };
    QString nomEglise() const { return m_church.shownName(); }
    LoadState loadState() const { return m_loadState; }
    QString failureText() const { return m_failureText; }
    const QList<Cellule>& cellules() const { return m_cellules; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _filterCellules();
    void _deleteCellule(const QString& id, const QString& nom);
    void _showCustomSnackBar(const QColor& color, const QString& icon, const QString& message);
    QWidget* _buildSearchBar();
    core::ui::LoadView* buildLoadView();
    QWidget* buildEmptyView();
    QWidget* buildTableView();
    void render();
    QList<Cellule> filtered(const QList<Cellule>& cellules) const;

    core::SessionChurch m_church;
    QString m_searchText;
    LoadState m_loadState = LoadState::Waiting;
    QString m_failureText;
    QList<Cellule> m_cellules; // the loaded cells that match the search
    core::ui::LatestRequest m_load;
    // The search field's text, cursor and selection as last seen: only a change of them counts.
    QString m_searchValue;

    QLineEdit* m_searchController = nullptr;
    QTimer* m_searchChange = nullptr;
    QWidget* m_searchBar = nullptr;
    core::ui::LoadView* m_content = nullptr;
    core::ui::PaginatedTable* m_table = nullptr;
    CelluleDataSource* m_dataSource = nullptr;
};

} // namespace members
