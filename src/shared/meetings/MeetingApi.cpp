/*
 * Reads, filters, deletes and saves the meetings of a church through the backend, with the
 * endpoints and the id key supplied by the caller. Each request is asynchronous: its callback
 * turns the raw reply into an Outcome and passes that to done, whether it holds a value or a
 * problem. The three replies are judged by different rules: a list must be a JSON array, a
 * deletion needs an accepted envelope, and a save ignores the HTTP status. Date filtering works on
 * lists already loaded and sends nothing.
 */
#include "shared/meetings/MeetingApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/IsoDateTime.h"

#include <QJsonArray>

namespace shared {

Reunion Reunion::fromJson(const QJsonObject& json, const QString& idKey)
{
    Reunion reunion;
    // The id is the one field whose key varies; the other keys are fixed.
    reunion.id = core::jsonId(json.value(idKey));
    reunion.dateReunion = core::optText(json, QStringLiteral("date_reunion"));
    reunion.heureDebut = core::optText(json, QStringLiteral("heure_debut"));
    reunion.heureFin = core::optText(json, QStringLiteral("heure_fin"));
    reunion.ordreDuJour = core::optText(json, QStringLiteral("ordre_du_jour"));
    reunion.nombreParticipant = core::intFromTextForm(json.value(QStringLiteral("nombre_participant")));
    reunion.fichierJoint = core::optText(json, QStringLiteral("fichier_joint"));
    // Not kept, but a church that is not a text makes the row unreadable like any other text key.
    core::optText(json, QStringLiteral("eglise_locale"));
    return reunion;
}

// Parsing the whole text comes first and decides whether there is a day at all. Then the first ten
// characters give the day, so "2024-03-10T23:30:00Z" is 10 March in any time zone. The parsed date
// serves only when those ten characters are not a yyyy-MM-dd date.
std::optional<QDate> reunionDay(const std::optional<QString>& dateReunion)
{
    if (!dateReunion)
        return std::nullopt;
    const std::optional<QDateTime> read = core::format::parseIsoDateTime(*dateReunion);
    if (!read)
        return std::nullopt;
    // The day as written, not as a zone would move it.
    const QDate written = QDate::fromString(dateReunion->left(10), QStringLiteral("yyyy-MM-dd"));
    return written.isValid() ? written : read->date();
}

// Both bounds are inclusive and either may be missing: from 1 to 31 March, meetings on the 1st and
// the 31st are kept. The order of the list is preserved. Without bounds the list comes back whole,
// including meetings with no readable date, which are dropped as soon as one bound is set.
QList<Reunion> filterReunionsByDate(const QList<Reunion>& reunions, const std::optional<QDate>& debut,
                                    const std::optional<QDate>& fin)
{
    if (!debut && !fin)
        return reunions;
    QList<Reunion> kept;
    for (const Reunion& reunion : reunions) {
        const std::optional<QDate> day = reunionDay(reunion.dateReunion);
        if (!day) {
            core::diag(QStringLiteral("Erreur de parsing de la date de réunion pour le filtrage: ") +
                       reunion.dateReunion.value_or(QStringLiteral("null")));
            continue;
        }
        if ((debut && *day < *debut) || (fin && *day > *fin))
            continue;
        kept.append(reunion);
    }
    return kept;
}

QString attachmentName(const QString& fichierJoint)
{
    // Takes what follows the last slash: "docs/2024/plan.pdf" gives "plan.pdf". A text without a
    // slash comes back whole, and one ending in a slash gives an empty name.
    return fichierJoint.section(QLatin1Char('/'), -1);
}

} // namespace shared

namespace shared::reunions {

void fetchReunions(const ReunionEndpoints& endpoints, const QString& nomEglise, const QString& typeAdmin,
                   QObject* context, Done<QList<Reunion>> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(endpoints.list, {{QStringLiteral("nom_eglise"), nomEglise},
                                                   {QStringLiteral("typeAdmin"), typeAdmin}});
    core::diag(QStringLiteral("Appel API Réunions: ") + url.toString(QUrl::FullyEncoded));
    // The id key is copied into the callback because endpoints is only a reference and may be gone
    // when the reply arrives.
    backend->get(url, context, [done = std::move(done), idKey = endpoints.idKey](const core::Reply& reply) {
        if (reply.answered()) {
            core::diag(QStringLiteral("Statut de la réponse API Réunions: ") + core::statusText(reply));
            core::diag(QStringLiteral("Corps de la réponse API Réunions: "), reply.body);
        }
        // The checks run from the outside in, and the first that fails decides the problem
        // reported: body, JSON, refusal, array, then the rows. The nested steps capture by
        // reference, which holds because the outcome is complete before the callback goes on.
        core::Outcome<QList<Reunion>> outcome =
            core::readBody(reply).then([&](const QByteArray& body) -> core::Outcome<QList<Reunion>> {
                // An empty body is not valid JSON, so it has to be taken as an empty list before
                // readJson sees it.
                if (body.isEmpty() || body == "[]")
                    return QList<Reunion>();
                return core::readJson(reply).then(
                    [&](const QJsonValue& json) -> core::Outcome<QList<Reunion>> {
                        // A refusal has to be looked for before the array test, or a refusal sent
                        // as an object would be reported as a reply of the wrong shape.
                        if (std::optional<core::Problem> refused = core::refusedRead(reply))
                            return *refused;
                        if (!json.isArray())
                            return core::shapeProblem(reply,
                                                      QStringLiteral("la réponse n'est pas une liste."));
                        const QJsonArray rows = json.toArray();
                        // The ids are filled in afterwards by position, so record i must come from
                        // row i. A step that skipped or reordered rows here would give meetings
                        // the ids of others, and deleteReunion works by id.
                        return core::readRecords<Reunion>(
                                   reply, rows, QStringLiteral("une réunion n'est pas un objet JSON."))
                            .then([&](QList<Reunion> reunions) -> core::Outcome<QList<Reunion>> {
                                // Each organisation names its meetings' ids under a key of its own.
                                for (qsizetype i = 0; i < reunions.size(); ++i)
                                    reunions[i].id = core::jsonId(rows.at(i).toObject().value(idKey));
                                return reunions;
                            });
                    });
            });
        if (!outcome)
            core::diag(QStringLiteral("Erreur lors du fetch des réunions: ") +
                       core::problemCause(outcome.problem()));
        // Runs for failures too, so the caller hears about a request that got no answer.
        done(outcome);
    });
}

namespace {

// The deletion's rule: a 200 answer whose `success` is JSON true.
core::Outcome<core::Accepted> readReunionDeletion(const core::Reply& reply)
{
    const core::Outcome<QJsonObject> read = core::readEnvelope(reply);
    if (read)
        return core::Accepted{};
    const core::ProblemKind kind = read.problem().kind;
    // These two kinds are left out because deleteReunion has already logged the reply body, and
    // the status as well when it is not 200.
    if (kind != core::ProblemKind::Status && kind != core::ProblemKind::Refused)
        core::diag(QStringLiteral("Erreur lors de la suppression de la réunion: ") +
                   core::problemCause(read.problem()));
    return read.problem();
}

} // namespace

void deleteReunion(const ReunionEndpoints& endpoints, qint64 id, QObject* context, Done<core::Accepted> done)
{
    core::BackendClient* backend = core::app().backend;
    // The parameter is named "id" whatever the endpoints' idKey, which serves only for reading the
    // list.
    const QUrl url = backend->url(endpoints.remove, {{QStringLiteral("id"), QString::number(id)}});
    backend->getWrite(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse de l'API de suppression de la réunion: "), reply.body);
        // answered() has to be tested first, since the status is dereferenced right after it.
        if (reply.answered() && *reply.status != 200)
            core::diag(QStringLiteral("Échec de la suppression de la réunion: ") + core::statusText(reply) +
                           QStringLiteral(" - "),
                       reply.body);
        done(readReunionDeletion(reply));
    });
}

namespace {

// The save's rule: the body alone decides (core::accepts, with `success` JSON true as the script's
// own flag). A refusal's `message` must be text or null, a boolean saying nothing as in any refusal.
core::Outcome<ActionReply> readReunionSave(const core::Reply& reply)
{
    // With the status check off, an error status such as 500 still counts as saved if the envelope
    // is accepted.
    return core::readObject(reply, core::StatusCheck::Never).then([&](const QJsonObject& object) {
        if (core::envelopeAccepts(object))
            return core::Outcome<ActionReply>(ActionReply{core::acceptedMessage(object)});
        const QJsonValue message = object.value(QStringLiteral("message"));
        // Reached only when the envelope was not accepted. A missing message passes as well, while
        // a number, an array or an object, such as 42, makes the reply unreadable instead of a
        // refusal.
        if (!(message.isUndefined() || message.isNull() || message.isString() || message.isBool()))
            return core::Outcome<ActionReply>(core::shapeProblem(reply, kReunionMessageUnreadable));
        return core::Outcome<ActionReply>(core::refusal(reply, object));
    });
}

} // namespace

void saveReunion(const ReunionEndpoints& endpoints, const NouvelleReunion& reunion,
                 const std::optional<core::FilePart>& attachment, QObject* context, Done<ActionReply> done)
{
    // These names are also the keys Reunion::fromJson reads, so a renamed key has to change in
    // both places.
    const core::Fields fields{
        {QStringLiteral("date_reunion"), reunion.dateReunion},
        {QStringLiteral("heure_debut"), reunion.heureDebut},
        {QStringLiteral("heure_fin"), reunion.heureFin},
        {QStringLiteral("ordre_du_jour"), reunion.ordreDuJour},
        {QStringLiteral("nombre_participant"), reunion.nombreParticipant},
        {QStringLiteral("eglise_locale"), reunion.egliseLocale},
    };
    // Stays empty without an attachment, and the request is still sent as multipart.
    QList<core::FilePart> files;
    if (attachment)
        files.append(*attachment);
    core::app().backend->postMultipart(
        endpoints.save, fields, files, context,
        [done = std::move(done)](const core::Reply& reply) { done(readReunionSave(reply)); });
}

} // namespace shared::reunions
