/*
 * Talks to the backend about tithes and offerings: the list is a GET whose filters travel in the
 * query, while deletion and saving are form posts. Each call moves the caller's callback into its
 * reply handler, which may write a diagnostic line and then passes on the outcome. The two posts
 * share the envelope reader, whereas the list expects a bare array and checks for it itself.
 */
#include "finances/DimesOffrandesApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QJsonArray>

namespace finances::dimes {

void listDimesOffrandes(const QString& church, const std::optional<QDate>& debut,
                        const std::optional<QDate>& fin, QObject* context, Done<QList<DimeOffrande>> done)
{
    core::Fields query{{QStringLiteral("eglise_locale"), church}};
    if (debut)
        query.append({QStringLiteral("date_debut"), core::format::wireDate(*debut)});
    if (fin)
        query.append({QStringLiteral("date_fin"), core::format::wireDate(*fin)});
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("liste_dimes_offrandes.php"), query);
    core::diag(QStringLiteral("Chargement des dîmes et offrandes: ") + url.toString(QUrl::FullyEncoded));
    backend->get(url, context, [done = std::move(done)](const core::Reply& reply) {
        // The status is optional, so its presence is tested before its value. This branch only
        // logs; the outcome is settled below.
        if (reply.status && *reply.status != 200)
            core::diag(QStringLiteral("Erreur de chargement, statut: ") + core::statusText(reply));
        done(core::readJson(reply).then([&](const QJsonValue& value) -> core::Outcome<QList<DimeOffrande>> {
            // A refusal is looked for before the shape is checked. In the other order, a refusal
            // sent as a JSON object would be reported as a missing list, and its own reason would
            // be lost.
            if (std::optional<core::Problem> refused = core::refusedRead(reply))
                return *refused;
            if (!value.isArray())
                return core::shapeProblem(reply, QStringLiteral("une liste était attendue"));
            return core::readRecords<DimeOffrande>(
                reply, value.toArray(), QStringLiteral("un enregistrement n'est pas un objet JSON"));
        }));
    });
}

void deleteDimeOffrande(qint64 id, QObject* context, Done<shared::ActionReply> done)
{
    core::app().backend->postForm(
        QStringLiteral("supprimer_dime_offrande.php"), {{QStringLiteral("id"), QString::number(id)}}, context,
        [done = std::move(done)](const core::Reply& reply) {
            // Logs only when no answer came; the outcome is handed over either way, so the caller
            // hears of the failure too.
            if (!reply.answered())
                core::diag(QStringLiteral("Erreur de suppression: ") + reply.errorText);
            done(core::readEnvelopeReply(reply));
        });
}

void saveDimesOffrandes(const QDate& date, core::format::Money dimes, core::format::Money offrandes,
                        const QString& church, QObject* context, Done<shared::ActionReply> done)
{
    // The church goes under `egliseLocale` here but under `eglise_locale` in the list's query.
    // These keys are part of the request, so making them alike changes what the server receives.
    const core::Fields fields{{QStringLiteral("date"), core::format::wireDate(date)},
                              {QStringLiteral("dimes"), dimes.decimalText()},
                              {QStringLiteral("offrandes"), offrandes.decimalText()},
                              {QStringLiteral("egliseLocale"), church}};
    core::app().backend->postForm(QStringLiteral("enregistrer_dimes_offrande.php"), fields, context,
                                  [done = std::move(done)](const core::Reply& reply) {
                                      // Unlike the deletion, this logs the body when an answer did
                                      // come, before the envelope is read, so the raw text is on
                                      // record even if reading it gives a problem.
                                      if (reply.answered())
                                          core::diag(QStringLiteral("Réponse de l'enregistrement: "),
                                                     reply.body);
                                      done(core::readEnvelopeReply(reply));
                                  });
}

} // namespace finances::dimes
