#include "core/backend/ReplyReader.h"

#include "core/backend/Json.h"
#include "core/format/PlainText.h"

namespace core {

namespace {

Problem answeredProblem(const Reply& reply, ProblemKind kind)
{
    Problem problem;
    problem.kind = kind;
    problem.status = reply.status;
    problem.body = reply.text();
    return problem;
}

// Whether a body starts as a JSON array, after the blanks (and a byte-order mark) a parser skips: such
// a body is never an object, whatever follows.
bool startsAsArray(QByteArrayView body)
{
    if (body.startsWith("\xef\xbb\xbf"))
        body = body.sliced(3);
    for (const char c : body) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c == '[';
    }
    return false;
}

} // namespace

QString FailureTexts::text(const Problem& problem) const
{
    const Text* entry = nullptr;
    switch (problem.kind) {
    case ProblemKind::Transport:
        if (connection && problem.failure == Failure::Connection) {
            if (problem.timedOut)
                return finished(problem, timeOut ? timeOut(problem) : timedOutText());
            entry = &connection;
        } else if (protocol && problem.failure == Failure::Protocol) {
            entry = &protocol;
        } else if (notSent && problem.failure == Failure::Refused) {
            entry = &notSent;
        } else {
            entry = &transport;
        }
        break;
    case ProblemKind::Status:
        entry = &status;
        break;
    case ProblemKind::NotJson:
        entry = &notJson;
        break;
    case ProblemKind::Shape:
        entry = &shape;
        break;
    case ProblemKind::Refused:
        entry = &refused;
        break;
    }
    if (entry && *entry)
        return finished(problem, (*entry)(problem));
    // A refusal is told in its own words wherever they can be read, and one that said nothing in the
    // page's general text; `otherwise` words only what is left (one whose words cannot be read, on a
    // page that says no messageForm).
    if (problem.kind == ProblemKind::Refused && (messageForm || problem.refusedInWords())) {
        if (const std::optional<QString> said =
                refusalMessage(problem, messageForm.value_or(MessageForm::TextOnly)))
            return finished(problem, refusalLeadIn + *said);
        if (!general.isEmpty() || !otherwise)
            return finished(problem,
                            refusalLeadIn + (general.isEmpty() ? unexplainedRefusalText() : general));
    }
    if (otherwise)
        return finished(problem, otherwise(problem));
    return finished(problem, failureWords(problem, general));
}

QString FailureTexts::finished(const Problem& problem, const QString& words) const
{
    const QString text = leadIn.isEmpty() ? words : format::joined({leadIn, words});
    if (deletion)
        return deleteFailureText(problem, text);
    return write ? writeFailureText(problem, text) : text;
}

QString failureWords(const Problem& problem, const QString& general)
{
    switch (problem.kind) {
    case ProblemKind::Transport:
        return problem.errorText.isEmpty() ? replyFault::noExchange() : problem.errorText;
    case ProblemKind::Status:
        return replyFault::status(problem.statusText());
    case ProblemKind::NotJson:
        return replyFault::notJson();
    case ProblemKind::Shape:
        return replyFault::unreadable(problem.description);
    case ProblemKind::Refused:
        break;
    }
    // A refusal whose `message` breaks the reply's contract is a reply that could not be read.
    if (problem.wordsUnreadable)
        return replyFault::unreadable(problem.description);
    const Outcome<QString> words =
        textRefusalWords(problem, general.isEmpty() ? unexplainedRefusalText() : general);
    return words ? words.value() : replyFault::unreadable(words.problem().description);
}

QString briefFailureWords(const Problem& problem, const QString& general)
{
    switch (problem.kind) {
    case ProblemKind::Transport:
        if (problem.timedOut) {
            QString words = timedOutText();
            words[0] = words[0].toLower();
            return words;
        }
        return QStringLiteral("erreur réseau");
    case ProblemKind::Status:
        return QStringLiteral("erreur serveur (") + problem.statusText() + u')';
    case ProblemKind::Refused:
        return refusalWords(problem, general);
    case ProblemKind::NotJson:
    case ProblemKind::Shape:
        break;
    }
    return QStringLiteral("réponse illisible");
}

QString statusText(const Reply& reply)
{
    return reply.status ? QString::number(*reply.status) : QString();
}

Problem refusal(const Reply& reply, const QJsonObject& answer)
{
    Problem problem = answeredProblem(reply, ProblemKind::Refused);
    problem.answer = answer;
    return problem;
}

Problem shapeProblem(const Reply& reply, const QString& description, ShapeFault fault)
{
    Problem problem = answeredProblem(reply, ProblemKind::Shape);
    problem.description = description;
    problem.shapeFault = fault;
    return problem;
}

bool saysRefused(const QJsonObject& answer)
{
    const QJsonValue success = answer.value(QStringLiteral("success"));
    const bool successFalse = (success.isBool() && !success.toBool()) ||
                              (success.isString() && success.toString() == QLatin1String("false"));
    const QJsonValue error = answer.value(QStringLiteral("error"));
    const bool errorGiven = !(error.isUndefined() || error.isNull() || error == QJsonValue(false));
    return successFalse || errorGiven;
}

std::optional<Problem> refusedRead(const Reply& reply)
{
    if (!reply.answered() || *reply.status != 200)
        return std::nullopt;
    // A list, the usual answer, is told at its first byte: a list of ten thousand members is not
    // parsed a second time only to learn that it is no object.
    if (startsAsArray(reply.body))
        return std::nullopt;
    QJsonValue value;
    try {
        value = parseJson(reply.body);
    } catch (const FormatError&) {
        return std::nullopt;
    }
    if (!value.isObject() || !saysRefused(value.toObject()))
        return std::nullopt;
    return refusal(reply, value.toObject());
}

bool accepts(const QJsonObject& answer, bool endpointSaysDone)
{
    return endpointSaysDone && !saysRefused(answer);
}

Outcome<QJsonObject> acceptance(const Reply& reply, const QJsonObject& answer, bool endpointSaysDone)
{
    if (!accepts(answer, endpointSaysDone))
        return refusal(reply, answer);
    return answer;
}

bool envelopeAccepts(const QJsonObject& answer, bool endpointAlsoSays)
{
    return accepts(answer, isJsonTrue(answer.value(QStringLiteral("success"))) && endpointAlsoSays);
}

Outcome<QJsonObject> envelopeAcceptance(const Reply& reply, const QJsonObject& answer, bool endpointAlsoSays)
{
    if (!envelopeAccepts(answer, endpointAlsoSays))
        return refusal(reply, answer);
    return answer;
}

std::optional<QString> refusalMessage(const Problem& problem, MessageForm form)
{
    const QJsonObject& answer = problem.answer;
    const auto said = [](const std::optional<QString>& words) {
        return words && !words->trimmed().isEmpty() ? words : std::nullopt;
    };
    const QJsonValue message = answer.value(QStringLiteral("message"));
    // A flag is no words: `true` or `false` in a `message` says nothing, in any form.
    const std::optional<QString> messageWords = message.isBool()                ? std::nullopt
                                                : form == MessageForm::AnyValue ? textForm(message)
                                                : message.isString()
                                                    ? std::optional<QString>(message.toString())
                                                    : std::nullopt;
    if (said(messageWords))
        return messageWords;
    const QJsonValue error = answer.value(QStringLiteral("error"));
    return said(error.isString() ? std::optional<QString>(error.toString()) : std::nullopt);
}

QString unexplainedRefusalText()
{
    return QStringLiteral("Une erreur inconnue est survenue.");
}

QString refusalWords(const Problem& problem, const QString& general, MessageForm form)
{
    return refusalMessage(problem, form).value_or(general);
}

namespace {

// A refusal's `message` as a page that wants a text reads it: a flag says nothing; any other value
// that is no text is a Shape problem.
Outcome<std::optional<QString>> refusalText(const QJsonObject& answer)
{
    if (answer.value(QStringLiteral("message")).isBool())
        return std::optional<QString>();
    return readText(answer, QStringLiteral("message"));
}

} // namespace

bool Problem::refusedUnreadably() const
{
    return kind == ProblemKind::Refused && (wordsUnreadable || !refusalText(answer));
}

Outcome<QString> textRefusalWords(const Problem& problem, const QString& general)
{
    const Outcome<std::optional<QString>> message = refusalText(problem.answer);
    if (!message)
        return message.problem();
    return refusalWords(problem, general);
}

Problem textRefusal(const Reply& reply, const QJsonObject& answer)
{
    const Outcome<std::optional<QString>> message = refusalText(answer);
    if (!message)
        return shapeProblem(reply, message.problem().description);
    return refusal(reply, answer);
}

Problem notJsonProblem(const Reply& reply, const QString& description)
{
    Problem problem = answeredProblem(reply, ProblemKind::NotJson);
    problem.description = description;
    return problem;
}

namespace {

std::optional<Problem> answerProblem(const Reply& reply, StatusCheck check)
{
    if (!reply.answered()) {
        Problem problem;
        problem.failure = reply.failure;
        problem.errorText = reply.errorText;
        problem.timedOut = reply.timedOut;
        problem.redirectRefused = reply.redirectRefused;
        problem.droppedAfterSending = reply.droppedAfterSending;
        return problem;
    }
    if (check == StatusCheck::Before && *reply.status != 200)
        return answeredProblem(reply, ProblemKind::Status);
    return std::nullopt;
}

} // namespace

Outcome<QByteArray> readBody(const Reply& reply)
{
    if (std::optional<Problem> problem = answerProblem(reply, StatusCheck::Before))
        return *problem;
    return reply.body;
}

Outcome<QJsonValue> readJson(const Reply& reply, StatusCheck check)
{
    if (std::optional<Problem> problem = answerProblem(reply, check))
        return *problem;
    QJsonValue value;
    try {
        value = parseJson(reply.body);
    } catch (const FormatError& error) {
        return notJsonProblem(reply, error.description());
    }
    if (check == StatusCheck::After && *reply.status != 200) {
        Problem problem = answeredProblem(reply, ProblemKind::Status);
        problem.answer = value.toObject();
        return problem;
    }
    return value;
}

Outcome<QJsonObject> readObject(const Reply& reply, StatusCheck check)
{
    // With StatusCheck::After the shape is judged before the status, as the body was read first.
    const StatusCheck first = check == StatusCheck::After ? StatusCheck::Never : check;
    return readJson(reply, first).then([&](const QJsonValue& value) -> Outcome<QJsonObject> {
        if (!value.isObject()) {
            try {
                parseJsonObject(reply.body);
            } catch (const DecodeError& error) {
                return shapeProblem(reply, error.description());
            }
        }
        if (check == StatusCheck::After && *reply.status != 200) {
            Problem problem = answeredProblem(reply, ProblemKind::Status);
            problem.answer = value.toObject();
            return problem;
        }
        return value.toObject();
    });
}

Outcome<QJsonObject> readEnvelope(const Reply& reply, StatusCheck check)
{
    return readObject(reply, check).then([&](const QJsonObject& object) {
        return envelopeAcceptance(reply, object);
    });
}

std::optional<QString> acceptedMessage(const QJsonObject& answer)
{
    const QJsonValue message = answer.value(QStringLiteral("message"));
    if (!message.isString())
        return std::nullopt;
    return message.toString();
}

Outcome<ActionReply> readActionReply(const Reply& reply, StatusCheck check)
{
    const Outcome<QJsonObject> envelope = readEnvelope(reply, check);
    if (!envelope) {
        if (envelope.problem().kind == ProblemKind::Refused)
            return textRefusal(reply, envelope.problem().answer);
        return envelope.problem();
    }
    return ActionReply{acceptedMessage(envelope.value())};
}

Outcome<ActionReply> readEnvelopeReply(const Reply& reply)
{
    const Outcome<QJsonObject> envelope = readEnvelope(reply);
    const bool refused = !envelope && envelope.problem().kind == ProblemKind::Refused;
    if (!envelope && !refused)
        return envelope.problem();
    if (!refused)
        return ActionReply{acceptedMessage(envelope.value())};
    const Outcome<std::optional<QString>> message =
        readText(envelope.problem().answer, QStringLiteral("message"));
    Problem problem = envelope.problem();
    if (!message) {
        problem.description = message.problem().description;
        problem.wordsUnreadable = true;
    }
    return problem;
}

Outcome<QJsonObject> readEnvelopeObject(const Reply& reply, const QString& key)
{
    return readEnvelope(reply).then([&](const QJsonObject& object) -> Outcome<QJsonObject> {
        const QJsonValue data = object.value(key);
        if (!data.isObject())
            return shapeProblem(reply, QStringLiteral("« %1 » : un objet était attendu").arg(key));
        return data.toObject();
    });
}

Outcome<QJsonArray> readEnvelopeList(const Reply& reply, const QString& key)
{
    return readEnvelope(reply).then([&](const QJsonObject& object) -> Outcome<QJsonArray> {
        const QJsonValue data = object.value(key);
        if (!data.isArray())
            return shapeProblem(reply, QStringLiteral("« %1 » : une liste était attendue").arg(key));
        return data.toArray();
    });
}

Outcome<std::optional<QString>> readText(const QJsonObject& object, const QString& key)
{
    try {
        return optText(object, key);
    } catch (const DecodeError& error) {
        Problem problem;
        problem.kind = ProblemKind::Shape;
        problem.description = error.description();
        return problem;
    }
}

QString problemCause(const Problem& problem)
{
    switch (problem.kind) {
    case ProblemKind::Transport:
        return problem.errorText;
    case ProblemKind::Status:
        return QStringLiteral("statut ") + problem.statusText();
    default:
        return problem.description.isEmpty() ? problem.body : problem.description;
    }
}

} // namespace core
