/*
 * Serves a fixed list of visitors to a Qt table view and passes delete requests on to a callback.
 * The list is set in the constructor and no method changes it, so the model has no change signals
 * to send; new data needs a new model. Cell content is chosen by column and role in data(), while
 * requestDelete() works from the row alone.
 */
#include "members/VisiteurDataSource.h"

#include "core/format/PlainText.h"
#include "core/ui/Theme.h"

namespace members {

VisiteurDataSource::VisiteurDataSource(QList<Visiteur> visiteurs, std::function<void(qint64 id)> onDelete,
                                       QObject* parent)
    : QAbstractTableModel(parent), m_visiteurs(std::move(visiteurs)), m_onDelete(std::move(onDelete))
{
}

void VisiteurDataSource::requestDelete(int row) const
{
    // The `hasId` test matters because a visitor without an identifier keeps ID_VISITEUR at 0,
    // which would otherwise reach the callback as if it were real. The range test comes first, as
    // QList::at() must not be given a row outside the list.
    if (row < 0 || row >= m_visiteurs.size() || !m_visiteurs.at(row).hasId || !m_onDelete)
        return;
    m_onDelete(m_visiteurs.at(row).ID_VISITEUR);
}

int VisiteurDataSource::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent, meaning a cell, has none.
    return parent.isValid() ? 0 : int(m_visiteurs.size());
}

int VisiteurDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VisiteurDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_visiteurs.size())
        return {};
    const Visiteur& v = m_visiteurs.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case NomPrenom:
            return v.nom_prenom;
        case DateVisite:
            return v.dateVisiteText();
        case Provenance:
            return v.provenance;
        case Contact:
            return v.contact;
        case LieuHabitation:
            return v.lieu_habitation;
        case Sexe:
            return v.sexe;
        case Chretien:
            // The cell shows an icon; its words are for screen readers only.
            return role == Qt::AccessibleTextRole
                       ? QVariant(v.chretien ? QStringLiteral("Oui") : QStringLiteral("Non"))
                       : QVariant();
        // Actions lands here and so has no text of its own.
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == Chretien) {
        return v.chretien ? core::theme::iconPixmap(QStringLiteral("check_circle"), 20,
                                                    core::theme::kVisitorSuccess, 2.0)
                          : core::theme::iconPixmap(QStringLiteral("cancel"), 20, core::theme::kDanger, 2.0);
    }
    // The tooltip repeats the cell's display text by asking data() again with DisplayRole. The two
    // columns left out have no display text to repeat.
    if (role == Qt::ToolTipRole && index.column() != Chretien && index.column() != Actions)
        return core::format::plainToolTip(data(index, Qt::DisplayRole));
    return {};
}

} // namespace members
