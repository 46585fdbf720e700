#pragma once

#include "shared/socialcases/SocialCase.h"

#include "core/pdf/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace shared {

// What the social-case report shows besides its rows.
struct CasSocialReportFilters {
    std::optional<QString> church; // the title's " de <church>" when not empty
    QString search;                // as typed
    std::optional<QDate> debut;
    std::optional<QDate> fin;
    QDate today;
};

// "Filtres appliqués: " and the parts present, or empty when no filter is set.
QString casSocialFiltersLine(const CasSocialReportFilters& filters);
// A4 landscape, 2 cm margins: title, report date, filters, the table of the cases, count and total.
core::pdf::Report buildCasSocialReport(const QList<CasSocial>& cases, const CasSocialReportFilters& filters);

} // namespace shared
