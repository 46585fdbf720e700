#pragma once

#include "committee/ResumeCulte.h"

#include "core/pdf/Report.h"
#include "core/platform/Printer.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace committee {

// What the summary report says, worked out before anything is painted.
struct ResumeReportContent {
    QString title;      // "Liste des Résumés de Culte - <église>"
    QString periodLine; // "Période: dd/MM/yyyy - dd/MM/yyyy", empty when no bound is set
    QList<ResumeCulte> resumes;
    QString total; // "Total: N résumés"
};

// An unset start reads as 01/01/2000 and an unset end as `today` once either bound is set.
ResumeReportContent makeResumeReport(const std::optional<QString>& church, const std::optional<QDate>& debut,
                                     const std::optional<QDate>& fin, const QList<ResumeCulte>& resumes,
                                     const QDate& today);

// The portrait A4 report: title, period, the table of the summaries, the total.
core::pdf::Report buildResumeReport(const ResumeReportContent& content);

// Hands the report to the print dialog of the window of `anyWidget`; `done` runs once it has closed.
void printResumeReport(QWidget* anyWidget, const ResumeReportContent& content, core::Printer::Done done);

} // namespace committee
