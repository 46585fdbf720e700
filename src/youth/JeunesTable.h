#pragma once

#include "youth/Jeune.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace core::ui {
class PaginatedTable;
}

namespace youth {

class JeunesQuery;

// The youth register's accent: its headings, buttons and links.

// The rows of the page on show.
class JeunesTableModel : public QAbstractTableModel {
public:
    enum Column { Photo, Nom, Civilite, Domicile, Profession, Responsabilite, Baptise, Actions, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<const Jeune*> rows);
    const Jeune& row(int index) const { return *m_rows.at(index); }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<const Jeune*> m_rows;
};

// The register's table: one page of youths with their photo, baptism badge and row menu, and the
// "Précédent"/"Suivant" links under it. The page it shows comes from the query.
class JeunesTable : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(const Jeune&)>;

    // `onTurn` is handed -1 or +1 when a link asks for the page before or after.
    JeunesTable(Action onEdit, Action onDelete, std::function<void(int)> onTurn, QWidget* parent = nullptr);

    // The rows of the query's current page.
    void showRows(const JeunesQuery& query);
    // The range text and the links, as the query stands.
    void showPager(const JeunesQuery& query);

private:
    Action m_onEdit;
    Action m_onDelete;
    core::ui::PaginatedTable* m_table = nullptr;
    JeunesTableModel* m_model = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_range = nullptr;
};

} // namespace youth
