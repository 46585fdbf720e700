#include "support/ConfigSandbox.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>

namespace {

// One folder for the whole test process, removed at exit; each sandbox takes a new subfolder so
// that QSettings never serves a file it read for an earlier sandbox.
QTemporaryDir& processRoot()
{
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/taviro-test-XXXXXX"));
    return root;
}

std::atomic<int> g_sandboxCount{0};

} // namespace

ConfigSandbox::ConfigSandbox()
{
    m_path = processRoot().filePath(QStringLiteral("config-%1").arg(++g_sandboxCount));
    QDir().mkpath(m_path);
    m_hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_previousXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_path));
    // QSettings reads XDG_CONFIG_HOME once per process; its user path is set here for every sandbox.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_path);
}

ConfigSandbox::~ConfigSandbox()
{
    QDir(m_path).removeRecursively();
    if (m_hadXdg)
        qputenv("XDG_CONFIG_HOME", m_previousXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // QSettings keeps pointing below the process folder: a stray write after this lands there, never in
    // ~/.config.
}

QString ConfigSandbox::settingsFile() const
{
    return m_path + QStringLiteral("/Ulmaro/taviro.ini");
}

QString ConfigSandbox::sessionFile() const
{
    return m_path + QStringLiteral("/Ulmaro/taviro-session.ini");
}

void ConfigSandbox::writeSetting(const QString& key, const QVariant& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmaro"),
                       QStringLiteral("taviro"));
    settings.setValue(key, value);
    settings.sync();
}

void ConfigSandbox::writeSettingsText(const QByteArray& iniText)
{
    QDir().mkpath(m_path + QStringLiteral("/Ulmaro"));
    QFile file(settingsFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(iniText);
}
