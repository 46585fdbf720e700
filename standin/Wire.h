#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace standin {

using Pairs = QList<QPair<QString, QString>>;

// The value of a hexadecimal digit, either case; -1 for any other character.
int hexValue(char c);

// Decodes one application/x-www-form-urlencoded component: "+" is a blank, %XX a byte; a "%" not
// followed by two hex digits stays as it is, as the backend's runtime keeps it. UTF-8.
QString formDecode(QByteArrayView encoded);

// The bytes an application/x-www-form-urlencoded component stands for, before any decoding as text.
QByteArray formBytes(QByteArrayView encoded);

// The name of the first field of an url-encoded body whose name or value is not well-formed UTF-8
// once decoded, or none.
std::optional<QString> firstNonUtf8FormField(QByteArrayView encoded);

// "a=1&b=2&a=3" into its pairs in order, duplicates kept; a name without "=" gets an empty value,
// empty pairs ("a=1&&b=2") are skipped.
Pairs decodeFormPairs(QByteArrayView encoded);

// The media type of a Content-Type header, lower-case and without parameters:
// "Application/JSON; charset=utf-8" gives "application/json".
QByteArray mediaType(QByteArrayView contentTypeHeader);

// The most people a meeting or an activity can count.
inline constexpr qint64 kMaxHeadCount = 1000000;

// A number of participants as the forms send it: decimal digits without sign, blank or leading zero,
// from 0 to kMaxHeadCount; none for anything else.
std::optional<qint64> headCount(const QString& text);

// A time of day as the time fields send it: "HH:mm" on the 24-hour clock, or "HH:mm:ss" when
// `seconds`.
bool isTimeOfDay(const QString& text, bool seconds);

// Text as a reader sees it. Beside the blanks and the control characters, some characters show
// nothing: the format characters (a zero-width space, a direction mark, override or isolate, a
// byte-order mark), the private-use ones (whatever a font draws there, it is no text), and the few
// drawn as a blank (the braille blank, the Hangul fillers).
bool isInvisibleCharacter(char32_t c);
// Whether text shows nothing: a required field holding only such characters is as empty as a field
// left empty. So is one holding nothing but marks with no character to sit on (combining marks,
// variation selectors), or code points no character is assigned to.
bool isBlank(QStringView text);
// Whether text is one line of plain text, shown as it is stored: no control character, no line or
// paragraph separator, no format or private-use character.
bool isPlainLine(QStringView text);

} // namespace standin
