/*
 * Works out the address a member's photo is shown from, and tells by its ending whether an address
 * counts as an image.
 */
#include "members/FidelePhoto.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"

namespace members {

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
    // A bare "a.jpg" is looked up as "fidele/a.jpg". When mediaUrl gives no address, the caller
    // gets the empty text, which isImageUrl() answers with false.
    const std::optional<QUrl> url = backend->mediaUrl(absolute ? *photo : QStringLiteral("fidele/") + *photo);
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

bool isImageUrl(const QString& url)
{
    if (url.isEmpty())
        return false;
    // Lower-cased once so that "A.JPG" matches too.
    const QString lower = url.toLower();
    static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".gif", ".jfif"};
    for (const char* extension : kExtensions) {
        if (lower.endsWith(QLatin1String(extension)))
            return true;
    }
    return false;
}

} // namespace members
