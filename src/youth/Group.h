#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace youth {

// A group of the group list, shown whatever its fields hold.
struct ListedGroup {
    std::optional<QString> id;  // the text form of ID_GROUPE
    std::optional<QString> nom; // none when not a text

    static ListedGroup fromJson(const QJsonObject& object);
    // A group without an id cannot be deleted.
    bool deletable() const { return id && !id->trimmed().isEmpty(); }
};

// A group of the assignment page's drop-down.
struct Group {
    QString id;  // the text form of ID_GROUPE, "null" without one
    QString nom; // required

    static Group fromJson(const QJsonObject& object);
    bool operator==(const Group& other) const { return id == other.id; }
};

} // namespace youth
