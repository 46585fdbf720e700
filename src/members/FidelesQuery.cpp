/*
 * Answers search, sort and paging over the loaded members by moving indices about instead of
 * members. m_all stays in the reply's order; m_filtered lists the kept indices, and the pages are
 * slices of it. The search keys, the id numbers and the per-column orders are derived from m_all,
 * so setFideles() drops or rebuilds them together. After it m_filtered is empty until filter()
 * runs.
 */
#include "members/FidelesQuery.h"

#include "members/FidelesTableModel.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace members {

namespace {

// The range test protects m_orders[column]: isSortable() only rules out the photo and actions
// columns, so it would let -1 or 99 through.
bool sorts(int column)
{
    return FidelesTableModel::isSortable(column) && column >= 0 && column < FidelesTableModel::ColumnCount;
}

} // namespace

void FidelesQuery::setFideles(QList<FideleData> fideles)
{
    m_all = std::move(fideles);
    for (QList<int>& order : m_orders)
        order.clear();
    m_filtered.clear();
    // The old needle stays in m_filterNeedle, but this flag keeps filter() from narrowing a result
    // of the previous list.
    m_filterValid = false;
    m_searchKeys.clear();
    m_idNumbers.resize(m_all.size());
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const FideleData& f = m_all.at(i);
        bool ok = false;
        const qint64 number = f.id ? f.id->toLongLong(&ok) : 0;
        // An absent or non-numeric id counts as 0 and sorts before the positive ones; as numbers,
        // 9 comes before 10, which a text order would reverse.
        m_idNumbers[i] = ok ? number : 0;
    }
}

void FidelesQuery::prepareSearch()
{
    // The size tells whether the keys are made: setFideles() empties them, and for an empty list
    // there is nothing to make.
    if (m_searchKeys.size() == m_all.size())
        return;
    m_searchKeys.resize(m_all.size());
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const FideleData& f = m_all.at(i);
        const std::optional<QString>* fields[6] = {&f.nom,      &f.prenom,         &f.telephone,
                                                   &f.domicile, &f.responsabilite, &f.profession};
        SearchKeys& keys = m_searchKeys[i];
        for (int k = 0; k < 6; ++k)
            keys.fields[k] = *fields[k] ? (*fields[k])->toLower() : QString();
    }
}

void FidelesQuery::filter(const QString& text)
{
    // Not trimmed: a leading or trailing blank takes part in the match.
    const QString needle = text.toLower();
    // Any field that holds "mari" also holds "mar", so only the current matches need testing. The
    // empty search is held by every text, so the first letter typed narrows the full list the same
    // way. Going back to an empty text rebuilds from the whole order.
    if (m_filterValid && !needle.isEmpty() && needle.contains(m_filterNeedle)) {
        // A longer text only keeps members that matched the shorter one, already in order.
        const QList<int> current = m_filtered;
        // The copy matters: keep() clears m_filtered before it walks the candidates.
        keep(current, needle);
    } else if (sorts(m_sortColumn)) {
        const QList<int>& order = orderFor(m_sortColumn);
        if (m_sortAscending) {
            keep(order, needle);
        } else {
            // Descending is the ascending order read backwards, so members with equal values come
            // in reverse reply order, just as sort() gives them.
            const QList<int> reversed(order.crbegin(), order.crend());
            keep(reversed, needle);
        }
    } else {
        QList<int> replyOrder(m_all.size());
        std::iota(replyOrder.begin(), replyOrder.end(), 0);
        keep(replyOrder, needle);
    }
    m_filterNeedle = needle;
    m_filterValid = true;
    goToPage(1);
}

void FidelesQuery::keep(const QList<int>& candidates, const QString& needle)
{
    if (!needle.isEmpty())
        prepareSearch();
    m_filtered.clear();
    m_filtered.reserve(candidates.size());
    for (int index : candidates) {
        if (needle.isEmpty()) {
            m_filtered.append(index);
            continue;
        }
        const SearchKeys& keys = m_searchKeys.at(index);
        for (const QString& field : keys.fields) {
            if (!field.isNull() && field.contains(needle)) {
                m_filtered.append(index);
                // One matching field is enough; going on would list the member twice.
                break;
            }
        }
    }
}

const QList<int>& FidelesQuery::orderFor(int column)
{
    QList<int>& order = m_orders[column];
    // A full-sized order is still good, as setFideles() clears them all. The column must have
    // passed sorts() first.
    if (order.size() == m_all.size())
        return order;
    order.resize(m_all.size());
    std::iota(order.begin(), order.end(), 0);
    if (column == FidelesTableModel::Numero) {
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_idNumbers.at(a) < m_idNumbers.at(b); });
        return order;
    }
    static const QString empty;
    const auto field = [column](const FideleData& f) -> const std::optional<QString>& {
        switch (column) {
        case FidelesTableModel::Nom:
            return f.nom;
        case FidelesTableModel::Prenoms:
            return f.prenom;
        case FidelesTableModel::Profession:
            return f.profession;
        case FidelesTableModel::Responsabilite:
            return f.responsabilite;
        default:
            return f.telephone;
        }
    };
    // Pointers to the texts spare a copy per member; they hold because m_all does not change
    // during the sort. Absent values share one empty text and come first.
    QList<const QString*> keys(m_all.size());
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const std::optional<QString>& value = field(m_all.at(i));
        keys[i] = value ? &*value : &empty;
    }
    // UTF-16 code units, no collation: capitals before small letters, accents after "z".
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return *keys.at(a) < *keys.at(b); });
    return order;
}

void FidelesQuery::sort(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    // Every member counts as 0 on a column that is not sortable: the order stays.
    if (!sorts(column))
        return;
    // Marks the kept members, then walks the full order once: with order 2, 0, 1 and members 0 and
    // 2 kept, ascending gives 2, 0 and descending 0, 2. No new text comparison is needed when the
    // order is already made.
    std::vector<char> kept(size_t(m_all.size()), 0);
    for (int index : m_filtered)
        kept[size_t(index)] = 1;
    const QList<int>& order = orderFor(column);
    m_filtered.clear();
    const auto take = [&](int index) {
        if (kept[size_t(index)])
            m_filtered.append(index);
    };
    if (ascending)
        std::for_each(order.cbegin(), order.cend(), take);
    else
        std::for_each(order.crbegin(), order.crend(), take);
}

int FidelesQuery::totalPages() const
{
    // Rounds up: 21 members at 10 a page give (21 + 9) / 10 = 3 pages. An empty list gives 0.
    return int((m_filtered.size() + m_rowsPerPage - 1) / m_rowsPerPage);
}

void FidelesQuery::goToPage(int page)
{
    // The lower bound is applied last, so that 0 pages still end on page 1.
    m_currentPage = qMax(1, qMin(page, totalPages()));
}

void FidelesQuery::setRowsPerPage(int rows)
{
    if (rows <= 0)
        return;
    m_rowsPerPage = rows;
    goToPage(1);
}

QList<FideleData> FidelesQuery::filtered() const
{
    QList<FideleData> result;
    result.reserve(m_filtered.size());
    for (int index : m_filtered)
        result.append(m_all.at(index));
    return result;
}

QList<const FideleData*> FidelesQuery::filteredPointers() const
{
    QList<const FideleData*> result;
    result.reserve(m_filtered.size());
    for (int index : m_filtered)
        result.append(&m_all.at(index));
    return result;
}

QList<FideleData> FidelesQuery::currentPageFideles() const
{
    const qsizetype start = qsizetype(m_currentPage - 1) * m_rowsPerPage;
    if (start >= m_filtered.size())
        return {};
    // The last page may be short: page 3 of 25 members at 10 a page runs from 20 to 25, not 30.
    const qsizetype end = qMin<qsizetype>(qsizetype(m_currentPage) * m_rowsPerPage, m_filtered.size());
    QList<FideleData> page;
    page.reserve(end - start);
    for (qsizetype i = start; i < end; ++i)
        page.append(m_all.at(m_filtered.at(i)));
    return page;
}

} // namespace members
