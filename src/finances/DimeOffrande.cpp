/*
 * Decodes one tithes-and-offerings entry leniently: a field that cannot be read becomes none or
 * zero instead of failing, so one bad value does not cost the rest of the entry.
 */
#include "finances/DimeOffrande.h"

#include "core/backend/Json.h"
#include "core/format/IsoDateTime.h"

namespace finances {

namespace {

// A day from an ISO date or date-time text; none for anything else.
std::optional<QDate> dimeDay(const QJsonValue& value)
{
    // Other JSON types are turned away first, since toString would give an empty text for them.
    return value.isString() ? core::format::parseIsoDay(value.toString()) : std::nullopt;
}

} // namespace

DimeOffrande DimeOffrande::fromJson(const QJsonObject& json)
{
    DimeOffrande entry;
    entry.ID_DIMES_OFFRANDES = core::jsonId(json.value(QStringLiteral("ID_DIMES_OFFRANDES")));
    entry.date = dimeDay(json.value(QStringLiteral("date")));
    entry.dimes =
        core::format::amountByValue(json.value(QStringLiteral("dimes"))).value_or(core::format::Money());
    entry.offrandes =
        core::format::amountByValue(json.value(QStringLiteral("offrandes"))).value_or(core::format::Money());
    return entry;
}

} // namespace finances
