/*
 * Reads groups, their members and the youths to assign from JSON, with a strictness that depends
 * on the field. The names of a Group or a Youth must be texts, or a DecodeError ends the reading;
 * a missing member name or `nom_groupe` gets a replacement text. An id that cannot be read does
 * not reject its record: it becomes "null" or 0, and a flag on the youth or member records that it
 * is unusable.
 */
#include "youth/YouthGroups.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"

#include <QJsonArray>

#include <cmath>

namespace youth {

namespace {

// An absent key, a null and a number all throw: a `nom` of 12 gives "le champ nom est requis". An
// empty text passes.
QString groupsRequiredText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw core::DecodeError(QStringLiteral("le champ ") + key + QStringLiteral(" est requis"));
    return value.toString();
}

QString groupsIdText(const QJsonValue& value)
{
    return core::textForm(value).value_or(QStringLiteral("null"));
}

} // namespace

std::optional<qint64> GroupMember::readId(const QJsonValue& value)
{
    if (value.isDouble()) {
        if (const std::optional<qint64> number = core::jsonInteger(value))
            return *number;
    } else if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().toLongLong(&ok);
        if (ok)
            return parsed;
    } else if (value.isUndefined()) {
        return std::nullopt;
    }
    // Reached by a number that is not a whole one, a text such as "12a", a null or any other type.
    // The text "12" has already returned 12, and an absent id has returned without a warning.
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
    // An id that really is 0 still counts as read.
    member.removable = idJeune && idJeuneParGroupe;
    return member;
}

YouthGroup YouthGroup::fromJson(const QJsonObject& object)
{
    YouthGroup group;
    group.nomGroupe =
        core::optText(object, QStringLiteral("nom_groupe")).value_or(QStringLiteral("Nom de Groupe Inconnu"));
    const QJsonValue membres = object.value(QStringLiteral("membres"));
    if (membres.isUndefined() || membres.isNull())
        return group;
    group.membres = readObjectList(membres, QStringLiteral("membres"), QStringLiteral("un membre"),
                                   &GroupMember::fromJson);
    return group;
}

Group Group::fromJson(const QJsonObject& object)
{
    return {groupsIdText(object.value(QStringLiteral("ID_GROUPE"))),
            groupsRequiredText(object, QStringLiteral("nom"))};
}

Youth Youth::fromJson(const QJsonObject& object)
{
    Youth youth;
    const QJsonValue id = object.value(QStringLiteral("ID_JEUNE"));
    youth.id = groupsIdText(id);
    // A blank id counts as none although `id` keeps its spaces, and one without a text form shows
    // as "null" with hasId false.
    youth.hasId = !core::textForm(id).value_or(QString()).trimmed().isEmpty();
    youth.nom = groupsRequiredText(object, QStringLiteral("nom"));
    youth.prenom = groupsRequiredText(object, QStringLiteral("prenom"));
    youth.affecte = core::textForm(object.value(QStringLiteral("affecte"))).value_or(QString());
    return youth;
}

} // namespace youth
