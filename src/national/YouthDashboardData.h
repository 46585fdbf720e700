#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace national {

// The youth organisation's national figures, by reply key, in the order the page shows them.
struct YouthDashboardData {
    QList<QPair<QString, std::optional<qint64>>> figures;

    // The reply keys of the figures.
    static QStringList keys();
    // Every figure none.
    static YouthDashboardData empty();
    // A figure is the value's text read as a decimal integer: "12" and 12 count 12; 12.5, "x",
    // null count none.
    static YouthDashboardData fromJson(const QJsonObject& data);
};

} // namespace national
