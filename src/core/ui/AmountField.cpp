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
// "1.500.000"): it is kept as written, so that typing it reaches what pasting it does, and read as
// amountAsWritten reads it.
bool pointsMayGroup(const QString& marks)
{
    static const QRegularExpression shape(QStringLiteral(R"(^[1-9][0-9]{0,2}(?:\.[0-9]{3})*\.[0-9]{0,3}$)"));
    return shape.match(marks).hasMatch();
}

// The amount of a text, as the field keeps it: the digits of its units, its decimal mark and its
// decimal digits. A comma is the decimal mark and points beside it only group; points alone are read as
// people write them ("25000.00" and "1500.5" have a decimal point, shown as a comma, "25.000" a
// thousands one); blanks, letters and anything after a second comma are left out. `written` holds the
// text kept as written, when its points may group thousands. Each part keeps where its characters
// stood, so that the caret can follow.
struct AmountParts {
    std::optional<KeptChar> sign; // a minus before the first digit or mark
    QList<KeptChar> units;
    std::optional<KeptChar> mark;
    QList<KeptChar> decimals;
    std::optional<QList<KeptChar>> written;
};

AmountParts amountParts(const QString& proposed)
{
    QList<KeptChar> kept;
    QString marks;
    std::optional<KeptChar> sign;
    for (qsizetype i = 0; i < proposed.size(); ++i) {
        if (kept.isEmpty() && !sign && isMinus(proposed[i]))
            sign = KeptChar{u'-', i};
        if (isAsciiDigit(proposed[i]) || isMark(proposed[i])) {
            kept.append({proposed[i], i});
            marks.append(proposed[i]);
        }
    }
    AmountParts parts;
    parts.sign = sign;
    qsizetype markAt = marks.indexOf(u','); // in `kept`
    if (markAt < 0) {
        markAt = core::format::decimalMarkAsWritten(marks);
        if (pointsMayGroup(marks))
            parts.written = kept;
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const KeptChar& k = kept[i];
        if (i == markAt)
            parts.mark = KeptChar{parts.written ? u'.' : u',', k.from};
        else if (k.c == u',')
            break; // a second comma: nothing after it counts
        else if (isAsciiDigit(k.c))
            (markAt >= 0 && i > markAt ? parts.decimals : parts.units).append(k);
    }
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

// A whole-franc field keeps every decimal typed, so that a fraction is refused rather than cut off; a
// decimal field keeps two.
AmountEdit regroup(const QString& proposed, int caret, AmountDecimals decimals)
{
    AmountParts parts = amountParts(proposed);
    // A minus stays in sight before the amount, to be refused by the check: dropped, it would turn
    // the amount typed into its opposite.
    const QString sign = parts.sign ? QStringLiteral("-") : QString();
    const qsizetype signBefore = parts.sign && parts.sign->from < caret ? 1 : 0;
    if (parts.written) {
        const QString text = sign + digitsOf(*parts.written);
        return {text, int(signBefore + countBefore(*parts.written, caret))};
    }
    if (decimals == AmountDecimals::UpToTwo && parts.decimals.size() > 2)
        parts.decimals.resize(2);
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

std::optional<AmountEdit> regroupAmount(const QString& proposed, int caret, AmountDecimals decimals)
{
    if (proposed.isEmpty())
        return AmountEdit{};
    return regroup(proposed, caret, decimals);
}

AmountValidator::AmountValidator(AmountDecimals decimals, QObject* parent)
    : QValidator(parent), m_decimals(decimals)
{
}

QValidator::State AmountValidator::validate(QString& input, int& pos) const
{
    const std::optional<AmountEdit> edit = regroupAmount(input, pos, m_decimals);
    if (!edit)
        return Invalid;
    input = edit->text;
    pos = edit->caret;
    return Acceptable;
}

QString amountDigits(const QString& grouped)
{
    QString digits;
    for (const QChar c : grouped) {
        if (isAsciiDigit(c))
            digits.append(c);
    }
    return digits;
}

bool hasCentimes(const QString& text)
{
    return hasFraction(amountParts(text));
}

std::optional<qint64> wholeAmount(const QString& text)
{
    const AmountParts parts = amountParts(text);
    if (parts.sign || hasFraction(parts) || (parts.units.isEmpty() && parts.decimals.isEmpty()))
        return std::nullopt;
    if (parts.units.isEmpty())
        return 0; // ",00"
    bool ok = false;
    const qint64 value = digitsOf(parts.units).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<core::format::Money> decimalAmount(const QString& text)
{
    const AmountParts parts = amountParts(text);
    if (parts.sign || (parts.units.isEmpty() && parts.decimals.isEmpty()))
        return std::nullopt;
    const std::optional<core::format::Money> amount =
        core::format::parseDecimalAmount(digitsOf(parts.units) + u'.' + digitsOf(parts.decimals));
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

FieldRule aboveZero()
{
    return rule(
        [](const QString& text) {
            const AmountParts parts = amountParts(text);
            if (parts.sign)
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

AmountField::AmountField(AmountDecimals decimals, QWidget* parent) : QLineEdit(parent), m_decimals(decimals)
{
    install(this, decimals);
}

void AmountField::install(QLineEdit* edit, AmountDecimals decimals)
{
    edit->setValidator(new AmountValidator(decimals, edit));
    edit->installEventFilter(new AmountDeleteKey(edit));
    // A whole-franc field takes a separator too: "25000,00" is typed as it is pasted.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

} // namespace core::ui
