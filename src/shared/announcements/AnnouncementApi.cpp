/*
 * Reads announcements from JSON, words their dates and previews for the cards, and sends the
 * requests that list, delete and publish them. Each request goes to an address from the caller's
 * PublicationEndpoints, and its reply is turned into an Outcome before `done` gets it. Failures
 * are written to the diagnostics on the way, without changing what `done` receives. A deletion
 * without an id takes the same path back to `done`, but sends nothing.
 */
#include "shared/announcements/AnnouncementApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

#include <QFileInfo>
#include <QJsonArray>

namespace shared {

namespace {

std::optional<QString> publicationText(const QJsonObject& json, const QString& key)
{
    // A missing key gives an undefined value, which is no string and so reads as none; an empty
    // string stays a value.
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

Publication Publication::fromJson(const QJsonObject& json)
{
    Publication publication;
    publication.id = core::jsonId(json.value(QStringLiteral("id_publication")));
    publication.titre = publicationText(json, QStringLiteral("titre"));
    publication.description = publicationText(json, QStringLiteral("description"));
    publication.datePublication = publicationText(json, QStringLiteral("datePublication"));
    // toArray() gives an empty array for a missing key or another type, so the announcement then
    // simply has no images.
    for (const QJsonValue& image : json.value(QStringLiteral("images")).toArray())
        publication.images.append(image.isString() ? std::optional<QString>(image.toString()) : std::nullopt);
    return publication;
}

std::optional<qint64> publicationId(const Publication& publication)
{
    return publication.id;
}

QString publicationPreview(const QString& description, int units)
{
    // A text of exactly `units` is returned whole; a cut one can be up to three units longer than
    // `units`, because of the dots.
    if (description.size() <= units)
        return description;
    int cut = units;
    // A pair of UTF-16 units is one character: it stays whole or goes whole.
    if (cut > 0 && description.at(cut - 1).isHighSurrogate())
        --cut;
    return description.left(cut) + QStringLiteral("...");
}

QString publicationDateText(const QString& datePublication)
{
    const std::optional<QDateTime> read = core::format::parseIsoDateTime(datePublication);
    if (!read)
        return QStringLiteral("Date invalide");
    // The day is taken from the first ten characters, so "2024-03-05T23:30:00Z" gives 05/03/2024
    // in whatever zone the machine is. The parsed date serves only when those characters are not
    // such a day.
    const QDate written = QDate::fromString(datePublication.left(10), QStringLiteral("yyyy-MM-dd"));
    return core::format::frenchDate(written.isValid() ? written : read->date());
}

QString publicationDateTimeText(const QString& datePublication)
{
    const std::optional<QDateTime> read = core::format::parseIsoDateTime(datePublication);
    if (!read)
        return QStringLiteral("Date invalide");
    // The day and time as written, not as a zone would move them.
    const QDateTime written = QDateTime::fromString(datePublication.left(16).replace(u'T', u' '),
                                                    QStringLiteral("yyyy-MM-dd HH:mm"));
    return (written.isValid() ? written : *read).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace shared

namespace shared::publications {

void fetchPublications(const PublicationEndpoints& endpoints, const QString& nomEglise,
                       const std::optional<QDate>& day, QObject* context,
                       std::function<void(const core::Outcome<QList<Publication>>& outcome)> done)
{
    core::Fields query{{QStringLiteral("nom_eglise"), nomEglise}};
    // Without a day the parameter is left out altogether, not sent empty.
    if (day)
        query.append({QStringLiteral("date"), core::format::wireDate(*day)});
    core::app().backend->get(
        endpoints.list, query, context, [done = std::move(done)](const core::Reply& reply) {
            core::Outcome<QList<Publication>> outcome =
                core::readJson(reply).then([&](const QJsonValue& json) -> core::Outcome<QList<Publication>> {
                    // Looked at before the array test, so that a refusal is reported as one and
                    // not as a reply of the wrong shape.
                    if (std::optional<core::Problem> refused = core::refusedRead(reply))
                        return *refused;
                    if (!json.isArray())
                        return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas une liste."));
                    QList<Publication> publications;
                    for (const QJsonValue& element : json.toArray()) {
                        // One bad element fails the whole list; no partial list is handed over. An
                        // empty array is a success with no announcements.
                        if (!element.isObject())
                            return core::shapeProblem(
                                reply, QStringLiteral("une publication n'est pas un objet JSON."));
                        publications.append(Publication::fromJson(element.toObject()));
                    }
                    return publications;
                });
            if (!outcome) {
                const core::Problem& problem = outcome.problem();
                core::diag(QStringLiteral("Error fetching publications: ") +
                           (problem.kind == core::ProblemKind::Status
                                ? QStringLiteral("Failed to load publications: ") + problem.statusText() +
                                      QStringLiteral(" - ") + problem.body
                                : core::problemCause(problem)));
            }
            done(outcome);
        });
}

namespace {

// The deletion's rule: a 200 answer whose object says `success` JSON true.
core::Outcome<core::Accepted> readPublicationDeletion(const core::Reply& reply)
{
    const core::Outcome<QJsonObject> read = core::readEnvelope(reply);
    if (read)
        return core::Accepted{};
    const core::ProblemKind kind = read.problem().kind;
    // A bad status is already logged by deletePublication, with the body, and a refusal is left to
    // the caller to show; the remaining kinds are logged here.
    if (kind != core::ProblemKind::Status && kind != core::ProblemKind::Refused)
        core::diag(QStringLiteral("Error deleting publication: ") + core::problemCause(read.problem()));
    return read.problem();
}

} // namespace

void deletePublication(const PublicationEndpoints& endpoints, const std::optional<qint64>& id,
                       QObject* context,
                       std::function<void(const core::Outcome<core::Accepted>& outcome)> done)
{
    if (!id) {
        core::Problem noId;
        noId.kind = core::ProblemKind::Shape;
        noId.description = QStringLiteral("la publication n'a pas d'identifiant");
        // Queued, so `done` runs after this function has returned, as it would for an answer from
        // the network, and is dropped if `context` is destroyed first.
        QMetaObject::invokeMethod(
            context, [done = std::move(done), noId] { done(noId); }, Qt::QueuedConnection);
        return;
    }
    core::app().backend->getWrite(endpoints.remove, {{QStringLiteral("id"), QString::number(*id)}}, context,
                                  [done = std::move(done)](const core::Reply& reply) {
                                      // answered() is tested first because `status` is an
                                      // optional, dereferenced right after.
                                      if (reply.answered() && *reply.status != 200)
                                          core::diag(QStringLiteral("Failed to delete publication: ") +
                                                         core::statusText(reply) + QStringLiteral(" - "),
                                                     reply.body);
                                      done(readPublicationDeletion(reply));
                                  });
}

core::FilePart publicationImagePart(const QString& fileName, const QByteArray& content)
{
    // "photos/Culte.JPG" is sent as "Culte.JPG" with type "image/jpg". The type comes from the
    // name alone, and a name without an extension gives just "image/". The brackets in images[]
    // let PHP gather the repeated parts into one array.
    const QFileInfo info(fileName);
    return {QStringLiteral("images[]"), info.fileName(), QStringLiteral("image/") + info.suffix().toLower(),
            content};
}

void publishAnnonce(const PublicationEndpoints& endpoints, const QString& titre, const QString& description,
                    const QString& egliseLocale, const QList<core::FilePart>& images, QObject* context,
                    std::function<void(const core::Outcome<core::Accepted>& outcome)> done)
{
    core::BackendClient* backend = core::app().backend;
    core::diag(QStringLiteral("Envoi de la requête à : ") + backend->url(endpoints.publish).toString() +
               QStringLiteral(" avec ") + QString::number(images.size()) + QStringLiteral(" images."));
    const core::Fields fields{
        {QStringLiteral("titre"), titre},
        {QStringLiteral("description"), description},
        {QStringLiteral("eglise_locale"), egliseLocale},
    };
    backend->postMultipart(
        endpoints.publish, fields, images, context, [done = std::move(done)](const core::Reply& reply) {
            const core::Outcome<QJsonObject> outcome = core::readObject(reply);
            // Only failures to read the reply are logged here; a refusal found by the acceptance
            // test below reaches `done` without a line.
            if (!outcome) {
                const core::Problem& problem = outcome.problem();
                if (problem.kind == core::ProblemKind::Status)
                    core::diag(QStringLiteral("Erreur serveur: ") + problem.statusText() +
                                   QStringLiteral(" - "),
                               reply.body);
                else if (problem.kind == core::ProblemKind::Transport)
                    core::diag(QStringLiteral("Erreur inattendue: ") + problem.errorText);
                else
                    core::diag(QStringLiteral("Erreur lors de l'analyse de la réponse JSON : ") +
                               problem.description);
            }
            done(outcome.then([&](const QJsonObject& answer) {
                // Runs only when an object was read; an earlier problem passes through unchanged.
                // The comparison is exact in type and case: "Success", true or a missing `status`
                // do not set the flag.
                return core::accepted(core::acceptance(reply, answer,
                                                       answer.value(QStringLiteral("status")) ==
                                                           QJsonValue(QStringLiteral("success"))));
            }));
        });
}

} // namespace shared::publications
