/*
 * Builds the visitor report in two stages, then sends it to a PDF file or to the printer.
 * makeVisiteurReport() settles every heading and summary text without any layout;
 * buildVisiteurReport() turns that content into paragraphs, spacings and one table. The file and
 * print functions both go through the second stage, so the two outputs have the same layout.
 */
#include "members/VisiteurReport.h"

#include "core/format/DateText.h"
#include "core/pdf/PrintReport.h"
#include "core/platform/Printer.h"
#include "core/ui/Theme.h"

#include <QSaveFile>

#include <memory>

namespace members {

// The name and the dates only word the filter line: nothing is filtered here, so `visiteurs` must
// already be the list those filters gave. `today` is passed in rather than read from the clock, so
// the same arguments give the same content.
VisiteurReportContent makeVisiteurReport(const QString& church, const QString& nom,
                                         const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                                         const QList<Visiteur>& visiteurs, const QDate& today)
{
    VisiteurReportContent content;
    content.title = QStringLiteral("Rapport des Visiteurs");
    if (!church.isEmpty())
        content.title += QStringLiteral(" de ") + church;
    content.reportDate = QStringLiteral("Date du rapport: ") + core::format::frenchDate(today);
    // One filter is enough for the line to appear. With the name Paul and a start on 1 March 2024
    // it reads: Filtres appliqués: Nom: "Paul", Début: 01/03/2024. With none it stays empty, which
    // buildVisiteurReport() takes as the sign to leave the paragraph out.
    if (!nom.isEmpty() || debut || fin) {
        content.filterLine = QStringLiteral("Filtres appliqués: ");
        if (!nom.isEmpty())
            content.filterLine += QStringLiteral("Nom: \"") + nom + QStringLiteral("\"");
        if (debut)
            content.filterLine += QStringLiteral(", Début: ") + core::format::frenchDate(*debut);
        if (fin)
            content.filterLine += QStringLiteral(", Fin: ") + core::format::frenchDate(*fin);
    }
    content.visiteurs = visiteurs;
    content.total = QStringLiteral("Total Visiteurs: ") + QString::number(visiteurs.size());
    return content;
}

core::pdf::Report buildVisiteurReport(const VisiteurReportContent& content)
{
    using namespace core::pdf;
    Report report;
    report.orientation = QPageLayout::Landscape;
    report.margins = QMarginsF(cm(2), cm(2), cm(2), cm(2));
    report.title = content.title;

    const QColor teal = core::theme::kTeal;
    const QColor dark = core::theme::kVisitorDark;
    report.body.append(Paragraph{content.title, textStyle(24, QFont::Bold, teal, kCentred)});
    report.body.append(Spacing{10});
    report.body.append(Paragraph{content.reportDate, textStyle(12, QFont::Normal, dark, kCentred)});
    if (!content.filterLine.isEmpty()) {
        report.body.append(Spacing{5});
        report.body.append(Paragraph{content.filterLine,
                                     textStyle(10, QFont::Normal, core::theme::kVisitorMuted, kCentred)});
        report.body.append(Spacing{10});
    }
    report.body.append(Spacing{20});

    Table table;
    // Headings centred; the data cells carry their own alignment.
    table.columns = flexColumns({{u"Nom & Prénom", 2.5},
                                 {u"Date Visite", 1.2},
                                 {u"Provenance", 1.5},
                                 {u"Contact", 1.5},
                                 {u"Lieu Habitation", 2.0},
                                 {u"Sexe", 0.8},
                                 {u"Chrétien", 0.8},
                                 {u"Église Locale", 1.5}},
                                Qt::AlignCenter);
    table.headingStyle.size = 10;
    table.headingStyle.weight = QFont::Bold;
    table.headingStyle.color = Qt::white;
    table.headingBackground = teal;
    table.rowBackground = core::theme::kVisitorGround;
    table.gridColor = core::theme::kVisitorMuted;
    table.gridWidth = 1;
    table.padding = 5;
    table.repeatHeading = true;
    table.rowCount = int(content.visiteurs.size());
    // The row function keeps its own list because the report is returned and can outlive
    // `content`. The copy is cheap: QList shares its data until one side changes it.
    const QList<Visiteur> visiteurs = content.visiteurs;
    // Makes the cells of one row on request. `row` must lie between 0 and rowCount - 1, which
    // holds while rowCount is taken from the same list.
    table.row = [visiteurs](int row) {
        const Visiteur& v = visiteurs.at(row);
        TextStyle cellStyle;
        cellStyle.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        QList<Cell> cells;
        for (const QString& text :
             {v.nom_prenom, v.dateVisiteText(), v.provenance, v.contact, v.lieu_habitation, v.sexe,
              v.chretien ? QStringLiteral("Oui") : QStringLiteral("Non"), v.eglise_locale}) {
            Cell cell;
            cell.text = text;
            cell.style = cellStyle;
            cells.append(cell);
        }
        return cells;
    };
    report.body.append(table);
    report.body.append(Spacing{20});
    report.body.append(Paragraph{content.total, core::pdf::textStyle(12, QFont::Bold, dark)});
    return report;
}

bool writeVisiteurReportPdf(const QString& path, const VisiteurReportContent& content, QString* error)
{
    const std::optional<QByteArray> pdf = buildVisiteurReport(content).toPdf(error);
    if (!pdf)
        return false;
    // QSaveFile writes to a temporary file and puts it in place of `path` only on commit(). On a
    // failed open, a short write or a failed commit, an earlier file at `path` is therefore kept.
    QSaveFile file(path);
    // The order counts: each step runs only if the one before succeeded, so a partly written file
    // is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void printVisiteurReport(QWidget* anyWidget, const VisiteurReportContent& content, core::Printer::Done done)
{
    // The report is shared rather than local, so it can live on after this function returns, until
    // `done` has its turn.
    core::pdf::printReport(anyWidget, std::make_shared<core::pdf::Report>(buildVisiteurReport(content)),
                           std::move(done));
}

} // namespace members
