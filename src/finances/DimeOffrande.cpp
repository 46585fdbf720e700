#include "finances/DimeOffrande.h"

#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

namespace finances {

namespace {

// A day from an ISO date or date-time text; none for anything else.
std::optional<QDate> dimeDay(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    if (const std::optional<QDate> day = core::format::parseWireDate(value.toString()))
        return day;
    const std::optional<QDateTime> moment = core::format::parseIsoDateTime(value.toString());
    return moment ? std::optional<QDate>(moment->date()) : std::nullopt;
}

} // namespace

DimeOffrande DimeOffrande::fromJson(const QJsonObject& json)
{
    DimeOffrande entry;
    entry.ID_DIMES_OFFRANDES = core::intFromTextForm(json.value(QStringLiteral("ID_DIMES_OFFRANDES")));
    entry.date = dimeDay(json.value(QStringLiteral("date")));
    entry.dimes =
        core::format::amountByValue(json.value(QStringLiteral("dimes"))).value_or(core::format::Money());
    entry.offrandes =
        core::format::amountByValue(json.value(QStringLiteral("offrandes"))).value_or(core::format::Money());
    return entry;
}

} // namespace finances
