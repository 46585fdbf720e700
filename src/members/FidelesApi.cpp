#include "members/FidelesApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace members {

namespace {

const QString kUnexpected = QStringLiteral("Une erreur inattendue est survenue: ");

QString jsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("booléen");
    case QJsonValue::Double:
        return QStringLiteral("nombre");
    case QJsonValue::String:
        return QStringLiteral("texte");
    case QJsonValue::Array:
        return QStringLiteral("liste");
    case QJsonValue::Object:
        return QStringLiteral("objet");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("indéfini");
}

QString jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The failure of a reply that is not a usable 200, as the load reports it.
core::AppError loadFailure(const core::Reply& reply)
{
    switch (reply.failure) {
    case core::Failure::Connection:
        return core::AppError(
            QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre connexion internet."));
    case core::Failure::Protocol:
    case core::Failure::Refused:
        return core::AppError(QStringLiteral("Impossible de contacter le serveur. Vérifiez l'URL de l'API."));
    case core::Failure::Other:
        return core::AppError(kUnexpected + reply.errorText);
    case core::Failure::None:
        break;
    }
    const int status = reply.status.value_or(0);
    if (status == 400) {
        const core::AppError inner(QStringLiteral("Erreur de requête: ") + QString::number(status) +
                                   QStringLiteral(". Vérifiez les paramètres de l'API."));
        return core::AppError(kUnexpected + inner.text());
    }
    const core::AppError inner(QStringLiteral("Erreur du serveur: ") + QString::number(status) +
                               QStringLiteral(". Veuillez réessayer."));
    return core::AppError(kUnexpected + inner.text());
}

} // namespace

QList<FideleData> decodeFidelesBody(const QByteArray& body)
{
    if (body.isEmpty() || !body.trimmed().startsWith('[')) {
        core::diag(
            QStringLiteral("Avertissement: La réponse API des fidèles n'est pas un JSON valide (liste) ou "
                           "est vide. Corps: ") +
            QString::fromUtf8(body));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw core::FormatError(error.errorString());
    const QJsonArray array = document.array();
    QList<FideleData> fideles;
    fideles.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject()) {
            core::diag(QStringLiteral("Avertissement: Élément inattendu dans la liste des fidèles: ") +
                       jsonText(element) + QStringLiteral(" (Type: ") + jsonTypeName(element) +
                       QStringLiteral(")"));
            throw core::FormatError(
                QStringLiteral("Un élément de la liste des fidèles n'est pas un objet JSON valide."));
        }
        fideles.append(FideleData::fromJson(element.toObject()));
    }
    return fideles;
}

void fetchFideles(const QString& nomEglise, const std::optional<QString>& typeAdmin, QObject* context,
                  std::function<void(const FidelesLoad& load)> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(QStringLiteral("listeFideles.php"),
                                  {{QStringLiteral("nom_eglise"), nomEglise},
                                   {QStringLiteral("typeAdmin"), typeAdmin.value_or(QString())}});
    core::diag(QStringLiteral("Appel API Fidèles: ") + url.toString(QUrl::FullyEncoded));
    backend->get(url, context, [done = std::move(done)](const core::Reply& reply) {
        FidelesLoad load;
        if (reply.status)
            core::diag(QStringLiteral("Statut de la réponse API Fidèles: ") + QString::number(*reply.status));
        if (!reply.answered() || *reply.status != 200) {
            load.error = loadFailure(reply);
            done(load);
            return;
        }
        core::diag(QStringLiteral("Corps de la réponse API Fidèles: ") + reply.text());
        try {
            load.fideles = decodeFidelesBody(reply.body);
        } catch (const core::FormatError&) {
            load.error = core::AppError(QStringLiteral("Réponse du serveur invalide. Format JSON attendu."));
        } catch (const core::DecodeError& error) {
            load.error = core::AppError(kUnexpected + error.description());
        }
        done(load);
    });
}

void deleteFidele(const QString& id, QObject* context,
                  std::function<void(const std::optional<core::AppError>& error)> done)
{
    const QByteArray body = core::JsonObjectWriter().add(QStringLiteral("id_fidele"), id).toJson();
    core::RequestOptions options;
    options.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    core::app().backend->postJson(
        QStringLiteral("supprimeFidele.php"), body, context,
        [id, done = std::move(done)](const core::Reply& reply) {
            const core::AppError generic(QStringLiteral("Une erreur est survenue lors de la suppression."));
            if (reply.failure == core::Failure::Connection) {
                done(core::AppError(QStringLiteral("Votre connexion est inactive")));
                return;
            }
            if (reply.failure == core::Failure::Protocol) {
                done(core::AppError(
                    QStringLiteral("Impossible de contacter le serveur pour la suppression.")));
                return;
            }
            if (!reply.answered() || *reply.status != 200) {
                done(generic);
                return;
            }
            try {
                const QJsonValue value = core::parseJson(reply.body);
                if (value.isObject() && core::isJsonTrue(value.toObject().value(QStringLiteral("success")))) {
                    core::diag(QStringLiteral("Fidèle supprimé avec succès: ") + id);
                    done(std::nullopt);
                    return;
                }
            } catch (const core::FormatError&) {
                done(core::AppError(QStringLiteral("Réponse invalide du serveur pour la suppression.")));
                return;
            }
            done(generic);
        },
        options);
}

} // namespace members
