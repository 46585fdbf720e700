#include "core/ui/AmountField.h"

#include <QKeyEvent>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

namespace core::ui {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// `digits` (ASCII digits only) with its leading zeros gone and grouped; the number of zeros dropped
// is told so that the caret can follow. Too large for 64 bits: the digits as they are.
QString groupedIntegerPart(const QString& digits, qsizetype* droppedZeros)
{
    *droppedZeros = 0;
    if (digits.isEmpty())
        return {};
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok)
        return digits;
    *droppedZeros = digits.size() - QString::number(value).size();
    return core::format::groupedAmount(value);
}

// The caret in `text` after `significant` characters that are not the grouping space.
int caretAfter(const QString& text, qsizetype significant)
{
    qsizetype seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (seen == significant)
            return int(i);
        if (text[i] != QChar(0x202F))
            ++seen;
    }
    return int(text.size());
}

// One character the field keeps, with where it stood in the text proposed.
struct KeptChar {
    QChar c;
    qsizetype from;
};

bool isMark(QChar c)
{
    return c == u'.' || c == u',';
}

// The hyphen-minus, and the minus sign a pasted figure may carry.
bool isMinus(QChar c)
{
    return c == u'-' || c == QChar(0x2212);
}

// A text of digits and points alone that separates thousands with its points, or could still turn out
// to once more digits come ("25." "25.0" "25.00" on the way to "25.000", "1.500" on the way to
// "1.500.000"): it is kept as written, so that typing it reaches what pasting it does.
bool pointsMayGroup(const QString& marks)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[1-9][0-9]{0,2}(?:\.[0-9]{3})*\.[0-9]{0,3}$)"));
    return shape.match(marks).hasMatch();
}

// The amount of a text, by the field's one reading: its sign, the digits of its units, its decimal
// mark and its decimal digits. `written` holds the text kept as written, when its points may group
// thousands. Each part keeps where its characters stood, so that the caret can follow.
struct AmountParts {
    std::optional<KeptChar> sign; // a minus before the amount
    QList<KeptChar> units;
    std::optional<KeptChar> mark;
    QList<KeptChar> decimals;
    std::optional<QList<KeptChar>> written;
};

// The one reading of an amount text, the same for a text typed key by key and for one pasted whole.
// Blanks of any kind group digits and are left out wherever they stand: the field moves its own
// grouping with every keystroke. What is left is a minus in front at most, then digits with one
// decimal mark: a comma, with at most two decimals, after digits or after points that group thousands
// ("1.500,50"); or a point with at most two decimals ("25000.00", "1500.5"). Points alone that group
// thousands ("25.000", "1.500.000") are no decimal mark. Leading zeros are read by value ("007" is 7).
// None for anything else: a letter ("1e9"), a minus not in front ("5000-", "5-000"), a third decimal, a
// group that is neither thousands nor centimes ("1.5000", "1,500,000"), or no digit at all.
std::optional<AmountParts> readAmountParts(const QString& text)
{
    QList<KeptChar> kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace())
            kept.append({text[i], i});
    }
    AmountParts parts;
    if (!kept.isEmpty() && isMinus(kept.first().c))
        parts.sign = KeptChar{u'-', kept.takeFirst().from};
    while (kept.size() >= 2 && kept[0].c == u'0' && isAsciiDigit(kept[1].c))
        kept.removeFirst();
    QString shape;
    for (const KeptChar& k : kept) {
        if (!isAsciiDigit(k.c) && !isMark(k.c))
            return std::nullopt;
        shape.append(k.c);
    }
    static const QRegularExpression digitsOnly(QStringLiteral(R"(^[0-9]*$)"));
    static const QRegularExpression pointsGroup(QStringLiteral(R"(^[1-9][0-9]{0,2}(?:\.[0-9]{3})+$)"));
    static const QRegularExpression decimalComma(
        QStringLiteral(R"(^(?:[0-9]*|[1-9][0-9]{0,2}(?:\.[0-9]{3})+),[0-9]{0,2}$)"));
    static const QRegularExpression decimalPoint(QStringLiteral(R"(^[0-9]*\.[0-9]{0,2}$)"));
    qsizetype markAt = -1; // in `kept`
    if (digitsOnly.match(shape).hasMatch() || pointsGroup.match(shape).hasMatch())
        markAt = -1;
    else if (decimalComma.match(shape).hasMatch())
        markAt = shape.indexOf(u',');
    else if (decimalPoint.match(shape).hasMatch())
        markAt = shape.indexOf(u'.');
    else
        return std::nullopt;
    if (!shape.contains(u',') && pointsMayGroup(shape))
        parts.written = kept;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const KeptChar& k = kept[i];
        if (i == markAt)
            parts.mark = KeptChar{parts.written ? u'.' : u',', k.from};
        else if (isAsciiDigit(k.c))
            (markAt >= 0 && i > markAt ? parts.decimals : parts.units).append(k);
    }
    if (parts.units.isEmpty() && parts.decimals.isEmpty())
        return std::nullopt;
    return parts;
}

QString digitsOf(const QList<KeptChar>& chars)
{
    QString digits;
    for (const KeptChar& k : chars)
        digits.append(k.c);
    return digits;
}

qsizetype countBefore(const QList<KeptChar>& chars, int caret)
{
    return std::count_if(chars.cbegin(), chars.cend(), [caret](const KeptChar& k) { return k.from < caret; });
}

// The text a field keeps after an edit: an amount that reads regrouped, anything else as typed.
AmountEdit regroup(const QString& proposed, int caret)
{
    const std::optional<AmountParts> read = readAmountParts(proposed);
    if (!read) {
        // Kept as typed, to be refused by the form's check: dropping what does not read would turn
        // "1e9" into 19 or "5000-" into 5 000. Only the field's own grouping goes.
        QString text = proposed;
        const qsizetype spacesBefore = proposed.left(caret).count(QChar(0x202F));
        text.remove(QChar(0x202F));
        return {text, int(caret - spacesBefore)};
    }
    const AmountParts& parts = *read;
    // A minus stays in sight before the amount, to be refused by the check: dropped, it would turn
    // the amount typed into its opposite.
    const QString sign = parts.sign ? QStringLiteral("-") : QString();
    const qsizetype signBefore = parts.sign && parts.sign->from < caret ? 1 : 0;
    if (parts.written) {
        const QString text = sign + digitsOf(*parts.written);
        return {text, int(signBefore + countBefore(*parts.written, caret))};
    }
    qsizetype zeros = 0;
    QString text = sign + groupedIntegerPart(digitsOf(parts.units), &zeros);
    const qsizetype unitsBefore = countBefore(parts.units, caret);
    qsizetype significant = signBefore + unitsBefore - std::min(zeros, unitsBefore);
    if (parts.mark) {
        const qsizetype unitsShown = digitsOf(parts.units).size() - zeros;
        text += parts.mark->c + digitsOf(parts.decimals);
        if (parts.mark->from < caret)
            significant = sign.size() + unitsShown + 1 + countBefore(parts.decimals, caret);
    }
    return {text, caretAfter(text, significant)};
}

bool hasFraction(const AmountParts& parts)
{
    return std::any_of(parts.decimals.cbegin(), parts.decimals.cend(),
                       [](const KeptChar& k) { return k.c != u'0'; });
}

// Forward delete on a grouping space would leave the text as it was with the caret still before the
// space, for ever: it steps over the space instead, as backspace does.
class AmountDeleteKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete)
            return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        const int caret = edit->cursorPosition();
        if (edit->hasSelectedText() || caret >= edit->text().size() || edit->text()[caret] != QChar(0x202F))
            return false;
        edit->setCursorPosition(caret + 1);
        return true;
    }
};

} // namespace

std::optional<AmountEdit> regroupAmount(const QString& proposed, int caret)
{
    // Blanks alone hold no amount: the field empties rather than hold what cannot be seen.
    if (proposed.trimmed().isEmpty())
        return AmountEdit{};
    return regroup(proposed, caret);
}

AmountValidator::AmountValidator(QObject* parent) : QValidator(parent) {}

AmountValidator::AmountValidator(const AmountTerms& terms, QObject* parent)
    : QValidator(parent), m_terms(terms)
{
}

QValidator::State AmountValidator::validate(QString& input, int& pos) const
{
    const std::optional<AmountEdit> edit = regroupAmount(input, pos);
    if (!edit)
        return Invalid;
    input = edit->text;
    pos = edit->caret;
    return Acceptable;
}

bool hasCentimes(const QString& text)
{
    const std::optional<AmountParts> parts = readAmountParts(text);
    return parts && hasFraction(*parts);
}

std::optional<qint64> wholeAmount(const QString& text)
{
    const std::optional<AmountParts> parts = readAmountParts(text);
    if (!parts || parts->sign || hasFraction(*parts))
        return std::nullopt;
    if (parts->units.isEmpty())
        return 0; // ",00"
    bool ok = false;
    const qint64 value = digitsOf(parts->units).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> wholeNumber(const QString& text)
{
    const std::optional<AmountParts> parts = readAmountParts(text);
    if (!parts || parts->sign || parts->mark)
        return std::nullopt;
    return wholeAmount(text);
}

std::optional<core::format::Money> decimalAmount(const QString& text)
{
    const std::optional<AmountParts> parts = readAmountParts(text);
    if (!parts || parts->sign)
        return std::nullopt;
    const std::optional<core::format::Money> amount =
        core::format::parseDecimalAmount(digitsOf(parts->units) + u'.' + digitsOf(parts->decimals));
    if (amount && amount->isOutOfRange())
        return std::nullopt;
    return amount;
}

std::optional<core::format::Money> wholeFrancAmount(const QString& text)
{
    const std::optional<qint64> units = wholeAmount(text);
    if (!units)
        return std::nullopt;
    const core::format::Money amount = core::format::Money::fromUnits(*units);
    return amount.isOutOfRange() ? std::nullopt : std::optional<core::format::Money>(amount);
}

FieldRule notBelowZero()
{
    return rule(
        [](const QString& text) {
            const std::optional<AmountParts> parts = readAmountParts(text);
            return !parts || !parts->sign;
        },
        belowZeroText());
}

QString belowZeroText()
{
    return QStringLiteral("Le montant ne peut pas être négatif.");
}

FieldRule aboveZero()
{
    return rule(
        [](const QString& text) {
            const std::optional<AmountParts> parts = readAmountParts(text);
            if (parts && parts->sign)
                return false;
            const std::optional<core::format::Money> amount = decimalAmount(text);
            return !amount || amount->hundredths() != 0;
        },
        aboveZeroText());
}

QString aboveZeroText()
{
    return QStringLiteral("Veuillez entrer un montant supérieur à zéro.");
}

FieldRule noCentimes()
{
    return rule([](const QString& text) { return !hasCentimes(text); }, wholeFrancsText());
}

QString wholeFrancsText()
{
    return QStringLiteral(
        "Les centimes ne sont pas acceptés : veuillez entrer un montant en francs entiers.");
}

std::optional<core::format::Money> amountValue(const QString& text, const AmountTerms& terms)
{
    const std::optional<core::format::Money> amount =
        terms.wholeFrancs ? wholeFrancAmount(text) : decimalAmount(text);
    if (amount && terms.floor == AmountTerms::Floor::AboveZero && amount->hundredths() == 0)
        return std::nullopt;
    return amount;
}

QList<FieldRule> amountRules(const AmountTerms& terms, const QString& requiredText,
                             const QString& invalidText)
{
    QList<FieldRule> rules{required(requiredText)};
    if (terms.floor == AmountTerms::Floor::Zero)
        rules.append(notBelowZero());
    if (terms.wholeFrancs)
        rules.append(noCentimes());
    if (terms.floor == AmountTerms::Floor::AboveZero)
        rules.append(aboveZero());
    rules.append(
        rule([terms](const QString& text) { return amountValue(text, terms).has_value(); }, invalidText));
    return rules;
}

AmountField::AmountField(QWidget* parent) : AmountField(AmountTerms{}, parent) {}

AmountField::AmountField(const AmountTerms& terms, QWidget* parent) : QLineEdit(parent)
{
    install(this, terms);
}

AmountTerms AmountField::termsOf(const QLineEdit* edit)
{
    const auto* validator = qobject_cast<const AmountValidator*>(edit->validator());
    return validator ? validator->terms() : AmountTerms{};
}

std::optional<core::format::Money> AmountField::amountOf(const QLineEdit* edit)
{
    return amountValue(edit->text(), termsOf(edit));
}

QList<FieldRule> AmountField::rulesOf(const QLineEdit* edit, const QString& requiredText,
                                      const QString& invalidText)
{
    return amountRules(termsOf(edit), requiredText, invalidText);
}

void AmountField::install(QLineEdit* edit, const AmountTerms& terms)
{
    edit->setValidator(new AmountValidator(terms, edit));
    edit->installEventFilter(new AmountDeleteKey(edit));
    // The separator and decimals are typed as they are pasted: "25000,00".
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

} // namespace core::ui
