/*
 * Judges the reply to a save in three steps, each resting on the one before: whether an answer
 * came, whether its status is 200, and what its JSON body says.
 */
#include "youth/JeuneFormReply.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"

namespace youth {

JeuneSaveOutcome readJeuneSave(const core::Reply& reply, const QString& savedText, const QString& refusedText,
                               const QString& diagnosticHead)
{
    // Failures to connect or to read the body are both printed and shown through this helper. A
    // status other than 200 and a refusal with `success` false are shown without a printed line.
    const auto connection = [&diagnosticHead](const QString& why) {
        core::diag(diagnosticHead + why);
        return JeuneSaveOutcome{false, QStringLiteral("Erreur de connexion: ") + why};
    };
    if (!reply.answered())
        return connection(reply.errorText);
    if (*reply.status != 200)
        return {false, QStringLiteral("Erreur serveur: ") + QString::number(*reply.status)};
    try {
        const QJsonObject object = core::parseJsonObject(reply.body);
        const QJsonValue success = object.value(QStringLiteral("success"));
        if (!success.isBool())
            return connection(QStringLiteral("la réponse n'a pas de champ success booléen"));
        const std::optional<QString> message = core::optText(object, QStringLiteral("message"));
        if (success.toBool())
            return {true, message.value_or(savedText)};
        return {false, message.value_or(refusedText)};
    } catch (const core::Error& error) {
        return connection(error.detail());
    }
}

} // namespace youth
