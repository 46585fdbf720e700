#pragma once

#include "core/backend/Errors.h"

#include <QJsonArray>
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

struct YouthGroup {
    QString nomGroupe; // "Nom de Groupe Inconnu" when absent or null
    QList<GroupMember> membres;

    static YouthGroup fromJson(const QJsonObject& object);
};

// A group of the assignment page's drop-down.
struct Group {
    QString id;  // the text form of ID_GROUPE, "null" without one
    QString nom; // required

    static Group fromJson(const QJsonObject& object);
    bool operator==(const Group& other) const { return id == other.id; }
};

// A youth of the assignment page.
struct Youth {
    QString id;         // the text form of ID_JEUNE, "null" without one
    bool hasId = false; // without an id the youth cannot be assigned
    QString nom;
    QString prenom;
    QString affecte; // empty: in no group

    static Youth fromJson(const QJsonObject& object);
    QString fullName() const { return nom + QLatin1Char(' ') + prenom; }
    bool operator==(const Youth& other) const { return id == other.id; }
};

// The objects of the reply's list `listName`, each read by `read`; throws core::DecodeError when the
// value is no list or holds anything but objects (`oneItem` names one entry in that message).
template <typename Read>
auto readObjectList(const QJsonValue& list, const QString& listName, const QString& oneItem, Read read)
    -> QList<decltype(read(QJsonObject()))>
{
    if (!list.isArray())
        throw core::DecodeError(listName + QStringLiteral(" n'est pas une liste"));
    QList<decltype(read(QJsonObject()))> items;
    for (const QJsonValue& value : list.toArray()) {
        if (!value.isObject())
            throw core::DecodeError(oneItem + QStringLiteral(" n'est pas un objet"));
        items.append(read(value.toObject()));
    }
    return items;
}

} // namespace youth
