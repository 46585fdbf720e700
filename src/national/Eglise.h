#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace national {

// One church of the association with its member head counts.
struct Eglise {
    QString nom_eglise;
    qint64 total_hommes = 0;
    qint64 total_femmes = 0;
    qint64 total_baptises = 0;
    qint64 total_non_baptises = 0;
    qint64 effectif_total = 0;
    std::optional<qint64> total_enfants = 0; // none when the reply's value does not read; shown as 0

    // A count that is not a decimal integer (and not missing or null) throws DecodeError; so does
    // an `id_eglise` that is not one.
    static Eglise fromJson(const QJsonObject& object);
    static Eglise named(const QString& name);
};

} // namespace national
