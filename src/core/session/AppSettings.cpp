/*
 * Reads the program's settings from a per-user INI file and words the message for a refused server
 * address. The getters go through readText, which gives an empty text for a missing key; only the
 * backend root puts a default in its place.
 */
#include "core/session/AppSettings.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace core {

namespace {

QString readText(const QString& key)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                             QStringLiteral("taviro"));
    const QVariant value = settings.value(key);
    // An unquoted value with a comma ("Église, Centre") reads back from an INI file as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

QUrl AppSettings::backendRoot()
{
    // Trimmed first, so a value of blanks alone also gets the default.
    QString root = readText(QStringLiteral("backend/root")).trimmed();
    if (root.isEmpty())
        root = QStringLiteral("http://127.0.0.1:8080/taviro/");
    // Resolving a relative path against a URL drops whatever follows its last slash: "x" on
    // "/taviro" gives "/x", but on "/taviro/" gives "/taviro/x".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return QUrl(root);
}

QString AppSettings::viewerHost()
{
    return readText(QStringLiteral("viewer/host"));
}

QString AppSettings::accessToken()
{
    return readText(QStringLiteral("backend/accessToken"));
}

QString AppSettings::defaultChurch()
{
    return readText(QStringLiteral("announcements/defaultChurch"));
}

QString AppSettings::fileName()
{
    // The format, scope and both names must match those in readText, or the path shown would not
    // be the file read.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                     QStringLiteral("taviro"))
        .fileName();
}

QString AppSettings::displayPath()
{
    return homeWrittenShort(fileName());
}

QString AppSettings::refusedRootText(const QUrl& root)
{
    const QString address = root.toString();
    // One arg() call fills both places at once. Chained calls would also search the inserted
    // address, where an escape such as "%2F" would pass for the marker %2.
    return QStringLiteral("Adresse du serveur refusée : « %1 ». Seule une adresse https est acceptée "
                          "(http seulement sur cet ordinateur). Corrigez « backend/root » dans %2.")
        .arg(address.isEmpty() ? QStringLiteral("vide") : address, displayPath());
}

QString homeWrittenShort(const QString& path)
{
    // The slash after the home folder keeps siblings apart: with home "/home/a", "/home/a/x.ini"
    // becomes "~/x.ini" while "/home/ab/x.ini" stays whole.
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != QLatin1String("/") && path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace core
