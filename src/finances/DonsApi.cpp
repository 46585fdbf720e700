/*
 * Sends the list, delete and save requests for donations and turns each reply into an Outcome for
 * the caller's callback. The list reply goes through a chain of checks (readable JSON, an object,
 * an accepting envelope, an array, objects inside it), and the first one that fails ends the
 * handling with a problem. A page is handed on only when they all pass. Deletion and saving post a
 * JSON body and leave their reply to the same envelope reader.
 */
#include "finances/DonsApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QJsonArray>

namespace finances::dons {

void listDons(const QString& church, const std::optional<QDate>& debut, const std::optional<QDate>& fin,
              QObject* context, Done<DonsPage> done)
{
    const core::Fields fields{
        {QStringLiteral("eglise_locale"), church},
        {QStringLiteral("date_debut"), debut ? core::format::wireDate(*debut) : QString()},
        {QStringLiteral("date_fin"), fin ? core::format::wireDate(*fin) : QString()}};
    core::app().backend->postForm(
        QStringLiteral("lister_dons.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            // Logged before the reply is judged, so a refused or unreadable reply leaves its
            // status in the diagnostics too.
            if (reply.status)
                core::diag(QStringLiteral("Statut de la liste des dons: ") + core::statusText(reply));
            const core::Outcome<QJsonValue> json = core::readJson(reply);
            if (!json) {
                // Each failing check returns right after `done`; falling through would run the
                // callback a second time.
                done(json.problem());
                return;
            }
            if (!json.value().isObject()) {
                done(core::shapeProblem(reply, kNotAnObject, core::ShapeFault::AnswerNotAnObject));
                return;
            }
            const QJsonObject object = json.value().toObject();
            // The envelope is judged before `dons` is looked at, so a refusal that carries no list
            // is told as a refusal and not as a malformed list.
            if (!core::envelopeAccepts(object)) {
                done(core::withTextRefusal<DonsPage>(core::refusal(reply, object)));
                return;
            }
            const QJsonValue list = object.value(QStringLiteral("dons"));
            if (!list.isArray()) {
                done(core::shapeProblem(reply, kDonsNotAList, core::ShapeFault::ListNotAList));
                return;
            }
            DonsPage page;
            page.dons.reserve(list.toArray().size());
            for (const QJsonValue& element : list.toArray()) {
                // One element of the wrong shape drops the donations already read as well: the
                // page never receives a partial list with a total that looks complete.
                if (!element.isObject()) {
                    done(core::shapeProblem(reply, kDonNotAnObject));
                    return;
                }
                page.dons.append(Don::fromJson(element.toObject()));
                // Amounts of 25 000, none and 5 000 give three donations and a total of 30 000.
                if (page.dons.last().valeur)
                    page.total += *page.dons.last().valeur;
            }
            done(page);
        },
        core::readOnlyRequest());
}

void deleteDon(const QString& id, QObject* context, Done<shared::ActionReply> done)
{
    // This call changes data, so it starts from default options and not from readOnlyRequest() as
    // the list does.
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json"}};
    core::app().backend->postJson(
        QStringLiteral("supprimer_don.php"),
        core::JsonObjectWriter().add(QStringLiteral("id_don"), id).toJson(), context,
        [done = std::move(done)](const core::Reply& reply) { done(core::readEnvelopeReply(reply)); },
        options);
}

// Takes the fields as given: rules on empty texts or on the date have to be applied before the
// call.
void saveDon(const NouveauDon& don, QObject* context, Done<shared::ActionReply> done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("valeur"), don.valeur.decimalText())
        .add(QStringLiteral("nature"), don.nature)
        .add(QStringLiteral("eglise_locale"), don.eglise_locale)
        .add(QStringLiteral("commentaire"), don.commentaire)
        .add(QStringLiteral("donateur"), don.donateur)
        .add(QStringLiteral("dateDon"), core::format::wireDate(don.dateDon));
    // Serialised once, so the bytes logged below are the very bytes that are posted.
    const QByteArray json = body.toJson();
    core::BackendClient* backend = core::app().backend;
    core::diag(QStringLiteral("Église locale au moment de l'enregistrement: ") + don.eglise_locale);
    core::diag(QStringLiteral("URL d'enregistrement : ") +
               backend->url(QStringLiteral("enregistrer_don.php")).toString(QUrl::FullyEncoded));
    core::diag(QStringLiteral("Données JSON encodées : "), json);
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json; charset=UTF-8"}};
    backend->postJson(
        QStringLiteral("enregistrer_don.php"), json, context,
        [done = std::move(done)](const core::Reply& reply) { done(core::readEnvelopeReply(reply)); },
        options);
}

} // namespace finances::dons
