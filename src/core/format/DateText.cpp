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
    // Read by hand: lists hold thousands of these, and a regular expression per row shows.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto number = [&text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int dayOfMonth = number(8, 2);
    // A part that is not all digits makes no date ("abcd-05-14" is no day of the year -1).
    if (year < 0 || month < 0 || dayOfMonth < 0)
        return std::nullopt;
    const QDate day(year, month, dayOfMonth);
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

std::optional<QDate> parseFieldDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const std::optional<QDate> wire = parseWireDate(trimmed))
        return wire;
    return parseFrenchDate(trimmed);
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
