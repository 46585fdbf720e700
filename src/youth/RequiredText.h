#pragma once

#include "core/backend/Errors.h"

#include <QJsonObject>
#include <QString>

namespace youth {

// A text the assignment's records cannot do without: core::DecodeError "le champ <key> est requis"
// when it is missing or not a text.
inline QString requiredText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw core::DecodeError(QStringLiteral("le champ ") + key + QStringLiteral(" est requis"));
    return value.toString();
}

} // namespace youth
