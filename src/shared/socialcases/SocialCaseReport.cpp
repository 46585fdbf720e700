/*
 * Lays out the printed list of social cases as a report: heading paragraphs, an optional line
 * naming the filters, the table, then the count and total. Blocks are appended to the body in the
 * order they are to be read, so moving an append moves that block. The filters are only printed
 * here, never applied: the caller must pass a list already narrowed by them, or the rows and
 * totals will contradict the filter line.
 */
#include "shared/socialcases/SocialCaseReport.h"

#include "core/format/DateText.h"
#include "core/format/Money.h"
#include "core/ui/Theme.h"

namespace shared {

namespace {

} // namespace

QString casSocialFiltersLine(const CasSocialReportFilters& filters)
{
    // The prefix is added only once at least one part exists. A search for riz with a start date
    // alone gives both parts joined by a comma, and no "Fin: ".
    QStringList parts;
    if (!filters.search.isEmpty())
        parts.append(QStringLiteral("Recherche: \"") + filters.search + QLatin1Char('"'));
    if (filters.debut)
        parts.append(QStringLiteral("Début: ") + core::format::frenchDate(*filters.debut));
    if (filters.fin)
        parts.append(QStringLiteral("Fin: ") + core::format::frenchDate(*filters.fin));
    return parts.isEmpty() ? QString()
                           : QStringLiteral("Filtres appliqués: ") + parts.join(QStringLiteral(", "));
}

core::pdf::Report buildCasSocialReport(const QList<CasSocial>& cases, const CasSocialReportFilters& filters)
{
    using namespace core::pdf;
    Report report;
    report.orientation = QPageLayout::Landscape;
    report.margins = QMarginsF(cm(2), cm(2), cm(2), cm(2));
    report.title = QStringLiteral("Rapport des Cas Sociaux");
    // An absent church and an empty one both leave the bare title. The suffix must be added before
    // the heading paragraph below takes its text from report.title.
    if (filters.church && !filters.church->isEmpty())
        report.title += QStringLiteral(" de ") + *filters.church;

    report.body.append(
        Paragraph{report.title, textStyle(24, QFont::Bold, core::theme::kDeepPurple, kCentred)});
    report.body.append(Spacing{10});
    report.body.append(
        Paragraph{QStringLiteral("Date du rapport: ") + core::format::frenchDate(filters.today),
                  textStyle(12, QFont::Normal, core::theme::kSecondaryText, kCentred)});
    const QString filtersLine = casSocialFiltersLine(filters);
    // With no filter only the gap of 20 separates the date from the table. With one, the line has
    // 5 above it and 10 + 20 = 30 below.
    if (!filtersLine.isEmpty()) {
        report.body.append(Spacing{5});
        report.body.append(
            Paragraph{filtersLine, textStyle(10, QFont::Normal, core::theme::kGrey500, kCentred)});
        report.body.append(Spacing{10});
    }
    report.body.append(Spacing{20});

    Table table;
    table.columns = flexColumns({{u"Personne Assistée", 2},
                                 {u"Date du Cas", 1.2},
                                 {u"Valeur Assistance (FCFA)", 1.5},
                                 {u"Résumé", 3}},
                                Qt::AlignLeft | Qt::AlignTop);
    table.headingStyle.weight = QFont::Bold;
    table.headingStyle.size = 10;
    table.headingStyle.color = Qt::white;
    table.headingBackground = core::theme::kDeepPurple;
    table.rowBackground = core::theme::kGrey200;
    table.gridColor = core::theme::kGrey500;
    table.gridWidth = 0.5;
    table.padding = 5;
    table.repeatHeading = false;
    table.rowCount = int(cases.size());
    // The list is captured by value because this function outlives neither the report nor its row
    // callback: a reference could dangle once the caller's list is gone. QList shares its data, so
    // the copy is cheap.
    table.row = [cases](int row) {
        const CasSocial& cas = cases.at(row);
        QList<Cell> cells;
        // The texts must follow the order of the column headings above. A case without a date
        // still yields an empty cell, which keeps the later ones in their columns.
        for (const QString& text :
             {cas.personne_assistee, cas.dateCas ? core::format::frenchDate(*cas.dateCas) : QString(),
              core::format::groupedAmount(cas.valeur_assistance), cas.resume_assistance})
            cells.append(Cell{text, std::nullopt, std::nullopt, QColor()});
        return cells;
    };
    report.body.append(table);
    report.body.append(Spacing{20});
    const TextStyle totals = core::pdf::textStyle(12, QFont::Bold);
    report.body.append(
        Paragraph{QStringLiteral("Total Cas Sociaux: ") + QString::number(cases.size()), totals});
    // Summed over the same list as the rows, so the total always matches the table.
    report.body.append(Paragraph{QStringLiteral("Montant Total des Assistances: ") +
                                     core::format::currencyAmount(totalValeur(cases), QStringLiteral("FCFA")),
                                 totals});
    return report;
}

} // namespace shared
