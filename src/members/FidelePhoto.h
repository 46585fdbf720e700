#pragma once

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

// The largest member photo the backend keeps.
inline constexpr qsizetype kMaxPhotoBytes = 5 * 1024 * 1024;

// The files the photo picker offers: the PNG, JPEG and GIF images the backend keeps.
QStringList photoFilePatterns();

// Why the backend would refuse `content` as a member photo, in the words of its own refusal: larger
// than it keeps, or not a PNG, JPEG or GIF image that reads. None when it would keep it; `preview`
// then receives the image, decoded no larger than the form shows it.
std::optional<QString> photoRefusal(const QByteArray& content, QImage* preview = nullptr);

} // namespace members
