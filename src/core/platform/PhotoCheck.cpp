#include "core/platform/PhotoCheck.h"

#include <QBuffer>
#include <QImageReader>

namespace core {

namespace {

const QList<QByteArray> kCheckedPhotoFormats{QByteArrayLiteral("png"), QByteArrayLiteral("jpeg"),
                                             QByteArrayLiteral("gif")};
// The forms show a photo at most some 130 px across: twice that covers a high-density screen.
constexpr int kPhotoPreviewSide = 260;

} // namespace

QStringList photoFilePatterns()
{
    return {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
            QStringLiteral("*.gif"), QStringLiteral("*.jfif")};
}

std::optional<QString> photoRefusal(const QByteArray& content, QImage* preview)
{
    if (content.size() > kMaxPhotoBytes)
        return QStringLiteral("La photo est trop volumineuse (5 Mo au plus).");
    const QString wrongFormat = QStringLiteral("La photo doit être une image PNG, JPEG ou GIF.");
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    // The backend goes by the content, whatever the file is named: so does the reader.
    QImageReader reader(&buffer);
    if (!kCheckedPhotoFormats.contains(reader.format()))
        return wrongFormat;
    const QSize size = reader.size();
    const QSize shown = size.scaled(kPhotoPreviewSide, kPhotoPreviewSide, Qt::KeepAspectRatioByExpanding);
    if (size.isValid() && shown.width() < size.width())
        reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull())
        return wrongFormat;
    if (preview)
        *preview = std::move(image);
    return std::nullopt;
}

} // namespace core
