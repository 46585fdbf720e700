/*
 * Makes the printable report of tithes and offerings. A first step gathers the heading texts, rows
 * and totals into a content record, a second lays that record out as a table followed by three
 * total lines, and printing hands the result to the shared finance helper. The two category totals
 * come from the caller, not from the rows; only the grand total is worked out here, from those
 * two.
 */
#include "finances/DimesOffrandesReport.h"

#include "core/format/DateText.h"
#include "core/ui/Theme.h"
#include "finances/FinanceKit.h"

namespace finances {

namespace {

using core::format::currencyAmount;
using core::format::Money;

} // namespace

DimesOffrandesReportContent makeDimesOffrandesReport(const std::optional<QString>& church,
                                                     const std::optional<QDate>& du,
                                                     const std::optional<QDate>& au,
                                                     const QList<DimeOffrande>& rows, Money totalDimes,
                                                     Money totalOffrandes)
{
    DimesOffrandesReportContent content;
    // The fallback replaces an absent church only. An empty text counts as present and leaves
    // nothing after the colon.
    content.church = QStringLiteral("Église Locale: ") + church.value_or(QStringLiteral("Non défini"));
    // Each missing bound gets its own word, so the line keeps its form with one bound or none:
    // without a start it reads "Période: Début - " and then the end day.
    content.period = QStringLiteral("Période: ") +
                     (du ? core::format::frenchShortMonthDate(*du) : QStringLiteral("Début")) +
                     QStringLiteral(" - ") +
                     (au ? core::format::frenchShortMonthDate(*au) : QStringLiteral("Fin"));
    content.rows = rows;
    content.totalDimes = totalDimes;
    content.totalOffrandes = totalOffrandes;
    return content;
}

core::pdf::Report buildDimesOffrandesReport(const DimesOffrandesReportContent& content)
{
    using namespace core::pdf;
    Report report = financeReport(QStringLiteral("Rapport Dîmes & Offrandes"), 2,
                                  textStyle(24, QFont::Bold, core::theme::kBlueDeep, kCentred));
    report.body.append(Spacing{10});
    report.body.append(Paragraph{content.church, textStyle(14, QFont::Bold, Qt::black, kCentred)});
    report.body.append(Spacing{5});
    report.body.append(Paragraph{content.period, textStyle(12, QFont::Normal, Qt::black, kCentred)});
    report.body.append(Spacing{20});

    Table table;
    for (const char16_t* heading : {u"Date", u"Dîmes (FCFA)", u"Offrandes (FCFA)"}) {
        Column column;
        column.heading = QString::fromUtf16(heading);
        column.alignment = Qt::AlignCenter;
        table.columns.append(column);
    }
    table.headingStyle = textStyle(10, QFont::Bold, Qt::white, kCentred);
    table.headingBackground = core::theme::kBlueDeep;
    table.cellStyle = textStyle(10, QFont::Normal, Qt::black);
    table.gridColor = core::theme::kGrey600;
    table.padding = 8;
    // Rows are asked for by index, so this count must equal the size of the list captured below;
    // `at` requires an index under that size.
    table.rowCount = int(content.rows.size());
    // The row function is stored in the report and outlives this call, so it holds its own list
    // instead of a reference to `content`. Implicit sharing makes that copy cheap.
    const QList<DimeOffrande> rows = content.rows;
    table.row = [rows](int index) {
        const DimeOffrande& entry = rows.at(index);
        // An entry without a day keeps its row with an empty first cell, so its amounts still show
        // and the three cells match the three columns.
        return financeTextCells({entry.date ? core::format::frenchShortMonthDate(*entry.date) : QString(),
                                 currencyAmount(entry.dimes, QStringLiteral("F"), u' '),
                                 currencyAmount(entry.offrandes, QStringLiteral("F"), u' ')},
                                textStyle(10, QFont::Normal, Qt::black));
    };
    report.body.append(table);
    report.body.append(Spacing{20});
    report.body.append(Paragraph{
        QStringLiteral("Total Dîmes: ") + currencyAmount(content.totalDimes, QStringLiteral("FCFA"), u' '),
        textStyle(14, QFont::Bold, core::theme::kGreen, Qt::AlignRight | Qt::AlignVCenter)});
    report.body.append(Spacing{5});
    report.body.append(
        Paragraph{QStringLiteral("Total Offrandes: ") +
                      currencyAmount(content.totalOffrandes, QStringLiteral("FCFA"), u' '),
                  textStyle(14, QFont::Bold, core::theme::kOrange600, Qt::AlignRight | Qt::AlignVCenter)});
    report.body.append(Spacing{5});
    // Adds the two totals printed just above, so the three lines agree with each other: 150 000
    // and 50 000 give 200 000.
    report.body.append(Paragraph{
        QStringLiteral("Total Général: ") +
            currencyAmount(content.totalDimes + content.totalOffrandes, QStringLiteral("FCFA"), u' '),
        textStyle(16, QFont::Bold, core::theme::kBlueDark, Qt::AlignRight | Qt::AlignVCenter)});
    return report;
}

void printDimesOffrandesReport(QWidget* anyWidget, const DimesOffrandesReportContent& content,
                               core::Printer::Done done)
{
    // Layout happens at this point and reads `content` alone, so a list that changes after the
    // content was made does not alter what is printed.
    printFinanceReport(anyWidget, buildDimesOffrandesReport(content), std::move(done));
}

} // namespace finances
