#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace national {

// A person of the national list, as the pastor list reads it.
struct Membre {
    std::optional<qint64> id;
    QString displayName;
    QString profession;
    QString telephone;
    QString domicile;
    QString photo; // as the reply gives it; empty for none

    static Membre fromJson(const QJsonObject& object);
    bool matches(const QString& lowerFilter) const;
};

} // namespace national
