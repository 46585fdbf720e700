#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace core::format {

// An ISO 8601 date or date-time as backends write it: "2024-03-05", "2024-03-05T18:30",
// "2024-03-05 18:30:00.250", "20240305T183000Z", "2024-03-05T18:30:00+01:00". A date alone is local
// midnight of that day; a zone gives that instant in local time. None for anything else, an
// impossible day or hour and a year of other than four digits included; `error` then says why.
std::optional<QDateTime> parseIsoDateTime(const QString& text, QString* error = nullptr);

// The day of a wire date or an ISO date-time ("2024-03-05", "2024-03-05 18:30:00"), read by the
// same strict rules: a year, month or day that is not all digits makes no day. None for anything else.
// A date alone, or a date-time with no zone, is the day it names, read without the local time zone (a
// list reads thousands); a date-time with a zone is the day of that moment in local time, as
// parseIsoDateTime gives it.
std::optional<QDate> parseIsoDay(const QString& text);

} // namespace core::format
