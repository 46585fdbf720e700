/*
 * Builds a JSON object directly as text: each add appends a key and its value to m_members, and
 * toJson puts the braces around them. A nested reply goes in as finished text, so later additions
 * to it do not show.
 */
#include "JsonReply.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace standin {

namespace {

// QJsonDocument writes only arrays and objects; a one-element array gives any value's text.
QByteArray valueText(const QJsonValue& value)
{
    // The value 12 is written as [12], and cutting the first and last byte leaves 12.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

} // namespace

void JsonReply::appendKey(const QString& key)
{
    // No members yet means no comma. A key added twice is written twice.
    if (!m_members.isEmpty())
        m_members.append(',');
    m_members.append(valueText(key)).append(':');
}

JsonReply& JsonReply::add(const QString& key, const QJsonValue& value)
{
    appendKey(key);
    m_members.append(valueText(value));
    return *this;
}

JsonReply& JsonReply::add(const QString& key, const JsonReply& object)
{
    appendKey(key);
    m_members.append(object.toJson());
    return *this;
}

JsonReply& JsonReply::add(const QString& key, const QList<JsonReply>& objects)
{
    appendKey(key);
    // An empty list still gives [], as the brackets do not depend on the loop.
    m_members.append('[');
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (i > 0)
            m_members.append(',');
        m_members.append(objects.at(i).toJson());
    }
    m_members.append(']');
    return *this;
}

QByteArray JsonReply::toJson() const
{
    return '{' + m_members + '}';
}

JsonReply JsonReply::failure(const QString& message)
{
    return JsonReply().add(QStringLiteral("success"), false).add(QStringLiteral("message"), message);
}

} // namespace standin
