#pragma once

#include <QString>

#include <optional>

namespace core {

// The login session: the only state the program keeps of its own. Written by the login,
// cleared by logout, read by the pages. Absent and empty are different answers.
class SessionStore {
public:
    static inline const QString kNomEglise = QStringLiteral("nom_eglise");
    static inline const QString kTypeAdmin = QStringLiteral("typeAdmin");
    static inline const QString kIdAdmin = QStringLiteral("id_admin");

    virtual ~SessionStore() = default;
    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void clear();

private:
    // ~/.config/Ulmaro/taviro-session.ini
};

} // namespace core
