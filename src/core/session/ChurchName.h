#pragma once

#include <QString>

#include <optional>

namespace core {

// The session church as the shell hands it to its pages or a page reads it (current()): still being
// read, missing (the session names none, or names only a placeholder or blanks), or named. A page
// loads for a named church only, waits while it is read, and shows its missing-church message when it
// is missing. Whether a text names a church is decided here and nowhere else.
class SessionChurch {
public:
    enum class State { Loading, Missing, Named };

    static SessionChurch loading() { return SessionChurch(State::Loading, QString()); }
    static SessionChurch missing() { return SessionChurch(State::Missing, QString()); }
    // A name that names no church is missing.
    static SessionChurch named(const QString& name)
    {
        SessionChurch church = namesAChurch(name) ? SessionChurch(State::Named, name) : missing();
        church.m_stored = name;
        return church;
    }
    // What the session store holds: nothing is missing.
    static SessionChurch fromSession(const std::optional<QString>& stored)
    {
        return stored ? named(*stored) : missing();
    }
    // The church of the session as the session store holds it now: the one way a page learns it. A
    // store that cannot be read counts as a session without a church.
    static SessionChurch current();

    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    bool isMissing() const { return m_state == State::Missing; }
    bool isNamed() const { return m_state == State::Named; }
    // The name, as the session holds it, when the church is named.
    std::optional<QString> name() const
    {
        return m_state == State::Named ? std::optional<QString>(m_name) : std::nullopt;
    }
    // The name where a page shows the church, the shells' "Non spécifié" when none is named.
    QString shownName() const { return name().value_or(QStringLiteral("Non spécifié")); }
    // The text the church was read from, a placeholder or blanks included (none: the session names
    // none), for what shows, prints or looks it up as it is (a menu header, a diagnostic line, the
    // church a list preselects); never a church to send.
    const std::optional<QString>& sessionText() const { return m_stored; }
    // The same church: the same state and name, however the session spelled a missing one.
    bool operator==(const SessionChurch& other) const
    {
        return m_state == other.m_state && m_name == other.m_name;
    }

private:
    SessionChurch(State state, const QString& name) : m_state(state), m_name(name) {}
    // Blanks, and the texts a shell shows while it has no real church name, name no church: a request
    // never names one of them as the church.
    static bool namesAChurch(const QString& name)
    {
        const QString trimmed = name.trimmed();
        return !trimmed.isEmpty() && trimmed != QStringLiteral("Non spécifié") &&
               trimmed != QStringLiteral("Chargement...") &&
               trimmed != QStringLiteral("Nom d'église non disponible");
    }

    State m_state;
    QString m_name;
    std::optional<QString> m_stored;
};

} // namespace core
