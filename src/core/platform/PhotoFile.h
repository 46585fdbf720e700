#pragma once

#include "core/backend/BackendClient.h"

#include <QImage>
#include <QString>

#include <optional>

namespace core {

// A picked photo file read now: none when the backend would keep it (`preview` then holds the image
// as a form shows it), else why not, in French (a file that cannot be read, too large, not an image).
std::optional<QString> checkPickedPhoto(const QString& path, QImage* preview = nullptr);

// The picked photo as the multipart part `photo`: the file's bytes under its own name, typed
// application/octet-stream. Read when the request is built; throws core::AppError when the file can
// no longer be read or is no longer a photo the backend keeps.
FilePart photoFilePart(const QString& path);

} // namespace core
