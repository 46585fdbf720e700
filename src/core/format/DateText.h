#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace core::format {

// A day as the French screens and reports show it: "05/03/2024".
QString frenchDate(const QDate& day);

// A day as requests send it and date fields hold it: "2024-03-05".
QString wireDate(const QDate& day);
// "yyyy-MM-dd" read strictly: a real day and nothing more (no time, no trailing text).
std::optional<QDate> parseWireDate(const QString& text);

// The French day with an abbreviated month: "05 janv. 2024", "31 mars 2024".
QString frenchShortMonthDate(const QDate& day);
// The French day with its month in full: "01 janvier 2024".
QString frenchLongDate(const QDate& day);
// The same led by the weekday: "mercredi 01 mai 2024".
QString frenchWeekdayLongDate(const QDate& day);
// A moment as the reports stamp it: "05/03/2024 18:30".
QString frenchDateTime(const QDateTime& moment);

// "dd/MM/yyyy" read strictly: two-digit day and month, four-digit year, a real day, nothing more.
std::optional<QDate> parseFrenchDate(const QString& text);
// The day a date field shows, written either way above ("2024-03-05" or "05/03/2024"), spaces
// around it aside; none for any other text.
std::optional<QDate> parseFieldDate(const QString& text);

// The French name of a day's weekday, in lower case: "dimanche".
QString frenchWeekday(const QDate& day);
// The French name of a month (1 to 12), in lower case: "mars".
QString frenchMonth(int month);

} // namespace core::format
