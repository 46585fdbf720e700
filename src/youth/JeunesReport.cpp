/*
 * Turns a list of youths into a paged A4 register and sends it to the printer. Printing starts by
 * gathering the photos to fetch; once the downloads end, the document is built from the rows and
 * the images, and then handed to the print step. Building does no network work: it lays out title,
 * church, table and total, and leaves callbacks that paint the footer and supply the rows on
 * demand. Because downloading and printing finish later, these callbacks hold their own copies of
 * the data and a guarded pointer to the page.
 */
#include "youth/JeunesReport.h"

#include "youth/YouthApi.h"
#include "youth/YouthUi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/pdf/PhotoDownloads.h"
#include "core/pdf/PrintReport.h"
#include "core/platform/Printer.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace youth {

namespace {

using core::pdf::Cell;
using core::pdf::CellBox;
using core::pdf::Column;
using core::pdf::TextStyle;

// Photos go into the document no larger than three times their box.
constexpr int kReportPhotoPixels = 105;

// Leaves the style unset, so that a cell differs from the table's cellStyle just where the caller
// sets one, as the "N/A" photo cell does.
Cell reportCell(const QString& text)
{
    Cell cell;
    cell.text = text;
    return cell;
}

} // namespace

// `total` is printed as given and is not checked against rows.size(). `photos` is keyed by
// idText(), the same key that print() puts in its download list; a row with no entry there gets
// "N/A".
std::shared_ptr<core::pdf::Report> JeunesReport::build(const QList<Jeune>& rows, int total,
                                                       const std::optional<QString>& church,
                                                       const QHash<QString, QImage>& photos)
{
    auto report = std::make_shared<core::pdf::Report>();
    report->pageSize = QPageSize(QPageSize::A4);
    report->margins = QMarginsF(core::pdf::cm(2), core::pdf::cm(2), core::pdf::cm(2), core::pdf::cm(2));
    report->title = QStringLiteral("Liste des Jeunes YULMARO");
    const TextStyle footerStyle =
        core::pdf::textStyle(8, QFont::Normal, core::theme::kGrey700, Qt::AlignRight | Qt::AlignBottom);
    report->footer.height = core::pdf::lineHeight(footerStyle) + 10;
    // The text is composed at paint time from PageInfo, for instance "Page 2 / 5". The style is
    // captured by value because this runs after build() has returned.
    report->footer.paint = [footerStyle](QPainter& painter, const QRectF& band,
                                         const core::pdf::PageInfo& page) {
        core::pdf::drawText(painter, band,
                            QStringLiteral("Page ") + QString::number(page.number) + QStringLiteral(" / ") +
                                QString::number(page.count),
                            footerStyle);
    };
    report->body.append(core::pdf::Paragraph{
        QStringLiteral("Liste des Jeunes YULMARO"),
        core::pdf::textStyle(24, QFont::Bold, core::theme::kBlueDeep, core::pdf::kCentred)});
    report->body.append(core::pdf::Spacing{10});
    // The fallback covers an absent church; a church that is present but empty prints as nothing
    // after the label.
    report->body.append(core::pdf::Paragraph{
        QStringLiteral("Église Locale: ") + church.value_or(QStringLiteral("Non spécifiée")),
        core::pdf::textStyle(16, QFont::Normal, core::theme::kGrey800, core::pdf::kCentred)});
    report->body.append(core::pdf::Spacing{20});

    core::pdf::Table table;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The order here must match the order in which table.row appends its cells, eight in each row.
    // The widths add up to 25 + 40 + 90 + 50 + 70 + 70 + 70 + 50 = 465, so widening one column
    // takes room from the page or from another column.
    table.columns = {
        {QStringLiteral("N°"), 25, 1, centre},           {QStringLiteral("Photo"), 40, 1, centre},
        {QStringLiteral("Nom & Prénom"), 90, 1, left},   {QStringLiteral("Civilité"), 50, 1, left},
        {QStringLiteral("Domicile"), 70, 1, left},       {QStringLiteral("Profession"), 70, 1, left},
        {QStringLiteral("Responsabilité"), 70, 1, left}, {QStringLiteral("Baptisé"), 50, 1, centre},
    };
    table.headingStyle = core::pdf::textStyle(10, QFont::Bold, Qt::white);
    // The columns keep their widths; a heading too long for its column is set smaller, never cut.
    table.smallestHeadingSize = 7;
    table.cellStyle = core::pdf::textStyle(9, QFont::Normal, Qt::black);
    table.headingBackground = core::theme::kBlueDeep;
    table.gridColor = core::theme::kGrey500;
    table.gridWidth = 1;
    table.padding = 5;
    table.repeatHeading = false;
    // Taken from the same list that the row callback captures, so that every index below rowCount
    // has a record.
    table.rowCount = int(rows.size());
    // Scaled once, not at every layout and paint pass.
    auto scaled = std::make_shared<QHash<QString, QImage>>();
    // The longer side becomes 105 and the other follows: a 600 x 400 photo is stored as 105 x 70.
    // A null image stays null and ends up as "N/A" below.
    for (auto it = photos.cbegin(); it != photos.cend(); ++it)
        scaled->insert(it.key(), it.value().scaled(kReportPhotoPixels, kReportPhotoPixels,
                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // `rows` is held by value and the scaled photos through a shared pointer, so the report can be
    // laid out after the caller's data is gone.
    table.row = [rows, scaled](int index) {
        const Jeune& row = rows.at(index);
        QList<Cell> cells;
        cells.append(reportCell(QString::number(index + 1)));
        // value() gives a null image for an unknown id, so a missing photo and an unreadable one
        // take the same branch.
        const QImage photo = scaled->value(row.idText());
        if (photo.isNull()) {
            Cell none = reportCell(QStringLiteral("N/A"));
            none.style = core::pdf::textStyle(8, QFont::Normal, core::theme::kGrey500, core::pdf::kCentred);
            cells.append(none);
        } else {
            Cell picture;
            picture.box = CellBox{QSizeF(35, 35), [photo](QPainter& painter, const QRectF& box) {
                                      // Fits the photo in the box without distortion and centres
                                      // it: a 105 x 70 image in the 35 x 35 box is drawn about 35
                                      // x 23.3, with some 5.8 left free above and below.
                                      const QSizeF fitted =
                                          QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatio);
                                      const QRectF target(box.center().x() - fitted.width() / 2,
                                                          box.center().y() - fitted.height() / 2,
                                                          fitted.width(), fitted.height());
                                      painter.drawImage(target, photo);
                                  }};
            cells.append(picture);
        }
        // Missing fields print as blanks here, whereas the table on screen writes "N/A" for them.
        cells.append(
            reportCell(row.nom.value_or(QString()) + QLatin1Char(' ') + row.prenom.value_or(QString())));
        cells.append(reportCell(row.civilite.value_or(QString())));
        cells.append(reportCell(row.domicile.value_or(QString())));
        cells.append(reportCell(row.profession.value_or(QString())));
        cells.append(reportCell(row.responsabilite.value_or(QString())));
        cells.append(reportCell(row.baptise.value_or(QString())));
        return cells;
    };
    report->body.append(table);
    report->body.append(core::pdf::Spacing{20});
    report->body.append(core::pdf::Paragraph{QStringLiteral("Total des jeunes : ") + QString::number(total),
                                             core::pdf::textStyle(12, QFont::Bold, Qt::black)});
    return report;
}

// Year first makes the names sort by date, and the dashes keep the name free of characters that a
// file name cannot hold.
QString JeunesReport::jobName(const QDate& day)
{
    return QStringLiteral("Liste_jeunes_YULMARO_") + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".pdf");
}

void JeunesReport::print(QWidget* page, const QList<Jeune>& rows, int total,
                         const std::optional<QString>& church, std::function<void()> done)
{
    QList<core::pdf::PhotoWanted> wanted;
    // Rows without a photo name are not requested; they stay in the document and show "N/A".
    for (const Jeune& row : rows) {
        const QString photo = row.photo.value_or(QString());
        if (!photo.isEmpty())
            wanted.append({row.idText(), photo, api::jeunePhotoUrl(photo)});
    }
    const core::pdf::PhotoDiagnostics diagnostics{
        [](const QString& name, int status) {
            return QStringLiteral("Erreur de chargement de l'image ") + name + QStringLiteral(": ") +
                   QString::number(status);
        },
        [](const QString& name, const QString& why) {
            return QStringLiteral("Exception lors du chargement de l'image ") + name + QStringLiteral(": ") +
                   why;
        },
    };
    // The page can be closed while photos are still loading; the QPointer then turns null, which a
    // plain pointer would not show.
    QPointer<QWidget> self(page);
    core::pdf::downloadPhotosInOrder(
        wanted, diagnostics, page,
        [self, rows, total, church, done = std::move(done)](QHash<QString, QImage> photos) {
            // With the page gone nothing is printed and `done` is not called.
            if (!self)
                return;
            const std::shared_ptr<const core::pdf::Report> report = build(rows, total, church, photos);
            core::pdf::printReport(
                self, report,
                [self, done](core::Printer::Outcome outcome, const QString& error) {
                    // Other outcomes show no message and go straight to `done`.
                    if (outcome == core::Printer::Outcome::Failed) {
                        core::diag(QStringLiteral("Erreur lors de l'impression : ") + error);
                        // Checked again because the page may also have closed during printing; the
                        // diagnostic line above is written either way.
                        if (self)
                            core::ui::showSnackbar(
                                self,
                                core::ui::plainSnackbar(QStringLiteral("Échec de l'impression : ") + error));
                    }
                    done();
                },
                jobName(QDate::currentDate()));
        });
}

} // namespace youth
