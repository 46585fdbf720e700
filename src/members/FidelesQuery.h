#pragma once

#include "members/FideleData.h"

#include <QList>
#include <QString>

namespace members {

// What the member register shows of the loaded list: the members that match the search, in the
// chosen order, one page at a time. No widget: the page draws whatever this holds.
//
// Columns are those of FidelesTableModel; the photo and actions columns do not sort (every member
// compares equal there, so the reply's order stands).
class FidelesQuery {
public:
    // A new list: the search, sort and page are applied again by the next filter().
    void setFideles(QList<FideleData> fideles);
    const QList<FideleData>& all() const { return m_all; }

    // Keeps the members whose name, first name, phone, home, role or profession holds `text`,
    // small and capital letters alike; a blank takes part. Back to page 1.
    void filter(const QString& text);
    // Orders the kept members; the page stays.
    void sort(int column, bool ascending);
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    // Pages count from 1; a page beyond either end is clamped (an empty list stays on page 1).
    void goToPage(int page);
    int currentPage() const { return m_currentPage; }
    int totalPages() const;
    // Ignored unless positive; back to page 1.
    void setRowsPerPage(int rows);
    int rowsPerPage() const { return m_rowsPerPage; }

    qsizetype filteredCount() const { return m_filtered.size(); }
    QList<FideleData> filtered() const;
    // Into all(): valid until the next setFideles().
    QList<const FideleData*> filteredPointers() const;
    QList<FideleData> currentPageFideles() const;

    // Makes the search keys now rather than at the first keystroke.
    void prepareSearch();

private:
    const QList<int>& orderFor(int column);
    void keep(const QList<int>& candidates, const QString& needle);

    QList<FideleData> m_all;
    // Per member, made once per list: the six searched fields in small letters (a null text for an
    // absent field) and the id as a number, so that a keystroke or a sort only compares.
    struct SearchKeys {
        QString fields[6];
    };
    QList<SearchKeys> m_searchKeys;
    QList<qint64> m_idNumbers;
    QList<int> m_filtered; // indices into m_all, in the current order
    // Per sortable column, every member in ascending order, made at its first use after a new
    // list: a search walks it instead of sorting, and a sort picks the kept members out of it.
    QList<int> m_orders[8];
    // The search that gave m_filtered: a longer text that holds it only narrows the list.
    QString m_filterNeedle;
    bool m_filterValid = false;

    int m_currentPage = 1;
    int m_rowsPerPage = 10;
    int m_sortColumn = 0;
    bool m_sortAscending = true;
};

} // namespace members
