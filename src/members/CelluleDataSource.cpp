/*
 * Presents a list of cells as a flat, read-only table model. The list is set once by the
 * constructor, so the model announces no changes; showing other cells takes a new model.
 */
#include "members/CelluleDataSource.h"

#include "core/format/PlainText.h"

namespace members {

CelluleDataSource::CelluleDataSource(QList<Cellule> cellules, QObject* parent)
    : QAbstractTableModel(parent), m_cellules(std::move(cellules))
{
}

int CelluleDataSource::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must report zero.
    return parent.isValid() ? 0 : int(m_cellules.size());
}

int CelluleDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CelluleDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cellules.size())
        return {};
    // The tooltip is made from the cell's own display text by one nested call, so the two cannot
    // differ.
    if (role == Qt::ToolTipRole)
        return core::format::plainToolTip(data(index, Qt::DisplayRole));
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const Cellule& c = m_cellules.at(index.row());
    switch (index.column()) {
    case NomCellule:
        return c.nom_cellule;
    case Responsable:
        return c.responsable;
    case Quartier:
        return c.quartier;
    case Jour:
        return c.jour;
    case Horaire:
        return c.horaire;
    // Actions has no text of its own and ends here.
    default:
        return {};
    }
}

} // namespace members
