/*
 * Reads one member of a national bureau from a JSON object, with fallback texts for a missing name
 * or post.
 */
#include "national/MembreBureau.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "national/MembreId.h"

namespace national {

MembreBureau MembreBureau::fromJson(const QJsonObject& object, api::Bureau bureau)
{
    core::diag(QStringLiteral("DEBUG: JSON reçu par MembreComite.fromJson: "), object);
    // The two bureaux name the id differently, so reading with the wrong bureau looks up the wrong
    // key. The key is also put in the diagnostic line: for Yulmaro it begins "Champ 'ID' absent ou
    // nul".
    const QString idKey =
        bureau == api::Bureau::Ulmaro ? QStringLiteral("ID_BUREAU_ULMARO_NATIONAL") : QStringLiteral("ID");
    MembreBureau membre;
    membre.id = membreId(object.value(idKey),
                         QStringLiteral("Champ '%1' absent ou nul dans le JSON: ").arg(idKey), object);
    membre.nom_prenom =
        core::optText(object, QStringLiteral("nom_prenom")).value_or(QStringLiteral("Nom Inconnu"));
    membre.poste = core::optText(object, QStringLiteral("poste")).value_or(QStringLiteral("Poste Inconnu"));
    // A missing photo becomes the empty text.
    membre.photo_path = core::optText(object, QStringLiteral("photo_path")).value_or(QString());
    core::diag(QStringLiteral("DEBUG: ID parsé par fromJson: ") +
               (membre.id ? QString::number(*membre.id) : QStringLiteral("null")) +
               QStringLiteral(", Photo URL: ") + membre.photo_path);
    return membre;
}

} // namespace national
