#pragma once

#include <QJsonObject>

namespace youth {

// The six head counts of a church's youths.
struct BasicDashboardData {
    qint64 totalJeunes = 0;
    qint64 totalHommes = 0;
    qint64 totalFemmes = 0;
    qint64 totalBaptises = 0;
    qint64 totalNonBaptises = 0;
    qint64 totalEnfants = 0;

    // A missing or null count is 0; any other value must be a whole JSON number, else
    // core::DecodeError naming the key.
    static BasicDashboardData fromJson(const QJsonObject& object);
};

} // namespace youth
