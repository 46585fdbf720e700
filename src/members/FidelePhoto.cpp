#include "members/FidelePhoto.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"

#include <QBuffer>
#include <QImageReader>

namespace members {

namespace {

const QList<QByteArray> kPhotoFormats{QByteArrayLiteral("png"), QByteArrayLiteral("jpeg"),
                                      QByteArrayLiteral("gif")};
// The form shows the photo in a 130 px circle: twice that covers a high-density screen.
constexpr int kPreviewSide = 260;

} // namespace

QString fidelePhotoUrl(const std::optional<QString>& photo)
{
    if (!photo || photo->isEmpty())
        return {};
    const core::BackendClient* backend = core::app().backend;
    if (!backend)
        return {};
    // Only these two prefixes, in small letters, make an address; anything else is a file name.
    const bool absolute =
        photo->startsWith(QLatin1String("http://")) || photo->startsWith(QLatin1String("https://"));
    const std::optional<QUrl> url = backend->mediaUrl(absolute ? *photo : QStringLiteral("fidele/") + *photo);
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

bool isImageUrl(const QString& url)
{
    if (url.isEmpty())
        return false;
    const QString lower = url.toLower();
    static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".gif", ".jfif"};
    for (const char* extension : kExtensions) {
        if (lower.endsWith(QLatin1String(extension)))
            return true;
    }
    return false;
}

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
    if (!kPhotoFormats.contains(reader.format()))
        return wrongFormat;
    const QSize size = reader.size();
    const QSize shown = size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatioByExpanding);
    if (size.isValid() && shown.width() < size.width())
        reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull())
        return wrongFormat;
    if (preview)
        *preview = std::move(image);
    return std::nullopt;
}

} // namespace members
