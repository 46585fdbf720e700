/*
 * Builds the printable expense list as a report model and passes it on for printing.
 * buildDepenseReport measures the heading texts first, because the divider and the header height
 * depend on them, then stores closures that paint the header and footer and supply the table rows.
 * Those closures run after the function has returned, so they hold copies of what they use. The
 * period line comes from depensePeriodLine, whose empty result also removes its space from the
 * header.
 */
#include "shared/expenses/ExpenseReport.h"

#include "core/format/DateText.h"
#include "core/pdf/PrintReport.h"
#include "core/ui/Theme.h"

#include <QPainter>

#include <memory>

namespace shared {

QString depensePeriodLine(const std::optional<QDate>& debut, const std::optional<QDate>& fin)
{
    if (!debut && !fin)
        return QString();
    return QStringLiteral("Période: ") +
           (debut ? core::format::frenchDate(*debut) : QStringLiteral("Début")) + QStringLiteral(" - ") +
           (fin ? core::format::frenchDate(*fin) : QStringLiteral("Fin"));
}

core::pdf::Report buildDepenseReport(const QList<Depense>& depenses, const std::optional<QDate>& debut,
                                     const std::optional<QDate>& fin, core::format::Money total)
{
    using namespace core::pdf;
    Report report;
    report.margins = QMarginsF(cm(2), cm(2), cm(2), cm(1.5));
    report.title = QStringLiteral("Liste des Dépenses");

    const TextStyle title = textStyle(24, QFont::Bold, Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    const TextStyle period = textStyle(12, QFont::Normal, Qt::black, Qt::AlignHCenter | Qt::AlignTop);
    const QString periodLine = depensePeriodLine(debut, fin);
    const qreal titleHeight = lineHeight(title);
    const qreal periodTop = titleHeight + 8;
    const qreal dividerY = (periodLine.isEmpty() ? titleHeight : periodTop + lineHeight(period)) + 6;
    report.header.height = dividerY + 12;
    // Captures by value, since these locals are gone when a page is painted. The copy of the
    // report is taken here, so it has the title but not the body added below.
    report.header.paint = [=](QPainter& painter, const QRectF& band, const PageInfo&) {
        drawText(painter, QRectF(band.left(), band.top(), band.width(), titleHeight), report.title, title);
        if (!periodLine.isEmpty()) {
            painter.save();
            // The font is set by hand because the italic is added on top of the period style.
            QFont font = fontFor(period, painter.device());
            font.setItalic(true);
            painter.setFont(font);
            painter.setPen(period.color);
            painter.drawText(QRectF(band.left(), band.top() + periodTop, band.width(), lineHeight(period)),
                             Qt::AlignHCenter | Qt::AlignTop, periodLine);
            painter.restore();
        }
        painter.save();
        painter.setPen(QPen(core::theme::kGrey500, 0.5));
        painter.drawLine(QPointF(band.left(), band.top() + dividerY),
                         QPointF(band.right(), band.top() + dividerY));
        painter.restore();
    };
    const TextStyle footer =
        textStyle(10, QFont::Normal, core::theme::kGrey600, Qt::AlignHCenter | Qt::AlignBottom);
    report.footer.height = lineHeight(footer) + 6;
    report.footer.paint = [footer](QPainter& painter, const QRectF& band, const PageInfo& page) {
        drawText(painter, band,
                 QStringLiteral("Page ") + QString::number(page.number) + QStringLiteral(" sur ") +
                     QString::number(page.count),
                 footer);
    };

    Table table;
    // The columns must stay in the order in which table.row lists its cells.
    table.columns =
        flexColumns({{u"Type Dépense", 2}, {u"Montant", 1.5}, {u"Date", 1.2}, {u"Commentaire", 2.5}});
    table.headingStyle.weight = QFont::Bold;
    table.headingBackground = core::theme::kGrey300;
    table.rowBackground = Qt::white;
    table.gridColor = Qt::black;
    table.gridWidth = 0.5;
    table.padding = 5;
    table.repeatHeading = false;
    table.rowCount = int(depenses.size());
    // Holds its own copy of the list, which QList shares cheaply. The row must be below rowCount,
    // as at() does not accept an index out of range.
    table.row = [depenses](int row) {
        const Depense& d = depenses.at(row);
        QList<Cell> cells;
        for (const QString& text :
             {d.typeDepense, core::format::currencyAmount(d.montant, QStringLiteral("FCFA")),
              d.dateDepense ? core::format::frenchDate(*d.dateDepense) : QStringLiteral("N/A"),
              d.commentaire.isEmpty() ? QStringLiteral("-") : d.commentaire})
            cells.append(Cell{text, std::nullopt, std::nullopt, QColor()});
        return cells;
    };
    report.body.append(table);
    report.body.append(Spacing{20});
    // The total is printed as received and not summed from the rows, so a caller that narrows the
    // list must pass the matching total.
    report.body.append(Paragraph{QStringLiteral("Total des Dépenses: ") +
                                     core::format::currencyAmount(total, QStringLiteral("FCFA")),
                                 core::pdf::textStyle(18, QFont::Bold)});
    return report;
}

void printDepenseReport(QWidget* anyWidget, const core::pdf::Report& report, core::Printer::Done done)
{
    // The report is copied to the heap, so the caller's own may go away before printing ends.
    core::pdf::printReport(anyWidget, std::make_shared<core::pdf::Report>(report), std::move(done));
}

} // namespace shared
