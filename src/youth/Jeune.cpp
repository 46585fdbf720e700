/*
 * Turns one JSON object of the register into a Jeune and keeps that object in `received`, from
 * which receivedText() prints it again.
 */
#include "youth/Jeune.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"

#include <QJsonDocument>

namespace youth {

namespace {

// A missing key and a null both give none, while "" stays an empty text. A number such as 612
// under "telephone" throws, and the whole youth is refused.
std::optional<QString> jeuneText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    throw core::DecodeError(QStringLiteral("ligne mal formée"));
}

} // namespace

Jeune Jeune::fromJson(const QJsonObject& object)
{
    Jeune jeune;
    jeune.nom = jeuneText(object, "nom");
    jeune.prenom = jeuneText(object, "prenom");
    jeune.civilite = jeuneText(object, "civilite");
    jeune.domicile = jeuneText(object, "domicile");
    jeune.profession = jeuneText(object, "profession");
    jeune.responsabilite = jeuneText(object, "responsabilite");
    jeune.baptise = jeuneText(object, "baptise");
    jeune.photo = jeuneText(object, "photo");
    jeune.telephone = jeuneText(object, "telephone");
    jeune.id = core::jsonIdText(object.value(QStringLiteral("ID_JEUNE")));
    jeune.received = object;
    return jeune;
}

QByteArray Jeune::receivedText() const
{
    return QJsonDocument(received).toJson(QJsonDocument::Compact);
}

} // namespace youth
