#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace standin {

// A JSON object whose keys stay in the order they were added, as the backend writes them
// (QJsonObject would sort them). Numbers stay numbers: add("id_admin", 12) writes 12, not "12".
class JsonReply {
public:
    JsonReply& add(const QString& key, const QJsonValue& value);
    JsonReply& add(const QString& key, const JsonReply& object);
    JsonReply& add(const QString& key, const QList<JsonReply>& objects);

    QByteArray toJson() const; // compact, UTF-8

    // {"success":false,"message":...}, the shape of every error of the backend.
    static JsonReply failure(const QString& message);

private:
    void appendKey(const QString& key);
    QByteArray m_members; // "k":v,"k":v
};

} // namespace standin
