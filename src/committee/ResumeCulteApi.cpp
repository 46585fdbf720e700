/*
 * Lists, deletes, saves and changes service summaries through the shared backend client, and turns
 * each reply into an Outcome for the caller's callback. Requests return at once; the handlers log
 * the answer first, then judge it. Deletions and changes share one reader, which relies on the
 * reply's envelope, while a save has its own, which looks for a phrase in the message. Sending a
 * change through the save's reader, or the reverse, would alter what counts as success.
 */
#include "committee/ResumeCulteApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QJsonDocument>

namespace committee::resumes {

void listResumes(const QString& nomEglise, const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                 QObject* context, Done<QList<ResumeCulte>> done)
{
    // The church is always sent, and each bound only when it is given: a start without an end
    // sends nom_eglise and date_debut, and leaves date_fin out rather than sending it empty.
    core::Fields query{{QStringLiteral("nom_eglise"), nomEglise}};
    if (debut)
        query.append({QStringLiteral("date_debut"), core::format::wireDate(*debut)});
    if (fin)
        query.append({QStringLiteral("date_fin"), core::format::wireDate(*fin)});
    core::app().backend->get(
        QStringLiteral("listeResume_desCulteDovuduz.php"), query, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("Code de statut de la réponse API Résumé Culte: ") +
                           core::statusText(reply));
                core::diag(QStringLiteral("Corps de la réponse API Résumé Culte: "), reply.body);
            }
            // Kept in a variable instead of going straight to the callback, because the problem is
            // inspected for the log first.
            const core::Outcome<QList<ResumeCulte>> outcome =
                core::readJson(reply).then([&](const QJsonValue& json) -> core::Outcome<QList<ResumeCulte>> {
                    // Tested before the shape, so that a refusal sent as an object keeps its own
                    // reason instead of becoming "not a list".
                    if (std::optional<core::Problem> refused = core::refusedRead(reply))
                        return *refused;
                    if (!json.isArray())
                        return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas une liste"));
                    // An empty array is logged but is no problem in itself: it goes on to
                    // readRecords like any other.
                    if (json.toArray().isEmpty())
                        core::diag(QStringLiteral("Réponse JSON vide pour résumé culte."));
                    return core::readRecords<ResumeCulte>(
                        reply, json.toArray(), QStringLiteral("un résumé n'est pas un objet JSON"));
                });
            if (!outcome) {
                const core::Problem& problem = outcome.problem();
                // Only decoding problems get this extra line; other kinds reach the caller without
                // it.
                if (problem.kind == core::ProblemKind::NotJson || problem.kind == core::ProblemKind::Shape)
                    core::diag(QStringLiteral("Erreur lors du décodage JSON pour résumé culte: ") +
                               problem.description);
            }
            done(outcome);
        });
}

namespace {

// A deletion's or change's answer: done when it accepts the call (core::accepts, with `success` JSON
// true as the script's own flag); its message counts only as text.
core::Outcome<shared::ActionReply> readResumeAction(const core::Reply& reply)
{
    return core::readObject(reply).then([&](const QJsonObject& object) {
        if (!core::envelopeAccepts(object))
            return core::Outcome<shared::ActionReply>(core::refusal(reply, object));
        return core::Outcome<shared::ActionReply>(shared::ActionReply{core::acceptedMessage(object)});
    });
}

// A save's answer: done when it accepts the save (core::accepts), the script's own flag being the
// words "avec succès" in its message.
core::Outcome<shared::ActionReply> readResumeSave(const core::Reply& reply)
{
    return core::readObject(reply).then([&](const QJsonObject& object) {
        const QJsonValue message = object.value(QStringLiteral("message"));
        shared::ActionReply read;
        // A message of another type is left unset, which also means the phrase test below cannot
        // succeed on it.
        if (message.isString())
            read.message = message.toString();
        // The match is exact, accents and case included: "Résumé enregistré avec succès" raises
        // the flag, while "Résumé enregistré" or "Avec Succès" does not.
        if (!core::accepts(object, read.message && read.message->contains(QStringLiteral("avec succès"))))
            return core::Outcome<shared::ActionReply>(core::refusal(reply, object));
        return core::Outcome<shared::ActionReply>(read);
    });
}

} // namespace

// The id is a plain number here, so a summary whose ID_RESUME_CULTE is empty has to be ruled out
// by the caller.
void deleteResume(qint64 id, QObject* context, Done<shared::ActionReply> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("supprimeResumeCulte.php"),
                                  {{QStringLiteral("id"), QString::number(id)}});
    backend->deleteResource(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse brute de l'API (suppression résumé): "), reply.body);
        // Read here only for the log, so that the decoded object is written even when it turns out
        // to be a refusal; readResumeAction then reads the same reply again for the verdict.
        const core::Outcome<QJsonObject> object = core::readObject(reply);
        if (object)
            core::diag(QStringLiteral("JSON décodé de l'API (suppression résumé): ") +
                       QString::fromUtf8(QJsonDocument(object.value()).toJson(QJsonDocument::Compact)));
        done(readResumeAction(reply));
    });
}

// Posts the fields exactly as received: their keys and formats, such as the date's, are the
// caller's duty. The reply goes through readResumeSave, so a message without the expected phrase
// does not raise the script's flag.
void saveResume(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done)
{
    core::app().backend->postForm(QStringLiteral("enregistrer_resume_culte.php"), fields, context,
                                  [done = std::move(done)](const core::Reply& reply) {
                                      if (reply.answered())
                                          core::diag(QStringLiteral("Réponse de l'API: "), reply.body);
                                      done(readResumeSave(reply));
                                  });
}

// Takes its fields as they come, like saveResume, but its reply is judged as a deletion's is, by
// the envelope and not by the wording of the message.
void modifyResume(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done)
{
    core::app().backend->postForm(
        QStringLiteral("modifierResumeCulte.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("Code de statut HTTP: ") + core::statusText(reply));
                core::diag(QStringLiteral("Corps de la réponse HTTP: "), reply.body);
            }
            // Called whether or not the backend answered, so that the caller also learns of a
            // failed connection and can leave its waiting state.
            done(readResumeAction(reply));
        });
}

} // namespace committee::resumes
