/*
 * Reads one JSON object of a board list into a BoardMember and builds the address its photo is
 * shown from. fromJson logs the object before reading it and the values afterwards, so an object
 * that throws midway still leaves its first line.
 */
#include "shared/board/BoardMember.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"

#include <QJsonDocument>

namespace shared {

QString BoardMember::photoUrl() const
{
    if (photo_path.isEmpty())
        return {};
    const core::BackendClient* backend = core::app().backend;
    if (!backend)
        return {};
    // A path the backend gives no address for ends as an empty string, the same as no photo.
    const std::optional<QUrl> url = backend->mediaUrl(photo_path);
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

BoardMember BoardMember::fromJson(const QJsonObject& json, const BoardMemberReading& reading)
{
    core::diag(reading.receivedLine, QJsonDocument(json).toJson(QJsonDocument::Compact));
    BoardMember membre;
    const QJsonValue id = json.value(reading.idKey);
    membre.id = core::jsonId(id);
    // An unreadable id does not reject the member; it is logged when the family supplies a line
    // for it.
    if (!membre.id && reading.badIdLine) {
        const auto [head, outside] = reading.badIdLine(id, json);
        core::diag(head, outside);
    }
    membre.nom_prenom =
        core::optText(json, QStringLiteral("nom_prenom")).value_or(QStringLiteral("Nom et Prénom Inconnu"));
    membre.poste = core::optText(json, QStringLiteral("poste")).value_or(QStringLiteral("Non spécifié"));
    membre.photo_path = core::optText(json, QStringLiteral("photo_path")).value_or(QString());
    core::diag(reading.idLabel + (membre.id ? QString::number(*membre.id) : QStringLiteral("null")) +
               reading.nameLabel + membre.nom_prenom + reading.postLabel + membre.poste + reading.photoLabel +
               membre.photoUrl());
    return membre;
}

} // namespace shared
