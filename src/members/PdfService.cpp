/*
 * Turns a list of members into a printable report and its PDF bytes, then prints or saves the
 * result. Generation checks the fonts, downloads the photos, crops them to small squares and only
 * then builds the report, so the layout never waits for the network. The report keeps its own
 * copies of the members and photos, because its painting functions run long after the call that
 * made them. Printing paints that same report again, while saving writes the finished bytes.
 * Errors of generation reach the callback; errors of saving are thrown.
 */
#include "members/PdfService.h"

#include "members/FidelePhoto.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/pdf/PhotoDownloads.h"
#include "core/pdf/PrintReport.h"
#include "core/platform/Downloads.h"
#include "core/ui/Theme.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSaveFile>

namespace members {

namespace {

using core::pdf::Cell;
using core::pdf::CellBox;
using core::pdf::Column;
using core::pdf::TextStyle;

// Both weights used by the document, regular and bold, as Qt resource paths. generateFidelesPdf()
// checks them before it starts any download.
const char* const kFontFiles[] = {":/assets/fonts/Poppins-Regular.ttf", ":/assets/fonts/Poppins-Bold.ttf"};

// A photo is embedded at three times its box, enough for print, and no more.
constexpr int kPhotoPixels = 90;
constexpr qreal kPhotoBox = 30;

// The common base of the document's text styles: one family, with the colour converted by
// toPdfColor(). Callers that give no alignment get left and vertically centred.
TextStyle style(qreal size, int weight, quint32 argb,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextStyle s;
    s.family = core::theme::kPoppins;
    s.size = size;
    s.weight = weight;
    s.color = ColorX::toPdfColor(argb);
    s.alignment = alignment;
    return s;
}

// Only an absent value becomes "N/A"; a text that is present but empty leaves the cell blank.
QString orNa(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("N/A");
}

// The photo, cut to fill a square, made small before it goes into the document.
QImage coverSquare(const QImage& image)
{
    // Expanding makes the shorter side 90 and lets the longer one overflow, and the copy then
    // takes the middle. A 200 x 100 picture becomes 180 x 90 and is cut from x = (180 - 90) / 2 =
    // 45, y = 0. A null image stays null.
    const QImage scaled =
        image.scaled(kPhotoPixels, kPhotoPixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - kPhotoPixels) / 2, (scaled.height() - kPhotoPixels) / 2,
                       kPhotoPixels, kPhotoPixels);
}

// The document, once the photos are in.
void build(const QList<FideleData>& members, const QHash<QString, QImage>& photos, PdfService::Generated done)
{
    const std::shared_ptr<core::pdf::Report> report = PdfService::fidelesReport(members, photos);
    QString why;
    const std::optional<QByteArray> bytes = report->toPdf(&why);
    // A failed build reports the reason that toPdf() left in `why`, and hands over no document.
    if (!bytes) {
        done(std::nullopt, core::AppError(QStringLiteral("Le document n'a pas pu être construit : ") + why));
        return;
    }
    // The report travels with its bytes, so printPdf() can paint it again without building it
    // anew.
    done(FidelesPdf{report, *bytes}, std::nullopt);
}

} // namespace

QColor ColorX::toPdfColor(quint32 argb)
{
    // For example, a channel of 128 becomes 128 / 255, about 0.502. Alpha is carried over too,
    // which the half-transparent footer text relies on.
    return QColor::fromRgbF(qRed(argb) / 255.0f, qGreen(argb) / 255.0f, qBlue(argb) / 255.0f,
                            qAlpha(argb) / 255.0f);
}

void PdfService::generateFidelesPdf(const QList<FideleData>& members, QObject* context, Generated done)
{
    core::theme::registerFonts();
    for (const char* file : kFontFiles) {
        QFile font(QString::fromLatin1(file));
        // A font that is missing or empty stops the work here with a clear error, before time is
        // spent on photos.
        if (!font.open(QIODevice::ReadOnly) || font.size() == 0) {
            // Section -1 is the part after the last slash: "Poppins-Bold.ttf" for the second path.
            const QString name = QString::fromLatin1(file).section(QLatin1Char('/'), -1);
            const core::AppError error(QStringLiteral("Impossible de lire la police ") + name +
                                       QStringLiteral("."));
            // Queued, so that `done` is not called before this function has returned, as on the
            // path with downloads. The call is dropped if `context` is destroyed first. `done` has
            // been moved away here, so the function must return straight after.
            QMetaObject::invokeMethod(
                context, [error, done = std::move(done)] { done(std::nullopt, error); },
                Qt::QueuedConnection);
            return;
        }
    }
    // Each photo value once, in the members' order.
    QList<core::pdf::PhotoWanted> wanted;
    for (const FideleData& member : members) {
        // Members without a photo value ask for nothing; their row later shows the "N/A" box.
        if (!member.photo || member.photo->isEmpty())
            continue;
        const QString url = fidelePhotoUrl(member.photo);
        // The raw photo value, not the address, identifies the picture, because fidelesReport()
        // looks it up by that value. A value without a usable address is still passed on, with no
        // URL.
        wanted.append({*member.photo, *member.photo,
                       url.isEmpty() ? std::nullopt : std::make_optional(QUrl::fromEncoded(url.toUtf8()))});
    }
    const core::pdf::PhotoDiagnostics diagnostics{
        [](const QString& value, int status) {
            return QStringLiteral("Échec du téléchargement de l'image depuis ") + fidelePhotoUrl(value) +
                   QStringLiteral(": ") + QString::number(status);
        },
        [](const QString& value, const QString& why) {
            const QString url = fidelePhotoUrl(value);
            // The address can be empty here, when none could be made from the value; the raw value
            // then tells which photo is meant.
            return QStringLiteral("Erreur lors du téléchargement de l'image ") +
                   (url.isEmpty() ? value : url) + QStringLiteral(": ") + why;
        },
    };
    // The members are captured by copy, because the downloads end after this function has returned
    // and the caller's list may be gone.
    core::pdf::downloadPhotosInOrder(wanted, diagnostics, context,
                                     [members, done = std::move(done)](QHash<QString, QImage> photos) {
                                         // Cropping comes before the build so that the report and
                                         // the PDF hold only 90 x 90 pictures, not the full
                                         // downloads. The reference is needed to replace each
                                         // image inside the hash.
                                         for (QImage& photo : photos)
                                             photo = coverSquare(photo);
                                         build(members, photos, done);
                                     });
}

std::shared_ptr<core::pdf::Report> PdfService::fidelesReport(const QList<FideleData>& members,
                                                             const QHash<QString, QImage>& photos)
{
    // The painting functions set below run after this function has returned, and again for each
    // page. They therefore capture styles and heights by value and hold no reference to the
    // locals.
    auto report = std::make_shared<core::pdf::Report>();
    report->title = QStringLiteral("Liste des fidèles");
    report->margins =
        QMarginsF(core::pdf::cm(1.5), core::pdf::cm(1.5), core::pdf::cm(1.5), core::pdf::cm(1.5));

    const TextStyle title =
        style(24, QFont::Bold, core::theme::kBlue.rgba(), Qt::AlignHCenter | Qt::AlignTop);
    const qreal titleHeight = core::pdf::lineHeight(title);
    // From top to bottom: the title, a gap of 10, a line of 1 and a gap of 10 before the table.
    // The painting function below uses the same numbers, so change both together.
    report->header.height = titleHeight + 10 + 1 + 10;
    report->header.paint = [title, titleHeight](QPainter& painter, const QRectF& band,
                                                const core::pdf::PageInfo&) {
        core::pdf::drawText(painter, QRectF(band.left(), band.top(), band.width(), titleHeight),
                            QStringLiteral("Liste des fidèles"), title);
        painter.setPen(QPen(ColorX::toPdfColor(core::theme::kGrey300.rgba()), 1));
        // A pen of width 1 spreads half to each side, so the extra 0.5 makes the line fill exactly
        // the strip from 10 to 11 below the title.
        const qreal y = band.top() + titleHeight + 10 + 0.5;
        painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    };

    // An alpha of 179 out of 255 gives about 70 % opacity.
    const TextStyle footer =
        style(10, QFont::Normal, core::theme::withAlpha(core::theme::kGrey900, 179).rgba());
    const qreal footerLine = core::pdf::lineHeight(footer);
    report->footer.height = footerLine + 10;
    report->footer.paint = [footer, footerLine](QPainter& painter, const QRectF& band,
                                                const core::pdf::PageInfo& page) {
        // The text sits at the bottom of the band, which leaves the other 10 of its height as a
        // gap below the table. Both footer texts share this line, one aligned left and one right.
        const QRectF line(band.left(), band.bottom() - footerLine, band.width(), footerLine);
        TextStyle left = footer;
        left.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        core::pdf::drawText(painter, line, QStringLiteral("Généré par TaViro"), left);
        TextStyle right = footer;
        right.alignment = Qt::AlignRight | Qt::AlignVCenter;
        core::pdf::drawText(painter, line,
                            QStringLiteral("Page ") + QString::number(page.number) + QStringLiteral(" sur ") +
                                QString::number(page.count),
                            right);
    };

    core::pdf::Table table;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The first two columns have a fixed width and a share of 0; the others have no fixed width
    // and divide what remains. The shares add up to 2 + 3 x 1.5 = 6.5, so out of 390 the name gets
    // 120 and each of the other three 90.
    table.columns = {
        Column{QStringLiteral("N°"), core::pdf::cm(0.7), 0, centred},
        Column{QStringLiteral("Photo"), core::pdf::cm(1.2), 0, centred},
        Column{QStringLiteral("Nom & Prénom"), 0, 2, left},
        Column{QStringLiteral("Profession"), 0, 1.5, left},
        Column{QStringLiteral("Responsabilité"), 0, 1.5, left},
        Column{QStringLiteral("Téléphone"), 0, 1.5, left},
    };
    table.headingStyle = style(11, QFont::Bold, core::theme::kBlue800.rgba());
    table.cellStyle = style(10, QFont::Normal, core::theme::kGrey900.rgba());
    table.gridColor = ColorX::toPdfColor(core::theme::kGrey300.rgba());
    table.gridWidth = 0.5;
    table.padding = 5;
    table.repeatHeading = true;
    table.rowCount = int(members.size());

    const TextStyle missingPhoto = [] {
        TextStyle s = style(8, QFont::Normal, core::theme::kGrey500.rgba(), Qt::AlignCenter);
        return s;
    }();
    // Shared with the row function, which runs again at each painting.
    auto rows = std::make_shared<const QList<FideleData>>(members);
    auto images = std::make_shared<const QHash<QString, QImage>>(photos);
    // Rows are counted from 0 and must stay below rowCount, which was taken from the same list.
    // Capturing shared pointers means that copies of this function share one member list and one
    // set of photos.
    table.row = [rows, images, missingPhoto](int index) {
        const FideleData& fidele = rows->at(index);
        QImage photo;
        // A lookup without a match gives a null image, so a member without a photo and one whose
        // download failed end in the same "N/A" box.
        if (fidele.photo)
            photo = images->value(*fidele.photo);
        CellBox box;
        box.size = QSizeF(kPhotoBox, kPhotoBox);
        box.paint = [photo, missingPhoto](QPainter& painter, const QRectF& rect) {
            if (!photo.isNull()) {
                painter.drawImage(rect, photo);
                return;
            }
            painter.setPen(QPen(ColorX::toPdfColor(core::theme::kGrey500.rgba()), 1));
            painter.setBrush(Qt::NoBrush);
            // Moving each edge inwards by 0.5 keeps the 1 wide stroke inside the box, where a
            // neighbouring grid line cannot run into it.
            painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
            core::pdf::drawText(painter, rect, QStringLiteral("N/A"), missingPhoto);
        };
        // The cells must follow the order of table.columns, six for six. The photo cell has no
        // text and carries the paint box instead.
        return QList<Cell>{
            Cell{QString::number(index + 1), {}, {}, {}},
            Cell{QString(), {}, box, {}},
            Cell{fidele.nom.value_or(QString()) + QLatin1Char(' ') + fidele.prenom.value_or(QString()),
                 {},
                 {},
                 {}},
            Cell{orNa(fidele.profession), {}, {}, {}},
            Cell{orNa(fidele.responsabilite), {}, {}, {}},
            Cell{orNa(fidele.telephone), {}, {}, {}},
        };
    };
    report->body.append(table);
    return report;
}

void PdfService::printPdf(QWidget* parent, const FidelesPdf& pdf, core::Printer::Done done)
{
    core::pdf::printReport(parent, pdf.report, std::move(done));
}

QString PdfService::savePdf(const QByteArray& bytes)
{
    try {
        const QString folder = core::downloadsFolder();
        if (folder.isEmpty())
            throw core::AppError(QStringLiteral(
                "Impossible de trouver le répertoire de téléchargement pour l'enregistrement."));
        const QString path = folder + QLatin1Char('/') + QLatin1String(kFileName);
        // QSaveFile writes to a temporary file and puts it in place at commit(), so an earlier
        // list survives a failed save.
        QSaveFile file(path);
        // Each step runs only if the one before it succeeded. A short write counts as a failure,
        // and without a commit the temporary file is discarded.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw core::AppError(QStringLiteral("Impossible d'écrire le fichier ") + path +
                                 QStringLiteral(" : ") + file.errorString());
        core::diag(QStringLiteral("PDF enregistré: ") + path);
        return path;
    } catch (const core::AppError& error) {
        core::diag(QStringLiteral("Erreur lors de l'enregistrement du PDF: ") + error.text());
        // Both errors thrown above pass through here, so the caller always sees the same prefix in
        // front of the precise reason.
        throw core::AppError(QStringLiteral("Erreur lors de l'enregistrement du PDF: ") + error.text());
    }
}

} // namespace members
