/*
 * Reads one JSON row into a Youth, which survives an id that cannot be read.
 */
#include "youth/Youth.h"

#include "youth/RequiredText.h"

#include "core/backend/Json.h"

namespace youth {

Youth Youth::fromJson(const QJsonObject& object)
{
    Youth youth;
    const QJsonValue id = object.value(QStringLiteral("ID_JEUNE"));
    youth.id = core::jsonIdText(id).value_or(QStringLiteral("null"));
    youth.hasId = core::jsonId(id).has_value();
    youth.nom = requiredText(object, QStringLiteral("nom"));
    youth.prenom = requiredText(object, QStringLiteral("prenom"));
    youth.affecte = core::textForm(object.value(QStringLiteral("affecte"))).value_or(QString());
    return youth;
}

} // namespace youth
