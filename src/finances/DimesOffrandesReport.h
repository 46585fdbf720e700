#pragma once

#include "finances/DimeOffrande.h"

#include "core/format/Money.h"
#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace finances {

// What the tithes report says, from what the list holds when "Imprimer" is pressed.
struct DimesOffrandesReportContent {
    QString church; // "Église Locale: <church>" or "Non défini"
    QString period; // "Période: <Du or Début> - <Au or Fin>"
    QList<DimeOffrande> rows;
    core::format::Money totalDimes;
    core::format::Money totalOffrandes;
};

DimesOffrandesReportContent
makeDimesOffrandesReport(const std::optional<QString>& church, const std::optional<QDate>& du,
                         const std::optional<QDate>& au, const QList<DimeOffrande>& rows,
                         core::format::Money totalDimes, core::format::Money totalOffrandes);

// A4 portrait, 2 cm margins: title, church, period, the table, the three totals.
core::pdf::Report buildDimesOffrandesReport(const DimesOffrandesReportContent& content);

// Hands the report to the print dialog; `done` runs once the dialog has closed.
void printDimesOffrandesReport(QWidget* anyWidget, const DimesOffrandesReportContent& content,
                               core::Printer::Done done);

} // namespace finances
