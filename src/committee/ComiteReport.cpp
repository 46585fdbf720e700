/*
 * Turns the committee's members and their photos into a PDF report and hands it to the printer.
 * The photos are fetched first, one after another; makeComiteReport then gathers them with the
 * title and total, and buildComiteReport lays everything out for printing. Position is the only
 * link between a member and a photo, so both lists must keep the same order.
 */
#include "committee/ComiteReport.h"

#include "core/backend/Diagnostics.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <memory>

namespace committee {

namespace {

const QColor kComiteReportBlue = core::theme::kBlueDeep;
const QColor kComiteReportHeading = core::theme::kBlueDark;
const QColor kComiteReportGrid = core::theme::kGrey600;
const QColor kComiteReportTotal = core::theme::kGrey700;
const QColor kComiteReportPlaceholder = core::theme::kGrey300;
constexpr qreal kComiteReportPhoto = 40;

// Draws the photo as a disc, or a grey disc with a person icon when the image is null, as it is
// for a member without a photo or after a failed download.
void paintComitePhoto(QPainter& painter, const QRectF& box, const QImage& photo)
{
    // Without this save, the clip and render hints set below would carry over to whatever is
    // painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(box);
    if (photo.isNull()) {
        painter.fillPath(circle, kComiteReportPlaceholder);
        const QRectF icon(box.center() - QPointF(12, 12), QSizeF(24, 24));
        painter.drawPixmap(icon, core::theme::iconPixmap(QStringLiteral("person"), 96, kComiteReportGrid),
                           QRectF(0, 0, 96, 96));
    } else {
        // Scaled to cover the circle, centred.
        const QSizeF covered = QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // For example, an 80 by 60 photo in a 40 by 40 box becomes 53.3 by 40 and overhangs by
        // about 6.7 on the left and right, which the clip cuts off.
        const QRectF target(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
        painter.setClipPath(circle);
        painter.drawImage(target, photo);
    }
    painter.restore();
}

// Fetches the photo at `index` and the ones after it, then hands the whole list over.
void fetchComitePhotoFrom(std::shared_ptr<QList<QImage>> photos, std::shared_ptr<QList<MembreComite>> membres,
                          int index, QPointer<QObject> context,
                          std::shared_ptr<std::function<void(const QList<QImage>&)>> done)
{
    // Once the receiver is gone the chain stops and done is not called.
    if (!context)
        return;
    // A member without a photo address gets a null image, which keeps photo i beside member i.
    while (index < membres->size() && membres->at(index).photoUrl().isEmpty()) {
        photos->append(QImage());
        ++index;
    }
    if (index >= membres->size()) {
        (*done)(*photos);
        return;
    }
    const QString url = membres->at(index).photoUrl();
    // The next fetch starts only when this one has reported, so images are appended in member
    // order. The lists and done are shared because the chain can outlive the call that began it.
    core::ui::NetworkImageCache::instance().fetch(
        QUrl(url), context, [photos, membres, index, context, done, url](const QImage& image) {
            if (image.isNull())
                core::diag(QStringLiteral("Error loading image from ") + url);
            photos->append(image);
            fetchComitePhotoFrom(photos, membres, index + 1, context, done);
        });
}

} // namespace

// An absent and an empty church name both read "Non spécifié". The total counts members, not
// photos.
ComiteReportContent makeComiteReport(const std::optional<QString>& church, const QList<MembreComite>& membres,
                                     const QList<QImage>& photos)
{
    ComiteReportContent content;
    content.title = QStringLiteral("Liste des Membres du Comité - ") +
                    (church && !church->isEmpty() ? *church : QStringLiteral("Non spécifié"));
    content.membres = membres;
    content.photos = photos;
    content.total = QStringLiteral("Total: ") + QString::number(membres.size()) + QStringLiteral(" membres");
    return content;
}

core::pdf::Report buildComiteReport(const ComiteReportContent& content)
{
    using namespace core::pdf;
    Report report;
    report.margins = QMarginsF(cm(2), cm(2), cm(2), cm(2));
    report.title = content.title;

    TextStyle title;
    title.size = 24;
    title.weight = QFont::Bold;
    title.color = kComiteReportBlue;
    title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report.body.append(Paragraph{content.title, title});
    report.body.append(Spacing{20});

    Table table;
    Column photo;
    photo.heading = QStringLiteral("Photo");
    photo.fixedWidth = 50;
    Column name;
    name.heading = QStringLiteral("Nom et Prénom");
    name.flex = 3;
    Column post;
    post.heading = QStringLiteral("Poste");
    post.flex = 2;
    table.columns = {photo, name, post};
    table.headingStyle.size = 12;
    table.headingStyle.weight = QFont::Bold;
    table.headingStyle.color = Qt::white;
    table.headingBackground = kComiteReportHeading;
    table.cellStyle.size = 10;
    table.gridColor = kComiteReportGrid;
    table.gridWidth = 1;
    table.padding = 5;
    table.repeatHeading = false;
    table.rowCount = int(content.membres.size());
    // The row function keeps its own copies, since it may be called after content has gone.
    const QList<MembreComite> membres = content.membres;
    const QList<QImage> photos = content.photos;
    table.row = [membres, photos](int row) {
        // value() gives a null image past the end, so a photo list that is too short leads to the
        // placeholder.
        const QImage image = photos.value(row);
        Cell photoCell;
        photoCell.box =
            CellBox{QSizeF(kComiteReportPhoto, kComiteReportPhoto),
                    [image](QPainter& painter, const QRectF& box) { paintComitePhoto(painter, box, image); }};
        Cell nameCell;
        nameCell.text = membres.at(row).nom_prenom;
        Cell postCell;
        postCell.text = membres.at(row).poste;
        return QList<Cell>{photoCell, nameCell, postCell};
    };
    report.body.append(table);
    report.body.append(Spacing{20});

    TextStyle total;
    total.size = 12;
    total.weight = QFont::Bold;
    total.color = kComiteReportTotal;
    total.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report.body.append(Paragraph{content.total, total});
    return report;
}

// Works on a copy of the members, so the caller's list may change meanwhile. When no member has a
// photo address, done is called before this function returns.
void fetchComitePhotos(const QList<MembreComite>& membres, QObject* context,
                       std::function<void(const QList<QImage>& photos)> done)
{
    fetchComitePhotoFrom(std::make_shared<QList<QImage>>(), std::make_shared<QList<MembreComite>>(membres), 0,
                         context,
                         std::make_shared<std::function<void(const QList<QImage>&)>>(std::move(done)));
}

void printComiteReport(QWidget* anyWidget, const ComiteReportContent& content, core::Printer::Done done)
{
    // Shared with the print callback, so the report lives as long as that callback is held.
    auto report = std::make_shared<core::pdf::Report>(buildComiteReport(content));
    core::printer().print(
        anyWidget,
        [report](QPagedPaintDevice& device, QString* error) { return report->paint(device, error); },
        std::move(done));
}

} // namespace committee
