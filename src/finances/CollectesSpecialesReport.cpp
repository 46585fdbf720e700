/*
 * Builds the printable report of special collections in two stages: the first turns the period,
 * the total and the moment of making into finished French text, the second lays that text and the
 * rows out as a document. Printing runs the second stage and passes its result to the shared
 * finance printing helper. The total is taken as given, not summed from the rows, so the caller
 * must pass the one that matches them.
 */
#include "finances/CollectesSpecialesReport.h"

#include "core/format/DateText.h"
#include "core/ui/Theme.h"
#include "finances/FinanceKit.h"

namespace finances {

CollectesReportContent makeCollectesReport(const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                                           const QList<CollecteSpeciale>& collectes,
                                           core::format::Money total, const QDateTime& now)
{
    CollectesReportContent content;
    // With just one bound set the period stays empty, and the layout then leaves out its paragraph
    // together with the two gaps around it.
    if (debut && fin)
        content.period = QStringLiteral("Période : ") + core::format::frenchDate(*debut) +
                         QStringLiteral(" - ") + core::format::frenchDate(*fin);
    content.collectes = collectes;
    content.total = QStringLiteral("Total des collectes : ") +
                    core::format::currencyAmount(total, QStringLiteral("FCFA"));
    content.generated = QStringLiteral("Généré le ") + core::format::frenchDateTime(now);
    return content;
}

core::pdf::Report buildCollectesReport(const CollectesReportContent& content)
{
    using namespace core::pdf;
    Report report =
        financeReport(QStringLiteral("Rapport des Collectes Spéciales"), 1, textStyle(24, QFont::Bold));
    // The heading's rule: a black line of 1 point, 1 mm under the text, 5 mm before what follows.
    Table rule;
    // The table is given a single column without a heading text and no rows, so what shows is its
    // heading band: with no grid and no padding, the black background of that thin line is the
    // rule.
    rule.columns = {Column{}};
    rule.headingStyle.size = 0.8; // a line of this text is one point high
    rule.headingBackground = Qt::black;
    rule.gridWidth = 0;
    rule.padding = 0;
    rule.repeatHeading = false;
    // Gaps are in points: 1 mm is 72 / 25.4 = 2.83, and the 5 mm below the rule are 14.17.
    report.body.append(Spacing{2.83});
    report.body.append(rule);
    report.body.append(Spacing{14.17});
    if (!content.period.isEmpty()) {
        report.body.append(Spacing{10});
        report.body.append(Paragraph{content.period, textStyle(14)});
        report.body.append(Spacing{10});
    }
    report.body.append(Spacing{20});

    Table table;
    const struct {
        const char16_t* heading;
        qreal flex;
        Qt::Alignment alignment;
    } columns[] = {{u"Désignation", 2.5, Qt::AlignLeft},
                   {u"Date", 1.5, Qt::AlignHCenter},
                   {u"Montant (FCFA)", 1.8, Qt::AlignRight},
                   {u"Commentaire", 2.5, Qt::AlignLeft}};
    for (const auto& c : columns) {
        Column column;
        column.heading = QString::fromUtf16(c.heading);
        column.flex = c.flex;
        column.alignment = c.alignment | Qt::AlignVCenter;
        table.columns.append(column);
    }
    table.headingStyle.weight = QFont::Bold;
    table.headingStyle.color = Qt::white;
    table.headingBackground = core::theme::kBlueGrey800;
    table.gridColor = Qt::black;
    table.gridWidth = 0.5;
    table.padding = 6;
    table.rowCount = int(content.collectes.size());
    // The row function leaves with the returned report and can run after `content` is gone, so it
    // captures its own list. QList shares its data, which keeps the copy cheap.
    const QList<CollecteSpeciale> collectes = content.collectes;
    table.row = [collectes](int index) {
        const CollecteSpeciale& c = collectes.at(index);
        // The currency is left empty because the column heading already says FCFA.
        return financeTextCells({c.designation, core::format::frenchDate(c.dateCollecte),
                                 core::format::currencyAmount(c.montant, QString()), c.commentaire});
    };
    appendTableWithTotal(report, table, content.total);
    report.body.append(Spacing{30});
    report.body.append(
        Paragraph{content.generated, textStyle(10, QFont::Normal, core::theme::kGrey500, kCentred)});
    return report;
}

void printCollectesReport(QWidget* anyWidget, const CollectesReportContent& content, core::Printer::Done done)
{
    printFinanceReport(anyWidget, buildCollectesReport(content), std::move(done));
}

} // namespace finances
