/*
 * Reads the national totals out of the `data` object of a reply. Absent values count as zero, but
 * a value of the wrong kind throws, so a malformed reply is not mistaken for an empty association.
 */
#include "national/BasicDashboardData.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"

namespace national {

namespace {

// The key goes into the exception's text, so the failure tells which total was wrong. For
// {"total_hommes": 120, "total_femmes": null} the results are 120 and 0.
qint64 statsTotal(const QJsonObject& data, const QString& key)
{
    const QJsonValue value = data.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    const std::optional<qint64> number = core::jsonInteger(value);
    if (!number)
        throw core::DecodeError(QStringLiteral("« %1 » n'est pas un entier").arg(key));
    return *number;
}

} // namespace

BasicDashboardData BasicDashboardData::fromJson(const QJsonObject& reply)
{
    BasicDashboardData totals;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (data.isUndefined() || data.isNull())
        return totals;
    // An array or a text must be refused here: toObject() would turn it into an empty object, and
    // every total would then read as 0.
    if (!data.isObject())
        throw core::DecodeError(QStringLiteral("« data » n'est pas un objet"));
    const QJsonObject d = data.toObject();
    totals.total_hommes = statsTotal(d, QStringLiteral("total_hommes"));
    totals.total_femmes = statsTotal(d, QStringLiteral("total_femmes"));
    totals.total_baptises = statsTotal(d, QStringLiteral("total_baptises"));
    totals.total_non_baptises = statsTotal(d, QStringLiteral("total_non_baptises"));
    totals.total_enfants = statsTotal(d, QStringLiteral("total_enfants"));
    totals.total_pasteurs = statsTotal(d, QStringLiteral("total_pasteurs"));
    totals.total_eglises = statsTotal(d, QStringLiteral("total_eglises"));
    totals.total_fideles = statsTotal(d, QStringLiteral("total_fideles"));
    return totals;
}

} // namespace national
