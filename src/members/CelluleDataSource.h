#pragma once

#include "members/Cellule.h"

#include <QAbstractTableModel>
#include <QList>

namespace members {

// The rows of the cell table, one per cell in list order.
class CelluleDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NomCellule, Responsable, Quartier, Jour, Horaire, Actions, ColumnCount };

    explicit CelluleDataSource(QList<Cellule> cellules, QObject* parent = nullptr);

    const QList<Cellule>& cellules() const { return m_cellules; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Cellule> m_cellules;
};

} // namespace members
