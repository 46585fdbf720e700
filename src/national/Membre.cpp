/*
 * Turns one JSON object of a person list into a record and tests a record against a filter text.
 * Missing fields get a fallback text, so a card has something to show; a missing id stays empty
 * and the record is still kept.
 */
#include "national/Membre.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "national/MembreId.h"

namespace national {

Membre Membre::fromJson(const QJsonObject& object, QByteArrayView readFrom)
{
    core::diag(QStringLiteral("JSON reçu par fromJson (Membre): "), object, readFrom);
    Membre membre;
    membre.id = membreId(object.value(QStringLiteral("id_fidele")),
                         QStringLiteral("Champ 'id_fidele' absent ou nul dans le JSON: "), object);
    membre.photo = core::optText(object, QStringLiteral("photo")).value_or(QString());
    if (membre.photo.isEmpty())
        core::diag(
            QStringLiteral("Avertissement: photo est vide pour ce membre. Utilisation d'une chaîne vide."));
    const QJsonValue nom = object.value(QStringLiteral("nom"));
    const QJsonValue prenom = object.value(QStringLiteral("prenom"));
    // An absent key is undefined and an explicit null is null; both count as missing.
    const bool hasNom = !nom.isUndefined() && !nom.isNull();
    const bool hasPrenom = !prenom.isUndefined() && !prenom.isNull();
    // With both parts given, "A" and "B" become "A B". The branches with a single part dereference
    // optText() without a test, relying on the checks above having ruled out an absent or null
    // value.
    if (hasNom && hasPrenom)
        membre.displayName = core::textForm(nom).value_or(QString()) + QStringLiteral(" ") +
                             core::textForm(prenom).value_or(QString());
    else if (hasNom)
        membre.displayName = *core::optText(object, QStringLiteral("nom"));
    else if (hasPrenom)
        membre.displayName = *core::optText(object, QStringLiteral("prenom"));
    else
        membre.displayName = QStringLiteral("Nom Inconnu");
    membre.profession =
        core::optText(object, QStringLiteral("profession")).value_or(QStringLiteral("Profession Inconnue"));
    membre.telephone = core::optText(object, QStringLiteral("telephone")).value_or(QStringLiteral("N/A"));
    membre.domicile = core::optText(object, QStringLiteral("domicile")).value_or(QStringLiteral("N/A"));
    return membre;
}

// `lowerFilter` must already be in lower case, or its capitals match nothing. Fallback texts are
// searched as well: "n/a" finds the people with no telephone or no address.
bool Membre::matches(const QString& lowerFilter) const
{
    return displayName.toLower().contains(lowerFilter) || profession.toLower().contains(lowerFilter) ||
           telephone.toLower().contains(lowerFilter) || domicile.toLower().contains(lowerFilter);
}

} // namespace national
