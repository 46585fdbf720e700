#pragma once

#include "finances/Don.h"

#include "core/format/Money.h"
#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace finances {

// What the donation report says: its rows as texts, the period line (empty unless both bounds are
// set) and the total line.
struct DonsReportContent {
    QString period;
    QList<QStringList> rows; // Date, Nature, Donateur, Valeur (FCFA), Commentaire
    QString total;           // "Montant Total: <total> FCFA"
};

DonsReportContent makeDonsReport(const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                                 const QList<Don>& dons, core::format::Money total);

// A4 portrait, 2 cm margins: title, period, the table, the total.
core::pdf::Report buildDonsReport(const DonsReportContent& content);

void printDonsReport(QWidget* anyWidget, const DonsReportContent& content, core::Printer::Done done);

} // namespace finances
