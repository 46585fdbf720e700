#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace core::pdf {

// One photo a report wants: the key it is filed under, the name its diagnostic lines give it, and
// where it is fetched from (none: an address the backend's folders refuse).
struct PhotoWanted {
    QString key;
    QString name;
    std::optional<QUrl> url;
};

// How a report's family words a photo that could not be had, as diagnostic lines.
struct PhotoDiagnostics {
    std::function<QString(const QString& name, int status)> status;
    std::function<QString(const QString& name, const QString& why)> failure;
};

// Downloads the photos of a report one after another, each awaited before the next, while
// `context` lives; a key already fetched is not fetched again (one that failed is tried again). `done` gets
// every image that arrived and decoded, by key; a photo that failed only leaves its key out.
void downloadPhotosInOrder(QList<PhotoWanted> wanted, const PhotoDiagnostics& diagnostics, QObject* context,
                           std::function<void(QHash<QString, QImage> photos)> done);

} // namespace core::pdf
