/*
 * Sends the list, delete and save requests for special collections as JSON posts through the
 * application's backend client, and turns each reply into an outcome for the caller's callback.
 * The three share one set of request options, and only the list marks itself as read-only. The
 * list picks its records out of the reply here, while the two writing calls leave theirs to the
 * shared envelope reader.
 */
#include "finances/CollectesSpecialesApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QJsonArray>

namespace finances::collectes {

namespace {

// `readOnly`: the call only reads (the list), so a failure of it changed nothing.
core::RequestOptions collecteJsonHeaders(bool readOnly = false)
{
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    options.readOnly = readOnly;
    return options;
}

} // namespace

void listCollectes(const QString& church, const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                   QObject* context, Done<QList<CollecteSpeciale>> done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church);
    if (debut)
        body.add(QStringLiteral("date_debut"), core::format::wireDate(*debut));
    if (fin)
        body.add(QStringLiteral("date_fin"), core::format::wireDate(*fin));
    core::app().backend->postJson(
        QStringLiteral("lister_collectes_speciales.php"), body.toJson(), context,
        [done = std::move(done)](const core::Reply& reply) {
            // The inner lambda may hold `reply` by reference because its outcome is worked out
            // within this expression, before `done` is called with it.
            done(core::withTextRefusal(core::readEnvelope(reply).then(
                [&](const QJsonObject& object) -> core::Outcome<QList<CollecteSpeciale>> {
                    const QJsonValue list = object.value(QStringLiteral("collectes_speciales"));
                    // A missing key gives an undefined value, which is not an array either, so a
                    // missing list and a mistyped one both become a refusal. An empty array passes
                    // this test.
                    if (!list.isArray())
                        return core::refusal(reply, object);
                    return core::readRecords<CollecteSpeciale>(
                        reply, list.toArray(), QStringLiteral("une collecte n'est pas un objet JSON"));
                })));
        },
        collecteJsonHeaders(true));
}

void deleteCollecte(const QString& id, QObject* context, Done<shared::ActionReply> done)
{
    core::app().backend->postJson(
        QStringLiteral("supprimer_collecte_speciale.php"),
        core::JsonObjectWriter().add(QStringLiteral("id"), id).toJson(), context,
        [done = std::move(done)](const core::Reply& reply) { done(core::readEnvelopeReply(reply)); },
        collecteJsonHeaders());
}

void saveCollecte(const QString& church, const core::format::Money& montant, const QDate& date,
                  const QString& commentaire, QObject* context, Done<shared::ActionReply> done)
{
    // The amount is written as a JSON real by hand: the writer would give 150000 for 150000.0.
    QByteArray json = core::JsonObjectWriter().add(QStringLiteral("eglise_locale"), church).toJson();
    // Takes off the closing brace so that more members can follow. This relies on the writer
    // ending its text with that brace and nothing after it, not even a newline.
    json.chop(1);
    json += ",\"montant_collecte\":" + montant.realText().toLatin1() + ',';
    QByteArray rest = core::JsonObjectWriter()
                          .add(QStringLiteral("date_collecte"), core::format::wireDate(date))
                          .add(QStringLiteral("commentaire"), commentaire)
                          .toJson();
    // Skips the second object's opening brace, so its members and closing brace complete the
    // first: {"eglise_locale":"A" then ,"montant_collecte":150000.0, then "date_collecte":… and
    // the rest. The comma written after the amount is the one that joins the halves.
    json += rest.mid(1);
    core::app().backend->postJson(
        QStringLiteral("ajouter_collecte_speciale.php"), json, context,
        [done = std::move(done)](const core::Reply& reply) { done(core::readEnvelopeReply(reply)); },
        collecteJsonHeaders());
}

} // namespace finances::collectes
