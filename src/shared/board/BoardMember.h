#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace shared {

// How one family's list reply names a member's id, and the lines printed while one is read.
struct BoardMemberReading {
    QString idKey;
    QString receivedLine; // followed by the object
    // The line told when the id is missing or does not read, given the id's value and the object: its
    // head, and the outside bytes that follow it (escaped as they are printed).
    std::function<std::pair<QString, QByteArray>(const QJsonValue& id, const QJsonObject& json)> badIdLine;
    // The labels of the line that lists what was read, in front of the id, name, post and photo.
    QString idLabel;
    QString nameLabel;
    QString postLabel;
    QString photoLabel;
};

// One member of a board (a church's committee, a youth bureau) as its list reads it.
struct BoardMember {
    std::optional<qint64> id; // none when missing or not a whole number
    QString nom_prenom;
    QString poste;
    // The photo as the backend gave it (a name below the backend root, or an http(s) address); empty
    // when the member has none.
    QString photo_path;

    // Where the photo is shown from: the backend root in front of a relative value, an http(s)
    // address as it is; empty when there is none or the value would leave the backend's folders.
    QString photoUrl() const;

    // A present name, post or photo that is not a text throws core::DecodeError.
    static BoardMember fromJson(const QJsonObject& json, const BoardMemberReading& reading);
};

} // namespace shared
