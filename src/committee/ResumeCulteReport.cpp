/*
 * Turns a list of summaries into a printable report in two steps. makeResumeReport() settles the
 * wording and keeps the rows, buildResumeReport() lays these out as paragraphs, spacings and a
 * table, and printResumeReport() builds the report and passes it to the printing code.
 */
#include "committee/ResumeCulteReport.h"

#include "core/format/DateText.h"
#include "core/pdf/PrintReport.h"
#include "core/session/ChurchName.h"
#include "core/ui/Theme.h"

#include <memory>

namespace committee {

ResumeReportContent makeResumeReport(const std::optional<QString>& church, const std::optional<QDate>& debut,
                                     const std::optional<QDate>& fin, const QList<ResumeCulte>& resumes,
                                     const QDate& today)
{
    ResumeReportContent content;
    // A church that is unset and one that is an empty string both read as "Non spécifié".
    content.title = QStringLiteral("Liste des Résumés de Culte - ") +
                    (church && !church->isEmpty() ? *church : QStringLiteral("Non spécifié"));
    // With only an end of 5 March 2024 the line runs from 01/01/2000 to 05/03/2024; with no bound
    // it stays empty, which buildResumeReport() takes as the sign to leave out the paragraph and
    // its spacings.
    if (debut || fin)
        content.periodLine = QStringLiteral("Période: ") +
                             core::format::frenchDate(debut.value_or(QDate(2000, 1, 1))) +
                             QStringLiteral(" - ") + core::format::frenchDate(fin.value_or(today));
    content.resumes = resumes;
    content.total = QStringLiteral("Total: ") + QString::number(resumes.size()) + QStringLiteral(" résumés");
    return content;
}

core::pdf::Report buildResumeReport(const ResumeReportContent& content)
{
    using namespace core::pdf;
    Report report;
    report.margins = QMarginsF(cm(2), cm(2), cm(2), cm(2));
    report.title = content.title;

    const QColor grey = core::theme::kGrey700;
    report.body.append(
        Paragraph{content.title, textStyle(24, QFont::Bold, core::theme::kBlueDeep, kCentred)});
    if (!content.periodLine.isEmpty()) {
        report.body.append(Spacing{10});
        report.body.append(Paragraph{content.periodLine, textStyle(12, QFont::Normal, grey, kCentred)});
        report.body.append(Spacing{10});
    }
    report.body.append(Spacing{20});

    Table table;
    // The weights add up to 9.2, of which the summary text has 3.0, about a third. The order here
    // must match the order of the cells built in the row function.
    table.columns = flexColumns(
        {{u"Date", 1.2}, {u"Dirigeant", 1.5}, {u"Prédicateur", 1.5}, {u"Thème", 2.0}, {u"Résumé", 3.0}});
    table.headingStyle.weight = QFont::Bold;
    table.headingStyle.color = Qt::white;
    table.headingBackground = core::theme::kBlueDark;
    table.cellStyle.size = 10;
    table.gridColor = core::theme::kGrey600;
    table.gridWidth = 1;
    table.repeatHeading = false;
    table.rowCount = int(content.resumes.size());
    // The row function holds its own list, since the report can outlive the content it was built
    // from. QList shares its data, so the copy is cheap.
    const QList<ResumeCulte> resumes = content.resumes;
    table.row = [resumes](int row) {
        const ResumeCulte& r = resumes.at(row);
        QList<Cell> cells;
        // One text for each of the five columns, in heading order: a column added above needs its
        // text here too.
        for (const QString& text : {r.dateText(), r.dirigeant, r.predicateur, r.theme, r.resumer})
            cells.append(Cell{text, std::nullopt, std::nullopt, QColor()});
        return cells;
    };
    report.body.append(table);
    report.body.append(Spacing{20});
    report.body.append(Paragraph{
        content.total, core::pdf::textStyle(12, QFont::Bold, grey, Qt::AlignRight | Qt::AlignVCenter)});
    return report;
}

void printResumeReport(QWidget* anyWidget, const ResumeReportContent& content, core::Printer::Done done)
{
    // Shared ownership lets the report live on after this function returns, for as long as the
    // printing code holds it.
    core::pdf::printReport(anyWidget, std::make_shared<core::pdf::Report>(buildResumeReport(content)),
                           std::move(done));
}

} // namespace committee
