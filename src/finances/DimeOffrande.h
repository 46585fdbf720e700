#pragma once

#include "core/format/Money.h"

#include <QDate>
#include <QJsonObject>

#include <optional>

namespace finances {

// One tithes-and-offerings entry as the tithes list returns it.
struct DimeOffrande {
    // None when the reply gave no integer: such an entry cannot be deleted.
    std::optional<qint64> ID_DIMES_OFFRANDES;
    // None when the reply gave no readable ISO date: the card and the report leave the day empty.
    std::optional<QDate> date;
    // Read by value from a number or a decimal text; anything else ("12 500", "12,5") counts as 0.
    core::format::Money dimes;
    core::format::Money offrandes;

    static DimeOffrande fromJson(const QJsonObject& json);
};

} // namespace finances
