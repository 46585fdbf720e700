#pragma once

#include <QString>

#include <optional>

namespace core {

// The login session: the only state the program keeps of its own, in a file that only its user can
// read, in a folder only its user can enter. Written by the login, cleared by logout, read by the
// pages. Absent and empty are different answers.
class SessionStore {
public:
    static inline const QString kNomEglise = QStringLiteral("nom_eglise");
    static inline const QString kTypeAdmin = QStringLiteral("typeAdmin");
    static inline const QString kIdAdmin = QStringLiteral("id_admin");

    virtual ~SessionStore() = default;
    std::optional<QString> value(const QString& key) const;
    // False when the file could not be written: the value is then not kept.
    bool setValue(const QString& key, const QString& value);
    void clear();

    // Closes to others, from the program's start, the folder of the session and settings files and
    // each of them that is there (a session left by an earlier run, a settings file that may hold the
    // access token); creates nothing and writes nothing. False when the folder or the session file
    // is there and cannot be closed.
    static bool closeFilesToOthers();

    // Whether the session file can be written, as far as can be told without writing it.
    bool isWritable() const;
    // The session file's path, the home folder written "~".
    static QString displayPath();
    // What the login says when the session cannot be written.
    static QString notWritableText();

private:
    // ~/.config/Ulmaro/taviro-session.ini
};

} // namespace core
