#pragma once

// The amount field of every form: digits regrouped by thousands with the narrow no-break space
// (U+202F) while they are typed or pasted, the caret kept beside the digit it was beside. A text is
// read by value, and typed character by character it reads as it does pasted whole: "25000.00",
// "25000,00" and "25 000" are all 25 000, never 2 500 000. A whole-franc field shows the decimal
// separator and decimals as typed and refuses a fraction at its check ("25 000,50"); a decimal field
// keeps two decimals. A minus before the amount stays in sight, so that it is refused rather than
// dropped. The value is read back exactly, never through binary floating point.

#include "core/format/Money.h"
#include "core/ui/FormRules.h"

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
// `caret`. Blanks, letters and other characters go, a minus before the amount aside; leading zeros go (a lone
// zero stays); an integer part too large for 64 bits stays as typed, ungrouped. A comma is the decimal mark
// and points beside it only group; after a second comma nothing counts. Points alone are read as people write
// them: "25000.00" and "1500.5" have a decimal point, shown as a comma, "25.000" and "1.500.000" group
// thousands; while the text could still become such a grouping ("25." "25.0" "25.00") its point
// stays as written and counts as the decimal mark. Whole: every decimal typed stays, so that a
// fraction is seen and refused, never cut off nor run into the units. Decimal: decimals beyond the
// second are dropped. Never none: an edit is regrouped, never refused.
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

// Reading an amount text back, by the field's own reading (any text, as the field would keep it).
// An amount field holds no amount below zero: a minus typed or pasted before the amount stays in
// sight ("-5 000"), and the readers below read no amount from it.
// The bare digits, decimals included ("1 500 000" gives "1500000").
QString amountDigits(const QString& grouped);
// A non-zero fraction ("25 000,50", "25.5"); "25 000,00" has none.
bool hasCentimes(const QString& text);
// The whole amount as a 64-bit integer, zero decimals read by value ("25 000,00" is 25000): none
// when there is no digit, a non-zero fraction, or it does not fit.
std::optional<qint64> wholeAmount(const QString& text);
// The amount by value ("150 000,50" is 150000.5, "150 000," is 150000, ",5" is 0.5, "25.00" is 25);
// none for "," alone, an empty text or an overflow.
std::optional<core::format::Money> decimalAmount(const QString& text);
// The whole amount as money, for the form to hand its Api: none where wholeAmount gives none, or
// beyond what money holds.
std::optional<core::format::Money> wholeFrancAmount(const QString& text);

// The check of a field whose amount must be above zero (an assistance given, say), before its number
// check: a minus or an amount of zero is refused under the field with aboveZeroText(), nothing sent.
FieldRule aboveZero();
QString aboveZeroText();

// The check of a whole-franc field, after its required check and before its number check: a fraction
// is refused under the field with wholeFrancsText(), and nothing is sent.
FieldRule noCentimes();
QString wholeFrancsText();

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
