#include "core/platform/PhotoFile.h"

#include "core/backend/Errors.h"
#include "core/platform/PhotoCheck.h"

#include <QFile>
#include <QFileInfo>

namespace core {

std::optional<QString> checkPickedPhoto(const QString& path, QImage* preview)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return AppError(QStringLiteral("Impossible de lire le fichier ") + path + QStringLiteral(" : ") +
                        file.errorString())
            .text();
    // One byte past the limit is enough to refuse a file, however large.
    return photoRefusal(file.read(kMaxPhotoBytes + 1), preview);
}

FilePart photoFilePart(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Impossible de lire la photo ") + path + QStringLiteral(" : ") +
                       file.errorString());
    FilePart part;
    part.field = QStringLiteral("photo");
    part.fileName = QFileInfo(path).fileName();
    part.contentType = QStringLiteral("application/octet-stream");
    part.content = file.read(kMaxPhotoBytes + 1);
    // The file may have changed since it was picked: what the backend would refuse is not sent.
    if (const std::optional<QString> refusal = photoRefusal(part.content))
        throw AppError(*refusal);
    return part;
}

} // namespace core
