#pragma once

#include "core/backend/Errors.h"
#include "core/format/NumberText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <variant>

namespace core {

namespace format {
class Money;
}

// A JSON object written with its keys in the order they were added (QJsonObject sorts them).
class JsonObjectWriter {
public:
    JsonObjectWriter& add(const QString& key, const QJsonValue& value);
    JsonObjectWriter& add(const QString& key, const JsonObjectWriter& nested);
    // An amount written as a JSON real that always keeps a fraction part, as a backend that reads
    // reals expects it: 500 goes as 500.0, 250.5 as 250.5 (QJsonValue would write 500).
    JsonObjectWriter& addReal(const QString& key, const format::Money& amount);
    bool isEmpty() const { return m_entries.isEmpty(); }
    QByteArray toJson() const; // compact

private:
    QList<QPair<QString, std::variant<QJsonValue, QByteArray>>> m_entries;
};

// Appends `object` to `out` as QJsonDocument writes it compact, byte for byte, with no copy of its
// own: a diagnostic line prints each person of a national list this way.
void appendCompactJson(QByteArray& out, const QJsonObject& object);

// The same, given the bytes of the reply `object` was read from: taken from them where they allow it
// (appendCompactJsonFromBytes), which costs far less than writing the object again. Empty bytes: the
// object is written.
void appendCompactJson(QByteArray& out, const QJsonObject& object, QByteArrayView readFrom);

// Appends to `out` what appendCompactJson writes for the object read from `bytes`, one JSON object,
// taken from the bytes themselves: its members copied as they are, in the writer's order (by key).
// That holds when every key of the object is plain ASCII without escapes and comes once, and every
// value is already in the writer's form: no blank outside a text; a nested object's keys likewise and
// in ascending order; every number an integer of at most 18 digits written as such (no "-0", no
// fraction or exponent); every text as the writer escapes it (only \" \\ \b \f \n \r \t, and \u00xx
// in small letters for another control character), the rest well-formed UTF-8 without a byte-order
// mark. One scan of the bytes; false, with nothing appended, for anything else.
bool appendCompactJsonFromBytes(QByteArray& out, QByteArrayView bytes);

// What appendCompactJsonFromBytes appends, as the pieces whose bytes make it in order: views of
// `bytes` and of constant text that lasts as long as the program, so that a caller can hold the line
// without copying it. False, with `spans` as it was, where it would append nothing.
using JsonSpans = QVarLengthArray<QByteArrayView, 40>;
bool compactJsonSpans(QByteArrayView bytes, JsonSpans& spans);

// Only the JSON value true counts: not the text "true", not 1.
bool isJsonTrue(const QJsonValue& value);

// The shortest decimal text of a number: 12 and 12.0 give "12", 2.5 gives "2.5".
using format::numberText;

// The text form of a value: a string as it is, a number as numberText, a boolean as "true"/"false";
// none for null, undefined, arrays and objects.
std::optional<QString> textForm(const QJsonValue& value);

// The text form parsed as a decimal integer (surrounding blanks allowed), or none.
std::optional<qint64> intFromTextForm(const QJsonValue& value);

// A JSON number that is a whole number within qint64 (12 and 12.0 alike), checked before any
// conversion; none for a fraction, a number out of range (3e82) or any other type. What every id and
// count read from a number goes through.
std::optional<qint64> jsonInteger(const QJsonValue& value);

// A record's id, the one reader of every id a reply holds: a JSON integer (12 and 12.0 alike, as
// jsonInteger reads it) or a text of decimal digits with an optional sign, blanks around it allowed
// ("12", " 12 "). None for anything else: missing, null, an empty or blank text, letters ("x3"), a
// fraction (2.5), a number or text beyond 64 bits (3e82), a boolean, an array or an object. A record
// without an id offers no delete or edit.
std::optional<qint64> jsonId(const QJsonValue& value);
// The same id as the decimal digits that requests send ("12" for 12, 12.0 and " 12 "); none as above.
std::optional<QString> jsonIdText(const QJsonValue& value);

// A text field: none when the key is missing or null, the string when it is a string;
// any other type throws DecodeError naming the key.
std::optional<QString> optText(const QJsonObject& object, const QString& key);

// Parses a reply body; a lone value at the top is accepted.
QJsonValue parseJson(const QByteArray& body);        // throws FormatError
QJsonObject parseJsonObject(const QByteArray& body); // throws FormatError; DecodeError when not an object

} // namespace core
