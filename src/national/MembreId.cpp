/*
 * Reads a person's id from a JSON value and prints a diagnostic line when it finds none.
 */
#include "national/MembreId.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"

namespace national {

std::optional<qint64> membreId(const QJsonValue& value, const QString& missingLine, const QJsonObject& object)
{
    if (value.isUndefined() || value.isNull()) {
        // Written out only for this line: a national list reads tens of thousands of objects.
        core::diag(missingLine, object);
        return std::nullopt;
    }
    // Handles numbers and texts alike, so "12" gives 12. What follows merely words the failure.
    if (const std::optional<qint64> id = core::jsonId(value))
        return id;
    if (value.isString()) {
        core::diag(QStringLiteral("Erreur de conversion de l'ID en int depuis String: ") + value.toString() +
                   QStringLiteral(" - ") + core::replyFault::nonNumericId());
        return std::nullopt;
    }
    // Reached by values that are neither missing nor text, such as true, whose type prints as
    // "bool".
    core::diag(QStringLiteral("Type d'ID inattendu: ") + QString::fromLatin1(value.toVariant().typeName()) +
               QStringLiteral(", valeur: ") + core::textForm(value).value_or(QString()));
    return std::nullopt;
}

} // namespace national
