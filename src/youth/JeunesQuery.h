#pragma once

#include "youth/Jeune.h"

#include <QList>
#include <QString>

namespace youth {

// The register's search, civility filter and paging, over the rows of the last load, in memory.
// The search looks for the lower-case text, as typed, in the surname or in the first name (each
// by itself); the civility is "Tout" or matched whole, ignoring case. Filtering keeps the current
// page unless the page no longer exists; a civility or a page size starts again at page 1.
class JeunesQuery {
public:
    static inline const QStringList kCivilites = {QStringLiteral("Tout"), QStringLiteral("Homme"),
                                                  QStringLiteral("Femme"), QStringLiteral("Enfant")};
    static inline const QList<int> kRowsChoices = {10, 25, 50};

    // A new load: page 1, and the filters applied again.
    void setAll(QList<Jeune> rows);
    const QList<Jeune>& all() const { return m_all; }

    void setSearch(const QString& text);
    QString search() const { return m_search; }
    void setCivilite(const QString& civilite);
    QString civilite() const { return m_civilite; }
    void setRowsPerPage(int rows);
    int rowsPerPage() const { return m_rowsPerPage; }
    // Clamped into 1 .. the page count (1 without rows).
    void setCurrentPage(int page);
    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    // For the load that starts: no count and page 1 until its rows arrive.
    void restart();

    // Positions in all() of the rows that pass, in order.
    const QList<int>& filtered() const { return m_filtered; }
    int filteredCount() const { return m_filteredCount; }
    QList<const Jeune*> filteredRows() const;
    // The rows of the current page.
    QList<const Jeune*> pageRows() const;
    // "Affichage 11-20 sur 23"
    QString rangeText() const;
    bool hasPrevious() const { return m_currentPage >= 2; }
    bool hasNext() const { return m_currentPage < pageCount(); }

private:
    void filter();

    QList<Jeune> m_all;
    QList<int> m_filtered;
    int m_filteredCount = 0;
    QString m_search;
    QString m_civilite = QStringLiteral("Tout");
    int m_rowsPerPage = 10;
    int m_currentPage = 1;
};

} // namespace youth
