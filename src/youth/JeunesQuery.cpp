/*
 * Works on positions in the loaded list instead of copies of its rows. filter() gathers the
 * positions that pass into m_filtered, and a page is a slice of them. New rows, a search or a
 * civility run it again, which also renews the count behind pageCount() and rangeText().
 */
#include "youth/JeunesQuery.h"

namespace youth {

void JeunesQuery::setAll(QList<Jeune> rows)
{
    m_all = std::move(rows);
    filter();
}

void JeunesQuery::setSearch(const QString& text)
{
    m_search = text;
    filter();
}

void JeunesQuery::setCivilite(const QString& civilite)
{
    m_civilite = civilite;
    m_currentPage = 1;
    filter();
}

void JeunesQuery::setRowsPerPage(int rows)
{
    // At least 1, because pageCount() divides by it.
    m_rowsPerPage = qMax(1, rows);
    m_currentPage = 1;
}

void JeunesQuery::setCurrentPage(int page)
{
    m_currentPage = qBound(1, page, qMax(1, pageCount()));
}

int JeunesQuery::pageCount() const
{
    // Rounds up: 23 rows at 10 a page give (23 + 9) / 10 = 3, and no rows give 0.
    return (m_filteredCount + m_rowsPerPage - 1) / m_rowsPerPage;
}

void JeunesQuery::restart()
{
    m_filteredCount = 0;
    m_currentPage = 1;
}

void JeunesQuery::filter()
{
    const QString search = m_search.toLower();
    const QString civilite = m_civilite.toLower();
    const bool anyCivilite = civilite == QLatin1String("tout");
    m_filtered.clear();
    for (int i = 0; i < m_all.size(); ++i) {
        const Jeune& row = m_all.at(i);
        // A missing name counts as empty text, so it can't match a search.
        if (!search.isEmpty() && !row.nom.value_or(QString()).toLower().contains(search) &&
            !row.prenom.value_or(QString()).toLower().contains(search))
            continue;
        if (!anyCivilite && row.civilite.value_or(QString()).toLower() != civilite)
            continue;
        m_filtered.append(i);
    }
    m_filteredCount = int(m_filtered.size());
    // The page stays unless its first row now lies beyond the list.
    if ((m_currentPage - 1) * m_rowsPerPage >= m_filteredCount)
        m_currentPage = 1;
}

// The pointers lead into m_all and become invalid when setAll() replaces it.
QList<const Jeune*> JeunesQuery::filteredRows() const
{
    QList<const Jeune*> rows;
    rows.reserve(m_filtered.size());
    for (const int i : m_filtered)
        rows.append(&m_all.at(i));
    return rows;
}

QList<const Jeune*> JeunesQuery::pageRows() const
{
    QList<const Jeune*> rows;
    const int first = (m_currentPage - 1) * m_rowsPerPage;
    const int end = qMin(m_currentPage * m_rowsPerPage, int(m_filtered.size()));
    for (int i = first; i < end; ++i)
        rows.append(&m_all.at(m_filtered.at(i)));
    return rows;
}

QString JeunesQuery::rangeText() const
{
    // For 23 rows at 10 a page, page 3 has first = 20, shown as 21, and last = min(30, 23) = 23.
    const int first = (m_currentPage - 1) * m_rowsPerPage;
    const int last = qMin(m_currentPage * m_rowsPerPage, m_filteredCount);
    return QStringLiteral("Affichage ") + QString::number(first + 1) + QLatin1Char('-') +
           QString::number(last) + QStringLiteral(" sur ") + QString::number(m_filteredCount);
}

} // namespace youth
