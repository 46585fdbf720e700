/*
 * Reads amounts from texts and JSON values into whole hundredths and writes them back as grouped,
 * currency or plain decimal text. The readers isolate the digits on each side of the decimal mark
 * and leave the arithmetic to moneyFromDigits, which checks for overflow. A JSON number also
 * passes through its decimal text, so it is rounded by its written digits. The grouped and
 * currency writers for Money test for out of range before splitting the amount, because the
 * reserved value would otherwise print as a figure.
 */
#include "core/format/Money.h"

#include "core/format/NumberText.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace core::format {

namespace {

const QChar kNarrowNoBreakSpace(0x202F);
const QChar kNoBreakSpace(0x00A0);

// |hundredths| split into units and cents, with the sign apart (safe for the smallest qint64).
struct MoneyParts {
    // Kept apart because zero units cannot carry a sign: -50 hundredths must still show as
    // "-0,50".
    bool negative;
    quint64 units;
    quint64 cents;
};

MoneyParts moneyParts(qint64 hundredths)
{
    const bool negative = hundredths < 0;
    // Subtracting in unsigned arithmetic is defined for the smallest qint64 too, where negating
    // the signed value would overflow. -1250 gives 1250, then 12 units and 50 cents.
    const quint64 magnitude = negative ? quint64(0) - quint64(hundredths) : quint64(hundredths);
    return {negative, magnitude / 100, magnitude % 100};
}

QString groupDigits(const QString& digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    // The first group takes the one or two digits left over, or a full three, so that no separator
    // leads the text: "1234567" starts with "1", then "234" and "567".
    const qsizetype lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    grouped.append(QStringView(digits).left(lead));
    for (qsizetype i = lead; i < digits.size(); i += 3) {
        grouped.append(kNarrowNoBreakSpace);
        grouped.append(QStringView(digits).mid(i, 3));
    }
    return grouped;
}

// Whole digits and decimal digits (any number of them) as hundredths, the decimals beyond the second
// rounded half away from zero; out of range when the amount does not fit.
std::optional<Money> moneyFromDigits(bool negative, QStringView whole, QStringView decimals)
{
    // Both views must hold only the digits 0 to 9, as nothing is checked here. Each digit is added
    // already scaled by 100: "12" goes from 0 to 100, then to 1200.
    qint64 hundredths = 0;
    for (const QChar digit : whole) {
        if (__builtin_mul_overflow(hundredths, qint64(10), &hundredths) ||
            __builtin_add_overflow(hundredths, qint64(digit.unicode() - u'0') * 100, &hundredths))
            return Money::outOfRange();
    }
    qint64 cents = 0;
    // A missing decimal counts as zero, so "5" is 50 cents and no decimals at all is 0.
    for (qsizetype i = 0; i < 2; ++i)
        cents = cents * 10 + (i < decimals.size() ? decimals[i].unicode() - u'0' : 0);
    // The third decimal alone decides the rounding: "125" gives 13 cents and "1249" gives 12. With
    // "1.999" the cents reach 100 and the addition below carries them into the units, for 200
    // hundredths.
    if (decimals.size() > 2 && decimals[2].unicode() >= u'5')
        ++cents;
    if (__builtin_add_overflow(hundredths, cents, &hundredths))
        return Money::outOfRange();
    // The magnitude is built positive, so negating it cannot overflow or land on the value
    // reserved for out of range.
    return Money::fromHundredths(negative ? -hundredths : hundredths);
}

// The grouped units, then a decimal comma and the two decimals when there are centimes (or always).
QString groupedWithCents(Money amount, bool alwaysCents)
{
    const MoneyParts parts = moneyParts(amount.hundredths());
    QString text = parts.negative ? QStringLiteral("-") : QString();
    text += groupDigits(QString::number(parts.units));
    // The cents are padded to two digits, so 5 hundredths show as "0,05" and not "0,5".
    if (alwaysCents || parts.cents != 0)
        text += QLatin1Char(',') + QStringLiteral("%1").arg(parts.cents, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

QString outOfRangeText()
{
    return QStringLiteral("Montant hors limites");
}

qint64 Money::roundedUnits() const
{
    // Integer division truncates toward zero and the remainder takes the sign of the amount, hence
    // the two tests: -1250 gives -12 and -50, which rounds to -13.
    const qint64 units = m_hundredths / 100;
    const qint64 rest = m_hundredths % 100;
    if (rest >= 50)
        return units + 1;
    if (rest <= -50)
        return units - 1;
    return units;
}

QString Money::decimalText() const
{
    const MoneyParts parts = moneyParts(m_hundredths);
    QString text = parts.negative ? QStringLiteral("-") : QString();
    text += QString::number(parts.units);
    if (parts.cents != 0) {
        text += QLatin1Char('.');
        // A trailing zero is dropped, 50 cents giving ".5", but a leading one is kept, 5 cents
        // giving ".05".
        if (parts.cents % 10 == 0)
            text += QString::number(parts.cents / 10);
        else
            text += QStringLiteral("%1").arg(parts.cents, 2, 10, QLatin1Char('0'));
    }
    return text;
}

QString Money::realText() const
{
    return isWhole() ? decimalText() + QStringLiteral(".0") : decimalText();
}

std::optional<Money> parseDecimalAmount(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^([+-]?)([0-9]*)(?:\.([0-9]*))?$)"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    // The pattern lets both digit groups be empty, so "", "+" and "." match it and are turned away
    // by this length test.
    if (!match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) == 0)
        return std::nullopt;
    return moneyFromDigits(match.captured(1) == QLatin1String("-"), match.capturedView(2),
                           match.capturedView(3));
}

std::optional<Money> amountByValue(const QJsonValue& value)
{
    // NaN and the infinities come out as words, which the parser refuses, so they give none. A
    // huge number comes out as plain digits without an exponent and ends up out of range.
    if (value.isDouble())
        return parseDecimalAmount(numberText(value.toDouble()));
    if (value.isString())
        return parseDecimalAmount(value.toString());
    return std::nullopt;
}

qsizetype decimalMarkAsWritten(const QString& text)
{
    QString kept;
    // For each character kept, its index in the original text, so that the mark found in the
    // filtered copy can be reported where the caller sees it: in "1 500,50" it is at 4 in the copy
    // and at 5 in the text.
    QList<qsizetype> places;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',') {
            kept.append(c);
            places.append(i);
        }
    }
    // "25.000" and "1,500,000" only separate thousands ("0.125" does not); otherwise the last mark is the
    // decimal one.
    static const QRegularExpression thousandsOnly(
        QStringLiteral(R"(^[1-9][0-9]{0,2}(?:\.[0-9]{3})+$|^[1-9][0-9]{0,2}(?:,[0-9]{3})+$)"));
    if (thousandsOnly.match(kept).hasMatch())
        return -1;
    const qsizetype mark = std::max(kept.lastIndexOf(u'.'), kept.lastIndexOf(u','));
    return mark < 0 ? -1 : places[mark];
}

std::optional<Money> amountAsWritten(const QJsonValue& value)
{
    if (value.isDouble())
        return amountByValue(value);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    const qsizetype mark = decimalMarkAsWritten(text);
    QString whole;
    QString decimals;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The test for mark >= 0 matters: with -1 every index would be past the mark and all
        // digits would become decimals. "25.000,50" has its mark at 6 and splits into "25000" and
        // "50".
        if (c >= u'0' && c <= u'9')
            (mark >= 0 && i > mark ? decimals : whole).append(c);
    }
    // Without this test a text with no digits would read as zero instead of none.
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    return moneyFromDigits(false, whole, decimals);
}

QString groupedAmount(Money amount)
{
    return amount.isOutOfRange() ? outOfRangeText() : groupedWithCents(amount, false);
}

QString groupedAmount(qint64 units)
{
    const bool negative = units < 0;
    // In this overload the smallest qint64 is an ordinary number, not the out-of-range mark, so it
    // needs the same unsigned negation as moneyParts.
    const quint64 magnitude = negative ? quint64(0) - quint64(units) : quint64(units);
    const QString digits = groupDigits(QString::number(magnitude));
    return negative ? QStringLiteral("-") + digits : digits;
}

QString currencyAmount(Money amount, const QString& symbol, QChar space)
{
    // Tested here as well as in groupedAmount, or the symbol would be appended to the out-of-range
    // words.
    if (amount.isOutOfRange())
        return outOfRangeText();
    const QString grouped = groupedAmount(amount);
    return symbol.isEmpty() ? grouped : grouped + space + symbol;
}

QString currencyAmountWithCents(Money amount, const QString& symbol)
{
    if (amount.isOutOfRange())
        return outOfRangeText();
    const QString text = groupedWithCents(amount, true);
    return symbol.isEmpty() ? text : text + kNoBreakSpace + symbol;
}

} // namespace core::format
