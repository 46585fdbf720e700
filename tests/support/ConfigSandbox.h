#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// A fresh, empty configuration folder for the settings and session files: XDG_CONFIG_HOME and
// QSettings' user path point at it while the sandbox lives, so a test never reads or writes the
// real ~/.config. Create it before anything reads a QSettings file.
class ConfigSandbox {
public:
    ConfigSandbox();
    ~ConfigSandbox();
    ConfigSandbox(const ConfigSandbox&) = delete;
    ConfigSandbox& operator=(const ConfigSandbox&) = delete;

    QString path() const { return m_path; }
    QString settingsFile() const; // <path>/Ulmaro/taviro.ini
    QString sessionFile() const;  // <path>/Ulmaro/taviro-session.ini

    // The program never writes its settings file; tests stand in for the person who does.
    void writeSetting(const QString& key, const QVariant& value);
    // The settings file exactly as a person would type it.
    void writeSettingsText(const QByteArray& iniText);

private:
    QString m_path;
    QByteArray m_previousXdg;
    bool m_hadXdg = false;
};
