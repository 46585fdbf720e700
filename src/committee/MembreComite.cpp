#include "committee/MembreComite.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace committee {

QString MembreComite::photoUrl() const
{
    if (photo_path.isEmpty())
        return {};
    const core::BackendClient* backend = core::app().backend;
    if (!backend)
        return {};
    const std::optional<QUrl> url = backend->mediaUrl(photo_path);
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

MembreComite MembreComite::fromJson(const QJsonObject& json)
{
    core::diag(QStringLiteral("Données reçues pour MembreComite: "),
               QJsonDocument(json).toJson(QJsonDocument::Compact));
    MembreComite membre;
    const QJsonValue id = json.value(QStringLiteral("ID_COMITE_LOCAL"));
    membre.id = core::intFromTextForm(id);
    if (!membre.id) {
        core::diag(QStringLiteral("ID_COMITE_LOCAL manquant, de type inattendu ou non analysable: "),
                   QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
    }
    membre.nom_prenom =
        core::optText(json, QStringLiteral("nom_prenom")).value_or(QStringLiteral("Nom et Prénom Inconnu"));
    membre.poste = core::optText(json, QStringLiteral("poste")).value_or(QStringLiteral("Non spécifié"));
    membre.photo_path = core::optText(json, QStringLiteral("photo_path")).value_or(QString());
    core::diag(QStringLiteral("MembreComite converti: id=") +
               (membre.id ? QString::number(*membre.id) : QStringLiteral("null")) + QStringLiteral(", nom=") +
               membre.nom_prenom + QStringLiteral(", poste=") + membre.poste + QStringLiteral(", photo=") +
               membre.photoUrl());
    return membre;
}

} // namespace committee
