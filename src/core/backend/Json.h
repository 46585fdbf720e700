#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <stdexcept>
#include <variant>

namespace core {

// An error the program raises itself. Its text form is "Exception: " followed by its message;
// an operation that catches one and raises its own nests that text in the new message.
class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)) {}
    const QString& message() const { return m_message; }
    QString text() const { return QStringLiteral("Exception: ") + m_message; }
    const char* what() const noexcept override { return "AppError"; }

private:
    QString m_message;
};

// A reply that parsed as JSON but holds a value of the wrong type where a record expects another.
class DecodeError : public std::exception {
public:
    explicit DecodeError(QString description) : m_description(std::move(description)) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return "DecodeError"; }

private:
    QString m_description;
};

// A JSON object written with its keys in the order they were added (QJsonObject sorts them).
class JsonObjectWriter {
public:
    JsonObjectWriter& add(const QString& key, const QJsonValue& value);
    JsonObjectWriter& add(const QString& key, const JsonObjectWriter& nested);
    bool isEmpty() const { return m_entries.isEmpty(); }
    QByteArray toJson() const; // compact

private:
    QList<QPair<QString, std::variant<QJsonValue, QByteArray>>> m_entries;
};

// Only the JSON value true counts: not the text "true", not 1.
bool isJsonTrue(const QJsonValue& value);

// The shortest decimal text of a number: 12 and 12.0 give "12", 2.5 gives "2.5".
QString numberText(double value);

// The text form of a value: a string as it is, a number as numberText, a boolean as "true"/"false";
// none for null, undefined, arrays and objects.
std::optional<QString> textForm(const QJsonValue& value);

// The text form parsed as a decimal integer (surrounding blanks allowed), or none.
std::optional<qint64> intFromTextForm(const QJsonValue& value);

// A text field: none when the key is missing or null, the string when it is a string;
// any other type throws DecodeError naming the key.
std::optional<QString> optText(const QJsonObject& object, const QString& key);

// Parses a reply body. Throws AppError-free FormatError when the body is not JSON.
class FormatError : public std::exception {
public:
    explicit FormatError(QString description) : m_description(std::move(description)) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return "FormatError"; }

private:
    QString m_description;
};
QJsonValue parseJson(const QByteArray& body);        // throws FormatError
QJsonObject parseJsonObject(const QByteArray& body); // throws FormatError; DecodeError when not an object

} // namespace core
