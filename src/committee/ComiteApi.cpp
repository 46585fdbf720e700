#include "committee/ComiteApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"

#include <QJsonArray>

namespace committee::api {

namespace {

// The committee saves answer 200 or 201 when they kept the member: both are read as one.
core::Outcome<QJsonObject> readSaveReply(const core::Reply& reply)
{
    core::Reply accepted = reply;
    if (accepted.status == 201)
        accepted.status = 200;
    return core::readEnvelope(accepted);
}

} // namespace

void listMembresComite(const QString& nomEglise, QObject* context, Done<QList<MembreComite>> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("liste_des_membre_comite.php"),
                                  {{QStringLiteral("nom_eglise"), nomEglise}});
    backend->get(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered()) {
            core::diag(QStringLiteral("Statut de la réponse API Comité: ") + core::statusText(reply));
            core::diag(QStringLiteral("Corps de la réponse API Comité: "), reply.body);
        }
        done(core::readJson(reply).then([&](const QJsonValue& json) -> core::Outcome<QList<MembreComite>> {
            if (!json.isArray())
                return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas une liste."));
            const QJsonArray list = json.toArray();
            if (list.isEmpty())
                core::diag(QStringLiteral("Réponse JSON vide."));
            return core::readRecords<MembreComite>(reply, list,
                                                   QStringLiteral("un membre n'est pas un objet JSON"));
        }));
    });
}

void deleteMembre(qint64 id, QObject* context, Done<QJsonObject> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url =
        backend->url(QStringLiteral("supprimeComite.php"), {{QStringLiteral("id"), QString::number(id)}});
    backend->get(url, context, [done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(QStringLiteral("Réponse brute de suppression: "), reply.body);
        if (reply.answered() && reply.status != 200)
            core::diag(QStringLiteral("Erreur HTTP lors de la suppression: ") + core::statusText(reply));
        done(core::readEnvelope(reply));
    });
}

void saveMembre(const core::Fields& fields, const QList<core::FilePart>& files, QObject* context,
                Done<QJsonObject> done)
{
    core::app().backend->postMultipart(
        QStringLiteral("SaisieNouveau_MembreComite.php"), fields, files, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("Statut de la réponse: ") + core::statusText(reply));
                core::diag(QStringLiteral("Corps de la réponse: "), reply.body);
            }
            done(readSaveReply(reply));
        });
}

void modifyMembre(const core::Fields& fields, QObject* context, Done<QJsonObject> done)
{
    core::app().backend->postForm(
        QStringLiteral("modifComitelocal.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered())
                core::diag(QStringLiteral("Réponse brute de l'API (modification): "), reply.body);
            done(readSaveReply(reply));
        });
}

} // namespace committee::api
