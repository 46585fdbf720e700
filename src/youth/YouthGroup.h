#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace youth {

// A youth of a group, as the youths-by-group list gives it.
struct GroupMember {
    QString membre; // "Membre Inconnu" when absent or null
    qint64 idJeune = 0;
    qint64 idJeuneParGroupe = 0;
    bool removable = false; // both ids read: only then can the youth be taken out of the group

    // Throws core::DecodeError when `membre` is neither text nor null.
    static GroupMember fromJson(const QJsonObject& object);
    // An id as the removal sends it: a whole number, or a text that spells one; none otherwise.
    static std::optional<qint64> readId(const QJsonValue& value);
    static qint64 idOf(const QJsonValue& value) { return readId(value).value_or(0); }
};

// A group with its youths, as the youths-by-group list gives it.
struct YouthGroup {
    QString nomGroupe; // "Nom de Groupe Inconnu" when absent or null
    QList<GroupMember> membres;

    static YouthGroup fromJson(const QJsonObject& object);
};

} // namespace youth
