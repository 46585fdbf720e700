#pragma once

#include <QByteArrayView>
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

    // `readFrom`: the reply's bytes the object was read from, when known; its line copies them where
    // they already read as the line's JSON.
    static Membre fromJson(const QJsonObject& object, QByteArrayView readFrom = {});
    bool matches(const QString& lowerFilter) const;
};

} // namespace national
