#pragma once

#include <QString>

#include <optional>

namespace core {

// The texts a shell shows while it has no real church name. A request never names one of them as
// the church: the page shows its missing-church message instead.
inline bool isUsableChurchName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QStringLiteral("Non spécifié") &&
           trimmed != QStringLiteral("Chargement...") &&
           trimmed != QStringLiteral("Nom d'église non disponible");
}

// The session church as a shell hands it to its pages: still being read, missing (the session names
// none, or names only a placeholder or blanks), or named. A page loads for a named church only, waits
// while it is read, and shows its missing-church message when it is missing.
class SessionChurch {
public:
    enum class State { Loading, Missing, Named };

    static SessionChurch loading() { return SessionChurch(State::Loading, QString()); }
    static SessionChurch missing() { return SessionChurch(State::Missing, QString()); }
    // A name that names no church is missing.
    static SessionChurch named(const QString& name)
    {
        return isUsableChurchName(name) ? SessionChurch(State::Named, name) : missing();
    }
    // What the session store holds: nothing is missing.
    static SessionChurch fromSession(const std::optional<QString>& stored)
    {
        return stored ? named(*stored) : missing();
    }

    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    bool isMissing() const { return m_state == State::Missing; }
    // The name, as the session holds it, when the church is named.
    std::optional<QString> name() const
    {
        return m_state == State::Named ? std::optional<QString>(m_name) : std::nullopt;
    }
    bool operator==(const SessionChurch&) const = default;

private:
    SessionChurch(State state, const QString& name) : m_state(state), m_name(name) {}
    State m_state;
    QString m_name;
};

} // namespace core
