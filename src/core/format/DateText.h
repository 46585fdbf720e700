#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace core::format {

// A day as the French screens and reports show it: "05/03/2024".
QString frenchDate(const QDate& day);

// A day as requests send it and date fields hold it: "2024-03-05".
QString wireDate(const QDate& day);

// "dd/MM/yyyy" read strictly: two-digit day and month, four-digit year, a real day, nothing more.
std::optional<QDate> parseFrenchDate(const QString& text);

// The French name of a day's weekday, in lower case: "dimanche".
QString frenchWeekday(const QDate& day);
// The French name of a month (1 to 12), in lower case: "mars".
QString frenchMonth(int month);

} // namespace core::format
