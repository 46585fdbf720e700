/*
 * Makes the printed donation list in two steps. makeDonsReport first reduces the donations to
 * ready texts; buildDonsReport then lays those texts out as a titled table with a total line,
 * without needing a Don or an amount again. printDonsReport runs the second step and passes the
 * result to the print dialog.
 */
#include "finances/DonsReport.h"

#include "core/format/DateText.h"
#include "core/ui/Theme.h"
#include "finances/FinanceKit.h"

namespace finances {

// `total` is printed as received and not summed from `dons`, so the caller must pass the total
// that belongs to this same list.
DonsReportContent makeDonsReport(const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                                 const QList<Don>& dons, core::format::Money total)
{
    DonsReportContent content;
    if (debut && fin)
        content.period = QStringLiteral("Période du ") + core::format::frenchLongDate(*debut) +
                         QStringLiteral(" au ") + core::format::frenchLongDate(*fin);
    content.rows.reserve(dons.size());
    for (const Don& don : dons) {
        // Every row gets five cells even when values are missing, because the cells are matched to
        // the columns by position.
        content.rows.append({don.dateDon ? core::format::frenchDate(*don.dateDon) : QString(),
                             don.nature.value_or(QString()), don.donateur.value_or(QString()),
                             core::format::groupedAmount(don.valeur.value_or(core::format::Money())),
                             don.commentaire.value_or(QString())});
    }
    content.total =
        QStringLiteral("Montant Total: ") + core::format::currencyAmount(total, QStringLiteral("FCFA"), u' ');
    return content;
}

core::pdf::Report buildDonsReport(const DonsReportContent& content)
{
    using namespace core::pdf;
    Report report =
        financeReport(QStringLiteral("Liste des Dons"), 2, textStyle(24, QFont::Bold, Qt::black, kCentred));
    report.body.append(Spacing{20});
    if (!content.period.isEmpty()) {
        report.body.append(Paragraph{content.period, textStyle(12)});
    }
    report.body.append(Spacing{10});

    Table table;
    // Same order as the cells in makeDonsReport; a column moved here has to move there too.
    table.columns = flexColumns(
        {{u"Date", 1.5}, {u"Nature", 2}, {u"Donateur", 2}, {u"Valeur (FCFA)", 1.5}, {u"Commentaire", 2.5}});
    table.headingStyle.weight = QFont::Bold;
    table.headingBackground = core::theme::kBlueGrey100;
    table.gridColor = core::theme::kGrey500;
    table.padding = 5;
    table.rowCount = int(content.rows.size());
    // The lambda keeps its own copy of the rows: the report outlives this call, while `content` is
    // a reference to something that may not. QList shares its data, so the copy is cheap.
    const QList<QStringList> rows = content.rows;
    table.row = [rows](int index) { return financeTextCells(rows.at(index)); };
    appendTableWithTotal(report, table, content.total);
    return report;
}

void printDonsReport(QWidget* anyWidget, const DonsReportContent& content, core::Printer::Done done)
{
    printFinanceReport(anyWidget, buildDonsReport(content), std::move(done));
}

} // namespace finances
