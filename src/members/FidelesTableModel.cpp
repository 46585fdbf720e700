/*
 * Presents the members as a flat, read-only table whose rows are pointers. Each read goes through
 * m_rows; m_owned only keeps the members alive when they were given by value through setFideles().
 * Both setters swap the rows inside a model reset, so attached views drop their old indexes.
 */
#include "members/FidelesTableModel.h"

#include "core/format/PlainText.h"

namespace members {

void FidelesTableModel::setFideles(QList<FideleData> fideles)
{
    beginResetModel();
    m_owned = std::move(fideles);
    m_rows.clear();
    m_rows.reserve(m_owned.size());
    // Filled after the move, so that the pointers lead into m_owned itself. The const walk keeps
    // the list from detaching; they stay good until a setter replaces it.
    for (const FideleData& fidele : std::as_const(m_owned))
        m_rows.append(&fidele);
    endResetModel();
}

void FidelesTableModel::setRows(QList<const FideleData*> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Let go only after m_rows has been replaced, as the old rows may point into it.
    m_owned.clear();
    endResetModel();
}

int FidelesTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FidelesTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::Alignment FidelesTableModel::alignment(int column)
{
    if (column == Numero || column == Photo || column == Actions)
        return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant FidelesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FideleData& f = *m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(index.column()));
    // The tooltip repeats the cell's display text, so a cut-off value can be read whole.
    if (role == Qt::ToolTipRole)
        return core::format::plainToolTip(data(index, Qt::DisplayRole));
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Numero:
        return f.id.value_or(QString());
    case Nom:
        return f.nom.value_or(QString());
    case Prenoms:
        return f.prenom.value_or(QString());
    case Profession:
        return f.profession.value_or(QString());
    case Responsabilite:
        return f.responsabilite.value_or(QString());
    case Telephone:
        return f.telephone.value_or(QString());
    // The photo and actions columns have no text of their own.
    default:
        break;
    }
    return {};
}

QVariant FidelesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::ToolTipRole && section == Photo)
        return QStringLiteral("Photo du fidèle");
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    if (role != Qt::DisplayRole)
        return {};
    // Indexed by section, so the headings must keep the order of the Column enum.
    static const QStringList headings = {
        QStringLiteral("N°"),        QStringLiteral("Photo"),      QStringLiteral("Nom"),
        QStringLiteral("Prénoms"),   QStringLiteral("Profession"), QStringLiteral("Responsabilité"),
        QStringLiteral("Téléphone"), QStringLiteral("Actions"),
    };
    return section >= 0 && section < headings.size() ? QVariant(headings.at(section)) : QVariant();
}

} // namespace members
