#pragma once

#include "core/backend/BackendClient.h"
#include "core/backend/Errors.h"
#include "core/backend/Outcome.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace core {

// When an answer's status is looked at.
enum class StatusCheck {
    Before, // anything but 200 is a Status problem, whatever the body
    After,  // the body is read first (a body that is not JSON is NotJson at any status); then
            // anything but 200 is a Status problem that keeps the answer read
    Never,  // any status is read like a 200
};

// The status of an answer as text, empty when there was none (for diagnostic lines).
QString statusText(const Reply& reply);

// The body of a 200 answer, for a reply read some other way.
Outcome<QByteArray> readBody(const Reply& reply);
// A reply read as JSON; a lone value at the top counts.
Outcome<QJsonValue> readJson(const Reply& reply, StatusCheck check = StatusCheck::Before);
// A reply read as one JSON object: anything else is a Shape problem.
Outcome<QJsonObject> readObject(const Reply& reply, StatusCheck check = StatusCheck::Before);
// An envelope {success, message, data}: the object when `success` is JSON true, else Refused with
// the object in Problem::answer.
Outcome<QJsonObject> readEnvelope(const Reply& reply, StatusCheck check = StatusCheck::Before);
// The object an envelope carries under `key`.
Outcome<QJsonObject> readEnvelopeObject(const Reply& reply, const QString& key = QStringLiteral("data"));
// The list an envelope carries under `key`.
Outcome<QJsonArray> readEnvelopeList(const Reply& reply, const QString& key = QStringLiteral("data"));

// What kept a call from giving a value, for a diagnostic line: the transport's words, "statut N",
// or what the parser or decoder said (the body when it said nothing).
QString problemCause(const Problem& problem);

// The problems a page builds itself from a reply it has read.
Problem refusal(const Reply& reply, const QJsonObject& answer);
Problem shapeProblem(const Reply& reply, const QString& description);
Problem notJsonProblem(const Reply& reply, const QString& description);

// A text field as optText reads it, without throwing: none when missing or null; a Shape problem
// naming the key when it is not a string.
Outcome<std::optional<QString>> readText(const QJsonObject& object, const QString& key);

// Each element of `list` through `read` (a function of the element's object). An element that is not
// an object is a Shape problem described by `notAnObject`; a DecodeError of `read` is a Shape problem
// with its description.
template <typename T, typename Read>
Outcome<QList<T>> readRecordsWith(const Reply& reply, const QJsonArray& list, const QString& notAnObject,
                                  Read read)
{
    QList<T> records;
    records.reserve(list.size());
    for (const QJsonValue& element : list) {
        if (!element.isObject())
            return shapeProblem(reply, notAnObject);
        try {
            records.append(read(element.toObject()));
        } catch (const DecodeError& error) {
            return shapeProblem(reply, error.description());
        }
    }
    return records;
}

// Each element of `list` through T::fromJson, as readRecordsWith reads them.
template <typename T>
Outcome<QList<T>> readRecords(const Reply& reply, const QJsonArray& list, const QString& notAnObject)
{
    return readRecordsWith<T>(reply, list, notAnObject,
                              [](const QJsonObject& object) { return T::fromJson(object); });
}

} // namespace core
