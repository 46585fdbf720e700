/*
 * Turns a JSON object of youth totals into a BasicDashboardData, reading each field through one
 * strict helper, so that a single malformed total throws and no partly filled data is returned.
 */
#include "youth/BasicDashboardData.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"

namespace youth {

namespace {

qint64 statsCount(const QJsonObject& object, const QString& key)
{
    // value() gives an undefined value for a key that is absent, so an absent total and an
    // explicit null both count as 0.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    // A whole number, 12 or 12.0 alike; text, fractions and anything else fail the whole load.
    if (const std::optional<qint64> number = core::jsonInteger(value))
        return *number;
    // Naming the key tells which total broke the load.
    throw core::DecodeError(QStringLiteral("la valeur de ") + key + QStringLiteral(" n'est pas un entier"));
}

} // namespace

BasicDashboardData BasicDashboardData::fromJson(const QJsonObject& object)
{
    BasicDashboardData data;
    data.totalJeunes = statsCount(object, QStringLiteral("total_jeunes"));
    data.totalHommes = statsCount(object, QStringLiteral("total_hommes"));
    data.totalFemmes = statsCount(object, QStringLiteral("total_femmes"));
    data.totalBaptises = statsCount(object, QStringLiteral("total_baptises"));
    data.totalNonBaptises = statsCount(object, QStringLiteral("total_non_baptises"));
    data.totalEnfants = statsCount(object, QStringLiteral("total_enfants"));
    return data;
}

} // namespace youth
