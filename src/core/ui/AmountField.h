#pragma once

// The amount field of every form: an amount is read one way, typed key by key or pasted whole, and
// shown with its digits regrouped by thousands with the narrow no-break space (U+202F), the caret
// kept beside the digit it was beside. "25000.00", "25000,00" and "25 000" are all 25 000, never
// 2 500 000; "25 000,50" keeps its centimes in sight, for a whole-franc form to refuse them. A text
// that does not read as an amount ("1e9", "5000-", "1,500,000") stays as typed, never cut down to
// digits that would read as another amount, and the form's check refuses it. A minus before the
// amount stays in sight, so that it is refused rather than dropped. The value is read back exactly,
// never through binary floating point.

#include "core/format/Money.h"
#include "core/ui/FormRules.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QValidator>

#include <optional>

namespace core::ui {

// The text a field keeps after an edit, and where its caret goes.
struct AmountEdit {
    QString text;
    int caret = 0;
    bool operator==(const AmountEdit&) const = default;
};

// The regrouping of one edit: `proposed` is the field's text after the edit with the caret at
// `caret`. A text that reads as an amount (below) is shown regrouped: blanks go, leading zeros go (a
// lone zero stays), a point that is the decimal mark shows as a comma, an integer part too large for
// 64 bits stays ungrouped. Points alone that may group thousands ("25." "25.0" "25.00" on the way to
// "25.000", "1.500.000") stay as written, so that typing them reaches what pasting them does. Any other
// text stays as typed, the field's own grouping aside; blanks alone empty the field. Never none: an
// edit is regrouped or kept, never refused.
std::optional<AmountEdit> regroupAmount(const QString& proposed, int caret);

// What a form takes in its amount field beyond a number that reads: its floor, and whether centimes
// are refused. Every amount form checks the same rules in the same order, chosen by these terms.
struct AmountTerms {
    enum class Floor {
        Zero,      // zero passes, a minus is refused with belowZeroText()
        AboveZero, // a minus or zero is refused with aboveZeroText()
    };
    Floor floor = Floor::Zero;
    // Centimes are refused with wholeFrancsText(), and the amount is read as whole francs.
    bool wholeFrancs = false;
};

// The validator that applies regroupAmount to any line edit, keystrokes and pastes alike. It keeps the
// terms of the field's form.
class AmountValidator : public QValidator {
    Q_OBJECT
public:
    explicit AmountValidator(QObject* parent = nullptr);
    AmountValidator(const AmountTerms& terms, QObject* parent);
    State validate(QString& input, int& pos) const override;
    const AmountTerms& terms() const { return m_terms; }

private:
    AmountTerms m_terms;
};

// Reading an amount text back, by the field's one reading. Blanks of any kind group digits and are
// left out wherever they stand; then a minus in front at most, and digits with at most one decimal
// mark: a comma with up to two decimals, after plain digits or after points that group thousands
// ("1.500,50"), or a point with up to two decimals ("25000.00", "1500.5"); points alone that group
// thousands ("25.000") are no decimal mark. Nothing else reads: a letter, a minus not in front, a
// third decimal, a group that is neither thousands nor centimes ("1.5000", "1,500,000").
// An amount field holds no amount below zero: a minus before the amount stays in sight ("-5 000"),
// and the readers below read no amount from it.
// A non-zero fraction of an amount that reads ("25 000,50", "25.5"); "25 000,00" has none.
bool hasCentimes(const QString& text);
// The whole amount as a 64-bit integer, zero decimals read by value ("25 000,00" is 25000): none
// when the text does not read, has a non-zero fraction, or does not fit.
std::optional<qint64> wholeAmount(const QString& text);
// A count typed in a form (a number of participants), read as the amount field reads a whole
// amount but with no decimal mark at all: "1 200" is 1200; "12a", "-3" and "12,0" are none.
std::optional<qint64> wholeNumber(const QString& text);
// The amount by value ("150 000,50" is 150000.5, "150 000," is 150000, ",5" is 0.5, "25.00" is 25);
// none for a text that does not read ("," alone, empty) or an overflow.
std::optional<core::format::Money> decimalAmount(const QString& text);
// The whole amount as money, for the form to hand its Api: none where wholeAmount gives none, or
// beyond what money holds.
std::optional<core::format::Money> wholeFrancAmount(const QString& text);

// The check of a field that takes no amount below zero, before its number check: a minus before the
// amount is refused under the field with belowZeroText(), nothing sent. Zero passes.
FieldRule notBelowZero();
QString belowZeroText();

// The check of a field whose amount must be above zero (an assistance given, say), before its number
// check: a minus or an amount of zero is refused under the field with aboveZeroText(), nothing sent.
FieldRule aboveZero();
QString aboveZeroText();

// The check of a whole-franc field, after its required check and before its number check: a fraction
// is refused under the field with wholeFrancsText(), and nothing is sent.
FieldRule noCentimes();
QString wholeFrancsText();

// The amount a text holds for a form of these terms, the money its Api is handed: none where
// amountRules refuses the text. A whole-franc amount is read as wholeFrancAmount reads it, any other
// as decimalAmount does.
std::optional<core::format::Money> amountValue(const QString& text, const AmountTerms& terms);

// The checks of an amount field, in the one order of every form: `requiredText` for an empty field;
// then below zero (a floor of zero), centimes (whole francs), zero or below (a floor above zero); last
// `invalidText` for a text that holds no amount by the terms (amountValue gives none).
QList<FieldRule> amountRules(const AmountTerms& terms, const QString& requiredText,
                             const QString& invalidText);

// A line edit that is an amount field, for the forms that build their own field look.
class AmountField : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent = nullptr);
    explicit AmountField(const AmountTerms& terms, QWidget* parent = nullptr);

    // Makes any line edit an amount field (a field wrapper's own edit) of a form with these terms.
    static void install(QLineEdit* edit, const AmountTerms& terms = {});

    // The terms of an amount field (the default for a line edit that is none).
    static AmountTerms termsOf(const QLineEdit* edit);
    // The money an amount field holds by its terms (amountValue of its text).
    static std::optional<core::format::Money> amountOf(const QLineEdit* edit);
    // The checks of an amount field by its terms (amountRules), with the form's own two texts.
    static QList<FieldRule> rulesOf(const QLineEdit* edit, const QString& requiredText,
                                    const QString& invalidText);
};

} // namespace core::ui
