/*
 * Reads a group and its youths from JSON, lenient about missing names and unreadable ids but
 * strict about the shape of the member list. Each entry of the list becomes a GroupMember, and a
 * DecodeError thrown for one entry abandons the whole group.
 */
#include "youth/YouthGroup.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"

#include <QJsonArray>

namespace youth {

std::optional<qint64> GroupMember::readId(const QJsonValue& value)
{
    if (const std::optional<qint64> id = core::jsonId(value))
        return id;
    // An absent id is passed over in silence; one that is present but unreadable is worth a
    // warning. The 0 it speaks of is filled in by the caller.
    if (value.isUndefined())
        return std::nullopt;
    core::diag(QStringLiteral("Avertissement: identifiant illisible, 0 utilisé."));
    return std::nullopt;
}

GroupMember GroupMember::fromJson(const QJsonObject& object)
{
    GroupMember member;
    member.membre =
        core::optText(object, QStringLiteral("membre")).value_or(QStringLiteral("Membre Inconnu"));
    const std::optional<qint64> idJeune = readId(object.value(QStringLiteral("ID_JEUNE")));
    const std::optional<qint64> idJeuneParGroupe =
        readId(object.value(QStringLiteral("ID_JEUNE_PAR_GROUPE")));
    member.idJeune = idJeune.value_or(0);
    member.idJeuneParGroupe = idJeuneParGroupe.value_or(0);
    // Decided from the optionals, since a stored 0 cannot tell an unread id from a real one.
    member.removable = idJeune && idJeuneParGroupe;
    return member;
}

YouthGroup YouthGroup::fromJson(const QJsonObject& object)
{
    YouthGroup group;
    group.nomGroupe =
        core::optText(object, QStringLiteral("nom_groupe")).value_or(QStringLiteral("Nom de Groupe Inconnu"));
    const QJsonValue membres = object.value(QStringLiteral("membres"));
    // Absent or null means a group without youths, while any other value that is not a list is an
    // error.
    if (membres.isUndefined() || membres.isNull())
        return group;
    if (!membres.isArray())
        throw core::DecodeError(QStringLiteral("membres n'est pas une liste"));
    for (const QJsonValue& membre : membres.toArray()) {
        if (!membre.isObject())
            throw core::DecodeError(QStringLiteral("un membre n'est pas un objet"));
        group.membres.append(GroupMember::fromJson(membre.toObject()));
    }
    return group;
}

} // namespace youth
