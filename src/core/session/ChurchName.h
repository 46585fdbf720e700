#pragma once

#include <QString>

namespace core {

// The texts a shell shows while it has no real church name. A request never names one of them as
// the church: the page shows its missing-church message instead.
inline bool isUsableChurchName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QStringLiteral("Non spécifié") &&
           trimmed != QStringLiteral("Chargement...") &&
           trimmed != QStringLiteral("Nom d'église non disponible");
}

} // namespace core
