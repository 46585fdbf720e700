#pragma once

#include "finances/CollecteSpeciale.h"

#include "core/format/Money.h"
#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace finances {

struct CollectesReportContent {
    QString period; // empty unless both bounds are set
    QList<CollecteSpeciale> collectes;
    QString total;     // "Total des collectes : <total> FCFA"
    QString generated; // "Généré le dd/MM/yyyy HH:mm"
};

CollectesReportContent makeCollectesReport(const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                                           const QList<CollecteSpeciale>& collectes,
                                           core::format::Money total, const QDateTime& now);

// A4 portrait with 1 cm margins: heading, period, the table, the total and the date it was made.
core::pdf::Report buildCollectesReport(const CollectesReportContent& content);

void printCollectesReport(QWidget* anyWidget, const CollectesReportContent& content,
                          core::Printer::Done done);

} // namespace finances
