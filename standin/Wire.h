#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

namespace standin {

using Pairs = QList<QPair<QString, QString>>;

// Decodes one application/x-www-form-urlencoded component: "+" is a blank, %XX a byte; a "%" not
// followed by two hex digits stays as it is, as the backend's runtime keeps it. UTF-8.
QString formDecode(QByteArrayView encoded);

// "a=1&b=2&a=3" into its pairs in order, duplicates kept; a name without "=" gets an empty value,
// empty pairs ("a=1&&b=2") are skipped.
Pairs decodeFormPairs(QByteArrayView encoded);

// The media type of a Content-Type header, lower-case and without parameters:
// "Application/JSON; charset=utf-8" gives "application/json".
QByteArray mediaType(QByteArrayView contentTypeHeader);

} // namespace standin
