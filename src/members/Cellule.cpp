/*
 * Converts a cell between its JSON record and the struct. Reading is strict about the identifier
 * and lenient about the other six texts, so a cell returned by fromJson has a non-empty
 * identifier.
 */
#include "members/Cellule.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"

namespace members {

namespace {

// A missing key yields an undefined value, so it takes the same path to the placeholder as a null.
QString textOrUnspecified(const QJsonObject& json, const QString& key)
{
    return core::textForm(json.value(key)).value_or(QStringLiteral("Non spécifié"));
}

} // namespace

Cellule Cellule::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(QStringLiteral("ID_CELLULE_QUARTIER"));
    if (id.isUndefined() || id.isNull()) {
        core::diag(QStringLiteral(
            "Erreur de données: Clé ID_CELLULE_QUARTIER manquante ou nulle dans les données JSON."));
        throw core::DecodeError(
            QStringLiteral("Clé ID_CELLULE_QUARTIER manquante ou nulle dans les données JSON."));
    }
    // An identifier that has no text form becomes an empty string here, so the check below rejects
    // it together with one that is really empty.
    const QString idText = core::jsonIdText(id).value_or(QString());
    if (idText.isEmpty()) {
        core::diag(QStringLiteral("Erreur de données: ID_CELLULE_QUARTIER est vide après conversion."));
        throw core::DecodeError(QStringLiteral("ID_CELLULE_QUARTIER est vide ou non valide."));
    }
    Cellule c;
    c.ID_CELLULE_QUARTIER = idText;
    c.nom_cellule = textOrUnspecified(json, QStringLiteral("nom_cellule"));
    c.responsable = textOrUnspecified(json, QStringLiteral("responsable"));
    c.quartier = textOrUnspecified(json, QStringLiteral("quartier"));
    c.jour = textOrUnspecified(json, QStringLiteral("jour"));
    c.horaire = textOrUnspecified(json, QStringLiteral("horaire"));
    c.eglise_locale = textOrUnspecified(json, QStringLiteral("eglise_locale"));
    return c;
}

// Placeholders are written like ordinary text: a cell read without a jour goes out with "Non
// spécifié" as its jour, not with the key left out.
QByteArray Cellule::toJson() const
{
    return core::JsonObjectWriter()
        .add(QStringLiteral("ID_CELLULE_QUARTIER"), ID_CELLULE_QUARTIER)
        .add(QStringLiteral("nom_cellule"), nom_cellule)
        .add(QStringLiteral("responsable"), responsable)
        .add(QStringLiteral("quartier"), quartier)
        .add(QStringLiteral("jour"), jour)
        .add(QStringLiteral("horaire"), horaire)
        .add(QStringLiteral("eglise_locale"), eglise_locale)
        .toJson();
}

} // namespace members
