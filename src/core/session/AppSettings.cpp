#include "core/session/AppSettings.h"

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
    QString root = readText(QStringLiteral("backend/root")).trimmed();
    if (root.isEmpty())
        root = QStringLiteral("http://127.0.0.1:8080/taviro/");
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

} // namespace core
