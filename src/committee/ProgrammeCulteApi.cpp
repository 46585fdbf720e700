/*
 * Asks the backend for a church's worship programmes, deletes one or adds one, and turns each raw
 * reply into an Outcome. Each call builds its request, hands it to the shared backend client and
 * returns; the reply handler logs what was answered, reads the JSON and passes the verdict to the
 * caller's callback. The three replies are judged differently: a list is checked for its shape and
 * filtered by church, a deletion needs an accepting envelope, and a save counts on the presence of
 * a message.
 */
#include "committee/ProgrammeCulteApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "shared/PageKit.h"

#include <QJsonArray>

namespace committee {

ProgrammeCulte ProgrammeCulte::fromJson(const QJsonObject& json)
{
    ProgrammeCulte programme;
    programme.jour = core::optText(json, QStringLiteral("jour"));
    programme.libelle = core::optText(json, QStringLiteral("libelle"));
    programme.heure = core::optText(json, QStringLiteral("heure"));
    // Read by a looser function than the text keys around it: an id sent as the number 12 or as
    // the text "12" can serve deleteProgramme, which takes text.
    programme.id = core::jsonIdText(json.value(QStringLiteral("ID_programme")));
    programme.egliseLocale = core::optText(json, QStringLiteral("eglise_locale"));
    return programme;
}

} // namespace committee

namespace committee::programmes {

void fetchProgrammes(const QString& nomEglise, QObject* context, Done<QList<ProgrammeCulte>> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("afficheProgrammeCulte.php"),
                                  {{QStringLiteral("nom_eglise"), nomEglise}});
    core::diag(QStringLiteral("Appel API Programmes: ") + url.toString(QUrl::FullyEncoded));
    // The name is captured by copy because the reply comes after this function has returned, when
    // the caller's string may be gone.
    backend->get(url, context, [nomEglise, done = std::move(done)](const core::Reply& reply) {
        // Without an answer there is no status or body to log; the problem still reaches the
        // callback through readJson.
        if (reply.answered()) {
            core::diag(QStringLiteral("Statut de la réponse API Programmes: ") + core::statusText(reply));
            core::diag(QStringLiteral("Corps de la réponse API Programmes: "), reply.body);
        }
        done(core::readJson(reply).then([&](const QJsonValue& json) -> core::Outcome<QList<ProgrammeCulte>> {
            // Comes before the array test: a refusal sent as a JSON object would otherwise be
            // reported as a wrong shape, and its own reason would be lost.
            if (std::optional<core::Problem> refused = core::refusedRead(reply))
                return *refused;
            if (!json.isArray())
                return core::shapeProblem(reply,
                                          QStringLiteral("la réponse n'est pas une liste de programmes."));
            return core::readRecords<ProgrammeCulte>(reply, json.toArray(),
                                                     QStringLiteral("un programme n'est pas un objet JSON."))
                .then([&](const QList<ProgrammeCulte>& all) -> core::Outcome<QList<ProgrammeCulte>> {
                    // The backend may answer for several churches: only this one's are kept, to the letter.
                    QList<ProgrammeCulte> kept;
                    for (const ProgrammeCulte& programme : all) {
                        // A programme without eglise_locale is dropped too, since an empty
                        // optional never equals a string. For "Béthel", records marked "Béthel"
                        // are kept, while "béthel" or no church at all are not.
                        if (programme.egliseLocale == nomEglise)
                            kept.append(programme);
                    }
                    return kept;
                });
        }));
    });
}

namespace {

// A deletion's answer: done when it accepts the deletion (core::accepts, with `success` JSON true as
// the script's own flag); a message of any type counts in its text form.
core::Outcome<shared::ActionReply> readProgrammeDeletion(const core::Reply& reply)
{
    return core::readObject(reply).then([&](const QJsonObject& object) {
        // An answer that parses as an object is not yet a success; the refusal takes both the
        // reply and the object, so the problem can be built from either.
        if (!core::envelopeAccepts(object))
            return core::Outcome<shared::ActionReply>(core::refusal(reply, object));
        return core::Outcome<shared::ActionReply>(
            shared::ActionReply{core::textForm(object.value(QStringLiteral("message")))});
    });
}

} // namespace

// Logs the id before sending, so the attempt leaves a trace even when no answer comes. The verdict
// is left to readProgrammeDeletion.
void deleteProgramme(const QString& id, QObject* context, Done<shared::ActionReply> done)
{
    core::BackendClient* backend = core::app().backend;
    core::diag(QStringLiteral("ID du programme à supprimer: ") + id);
    const QUrl url = backend->url(QStringLiteral("supprimeProgrameCulte.php"), {{QStringLiteral("id"), id}});
    backend->deleteResource(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse de suppression: "), reply.body);
        done(readProgrammeDeletion(reply));
    });
}

// Sends the day and the time as the caller gives them, with no parsing or check here.
void saveProgramme(const QString& jour, const QString& libelle, const QString& heure,
                   const QString& nomEglise, QObject* context, Done<QString> done)
{
    const core::Fields fields{
        {QStringLiteral("jour"), jour},
        {QStringLiteral("libelle"), libelle},
        {QStringLiteral("heure"), heure},
        {QStringLiteral("nom_eglise"), nomEglise},
    };
    core::app().backend->postForm(
        QStringLiteral("enregistrer.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered())
                core::diag(QStringLiteral("Réponse de l'API: "), reply.body);
            done(core::readObject(reply).then([&](const QJsonObject& object) -> core::Outcome<QString> {
                const QJsonValue message = object.value(QStringLiteral("message"));
                // The second argument is this script's own sign of success: a message that is
                // present and not null. So {"message": "ok"} counts as done, while {} and
                // {"message": null} give a refusal.
                if (!core::accepts(object, !(message.isUndefined() || message.isNull())))
                    return core::refusal(reply, object);
                // The text form is optional, so an accepted message without one yields an empty
                // string instead of a problem.
                return core::textForm(message).value_or(QString());
            }));
        });
}

} // namespace committee::programmes
