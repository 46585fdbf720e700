#include "core/session/SessionStore.h"

#include <QSettings>

namespace core {

std::optional<QString> SessionStore::value(const QString& key) const
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                       QStringLiteral("taviro-session"));
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key).toString();
}

void SessionStore::setValue(const QString& key, const QString& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                       QStringLiteral("taviro-session"));
    settings.setValue(key, value);
    settings.sync();
}

void SessionStore::clear()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                       QStringLiteral("taviro-session"));
    settings.clear();
    settings.sync();
}

} // namespace core
