#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace core {

// The largest photo the backend keeps.
inline constexpr qsizetype kMaxPhotoBytes = 5 * 1024 * 1024;

// The files a photo picker offers: the PNG, JPEG and GIF images the backend keeps.
QStringList photoFilePatterns();

// Why the backend would refuse `content` as a photo, in the words of its own refusal: larger than it
// keeps, or not a PNG, JPEG or GIF image that reads. None when it would keep it; `preview` then
// receives the image, decoded no larger than a form shows it.
std::optional<QString> photoRefusal(const QByteArray& content, QImage* preview = nullptr);

} // namespace core
