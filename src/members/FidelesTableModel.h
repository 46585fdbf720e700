#pragma once

#include "members/FideleData.h"

#include <QAbstractTableModel>
#include <QList>

namespace members {

// The rows of the table layout: the members the search and sort leave, in order; the table pages them.
class FidelesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Numero, Photo, Nom, Prenoms, Profession, Responsabilite, Telephone, Actions, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setFideles(QList<FideleData> fideles);
    // The same without a copy: the rows point into a list that the caller keeps, unchanged, until it
    // gives the model other rows.
    void setRows(QList<const FideleData*> rows);
    const FideleData& fidele(int row) const { return *m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static bool isSortable(int column) { return column != Photo && column != Actions; }
    static Qt::Alignment alignment(int column);

private:
    QList<FideleData> m_owned; // the rows of setFideles
    QList<const FideleData*> m_rows;
};

} // namespace members
