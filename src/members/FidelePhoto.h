#pragma once

#include "core/platform/PhotoCheck.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace members {

// The address a member photo is shown from: a full http(s) address as it is, a bare file name in
// the backend's fidele/ folder (each path segment percent-encoded). The empty text when there is no
// photo, or when the value would leave the backend's folders.
QString fidelePhotoUrl(const std::optional<QString>& photo);

// Whether an address is shown as an image: it ends with .png, .jpg, .jpeg, .gif or .jfif, in any
// case; anything after the extension (a query) rules it out.
bool isImageUrl(const QString& url);

// The photo checks the member forms share with the other photo forms.
using core::kMaxPhotoBytes;
using core::photoFilePatterns;
using core::photoRefusal;

} // namespace members
