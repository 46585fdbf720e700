#pragma once

#include "members/Visiteur.h"

#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace members {

// What the visitor report says, worked out before anything is painted.
struct VisiteurReportContent {
    QString title;      // "Rapport des Visiteurs de <église>"
    QString reportDate; // "Date du rapport: dd/MM/yyyy"
    QString filterLine; // "Filtres appliqués: ..." or empty when no filter was applied
    QList<Visiteur> visiteurs;
    QString total; // "Total Visiteurs: N"
};

VisiteurReportContent makeVisiteurReport(const QString& church, const QString& nom,
                                         const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                                         const QList<Visiteur>& visiteurs, const QDate& today);

// The landscape A4 report: title, report date, the filters, the table of every visitor, the total.
core::pdf::Report buildVisiteurReport(const VisiteurReportContent& content);

// Writes the report as a landscape A4 PDF; false with `error` set when the file cannot be written.
bool writeVisiteurReportPdf(const QString& path, const VisiteurReportContent& content,
                            QString* error = nullptr);

// Builds the report and hands it to the print dialog of the window of `anyWidget`. `done` runs
// once the dialog has closed: printed, cancelled, or failed with its reason.
void printVisiteurReport(QWidget* anyWidget, const VisiteurReportContent& content, core::Printer::Done done);

} // namespace members
