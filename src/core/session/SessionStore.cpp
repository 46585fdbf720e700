#include "core/session/SessionStore.h"

#include "core/session/AppSettings.h"

#include <QFileInfo>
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

bool SessionStore::setValue(const QString& key, const QString& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                       QStringLiteral("taviro-session"));
    if (!settings.isWritable())
        return false;
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SessionStore::isWritable() const
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                             QStringLiteral("taviro-session"));
    // Qt calls a folder in the file's place writable; it never is.
    return settings.isWritable() && !QFileInfo(settings.fileName()).isDir();
}

QString SessionStore::displayPath()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                             QStringLiteral("taviro-session"));
    return homeWrittenShort(settings.fileName());
}

QString SessionStore::notWritableText()
{
    return QStringLiteral("La session n'a pas pu être enregistrée dans %1 : vérifiez que ce fichier et son "
                          "dossier peuvent être écrits.")
        .arg(displayPath());
}

void SessionStore::clear()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                       QStringLiteral("taviro-session"));
    settings.clear();
    settings.sync();
}

} // namespace core
