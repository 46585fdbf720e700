/*
 * Sorts the reply to a group write into saved, refused, bad status or broken, and words replies
 * for diagnostics and messages. The checks run from transport to status to JSON, each relying on
 * the one before.
 */
#include "youth/GroupReplies.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"

namespace youth {

GroupAnswer readGroupAnswer(const core::Reply& reply, const QString& savedText)
{
    if (!reply.answered())
        return {GroupAnswer::Broken, QString(), reply.errorText};
    // Only 200 goes on to the JSON, so even a 201 is sorted as Status.
    if (*reply.status != 200)
        return {GroupAnswer::Status, QString(), QString()};
    try {
        const QJsonObject object = core::parseJsonObject(reply.body);
        const std::optional<QString> message = core::optText(object, QStringLiteral("message"));
        if (core::isJsonTrue(object.value(QStringLiteral("success"))))
            return {GroupAnswer::Saved, message.value_or(savedText), QString()};
        return {GroupAnswer::Refused, message.value_or(QString()), QString()};
    } catch (const core::Error& error) {
        // A body that fails to parse ends here as Broken, with the decoder's detail.
        return {GroupAnswer::Broken, QString(), error.detail()};
    }
}

void printGroupReply(const QString& what, const core::Reply& reply)
{
    if (!reply.answered())
        return;
    core::diag(QStringLiteral("Statut de la réponse de ") + what + QStringLiteral(": ") +
               QString::number(*reply.status));
    core::diag(QStringLiteral("Corps de la réponse de ") + what + QStringLiteral(": "), reply.body);
}

// The reply must have a status, since it is dereferenced unchecked.
QString statusLine(const QString& head, const core::Reply& reply)
{
    return head + QString::number(*reply.status) + QStringLiteral(" - ") + reply.text();
}

} // namespace youth
