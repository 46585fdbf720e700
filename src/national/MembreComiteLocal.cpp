/*
 * Reads one member of a local committee from a JSON object, with fallback texts for a missing name
 * or post.
 */
#include "national/MembreComiteLocal.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "national/MembreId.h"

namespace national {

MembreComiteLocal MembreComiteLocal::fromJson(const QJsonObject& object)
{
    core::diag(QStringLiteral("JSON reçu par fromJson: "), object);
    MembreComiteLocal membre;
    // A member without a usable id is still returned, with `id` empty.
    membre.id = membreId(object.value(QStringLiteral("ID_COMITE_LOCAL")),
                         QStringLiteral("Champ 'ID_COMITE_LOCAL' absent ou nul dans le JSON: "), object);
    membre.photo_path = core::optText(object, QStringLiteral("photo_path")).value_or(QString());
    // A missing photo and one given as an empty text end up the same here and print the same line.
    if (membre.photo_path.isEmpty())
        core::diag(
            QStringLiteral("Warning: photo_path is empty for this committee member. Using empty string."));
    membre.nom_prenom =
        core::optText(object, QStringLiteral("nom_prenom")).value_or(QStringLiteral("Nom Inconnu"));
    membre.poste = core::optText(object, QStringLiteral("poste")).value_or(QStringLiteral("Poste Inconnu"));
    return membre;
}

} // namespace national
