/*
 * Builds groups from a reply's JSON objects: the list's form keeps a missing id or a non-text name
 * as none, while the drop-down's form puts the text "null" for a missing id.
 */
#include "youth/Group.h"

#include "youth/RequiredText.h"

#include "core/backend/Json.h"

namespace youth {

ListedGroup ListedGroup::fromJson(const QJsonObject& object)
{
    const QJsonValue nom = object.value(QStringLiteral("nom"));
    return {core::jsonIdText(object.value(QStringLiteral("ID_GROUPE"))),
            nom.isString() ? std::make_optional(nom.toString()) : std::nullopt};
}

Group Group::fromJson(const QJsonObject& object)
{
    return {core::jsonIdText(object.value(QStringLiteral("ID_GROUPE"))).value_or(QStringLiteral("null")),
            requiredText(object, QStringLiteral("nom"))};
}

} // namespace youth
