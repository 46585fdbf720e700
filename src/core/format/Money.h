#pragma once

// Amounts of money as the finance pages read, add and show them. An amount is held exactly, as a
// whole number of hundredths of a franc, from the reply to the total and the report: binary floating
// point never carries money, so the total of thousands of rows is the sum of what the rows show.
// An amount or a sum beyond what 64 bits of hundredths hold is "out of range": it stays so through
// every later sum and is shown as outOfRangeText(), never as a wrapped or zero figure.

#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace core::format {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units)
    {
        qint64 hundredths = 0;
        return __builtin_mul_overflow(units, qint64(100), &hundredths) ? outOfRange() : Money(hundredths);
    }
    // The smallest qint64 has no opposite: it stands for an amount out of range.
    static constexpr Money fromHundredths(qint64 hundredths) { return Money(hundredths); }
    static constexpr Money outOfRange() { return Money(kOutOfRange); }

    constexpr bool isOutOfRange() const { return m_hundredths == kOutOfRange; }
    constexpr qint64 hundredths() const { return m_hundredths; }
    // Rounded to the unit, halves away from zero.
    qint64 roundedUnits() const;
    bool isWhole() const { return m_hundredths % 100 == 0; }

    // Checked: a sum that does not fit, or with an out-of-range term, is out of range.
    constexpr Money operator+(Money other) const
    {
        qint64 sum = 0;
        if (isOutOfRange() || other.isOutOfRange() ||
            __builtin_add_overflow(m_hundredths, other.m_hundredths, &sum))
            return outOfRange();
        return Money(sum);
    }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    // The opposite amount; out of range stays so.
    constexpr Money operator-() const { return isOutOfRange() ? *this : Money(-m_hundredths); }
    constexpr Money operator-(Money other) const { return *this + -other; }
    constexpr bool operator==(const Money&) const = default;

    // The shortest decimal text with a point: "150000", "1500.5", "0.05".
    QString decimalText() const;
    // The same, but a whole amount keeps one decimal: "150000.0", "1234.56" (a JSON real as written).
    QString realText() const;

private:
    static constexpr qint64 kOutOfRange = std::numeric_limits<qint64>::min();
    constexpr explicit Money(qint64 hundredths) : m_hundredths(hundredths) {}
    qint64 m_hundredths = 0;
};

// What a screen or a report shows in place of an amount out of range.
QString outOfRangeText();

// A decimal text with a point: an optional sign, digits and at most one point ("12", "12.5", ".5",
// "12."), blanks around it allowed; more than two decimals are rounded to the hundredth, halves away
// from zero. None for anything else ("12 500", "12,5", "1e3", ""); an amount too large to hold is
// out of range.
std::optional<Money> parseDecimalAmount(const QString& text);

// A reply's amount read by value: a JSON number as the number it is (150.0 is 150, 1500.5 keeps its
// half), a text as parseDecimalAmount reads it. None for anything else (null, missing, "12 500").
std::optional<Money> amountByValue(const QJsonValue& value);

// A reply's amount that may be written with thousands separators and a decimal mark, as people
// write it: "25 000", "25.000", "25,000" and "25000.00" are all 25 000; "1 500,50" and "1500.5" keep
// their half. A point or comma followed by exactly three digits separates thousands; followed by one
// or two digits it is the decimal mark. Characters other than digits, points and commas are left
// out ("12 FCFA" is 12). None when no digit is left or the text has no such reading.
std::optional<Money> amountAsWritten(const QJsonValue& value);

// Where the decimal mark stands in an amount written as amountAsWritten reads it: the index in `text`
// of the point or comma that is the decimal mark, -1 when every mark separates thousands or there is
// none ("25.000", "1 500"). "1.500,50" has its mark at 5, "25000.00" at 5.
qsizetype decimalMarkAsWritten(const QString& text);

// Digits grouped by three with the narrow no-break space (U+202F); a negative amount led by "-";
// zero is "0". 150000 gives "150 000". A whole amount shows no decimals; one with centimes shows
// them after a decimal comma, always two ("80 000,75", "12,50"), so that a list, its total and its
// report add up to what they show. Out of range: outOfRangeText().
QString groupedAmount(Money amount);
QString groupedAmount(qint64 units);

// The grouped amount, a space (by default the no-break U+00A0) and the symbol: "150 000 FCFA". An
// empty symbol gives the grouped amount alone; an amount out of range gives outOfRangeText() alone.
QString currencyAmount(Money amount, const QString& symbol, QChar space = QChar(0x00A0));

// The amount with its centimes as the French currency format writes them: digits grouped by three
// with U+202F, a decimal comma and exactly two decimals, a no-break space (U+00A0) and the symbol;
// a negative amount keeps its "-". 12500 with "F" gives "12 500,00 F", -1250 with "F CFA"
// gives "-1 250,00 F CFA". Out of range: outOfRangeText() alone.
QString currencyAmountWithCents(Money amount, const QString& symbol);

} // namespace core::format
