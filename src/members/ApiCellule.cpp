#include "members/ApiCellule.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"

#include <QJsonArray>

namespace members {

namespace {

const QString kDebug = QStringLiteral("--- DÉBOGAGE API --- ");

// The text form of a failure that the service did not raise itself.
QString failureText(const core::Reply& reply)
{
    return reply.errorText.isEmpty() ? QStringLiteral("Erreur réseau inconnue") : reply.errorText;
}

QList<Cellule> readList(const core::Reply& reply)
{
    if (*reply.status != 200) {
        core::diag(kDebug + QStringLiteral("Erreur HTTP Statut (GET): ") + QString::number(*reply.status) +
                   QStringLiteral(", Corps: ") + reply.text());
        throw core::AppError(QStringLiteral("Échec du chargement des cellules. Statut: ") +
                             QString::number(*reply.status) + QStringLiteral(", Corps: ") + reply.text());
    }
    const QJsonObject object = core::parseJsonObject(reply.body);
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (core::isJsonTrue(object.value(QStringLiteral("success"))) && data.isArray()) {
        QList<Cellule> cellules;
        for (const QJsonValue& element : data.toArray()) {
            if (!element.isObject())
                throw core::DecodeError(QStringLiteral("une cellule n'est pas un objet JSON"));
            cellules.append(Cellule::fromJson(element.toObject()));
        }
        return cellules;
    }
    const QString message = core::textForm(object.value(QStringLiteral("message")))
                                .value_or(QStringLiteral("Format de réponse API inattendu ou succès false."));
    core::diag(kDebug + QStringLiteral("Erreur API Cellules (GET): ") + message);
    throw core::AppError(QStringLiteral("Erreur de l'API des cellules: ") + message);
}

} // namespace

core::RequestOptions ApiCellule::_headers()
{
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json; charset=UTF-8"}, {"Accept", "application/json"}};
    return options;
}

void ApiCellule::fetchCellules(const QString& egliseLocale, QObject* context, FetchCallback done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("lister_cellules.php"),
                                  {{QStringLiteral("eglise_locale"), egliseLocale}});
    core::diag(kDebug + QStringLiteral("Requête GET Cellules: ") + url.toString(QUrl::FullyEncoded));
    backend->get(
        url, context,
        [done = std::move(done)](const core::Reply& reply) {
            FetchResult result;
            QString inner;
            if (!reply.answered()) {
                inner = failureText(reply);
            } else {
                core::diag(kDebug + QStringLiteral("Réponse GET Cellules Statut: ") +
                           QString::number(*reply.status));
                core::diag(kDebug + QStringLiteral("Réponse GET Cellules Corps: ") + reply.text());
                try {
                    result.cellules = readList(reply);
                } catch (const core::AppError& e) {
                    inner = e.text();
                } catch (const core::FormatError& e) {
                    inner = QStringLiteral("Réponse JSON invalide : ") + e.description();
                } catch (const core::DecodeError& e) {
                    inner = e.description();
                }
            }
            if (!inner.isNull()) {
                core::diag(kDebug + QStringLiteral("Erreur de connexion lors du chargement des cellules: ") +
                           inner);
                result.cellules.clear();
                result.failure = core::AppError(
                    QStringLiteral("Erreur de connexion lors du chargement des cellules: ") + inner);
            }
            done(result);
        },
        _headers());
}

void ApiCellule::deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                               DeleteCallback done)
{
    core::BackendClient* backend = core::app().backend;
    const QByteArray body = core::JsonObjectWriter()
                                .add(QStringLiteral("id_cellule"), id)
                                .add(QStringLiteral("eglise_locale"), egliseLocale)
                                .toJson();
    core::diag(kDebug + QStringLiteral("Requête POST Suppression Cellule vers: ") +
               backend->url(QStringLiteral("supprimer_cellule.php")).toString(QUrl::FullyEncoded));
    core::diag(kDebug + QStringLiteral("Données envoyées (Suppression): ") + QString::fromUtf8(body));
    backend->postJson(
        QStringLiteral("supprimer_cellule.php"), body, context,
        [done = std::move(done)](const core::Reply& reply) {
            QString inner;
            if (!reply.answered()) {
                inner = failureText(reply);
            } else {
                core::diag(kDebug + QStringLiteral("Réponse POST Suppression Cellule Statut: ") +
                           QString::number(*reply.status));
                core::diag(kDebug + QStringLiteral("Réponse POST Suppression Cellule Corps: ") +
                           reply.text());
                try {
                    const QJsonObject object = core::parseJsonObject(reply.body);
                    if (*reply.status == 200 && core::isJsonTrue(object.value(QStringLiteral("success")))) {
                        core::diag(
                            kDebug +
                            QStringLiteral("Cellule signalée comme supprimée avec succès par le serveur."));
                        done(std::nullopt);
                        return;
                    }
                    const QString message =
                        core::textForm(object.value(QStringLiteral("message")))
                            .value_or(QStringLiteral("Échec de la suppression de la cellule."));
                    core::diag(kDebug + QStringLiteral("Erreur retournée par l'API (Suppression): Statut ") +
                               QString::number(*reply.status) + QStringLiteral(", Message: ") + message);
                    inner = core::AppError(QStringLiteral("Erreur lors de la suppression de la cellule: ") +
                                           QString::number(*reply.status) + QStringLiteral(" - ") + message)
                                .text();
                } catch (const core::FormatError& e) {
                    inner = QStringLiteral("Réponse JSON invalide : ") + e.description();
                } catch (const core::DecodeError& e) {
                    inner = e.description();
                }
            }
            core::diag(kDebug +
                       QStringLiteral("Erreur de connexion/traitement local lors de la suppression: ") +
                       inner);
            done(core::AppError(QStringLiteral("Erreur de connexion lors de la suppression de la cellule: ") +
                                inner));
        },
        _headers());
}

} // namespace members
