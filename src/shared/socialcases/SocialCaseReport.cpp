#include "shared/socialcases/SocialCaseReport.h"

#include "core/format/DateText.h"
#include "core/format/Money.h"
#include "core/ui/Theme.h"

namespace shared {

namespace {

const QColor kCasReportPurple = core::theme::kDeepPurple;

} // namespace

QString casSocialFiltersLine(const CasSocialReportFilters& filters)
{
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
    if (filters.church && !filters.church->isEmpty())
        report.title += QStringLiteral(" de ") + *filters.church;

    TextStyle title;
    title.size = 24;
    title.weight = QFont::Bold;
    title.color = kCasReportPurple;
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report.body.append(Paragraph{report.title, title});
    report.body.append(Spacing{10});
    TextStyle date;
    date.size = 12;
    date.color = core::theme::kSecondaryText;
    date.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report.body.append(
        Paragraph{QStringLiteral("Date du rapport: ") + core::format::frenchDate(filters.today), date});
    const QString filtersLine = casSocialFiltersLine(filters);
    if (!filtersLine.isEmpty()) {
        TextStyle line;
        line.size = 10;
        line.color = core::theme::kGrey500;
        line.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        report.body.append(Spacing{5});
        report.body.append(Paragraph{filtersLine, line});
        report.body.append(Spacing{10});
    }
    report.body.append(Spacing{20});

    Table table;
    const struct {
        const char16_t* heading;
        qreal flex;
    } columns[] = {
        {u"Personne Assistée", 2}, {u"Date du Cas", 1.2}, {u"Valeur Assistance (FCFA)", 1.5}, {u"Résumé", 3}};
    for (const auto& column : columns) {
        Column c;
        c.heading = QString::fromUtf16(column.heading);
        c.flex = column.flex;
        c.alignment = Qt::AlignLeft | Qt::AlignTop;
        table.columns.append(c);
    }
    table.headingStyle.weight = QFont::Bold;
    table.headingStyle.size = 10;
    table.headingStyle.color = Qt::white;
    table.headingBackground = kCasReportPurple;
    table.rowBackground = QColor(0xFFEEEEEE);
    table.gridColor = core::theme::kGrey500;
    table.gridWidth = 0.5;
    table.padding = 5;
    table.repeatHeading = false;
    table.rowCount = int(cases.size());
    table.row = [cases](int row) {
        const CasSocial& cas = cases.at(row);
        QList<Cell> cells;
        for (const QString& text :
             {cas.personne_assistee, cas.dateCas ? core::format::frenchDate(cas.dateCas->date()) : QString(),
              core::format::groupedAmount(cas.valeur_assistance), cas.resume_assistance})
            cells.append(Cell{text, std::nullopt, std::nullopt, QColor()});
        return cells;
    };
    report.body.append(table);
    report.body.append(Spacing{20});
    TextStyle totals;
    totals.size = 12;
    totals.weight = QFont::Bold;
    report.body.append(
        Paragraph{QStringLiteral("Total Cas Sociaux: ") + QString::number(cases.size()), totals});
    report.body.append(Paragraph{QStringLiteral("Montant Total des Assistances: ") +
                                     core::format::currencyAmount(totalValeur(cases), QStringLiteral("FCFA")),
                                 totals});
    return report;
}

} // namespace shared
