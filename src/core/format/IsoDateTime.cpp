#include "core/format/IsoDateTime.h"

#include "core/format/DateText.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace core::format {

namespace {

// What an ISO text says: its day, its time of day when it gives one, and its offset from UTC in
// seconds when it gives a zone.
struct IsoParts {
    QDate date;
    std::optional<QTime> time;
    std::optional<int> offsetSeconds;
};

std::optional<IsoParts> readIsoParts(const QString& text, QString* error)
{
    // The whole text must match: "$" alone would also accept a line break after the date. The year
    // has four digits: with more, a mistyped "2024203-05" would still read as a day of the year 20242.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(([0-9]{4})-?([0-9]{2})-?([0-9]{2}))"                    // date
                       R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)" // time
                       R"( ?(Z|z|[+-]\d\d(?::?\d\d)?)?)?)")));                    // zone
    const auto fail = [&](const QString& why) -> std::optional<IsoParts> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return fail(QStringLiteral("format de date invalide"));

    IsoParts parts;
    parts.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!parts.date.isValid())
        return fail(QStringLiteral("jour inexistant"));
    if (m.captured(4).isEmpty())
        return parts;

    int millis = 0;
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        millis = fraction.left(3).leftJustified(3, u'0').toInt();
    parts.time = QTime(m.captured(4).toInt(), m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                       m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), millis);
    if (!parts.time->isValid())
        return fail(QStringLiteral("heure inexistante"));

    const QString zone = m.captured(8);
    if (zone.isEmpty())
        return parts;
    int offsetSeconds = 0;
    if (zone.compare(QStringLiteral("Z"), Qt::CaseInsensitive) != 0) {
        const QString digits = zone.mid(1).remove(u':');
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return fail(QStringLiteral("fuseau horaire invalide"));
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.startsWith(u'-') ? -1 : 1);
    }
    parts.offsetSeconds = offsetSeconds;
    return parts;
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(const QString& text, QString* error)
{
    const std::optional<IsoParts> parts = readIsoParts(text, error);
    if (!parts)
        return std::nullopt;
    const QTime time = parts->time.value_or(QTime(0, 0));
    if (!parts->offsetSeconds)
        return QDateTime(parts->date, time);
    return QDateTime(parts->date, time, QTimeZone(*parts->offsetSeconds)).toLocalTime();
}

std::optional<QDate> parseIsoDay(const QString& text)
{
    if (const std::optional<QDate> day = parseWireDate(text))
        return day;
    const std::optional<IsoParts> parts = readIsoParts(text, nullptr);
    if (!parts)
        return std::nullopt;
    // A moment given with no zone is on the day it names, wherever the reader is: no local time is
    // worked out for it (that asks the system for its zone again at every record). One given with a
    // zone is on the day it falls on here.
    if (!parts->offsetSeconds)
        return parts->date;
    const QDateTime moment(parts->date, *parts->time, QTimeZone(*parts->offsetSeconds));
    return moment.toLocalTime().date();
}

} // namespace core::format
