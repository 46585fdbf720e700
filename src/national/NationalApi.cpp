/*
 * Sends the national pages' requests and turns each reply into typed records or a problem. A
 * public function picks the path and fields, and wraps a reader and the page's callback into one
 * backend callback. When the reply comes, that callback first asks whether it is still wanted,
 * then runs the reader and passes on its outcome. The readers share helpers for printing, checking
 * the status and finding the data, but each keeps its own endpoint's rules on what counts as
 * success, refusal or an empty list.
 */
#include "national/NationalApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "national/ParallelRead.h"

#include <QJsonArray>

namespace national::api {

namespace {

// Looked up at each call, so no pointer is kept here. The application context must hold a backend
// before any request is made.
core::BackendClient& backend()
{
    return *core::app().backend;
}

// The answer of a call, read by `read` and handed to `done` while the page waits for it.
template <typename T, typename Read>
core::BackendClient::Callback answer(Wanted wanted, Read read, Done<T> done)
{
    // The callback owns all three functions, because it runs after the function that sent the
    // request has returned.
    return [wanted = std::move(wanted), read = std::move(read),
            done = std::move(done)](const core::Reply& reply) {
        // An empty `wanted` means the answer is always taken. The test comes before the read, so a
        // dropped answer is neither parsed nor printed.
        if (wanted && !wanted())
            return;
        done(read(reply));
    };
}

// What a call gives for an error its reader raised: an error of the program's own reads
// "Exception: " and its message, any other its description.
core::Problem errorProblem(const core::Reply& reply, const core::Error& error)
{
    // Bytes that are not JSON give a different problem from JSON of the wrong shape, which is what
    // the two returns below report.
    if (dynamic_cast<const core::FormatError*>(&error))
        return core::notJsonProblem(reply, error.detail());
    if (const auto* own = dynamic_cast<const core::AppError*>(&error))
        return core::shapeProblem(reply, own->text());
    return core::shapeProblem(reply, error.detail());
}

// Surrounding white space is ignored but not space inside the brackets: " [] " counts as empty, "[
// ]" does not.
bool blankOrEmptyList(const QByteArray& body)
{
    const QByteArray trimmed = body.trimmed();
    return trimmed.isEmpty() || trimmed == "[]";
}

// Each element of a list, which must be an object, through `read`; else DecodeError with
// `notAnObject`.
template <typename T, typename Read>
QList<T> objectsOf(const QJsonArray& list, const QString& notAnObject, Read read)
{
    QList<T> records;
    for (const QJsonValue& element : list) {
        // One bad element fails the whole list; the records already read are discarded with the
        // exception.
        if (!element.isObject())
            throw core::DecodeError(notAnObject);
        records.append(read(element.toObject()));
    }
    return records;
}

// Runs `read`, which reads the reply; an error it raises becomes the call's problem (see
// errorProblem), after `failureLine` and the error's detail are printed when the line is given.
template <typename Read>
auto guarded(const core::Reply& reply, Read read, const QString& failureLine = QString()) -> decltype(read())
{
    try {
        // Catches core::Error and its subclasses; another exception passes through to the caller.
        return read();
    } catch (const core::Error& error) {
        if (!failureLine.isEmpty())
            core::diag(failureLine + error.detail());
        // The problem is converted to the return type of `read`, which is why the lambdas given
        // here spell out their Outcome type: the same function must be able to return a value or a
        // problem.
        return errorProblem(reply, error);
    }
}

// When an endpoint prints the body of its answer: whatever the status, or only for a 200.
enum class BodyLine { AnyStatus, OnlyOk };

// The body of a 200 answer, printing `lines` on the way: the call with its URL (when the line is
// given), then once answered the status and the body.
core::Outcome<QByteArray> toldBody(const core::Reply& reply, const AnswerLines& lines, BodyLine bodyLine)
{
    // Printed when the reply is handled, not when the request is sent.
    if (!lines.call.isEmpty())
        core::diag(lines.call + reply.url.toString());
    // Must come before the lines below, which dereference reply.status: without an answer there is
    // none.
    if (!reply.answered())
        return core::readBody(reply).problem();
    core::diag(lines.status + core::statusText(reply));
    // Printed before the status check, so that the body of a failed call, such as a 500, is seen
    // too.
    if (bodyLine == BodyLine::AnyStatus)
        core::diag(lines.body, reply.body);
    // Nothing but 200 passes; a 201 or a 204 is turned into a problem as well.
    if (*reply.status != 200)
        return core::readBody(reply).problem();
    if (bodyLine == BodyLine::OnlyOk)
        core::diag(lines.body, reply.body);
    return reply.body;
}

// Whether an answer's object accepts the call with `success` JSON true as its own flag: an answer
// that refuses (core::saysRefused) never does, whatever it carries.
bool successAccepted(const QJsonObject& object)
{
    return core::envelopeAccepts(object);
}

// The list an answer's object carries under `data` when it accepts the call.
std::optional<QJsonArray> successList(const QJsonObject& object)
{
    // An empty array is a list and is returned as such. No value means either a refusal or a
    // `data` that is not an array, so a caller that must tell them apart has to test for the
    // refusal itself, as readChurchCounts() does.
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!successAccepted(object) || !data.isArray())
        return std::nullopt;
    return data.toArray();
}

// What an answer's object carries under `data` when it accepts the call and `data` is given.
std::optional<QJsonValue> successData(const QJsonObject& object)
{
    // The type of `data` is not checked here; the callers do that, so they can report a wrong type
    // in their own words.
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!successAccepted(object) || data.isUndefined() || data.isNull())
        return std::nullopt;
    return data;
}

// --- the acceptance rules, one per endpoint ---

core::Outcome<BasicDashboardData> readDashboardBn(const core::Reply& reply)
{
    core::diag(QStringLiteral("DEBUG: Appel API Tableau de bord basique: ") + reply.url.toString());
    // A failed call prints its URL and no more; the status and body lines below are for a 200.
    if (!reply.answered() || *reply.status != 200)
        return core::readBody(reply).problem();
    core::diag(QStringLiteral("DEBUG: Réponse API Tableau de bord basique (Statut: ") +
               core::statusText(reply) + QStringLiteral(")"));
    core::diag(QStringLiteral("DEBUG: Réponse API Tableau de bord basique (Corps: "), reply.body);
    return guarded(reply, [&]() -> core::Outcome<BasicDashboardData> {
        const QJsonObject object = core::parseJsonObject(reply.body);
        // The figures are read from the answer's top-level object, not from a `data` member as in
        // readDashboardYulmaro().
        if (successAccepted(object))
            return BasicDashboardData::fromJson(object);
        return core::textRefusal(reply, object);
    });
}

core::Outcome<YouthDashboardData> readDashboardYulmaro(const core::Reply& reply)
{
    const core::Outcome<QByteArray> body = toldBody(
        reply,
        {QStringLiteral("DEBUG: Tentative de connexion à l'URL: "),
         QStringLiteral("DEBUG: Statut de la réponse: "), QStringLiteral("DEBUG: Corps de la réponse: ")},
        BodyLine::AnyStatus);
    // Without an answer there is no status to print, hence the inner test.
    if (!body) {
        if (reply.answered())
            core::diag(QStringLiteral("DEBUG: HTTP Status Code non 200: ") + core::statusText(reply));
        return body.problem();
    }
    return guarded(reply, [&]() -> core::Outcome<YouthDashboardData> {
        const QJsonObject object = core::parseJsonObject(reply.body);
        // Three outcomes: an accepted answer whose `data` is an object is read; `data` of another
        // type raises DecodeError, which guarded() turns into a shape problem; a refusal, or a
        // missing or null `data`, falls through to the refusal below.
        if (const std::optional<QJsonValue> data = successData(object)) {
            if (!data->isObject())
                throw core::DecodeError(QStringLiteral("« data » n'est pas un objet"));
            return YouthDashboardData::fromJson(data->toObject());
        }
        core::diag(QStringLiteral("DEBUG: API response success=false: ") +
                   core::textForm(object.value(QStringLiteral("message"))).value_or(QStringLiteral("null")));
        return core::refusal(reply, object);
    });
}

core::Outcome<QList<Eglise>> readChurchCounts(const core::Reply& reply)
{
    const core::Outcome<QByteArray> body =
        toldBody(reply,
                 {QStringLiteral("DEBUG: Appel API fetchEglises: "),
                  QStringLiteral("DEBUG: Statut de réponse fetchEglises: "),
                  QStringLiteral("DEBUG: Corps de réponse fetchEglises: ")},
                 BodyLine::AnyStatus);
    if (!body)
        return body.problem();
    return guarded(reply, [&]() -> core::Outcome<QList<Eglise>> {
        const QJsonObject object = core::parseJsonObject(reply.body);
        // Tested before successList(), which gives no value for a refusal and for a wrong shape
        // alike. Without this step a refusal would be reported as an invalid answer.
        if (core::saysRefused(object))
            return core::refusal(reply, object);
        const std::optional<QJsonArray> list = successList(object);
        if (!list)
            throw core::AppError(QStringLiteral("Réponse de l'API d'églises invalide (pas de \"success\" ou "
                                                "\"data\" n'est pas une liste)"));
        QList<Eglise> eglises;
        // The first element decides how the whole list is read. A list starting with a text is
        // taken as names, and later elements go through textForm() whatever their type.
        if (!list->isEmpty() && list->first().isString()) {
            core::diag(
                QStringLiteral("DEBUG: L'API retourne une liste de noms d'églises. Adaptation du parsing."));
            for (const QJsonValue& name : *list)
                eglises.append(Eglise::named(core::textForm(name).value_or(QStringLiteral("null"))));
        } else if (!list->isEmpty() && list->first().isObject()) {
            core::diag(QStringLiteral("DEBUG: L'API retourne une liste d'objets Eglise structurés."));
            // Here the rule is stricter than for names: a later element that is not an object
            // fails the whole list.
            eglises = objectsOf<Eglise>(*list, QStringLiteral("un élément de « data » n'est pas un objet"),
                                        &Eglise::fromJson);
        } else {
            // Also reached by an empty list, as neither branch above takes one. The error becomes
            // a shape problem through guarded().
            throw core::AppError(
                QStringLiteral("Format de données inattendu dans la réponse de l'API d'églises."));
        }
        return eglises;
    });
}

core::Outcome<QList<EgliseJeunes>> readYouthChurchCounts(const core::Reply& reply)
{
    if (!reply.answered())
        return core::readBody(reply).problem();
    // This reader prints its lines for a failed status and stays silent on success, so it does not
    // go through toldBody().
    if (*reply.status != 200) {
        core::diag(QStringLiteral("Échec du chargement des églises pour les jeunes: Statut ") +
                       core::statusText(reply) + QStringLiteral(", Corps: "),
                   reply.body);
        return core::readBody(reply).problem();
    }
    QJsonValue value;
    try {
        // Parsed outside guarded() because the value is needed by several checks below, each
        // returning its own problem.
        value = core::parseJson(reply.body);
    } catch (const core::FormatError& error) {
        return core::notJsonProblem(reply, error.detail());
    }
    // Anything but an object has no `success`.
    if (core::saysRefused(value.toObject()))
        return core::refusal(reply, value.toObject());
    const std::optional<QJsonArray> list = successList(value.toObject());
    // A refusal has already returned, so what is left is an answer without `success` or without a
    // list in `data`.
    if (!list)
        return core::shapeProblem(reply, QStringLiteral("« data » : une liste était attendue"));
    return core::readRecords<EgliseJeunes>(reply, *list,
                                           QStringLiteral("une église n'est pas un objet JSON"));
}

core::Outcome<QStringList> readChurchNames(const AnswerLines& lines, const core::Reply& reply)
{
    // The lines come from the caller, so each page using this endpoint prints its own wording. The
    // body is printed for a 200 only.
    const core::Outcome<QByteArray> body = toldBody(reply, lines, BodyLine::OnlyOk);
    if (!body)
        return body.problem();
    return guarded(reply, [&]() -> core::Outcome<QStringList> {
        const QJsonObject object = core::parseJsonObject(reply.body);
        const std::optional<QJsonArray> list = successList(object);
        // An answer that accepts the call but carries no list is reported as a refusal too.
        if (!list)
            return core::refusal(reply, object);
        QStringList names;
        for (const QJsonValue& element : *list) {
            // A single element that is not text fails the whole read, unlike in
            // readLocalChurchNames().
            if (!element.isString())
                throw core::DecodeError(QStringLiteral("une église n'est pas un texte"));
            names.append(element.toString());
        }
        return names;
    });
}

core::Outcome<QStringList> readLocalChurchNames(const core::Reply& reply)
{
    // No diagnostic lines for this read, so a failed status leaves its trace in the returned
    // problem alone.
    if (!reply.answered() || *reply.status != 200)
        return core::readBody(reply).problem();
    return guarded(reply, [&]() -> core::Outcome<QStringList> {
        const QJsonObject object = core::parseJsonObject(reply.body);
        const std::optional<QJsonArray> list = successList(object);
        if (!list) {
            return core::textRefusal(reply, object);
        }
        QStringList names;
        // Texts are kept, objects with a `nom_eglise` give that value as text, and other elements
        // are skipped without an error: ["A", {"nom_eglise": "B"}, 3] gives A and B.
        for (const QJsonValue& element : *list) {
            if (element.isString())
                names.append(element.toString());
            else if (element.isObject() && element.toObject().contains(QStringLiteral("nom_eglise")))
                names.append(core::textForm(element.toObject().value(QStringLiteral("nom_eglise")))
                                 .value_or(QStringLiteral("null")));
        }
        return names;
    });
}

// The lines both person lists print about their answer, after the call's own.
AnswerLines personLines(const QString& call)
{
    return {call, QStringLiteral("Statut de la réponse API Fidèles: "),
            QStringLiteral("Corps de la réponse API Fidèles: ")};
}

// Shared by the believers' and the young people's lists, which differ in the key holding the id:
// ID_FIDELE or ID_JEUNE. `nomEglise` is used for the diagnostic lines alone.
core::Outcome<QList<Fidele>> readPersons(const QString& nomEglise, const QString& idKey,
                                         const core::Reply& reply)
{
    const core::Outcome<QByteArray> body =
        toldBody(reply,
                 personLines(QStringLiteral("Appel API Fidèles pour église: ") + nomEglise +
                             QStringLiteral(" - URI: ")),
                 BodyLine::OnlyOk);
    if (!body)
        return body.problem();
    // A blank 200 is caught before parsing so that it gets its own warning line and a problem
    // without a parser message.
    if (reply.body.trimmed().isEmpty()) {
        core::diag(QStringLiteral("Avertissement: La réponse API des fidèles n'est pas un JSON valide ou "
                                  "est vide. Corps: "),
                   reply.body);
        return core::notJsonProblem(reply, QString());
    }
    return guarded(reply, [&]() -> core::Outcome<QList<Fidele>> {
        const QJsonValue value = core::parseJson(reply.body);
        // Comes before the array test because a refusal is not a list, and would otherwise be
        // reported as a malformed answer.
        if (std::optional<core::Problem> refused = core::refusedRead(reply))
            return *refused;
        if (!value.isArray())
            throw core::DecodeError(core::replyFault::notAList());
        // The lambda can hold `idKey` by reference because objectsOf() calls it before returning.
        const QList<Fidele> persons = objectsOf<Fidele>(
            value.toArray(), QStringLiteral("un fidèle n'est pas un objet JSON"),
            [&idKey](const QJsonObject& object) { return Fidele::fromJson(object, idKey); });
        core::diag(QStringLiteral("Chargement des fidèles pour ") + nomEglise + QStringLiteral(" terminé: ") +
                   QString::number(persons.size()) + QStringLiteral(" fidèles."));
        return persons;
    });
}

core::Outcome<QList<MembreComiteLocal>> readCommittee(const QString& nomEglise, const core::Reply& reply)
{
    // The empty first line makes toldBody() leave out the URL.
    const core::Outcome<QByteArray> body =
        toldBody(reply,
                 {QString(), QStringLiteral("Code de statut de la réponse membres comité : "),
                  QStringLiteral("Corps de la réponse membres comité : ")},
                 BodyLine::AnyStatus);
    if (!body)
        return body.problem();
    // The last argument is printed ahead of the detail of an error raised while reading. A refusal
    // is returned, not raised, so it does not print that line.
    return guarded(
        reply,
        [&]() -> core::Outcome<QList<MembreComiteLocal>> {
            const QJsonValue value = core::parseJson(reply.body);
            if (std::optional<core::Problem> refused = core::refusedRead(reply))
                return *refused;
            if (!value.isArray())
                throw core::DecodeError(QStringLiteral("la réponse n'est pas une liste"));
            // An empty list is a valid answer: it gives no members and prints a count of 0.
            const QList<MembreComiteLocal> membres = objectsOf<MembreComiteLocal>(
                value.toArray(), QStringLiteral("un membre n'est pas un objet JSON"),
                &MembreComiteLocal::fromJson);
            core::diag(QStringLiteral("Nombre de membres récupérés pour ") + nomEglise +
                       QStringLiteral(" : ") + QString::number(membres.size()));
            return membres;
        },
        QStringLiteral("Erreur lors du décodage JSON membres comité: "));
}

core::Outcome<QList<Effectif>> readAttendance(const core::Reply& reply)
{
    if (!reply.answered() || *reply.status != 200)
        return core::readBody(reply).problem();
    return guarded(reply, [&]() -> core::Outcome<QList<Effectif>> {
        const QJsonObject object = core::parseJsonObject(reply.body);
        // A wrong type under `data` raises an error, while an accepted answer with `data` missing
        // or null is treated like a refusal.
        if (const std::optional<QJsonValue> data = successData(object)) {
            if (!data->isArray())
                throw core::DecodeError(QStringLiteral("« data » n'est pas une liste"));
            return objectsOf<Effectif>(data->toArray(), QStringLiteral("un effectif n'est pas un objet"),
                                       &Effectif::fromJson);
        }
        return core::textRefusal(reply, object);
    });
}

core::Outcome<QList<Membre>> readPastors(const core::Reply& reply)
{
    const core::Outcome<QByteArray> body =
        toldBody(reply, personLines(QStringLiteral("Appel API pour tous les fidèles: ")), BodyLine::OnlyOk);
    if (!body)
        return body.problem();
    return guarded(reply, [&]() -> core::Outcome<QList<Membre>> {
        // Gives no value for a person to leave out, so reading and selecting happen in one pass.
        // It captures nothing, so parts read at the same time share no state through it.
        const ElementReader<Membre> pastor = [](const QJsonValue& element,
                                                QByteArrayView bytes) -> std::optional<Membre> {
            if (!element.isObject())
                throw core::DecodeError(QStringLiteral("un fidèle n'est pas un objet JSON"));
            Membre membre = Membre::fromJson(element.toObject(), bytes);
            // The whole text must match, whatever its case: "Pasteur" and "PASTEUR" are kept,
            // "pasteur adjoint" is not. A person without a profession holds the fallback text by
            // now and is left out as well.
            if (membre.profession.toLower() != QLatin1String("pasteur"))
                return std::nullopt;
            return membre;
        };
        // Every person of the country: parsed by parts on all cores where the reply allows it.
        std::optional<QList<Membre>> pasteurs = readListMemberInParallel<Membre>(
            reply.body, "data", [](const QJsonObject& rest) { return successList(rest).has_value(); },
            pastor);
        // No value means the reply was not read by parts, so it is parsed whole here. This is also
        // where a refusal or invalid JSON gets its proper problem. The same successList() rule
        // decides on both paths, and they must stay in step.
        if (!pasteurs) {
            const QJsonObject object = core::parseJsonObject(reply.body);
            const std::optional<QJsonArray> list = successList(object);
            if (!list)
                return core::refusal(reply, object);
            // Uses the same element reader as the first path, so both select the same people.
            pasteurs = readInParallel<Membre>(*list, pastor);
        }
        core::diag(QStringLiteral("Nombre de pasteurs récupérés : ") + QString::number(pasteurs->size()));
        return *std::move(pasteurs);
    });
}

// Tells readSearch() which endpoint answered, since the two say "nobody found" in different ways.
enum class Search { Fidele, Pasteur };

core::Outcome<QList<SearchResult>> readSearch(Search search, const core::Reply& reply)
{
    if (!reply.answered())
        return core::readBody(reply).problem();
    if (*reply.status != 200) {
        core::Problem problem = core::readBody(reply).problem();
        // The problem keeps what readBody() found, but its description is replaced by the reason
        // phrase of the HTTP status line.
        problem.description = reply.reasonPhrase;
        return problem;
    }
    // For pastors a blank body means nobody was found. For believers it goes on to the parser
    // instead, while a plain "[]" ends as an empty result for both.
    if (search == Search::Pasteur && blankOrEmptyList(reply.body))
        return QList<SearchResult>();
    return guarded(reply, [&]() -> core::Outcome<QList<SearchResult>> {
        const QJsonValue value = core::parseJson(reply.body);
        // Only the believers' search says "nobody" with {"message":"no_data"}; to the pastors' search
        // any answer that is not a list is a failure, that one too.
        if (search == Search::Fidele && value.isObject() &&
            value.toObject().value(QStringLiteral("message")) == QStringLiteral("no_data"))
            return QList<SearchResult>();
        // Must follow the "no_data" test, so that an answer meaning nobody is not first examined
        // as a refusal.
        if (std::optional<core::Problem> refused = core::refusedRead(reply))
            return *refused;
        // Both cases end as a shape problem, but the believers' one quotes the reply's text.
        if (!value.isArray()) {
            if (search == Search::Fidele)
                throw core::AppError(QStringLiteral("Réponse API inattendue: ") + reply.text());
            throw core::DecodeError(core::replyFault::notAList());
        }
        // Each search has its own record reader, though both produce a SearchResult.
        return objectsOf<SearchResult>(value.toArray(), QStringLiteral("un résultat n'est pas un objet JSON"),
                                       search == Search::Fidele ? &fideleFromJson : &pasteurFromJson);
    });
}

core::Outcome<QList<MembreBureau>> readBureauMembers(Bureau bureau, const core::Reply& reply)
{
    const core::Outcome<QByteArray> body =
        toldBody(reply,
                 {QString(), QStringLiteral("DEBUG: Code de statut de la réponse (fetchMembresComite) : "),
                  QStringLiteral("DEBUG: Corps de la réponse (fetchMembresComite) : ")},
                 BodyLine::AnyStatus);
    if (!body)
        return body.problem();
    // A blank body or "[]" is a bureau without members. The test has to precede the parser, for
    // which a blank body is not JSON.
    if (blankOrEmptyList(reply.body))
        return QList<MembreBureau>();
    return guarded(
        reply,
        [&]() -> core::Outcome<QList<MembreBureau>> {
            const QJsonValue value = core::parseJson(reply.body);
            if (std::optional<core::Problem> refused = core::refusedRead(reply))
                return *refused;
            if (!value.isArray())
                throw core::DecodeError(QStringLiteral("la réponse n'est pas une liste"));
            // The bureau is passed on because it decides which key holds the id.
            return objectsOf<MembreBureau>(
                value.toArray(), QStringLiteral("un membre n'est pas un objet JSON"),
                [bureau](const QJsonObject& object) { return MembreBureau::fromJson(object, bureau); });
        },
        QStringLiteral("Erreur lors du décodage JSON (fetchMembresComite): "));
}

core::Outcome<QString> readBureauDeletion(const core::Reply& reply)
{
    // Handled first because the lines below dereference reply.status.
    if (!reply.answered()) {
        core::diag(QStringLiteral("Erreur (supprimerMembre): ") + reply.errorText);
        return core::readBody(reply).problem();
    }
    core::diag(QStringLiteral("DEBUG: Réponse brute de l'API (supprimerMembre): "), reply.body);
    if (*reply.status != 200) {
        core::diag(QStringLiteral("Erreur lors de la requête HTTP (supprimerMembre): ") +
                   QString::number(*reply.status));
        core::diag(QStringLiteral("Corps de la réponse (Erreur HTTP): "), reply.body);
        return core::readBody(reply).problem();
    }
    QJsonObject object;
    // Has its own try block instead of guarded() because the object is still needed after it.
    try {
        object = core::parseJsonObject(reply.body);
    } catch (const core::Error& error) {
        core::diag(QStringLiteral("Erreur lors du décodage JSON (supprimerMembre): ") + error.detail());
        return errorProblem(reply, error);
    }
    // Read before the verdict since both outcomes print it. The fallback is the word "null", so
    // the text returned on success can be that word.
    const QString message =
        core::textForm(object.value(QStringLiteral("message"))).value_or(QStringLiteral("null"));
    // A 200 is not enough for a deletion to count: the answer's object must accept the call as
    // well.
    if (!core::envelopeAccepts(object)) {
        core::diag(QStringLiteral("Erreur lors de la suppression du membre: ") + message);
        return core::refusal(reply, object);
    }
    core::diag(QStringLiteral("DEBUG: Membre supprimé avec succès: ") + message);
    return message;
}

core::Outcome<std::optional<QString>> readBureauEntry(const core::Reply& reply)
{
    if (!reply.answered()) {
        core::diag(QStringLiteral("Erreur lors de l'envoi de la requête: ") + reply.errorText);
        core::diag(QStringLiteral("Erreur détaillée: ") + reply.errorText);
        return core::readBody(reply).problem();
    }
    // Safe to dereference: the branch above has returned when there was no answer.
    core::diag(QStringLiteral("Statut de la réponse: ") + QString::number(*reply.status));
    core::diag(QStringLiteral("Corps de la réponse: "), reply.body);
    QJsonValue value;
    try {
        // Parsed whatever the status, unlike in the other readers, so that an error status with a
        // JSON body still reaches acceptance() and the message it may carry is not lost.
        value = core::parseJson(reply.body);
    } catch (const core::FormatError& error) {
        core::diag(QStringLiteral("Erreur de décodage JSON: ") + error.detail());
        return core::notJsonProblem(reply, error.detail());
    }
    if (!value.isObject())
        return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas un objet JSON"));
    // The two checks below combine: a 201 without a `status` word counts as done, a 200 with
    // "error" does not, and neither does a 500 with any word.
    const QJsonObject object = value.toObject();
    // This endpoint's own flags: its status, and a `status` word that says it failed.
    const bool saidDone = (*reply.status == 200 || *reply.status == 201) &&
                          object.value(QStringLiteral("status")) != QStringLiteral("error");
    // `saidDone` is this endpoint's share of the verdict; acceptance() receives it with the reply
    // and the object. The message is optional, so an entry can succeed without one.
    return core::acceptance(reply, object, saidDone).then([](const QJsonObject& accepted) {
        return core::Outcome<std::optional<QString>>(core::acceptedMessage(accepted));
    });
}

// Common path of the plain GET calls. The reply goes to `done`, normally built by answer();
// without `progress`, an empty function is set in the options.
void getPath(const QString& path, const core::Fields& query, QObject* context,
             core::BackendClient::Callback done, const Progress& progress = {})
{
    core::RequestOptions options;
    options.downloadProgress = progress;
    backend().get(backend().url(path, query), context, std::move(done), options);
}

} // namespace

void tableauDeBordBn(const QString& churchName, const QString& typeAdmin, QObject* context, Wanted wanted,
                     Done<BasicDashboardData> done)
{
    // The query values are given as plain text; building the URL from them is left to the backend.
    getPath(QStringLiteral("BN/tableau_de_bord_bn.php"),
            {{QStringLiteral("church_name"), churchName}, {QStringLiteral("typeAdmin"), typeAdmin}}, context,
            answer(std::move(wanted), &readDashboardBn, std::move(done)));
}

void dashboardDataYulmaro(QObject* context, Wanted wanted, Done<YouthDashboardData> done)
{
    getPath(QStringLiteral("get_dashboard_data_YULMARO.php"), {}, context,
            answer(std::move(wanted), &readDashboardYulmaro, std::move(done)));
}

// Takes no `wanted` test and passes an empty one, so the page's callback gets each answer that
// reaches it, even one overtaken by a newer call.
void effectifsFidelesParEglise(QObject* context, Done<QList<Eglise>> done)
{
    getPath(QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php"), {}, context,
            answer(Wanted(), &readChurchCounts, std::move(done)));
}

void effectifsJeunesParEglise(QObject* context, Wanted wanted, Done<QList<EgliseJeunes>> done)
{
    getPath(QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"), {}, context,
            answer(std::move(wanted), &readYouthChurchCounts, std::move(done)));
}

void getEglises(const AnswerLines& lines, QObject* context, Done<QStringList> done)
{
    // `lines` is captured by copy, because the caller's object may be gone when the answer comes.
    getPath(QStringLiteral("BN/getEglises.php"), {}, context,
            answer(
                Wanted(), [lines](const core::Reply& reply) { return readChurchNames(lines, reply); },
                std::move(done)));
}

// Calls the same endpoint as getEglises() but reads it with the laxer, silent rules of
// readLocalChurchNames().
void getEglisesLocales(QObject* context, Done<QStringList> done)
{
    getPath(QStringLiteral("BN/getEglises.php"), {}, context,
            answer(Wanted(), &readLocalChurchNames, std::move(done)));
}

void listeFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context, Wanted wanted,
                  Done<QList<Fidele>> done, const Progress& progress)
{
    // The church name is sent in the query and also copied into the reader, which needs it for its
    // diagnostic lines once the answer is there.
    getPath(QStringLiteral("BN/listeFidelesBN.php"),
            {{QStringLiteral("nom_eglise"), nomEglise}, {QStringLiteral("typeAdmin"), typeAdmin}}, context,
            answer(
                std::move(wanted),
                [nomEglise](const core::Reply& reply) {
                    return readPersons(nomEglise, QStringLiteral("ID_FIDELE"), reply);
                },
                std::move(done)),
            progress);
}

void listeJeunes(const QString& nomEglise, const QString& typeAdmin, QObject* context, Wanted wanted,
                 Done<QList<Fidele>> done, const Progress& progress)
{
    // Same fields and same reader as listeFideles(); the path and the id key are what differ, and
    // they have to be changed together.
    getPath(QStringLiteral("BN_YULMARO/listeJeunesBN.php"),
            {{QStringLiteral("nom_eglise"), nomEglise}, {QStringLiteral("typeAdmin"), typeAdmin}}, context,
            answer(
                std::move(wanted),
                [nomEglise](const core::Reply& reply) {
                    return readPersons(nomEglise, QStringLiteral("ID_JEUNE"), reply);
                },
                std::move(done)),
            progress);
}

void comiteLocal(const QString& nomEglise, QObject* context, Wanted wanted,
                 Done<QList<MembreComiteLocal>> done)
{
    // The name is captured by value, as the reference will not be valid any more when the reply is
    // read.
    getPath(QStringLiteral("liste_des_membre_comite.php"), {{QStringLiteral("nom_eglise"), nomEglise}},
            context,
            answer(
                std::move(wanted),
                [nomEglise](const core::Reply& reply) { return readCommittee(nomEglise, reply); },
                std::move(done)));
}

void effectifsCulte(const QString& egliseLocale, const QString& day, QObject* context, Wanted wanted,
                    Done<QList<Effectif>> done)
{
    core::Fields fields{{QStringLiteral("eglise_locale"), egliseLocale}};
    // One day is sent as both ends of the range: "2024-05-12" becomes startDate and endDate alike.
    // An empty `day` leaves both fields out.
    if (!day.isEmpty())
        fields += {{QStringLiteral("startDate"), day}, {QStringLiteral("endDate"), day}};
    // Sent as a form post although it is a read, so it is marked with readOnlyRequest() to set it
    // apart from posts that write.
    backend().postForm(QStringLiteral("BN/liste_effectifs_culteBN.php"), fields, context,
                       answer(std::move(wanted), &readAttendance, std::move(done)), core::readOnlyRequest());
}

void listePasteurs(QObject* context, Wanted wanted, Done<QList<Membre>> done)
{
    // Unlike the church lists, this call takes no church name: the reply covers everyone, and
    // readPastors() does the selecting on this side.
    getPath(QStringLiteral("BN/liste_des_pasteurs.php"), {}, context,
            answer(std::move(wanted), &readPastors, std::move(done)));
}

void rechercheFidele(const QString& nom, QObject* context, Done<QList<SearchResult>> done)
{
    // The name is encoded here and the query is passed on as already encoded, so it must not be
    // encoded a second time. Without the encoding, an "&" in a name would end the `nom` value
    // early.
    backend().get(backend().urlWithEncodedQuery(QStringLiteral("rechercheFidele.php"),
                                                "nom=" + core::uriComponentEncode(nom)),
                  context,
                  answer(
                      Wanted(), [](const core::Reply& reply) { return readSearch(Search::Fidele, reply); },
                      std::move(done)));
}

void recherchePasteur(const QString& nom, QObject* context, Done<QList<SearchResult>> done)
{
    // Encoded in the same way as for the believers' search; the reader differs in what it takes as
    // an empty result.
    backend().get(backend().urlWithEncodedQuery(QStringLiteral("recherchePasteur.php"),
                                                "nom=" + core::uriComponentEncode(nom)),
                  context,
                  answer(
                      Wanted(), [](const core::Reply& reply) { return readSearch(Search::Pasteur, reply); },
                      std::move(done)));
}

void listeMembresBureau(Bureau bureau, QObject* context, Wanted wanted, Done<QList<MembreBureau>> done)
{
    // The same bureau picks the path here and the id key in the reader, so the two cannot drift
    // apart.
    getPath(bureau == Bureau::Ulmaro ? QStringLiteral("BN/liste_membre_bureau_BN.php")
                                     : QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php"),
            {}, context,
            answer(
                std::move(wanted),
                [bureau](const core::Reply& reply) { return readBureauMembers(bureau, reply); },
                std::move(done)));
}

void supprimerMembreBureau(Bureau bureau, qint64 id, QObject* context, Done<QString> done)
{
    // Goes through getWrite() and not get(), since the request changes data. The id must come from
    // the same bureau's list: the path is chosen from `bureau`, and the number alone does not say
    // which list it belongs to.
    backend().getWrite(bureau == Bureau::Ulmaro
                           ? QStringLiteral("BN/supprimeMembreBureauBN.php")
                           : QStringLiteral("BN_YULMARO/supprimeMembreBureauBN_YULMARO.php"),
                       {{QStringLiteral("id"), QString::number(id)}}, context,
                       answer(Wanted(), &readBureauDeletion, std::move(done)));
}

void saisieMembreBureau(Bureau bureau, const QString& nomPrenom, const QString& poste,
                        const QList<core::FilePart>& photo, QObject* context, Wanted wanted,
                        Done<std::optional<QString>> done)
{
    // The fields have the same names for both bureaux and just the path differs, so one reader
    // serves both. The file parts are handed on as given.
    backend().postMultipart(bureau == Bureau::Ulmaro ? QStringLiteral("BN/saisie_membre_comite.php")
                                                     : QStringLiteral("BN_YULMARO/saisie_membre_bureau.php"),
                            {{QStringLiteral("nom_prenom"), nomPrenom}, {QStringLiteral("poste"), poste}},
                            photo, context, answer(std::move(wanted), &readBureauEntry, std::move(done)));
}

// The folder ends with a slash, so a file name can be appended directly. It depends on the bureau,
// like the paths above.
QString photoFolder(Bureau bureau)
{
    return bureau == Bureau::Ulmaro ? QStringLiteral("BN/photo_membre_comite/")
                                    : QStringLiteral("BN_YULMARO/photo_membre_bureau/");
}

} // namespace national::api
