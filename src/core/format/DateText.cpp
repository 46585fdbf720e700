#include "core/format/DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace core::format {

QString frenchDate(const QDate& day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

QString wireDate(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> parseWireDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString frenchShortMonthDate(const QDate& day)
{
    return QLocale(QLocale::French, QLocale::France).toString(day, QStringLiteral("dd MMM yyyy"));
}

QString frenchLongDate(const QDate& day)
{
    return QLocale(QLocale::French, QLocale::France).toString(day, QStringLiteral("dd MMMM yyyy"));
}

QString frenchWeekdayLongDate(const QDate& day)
{
    return QLocale(QLocale::French, QLocale::France).toString(day, QStringLiteral("dddd dd MMMM yyyy"));
}

QString frenchDateTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

std::optional<QDate> parseFrenchDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^([0-9]{2})/([0-9]{2})/([0-9]{4})$)"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString frenchWeekday(const QDate& day)
{
    return QLocale(QLocale::French, QLocale::France).dayName(day.dayOfWeek()).toLower();
}

QString frenchMonth(int month)
{
    return QLocale(QLocale::French, QLocale::France).monthName(month).toLower();
}

} // namespace core::format
