/*
 * Makes the board's report from one rule: photo i belongs to member i. Photos are fetched first,
 * one request at a time, into a list that grows in member order. Title, rows and total are then
 * fixed as plain values, and the layout turns them into a title, a three-column table and a
 * right-aligned total. A photo that is absent or fails to load travels as a null image up to the
 * painting, where a grey disc with an icon takes its place.
 */
#include "shared/board/BoardMemberReport.h"

#include "core/backend/Diagnostics.h"
#include "core/pdf/PrintReport.h"
#include "core/ui/NetworkImage.h"
#include "core/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <memory>

namespace shared {

namespace {

constexpr qreal kBoardReportPhoto = 40;

void paintBoardPhoto(QPainter& painter, const QRectF& box, const QImage& photo)
{
    // Hints and clip are changed below; without this save() and its restore(), the circular clip
    // would also cut what is drawn next on the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(box);
    if (photo.isNull()) {
        painter.fillPath(circle, core::theme::kGrey300);
        // In a 40 by 40 box the icon covers 8 to 32 on both axes. Its source is 96 pixels wide,
        // four per unit, so it stays sharp in print.
        const QRectF icon(box.center() - QPointF(12, 12), QSizeF(24, 24));
        painter.drawPixmap(icon, core::theme::iconPixmap(QStringLiteral("person"), 96, core::theme::kGrey600),
                           QRectF(0, 0, 96, 96));
    } else {
        // Scaled to cover the circle, centred.
        const QSizeF covered = QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 by 100 photo in a 40 by 40 box becomes 80 by 40, so 20 overflow on the left and on
        // the right; the clip set next hides them.
        const QRectF target(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
        painter.setClipPath(circle);
        painter.drawImage(target, photo);
    }
    painter.restore();
}

// Fetches the photo at `index` and the ones after it, then hands the whole list over.
void fetchBoardPhotoFrom(std::shared_ptr<QList<QImage>> photos, std::shared_ptr<QList<BoardMember>> membres,
                         int index, QPointer<QObject> context,
                         std::shared_ptr<std::function<void(const QList<QImage>&)>> done)
{
    // Once the context is destroyed the chain stops here, and `done` is not called.
    if (!context)
        return;
    // Members without a photo are passed over in a loop, without a request. The null image added
    // for each keeps photos->size() equal to `index`.
    while (index < membres->size() && membres->at(index).photoUrl().isEmpty()) {
        photos->append(QImage());
        ++index;
    }
    // Also reached at once for an empty list or one without photos: `done` then runs before
    // fetchBoardPhotos returns.
    if (index >= membres->size()) {
        (*done)(*photos);
        return;
    }
    const QString url = membres->at(index).photoUrl();
    core::ui::NetworkImageCache::instance().fetch(
        QUrl(url), context, [photos, membres, index, context, done, url](const QImage& image) {
            if (image.isNull())
                core::diag(QStringLiteral("Error loading image from ") + url);
            // A failed load is appended too; skipping it would shift the later photos onto the
            // wrong members.
            photos->append(image);
            // The next request starts only after this answer. The shared pointers keep both lists
            // and `done` alive in between.
            fetchBoardPhotoFrom(photos, membres, index + 1, context, done);
        });
}

} // namespace

BoardReportContent makeBoardReport(const std::optional<QString>& church, const QList<BoardMember>& membres,
                                   const QList<QImage>& photos)
{
    BoardReportContent content;
    // A church that is unknown and one that is empty print the same "Non spécifié".
    content.title = QStringLiteral("Liste des Membres du Comité - ") +
                    (church && !church->isEmpty() ? *church : QStringLiteral("Non spécifié"));
    content.membres = membres;
    content.photos = photos;
    content.total = QStringLiteral("Total: ") + QString::number(membres.size()) + QStringLiteral(" membres");
    return content;
}

core::pdf::Report buildBoardReport(const BoardReportContent& content)
{
    using namespace core::pdf;
    Report report;
    report.margins = QMarginsF(cm(2), cm(2), cm(2), cm(2));
    report.title = content.title;

    report.body.append(
        Paragraph{content.title, textStyle(24, QFont::Bold, core::theme::kBlueDeep, kCentred)});
    report.body.append(Spacing{20});

    Table table;
    Column photo;
    photo.heading = QStringLiteral("Photo");
    // The 40-wide photo plus 5 on each side, matching the padding set below; change the three
    // together.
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
    table.headingBackground = core::theme::kBlueDark;
    table.cellStyle.size = 10;
    table.gridColor = core::theme::kGrey600;
    table.gridWidth = 1;
    table.padding = 5;
    table.repeatHeading = false;
    table.rowCount = int(content.membres.size());
    // The row function outlives this call inside the report, so it captures its own copies and not
    // the reference `content`.
    const QList<BoardMember> membres = content.membres;
    const QList<QImage> photos = content.photos;
    table.row = [membres, photos](int row) {
        // value() gives a null image when there are fewer photos than members, where at() would be
        // out of range.
        const QImage image = photos.value(row);
        Cell photoCell;
        photoCell.box =
            CellBox{QSizeF(kBoardReportPhoto, kBoardReportPhoto),
                    [image](QPainter& painter, const QRectF& box) { paintBoardPhoto(painter, box, image); }};
        Cell nameCell;
        nameCell.text = membres.at(row).nom_prenom;
        Cell postCell;
        postCell.text = membres.at(row).poste;
        return QList<Cell>{photoCell, nameCell, postCell};
    };
    report.body.append(table);
    report.body.append(Spacing{20});

    report.body.append(Paragraph{
        content.total, textStyle(12, QFont::Bold, core::theme::kGrey700, Qt::AlignRight | Qt::AlignVCenter)});
    return report;
}

void fetchBoardPhotos(const QList<BoardMember>& membres, QObject* context,
                      std::function<void(const QList<QImage>& photos)> done)
{
    // The members are copied, so the caller may change its list while the photos are still
    // arriving.
    fetchBoardPhotoFrom(std::make_shared<QList<QImage>>(), std::make_shared<QList<BoardMember>>(membres), 0,
                        context,
                        std::make_shared<std::function<void(const QList<QImage>&)>>(std::move(done)));
}

void printBoardReport(QWidget* anyWidget, const BoardReportContent& content, core::Printer::Done done)
{
    core::pdf::printReport(anyWidget, std::make_shared<core::pdf::Report>(buildBoardReport(content)),
                           std::move(done));
}

} // namespace shared
