#pragma once

#include "members/FideleData.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QList>

namespace members {

// The rows of the table layout: the members of the page shown, never the whole list.
class FidelesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Numero, Photo, Nom, Prenoms, Profession, Responsabilite, Telephone, Actions, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setFideles(QList<FideleData> fideles);
    const FideleData& fidele(int row) const { return m_fideles.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static bool isSortable(int column) { return column != Photo && column != Actions; }
    static Qt::Alignment alignment(int column);

private:
    QList<FideleData> m_fideles;
};

// The heading row: light blue, labels in Montserrat extra-bold, the sort column marked by an arrow.
class FidelesHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FidelesHeader(QWidget* parent = nullptr);
    void setSort(int column, bool ascending);
    int sortColumn() const { return m_column; }
    bool sortAscending() const { return m_ascending; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    int m_column = 0;
    bool m_ascending = true;
};

} // namespace members
