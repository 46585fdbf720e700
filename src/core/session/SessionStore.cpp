#include "core/session/SessionStore.h"

#include "core/session/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace core {

namespace {

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

QString sessionFileName()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                     QStringLiteral("taviro-session"))
        .fileName();
}

// The session file, and the folder it shares with the settings file, are the user's alone: the
// session names who is logged in, and the settings file may hold the access token. The folder is
// made so (created so when `create`, else closed to others if it is there), and each of the two
// files that is there is closed to others. The settings file is only ever closed, never written,
// and a settings file the user cannot close (another's, read-only to them) keeps nothing from the
// session: its folder is closed. False when the folder or the session file cannot be made private.
bool closeToOthers(const QString& sessionFile, bool create)
{
    const QString folder = QFileInfo(sessionFile).absolutePath();
    if (!QFileInfo::exists(folder)) {
        // Its parents as any other folder, the folder itself the user's alone.
        if (!create)
            return true;
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()) ||
            !QDir().mkdir(folder, kOwnerOnly | QFile::ExeOwner))
            return false;
    } else if (!QFile::setPermissions(folder, kOwnerOnly | QFile::ExeOwner)) {
        return false;
    }
    // The user's own bits of the settings file are kept: one they made read-only stays so.
    const QString settingsFile = AppSettings::fileName();
    if (QFileInfo::exists(settingsFile))
        QFile::setPermissions(settingsFile, QFile::permissions(settingsFile) &
                                                (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return !QFileInfo::exists(sessionFile) || QFile::setPermissions(sessionFile, kOwnerOnly);
}

// Before a byte of the session is written, its folder and file are made the user's alone: the file
// is created empty so when it is not there yet; a write keeps the file's permissions. False when
// that cannot be done: the session is then not written.
bool keepPrivate(const QString& sessionFile)
{
    if (!closeToOthers(sessionFile, true))
        return false;
    if (QFileInfo::exists(sessionFile))
        return true;
    QFile file(sessionFile);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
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
    // Made private first: Qt, asked whether it may write, makes a missing folder with the umask's mode.
    if (!keepPrivate(settings.fileName()) || !settings.isWritable())
        return false;
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SessionStore::closeFilesToOthers()
{
    return closeToOthers(sessionFileName(), false);
}

bool SessionStore::isWritable() const
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                             QStringLiteral("taviro-session"));
    // Qt calls a folder in the file's place writable; it never is.
    if (QFileInfo(settings.fileName()).isDir())
        return false;
    // Qt would make a missing folder to try, with the umask's mode: the folder is made only when a
    // session is written, the user's alone. Until then, the nearest folder there must let it be made.
    QFileInfo folder(QFileInfo(settings.fileName()).absolutePath());
    if (folder.exists())
        return settings.isWritable();
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    return folder.isDir() && folder.isWritable();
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
