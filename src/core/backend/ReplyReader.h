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
// --- whether the backend accepted a call: one rule for every save and delete ---
// An answer refuses when its `success` is false (JSON false or the text "false") or when it carries
// an `error` (anything but null or JSON false). Such an answer is a refusal whatever else it says: a
// `message` that reads like a success, a status word, an HTTP status the endpoint counts as done.
bool saysRefused(const QJsonObject& answer);
// A 200 answer whose body is a JSON object that refuses (saysRefused), as that Refused problem; none
// for any other reply. A read that expects a list or another shape asks this first, so that a
// refusal in place of its data reaches the page as one, never as a list of the wrong shape.
std::optional<Problem> refusedRead(const Reply& reply);
// Whether an answer accepts the call: nothing in it refuses (saysRefused) and the endpoint's own
// flag says yes (`success` JSON true, a status word, the HTTP status, a word in its message: whatever
// that endpoint is read by). The endpoint's flag only adds refusals to the rule, never lifts one.
bool accepts(const QJsonObject& answer, bool endpointSaysDone);
// The answer when accepts(answer, endpointSaysDone), else a Refused problem that keeps it.
Outcome<QJsonObject> acceptance(const Reply& reply, const QJsonObject& answer, bool endpointSaysDone);
// Whether an envelope {success, message, data} accepts the call: accepts, with `success` JSON true as
// its own flag, and `endpointAlsoSays` where the endpoint adds a condition (a status, a list in place).
// Every Api that reads an envelope's verdict asks this, never its `success` itself.
bool envelopeAccepts(const QJsonObject& answer, bool endpointAlsoSays = true);
// The answer when envelopeAccepts(answer, endpointAlsoSays), else a Refused problem that keeps it.
Outcome<QJsonObject> envelopeAcceptance(const Reply& reply, const QJsonObject& answer,
                                        bool endpointAlsoSays = true);

// The words of a refused (or otherwise kept) answer: its `message`, else its `error` when that is a
// text; none when neither says anything. A `message` that is missing, null, blank, a boolean or, with
// TextOnly, of another type says nothing; so does an `error` that is not a text or is blank. An Api
// that decides by the words asks this; a page asks refusalWords.
std::optional<QString> refusalMessage(const Problem& problem, MessageForm form = MessageForm::TextOnly);
// What a page shows after its own prefix ("Erreur du serveur : ") when a refusal said nothing and
// the page has no general text of its own.
QString unexplainedRefusalText();
// The words of a refusal as a page shows them: refusalMessage, else the page's `general` text. The
// one reader of a refusal's words a page calls.
QString refusalWords(const Problem& problem, const QString& general,
                     MessageForm form = MessageForm::TextOnly);
// refusalWords for a page whose contract wants a given `message` to be a text: a `message` of another
// type (a boolean aside, which says nothing) is the Shape problem that says why (as withTextRefusal
// words it).
Outcome<QString> textRefusalWords(const Problem& problem, const QString& general);
// A refusal whose `message` is neither a text nor null breaks the contract of a page that shows the
// message as it is: that outcome becomes the Shape problem that says why. Any other passes unchanged.
template <typename T> Outcome<T> withTextRefusal(const Outcome<T>& outcome);
// The same for a refusal being built: Refused, or Shape when its `message` is unreadable.
Problem textRefusal(const Reply& reply, const QJsonObject& answer);

// An envelope {success, message, data}: the object when it accepts the call (envelopeAccepts), else
// Refused with the object in Problem::answer.
Outcome<QJsonObject> readEnvelope(const Reply& reply, StatusCheck check = StatusCheck::Before);

// What an accepted save or delete answer says: its message. A refusal is never one: it is a Refused
// problem, whose words refusalWords reads.
struct ActionReply {
    std::optional<QString> message;
};
// An accepted answer's `message` when it is text; none when it is missing, null or of another type.
// What an accepted answer says beside its verdict never turns it into a failure: every Api reads the
// message of an accepted save or delete here.
std::optional<QString> acceptedMessage(const QJsonObject& answer);
// An envelope read as an ActionReply (readEnvelope, then acceptedMessage); a refusal whose `message`
// cannot be shown as it is becomes the Shape problem that says why (textRefusal).
Outcome<ActionReply> readActionReply(const Reply& reply, StatusCheck check = StatusCheck::Before);
// An envelope of a 200 answer read as an ActionReply for a page that tells an unreadable refusal
// apart: an accepted answer as readActionReply reads it; a refused one whose
// `message` is not text (a boolean included) stays Refused, marked Problem::refusedUnreadably, its
// description saying why.
Outcome<ActionReply> readEnvelopeReply(const Reply& reply);
// The object an envelope carries under `key`.
Outcome<QJsonObject> readEnvelopeObject(const Reply& reply, const QString& key = QStringLiteral("data"));
// The list an envelope carries under `key`.
Outcome<QJsonArray> readEnvelopeList(const Reply& reply, const QString& key = QStringLiteral("data"));

// What kept a call from giving a value, for a diagnostic line: the transport's words, "statut N",
// or what the parser or decoder said (the body when it said nothing).
QString problemCause(const Problem& problem);

// The problems a page builds itself from a reply it has read.
Problem refusal(const Reply& reply, const QJsonObject& answer);
Problem shapeProblem(const Reply& reply, const QString& description, ShapeFault fault = ShapeFault::Other);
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

template <typename T> Outcome<T> withTextRefusal(const Outcome<T>& outcome)
{
    if (outcome || outcome.problem().kind != ProblemKind::Refused)
        return outcome;
    const Outcome<QString> words = textRefusalWords(outcome.problem(), QString());
    if (words)
        return outcome;
    Problem unreadable = outcome.problem();
    unreadable.kind = ProblemKind::Shape;
    unreadable.description = words.problem().description;
    return unreadable;
}

} // namespace core
