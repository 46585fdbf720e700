#pragma once

#include "members/Visiteur.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

namespace members {

// The rows of the visitor table: one per visitor, in reply order. Replaced whole after each load.
class VisiteurDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NomPrenom,
        DateVisite,
        Provenance,
        Contact,
        LieuHabitation,
        Sexe,
        Chretien,
        Actions,
        ColumnCount
    };

    VisiteurDataSource(QList<Visiteur> visiteurs, std::function<void(qint64 id)> onDelete,
                       QObject* parent = nullptr);

    const QList<Visiteur>& visiteurs() const { return m_visiteurs; }
    // Runs the delete callback for the visitor of `row`, when it has an identifier.
    void requestDelete(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Visiteur> m_visiteurs;
    std::function<void(qint64 id)> m_onDelete;
};

} // namespace members
