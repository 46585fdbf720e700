#include "core/session/SessionStore.h"

#include "core/session/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace core {

namespace {

// The session file, and the folder it shares with the settings file, are the user's alone: the
// session names who is logged in, and the settings file may hold the access token. Before a byte of
// the session is written, its folder is made so (created so, or closed to others), and the file too
// (created empty so, or closed to others); a write keeps the file's permissions. False when that
// cannot be done: the session is then not written.
bool keepPrivate(const QString& sessionFile)
{
    const QString folder = QFileInfo(sessionFile).absolutePath();
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (!QFileInfo::exists(folder)) {
        // Its parents as any other folder, the folder itself the user's alone.
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
            !QDir().mkdir(folder, ownerOnly | QFile::ExeOwner))
            return false;
    } else if (!QFile::setPermissions(folder, ownerOnly | QFile::ExeOwner)) {
        return false;
    }
    if (QFileInfo::exists(sessionFile))
        return QFile::setPermissions(sessionFile, ownerOnly);
    QFile file(sessionFile);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
}

} // namespace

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
    if (!settings.isWritable() || !keepPrivate(settings.fileName()))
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
    // The emptied session is written where the last one was, kept as private; with none, nothing is.
    if (QFileInfo::exists(settings.fileName()))
        keepPrivate(settings.fileName());
    settings.clear();
    settings.sync();
}

} // namespace core
