#pragma once

// The amount field of every form: digits regrouped by thousands with the narrow no-break space
// (U+202F) while they are typed or pasted, the caret kept beside the digit it was beside. A whole
// amount takes digits alone; a decimal amount also takes a comma and up to two decimals after it
// ("150 000,50"). The value is read back exactly, never through binary floating point.

#include "core/format/Money.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <optional>

namespace core::ui {

enum class AmountDecimals {
    None,   // whole francs: "1 500 000"
    UpToTwo // a comma and at most two decimals: "1 500,50"
};

// The text a field keeps after an edit, and where its caret goes.
struct AmountEdit {
    QString text;
    int caret = 0;
    bool operator==(const AmountEdit&) const = default;
};

// The regrouping of one edit: `proposed` is the field's text after the edit with the caret at
// `caret`. Leading zeros go (a lone zero stays); an integer part too large for 64 bits stays as
// typed, ungrouped. Whole: every character but the digits is dropped, except that a pasted amount
// with a decimal mark is read by value ("25000.00" is 25 000; one with cents is refused rather than
// read a hundred times too large). Decimal: points in a text without a comma are read as written
// ("25000.00" and "1500.5" keep their value, "25.000" is 25 000, a typed point starts the decimals);
// then only digits and commas count, after a second comma nothing counts, and decimals beyond the
// second are dropped. None: the edit is refused and the
// field keeps its text.
std::optional<AmountEdit> regroupAmount(const QString& proposed, int caret, AmountDecimals decimals);

// The validator that applies regroupAmount to any line edit, keystrokes and pastes alike.
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    explicit AmountValidator(AmountDecimals decimals, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    AmountDecimals m_decimals;
};

// Reading a grouped amount text back. The bare digits ("1 500 000" gives "1500000"): what the
// whole-amount forms send.
QString amountDigits(const QString& grouped);
// The whole amount as a 64-bit integer: none when there is no digit or it does not fit.
std::optional<qint64> wholeAmount(const QString& grouped);
// The amount by value: the grouping dropped, the comma read as the decimal mark ("150 000,50" is
// 150000.5, "150 000," is 150000, ",5" is 0.5); none for "," alone, an empty text or an overflow.
std::optional<core::format::Money> decimalAmount(const QString& grouped);

// A line edit that is an amount field, for the forms that build their own field look.
class AmountField : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(AmountDecimals decimals, QWidget* parent = nullptr);

    // Makes any line edit an amount field (a field wrapper's own edit).
    static void install(QLineEdit* edit, AmountDecimals decimals);

    AmountDecimals decimals() const { return m_decimals; }

private:
    AmountDecimals m_decimals;
};

} // namespace core::ui
