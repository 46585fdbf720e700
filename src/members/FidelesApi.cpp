/*
 * Reads the list of members out of a reply, requests loads and deletions, and words their failures
 * for the user. decodeFidelesBody() accepts only a JSON list; it tries a quick flat reader first
 * and falls back to Qt's parser, throwing when neither can make members of the body.
 * fetchFideles() reports through its callback with either the members or an error already worded,
 * while deleteFidele() passes the outcome on and leaves the wording to deleteFideleFailureText().
 */
#include "members/FidelesApi.h"

#include "members/MembersApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/FlatJson.h"
#include "core/backend/ReplyReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace members {

namespace {

// Gives the type's French name for the diagnostic about an unexpected list element. Undefined
// leaves the switch and shares the final return.
QString jsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("booléen");
    case QJsonValue::Double:
        return QStringLiteral("nombre");
    case QJsonValue::String:
        return QStringLiteral("texte");
    case QJsonValue::Array:
        return QStringLiteral("liste");
    case QJsonValue::Object:
        return QStringLiteral("objet");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("indéfini");
}

// A QJsonDocument holds only a list or an object at its top, so the value is put into a list of
// one and the brackets are cut off again: 7 is written as "[7]", and mid(1, 1) leaves "7".
QString jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Where the body's first character other than JSON white space is; the body's size when there is none.
qsizetype firstNonBlank(const QByteArray& body)
{
    qsizetype at = 0;
    while (at < body.size() &&
           (body.at(at) == ' ' || body.at(at) == '\t' || body.at(at) == '\n' || body.at(at) == '\r'))
        ++at;
    return at;
}

// Must stay above kFidelesLoadTexts, which copies it into .general during start-up; constants of
// one source file are initialised from top to bottom.
const QString kFidelesNotAList = QStringLiteral("Réponse du serveur invalide. Format JSON attendu.");
const QString kFidelesUnreachable =
    QStringLiteral("Impossible de contacter le serveur. Vérifiez l'URL de l'API.");

// A refusal in place of the list is told in its own words; one that says nothing is no list.
const core::FailureTexts kFidelesLoadTexts{
    .general = kFidelesNotAList,
    .messageForm = core::MessageForm::TextOnly,
    .connection =
        [](const core::Problem&) {
            return QStringLiteral(
                "Votre connexion est inactive. Veuillez vérifier votre connexion internet.");
        },
    .protocol = [](const core::Problem&) { return kFidelesUnreachable; },
    .transport = [](const core::Problem& problem) { return kUnexpected + problem.errorText; },
    .status =
        [](const core::Problem& problem) {
            const QString status = problem.statusText();
            // Only 400 points to the request's parameters; any other status that gets here, such
            // as 503, asks the user to try again. The sentence goes through an AppError so that
            // its text() is what follows the general lead-in.
            const core::AppError inner(problem.status == 400
                                           ? QStringLiteral("Erreur de requête: ") + status +
                                                 QStringLiteral(". Vérifiez les paramètres de l'API.")
                                           : QStringLiteral("Erreur du serveur: ") + status +
                                                 QStringLiteral(". Veuillez réessayer."));
            return kUnexpected + inner.text();
        },
    .notJson = [](const core::Problem&) { return kFidelesNotAList; },
    .shape = [](const core::Problem& problem) { return kUnexpected + problem.description; },
    .notSent = [](const core::Problem&) { return kFidelesUnreachable; },
};

} // namespace

core::AppError fidelesLoadFailure(const core::Problem& problem)
{
    return core::AppError(kFidelesLoadTexts.text(problem));
}

QList<FideleData> decodeFidelesBody(const QByteArray& body)
{
    // Only a list is a list of members: an empty body, an object, a web page or an image read as
    // no member would hide the failure behind "Aucun fidèle trouvé".
    const qsizetype start = firstNonBlank(body);
    // The size is compared first because at() must not be called past the end: a body of two
    // blanks gives start 2, equal to its size, and is refused here.
    if (start == body.size() || body.at(start) != '[') {
        // The whole body goes to the diagnostics, while the exception carries just the short
        // reason.
        core::diag(
            QStringLiteral("Avertissement: La réponse API des fidèles n'est pas un JSON valide (liste) ou "
                           "est vide. Corps: ") +
            QString::fromUtf8(body));
        throw core::FormatError(QStringLiteral("la réponse n'est pas une liste de fidèles"));
    }
    // The usual reply, texts and nulls only, is read straight from the bytes; anything else, errors
    // included, the plain way below.
    QList<FideleData> fideles;
    // One block of the right size rather than a chain of ever larger ones (a "{" inside a text
    // only makes it a little larger).
    fideles.reserve(body.count('{'));
    // Each record comes as one value per key, in the order of jsonKeys(), and fromTexts() moves
    // the texts out of it.
    const bool flat = core::readFlatRecords(
        body, FideleData::jsonKeys(), [&](auto values) { fideles.append(FideleData::fromTexts(values)); });
    if (flat)
        return fideles;
    // The flat reader may have appended members before it gave up; kept, they would appear twice
    // once the whole body is read again.
    fideles.clear();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A broken body ends here with the parser's own description of the error.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw core::FormatError(error.errorString());
    const QJsonArray array = document.array();
    fideles.reserve(array.size());
    for (const QJsonValue& element : array) {
        // One element that is not an object, such as the 7 in [{}, 7], fails the whole load; a
        // shortened list would look complete to the user.
        if (!element.isObject()) {
            core::diag(QStringLiteral("Avertissement: Élément inattendu dans la liste des fidèles: ") +
                       jsonText(element) + QStringLiteral(" (Type: ") + jsonTypeName(element) +
                       QStringLiteral(")"));
            throw core::FormatError(
                QStringLiteral("Un élément de la liste des fidèles n'est pas un objet JSON valide."));
        }
        // A field of the wrong type makes fromJson() throw core::DecodeError, which passes through
        // and likewise drops the members read so far.
        fideles.append(FideleData::fromJson(element.toObject()));
    }
    return fideles;
}

void fetchFideles(const QString& nomEglise, const std::optional<QString>& typeAdmin, QObject* context,
                  std::function<void(const FidelesLoad& load)> done)
{
    // A missing typeAdmin is sent as an empty text. The callback is moved into the lambda because
    // it has to outlive this call.
    api::listFideles(nomEglise, typeAdmin.value_or(QString()), context,
                     [done = std::move(done)](const core::Outcome<QList<FideleData>>& outcome) {
                         FidelesLoad load;
                         if (outcome)
                             load.fideles = outcome.value();
                         else
                             load.error = fidelesLoadFailure(outcome.problem());
                         done(load);
                     });
}

namespace {

const QString kFideleDeleteFailed = QStringLiteral("Une erreur est survenue lors de la suppression.");

// Entries not named here, .status among them, keep the defaults of core::FailureTexts.
const core::FailureTexts kFideleDeleteTexts{
    .leadIn = QStringLiteral("Erreur lors de la suppression: "),
    .connection = [](const core::Problem&) { return QStringLiteral("Votre connexion est inactive"); },
    .protocol =
        [](const core::Problem&) {
            return QStringLiteral("Impossible de contacter le serveur pour la suppression.");
        },
    .notJson =
        [](const core::Problem&) {
            return QStringLiteral("Réponse invalide du serveur pour la suppression.");
        },
    .otherwise = [](const core::Problem&) { return kFideleDeleteFailed; },
    .deletion = true,
};

} // namespace

QString deleteFideleFailureText(const core::Problem& problem)
{
    return kFideleDeleteTexts.text(problem);
}

// The id is passed on unchanged, so it should come from FideleData::recordId(), which gives none
// for an id that requests cannot carry.
void deleteFidele(const QString& id, QObject* context,
                  std::function<void(const core::Outcome<core::Accepted>& outcome)> done)
{
    api::deleteFidele(id, context, [done = std::move(done)](const core::Outcome<QJsonObject>& outcome) {
        // core::accepted() turns the reply's JSON object into an accepted or failed outcome, so
        // the caller does not have to read the JSON itself.
        done(core::accepted(outcome));
    });
}

} // namespace members
