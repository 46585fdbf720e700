#include "core/ui/AmountField.h"

#include <QKeyEvent>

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

std::optional<AmountEdit> regroupWhole(const QString& proposed, int caret)
{
    if (proposed.contains(u'.') || proposed.contains(u',')) {
        // A pasted amount written with a mark: read it by value, never as its digits run together.
        const std::optional<core::format::Money> value = core::format::amountAsWritten(proposed);
        if (value && (value->isOutOfRange() || !value->isWhole()))
            return std::nullopt;
        if (value) {
            const QString digits = value->decimalText();
            qsizetype digitsBefore = 0;
            for (qsizetype i = 0; i < std::min<qsizetype>(caret, proposed.size()); ++i)
                digitsBefore += isAsciiDigit(proposed[i]) ? 1 : 0;
            qsizetype zeros = 0;
            const QString text = groupedIntegerPart(digits, &zeros);
            return AmountEdit{text, caretAfter(text, std::min(digitsBefore, digits.size()))};
        }
    }
    QString digits;
    qsizetype digitsBefore = 0;
    for (qsizetype i = 0; i < proposed.size(); ++i) {
        if (!isAsciiDigit(proposed[i]))
            continue;
        digits.append(proposed[i]);
        if (i < caret)
            ++digitsBefore;
    }
    qsizetype zeros = 0;
    const QString text = groupedIntegerPart(digits, &zeros);
    return AmountEdit{text, caretAfter(text, std::max<qsizetype>(0, digitsBefore - zeros))};
}

// Points in a decimal amount without a comma are read as people write them: "25000.00" and "1500.5"
// have a decimal point, which becomes the comma, and "25.000" a thousands one, which goes; so a pasted
// amount keeps its value and a typed point starts the decimals. Beside a comma a point only groups.
QString withDecimalComma(const QString& proposed, int* caret)
{
    const qsizetype mark = core::format::decimalMarkAsWritten(proposed);
    QString text;
    for (qsizetype i = 0; i < proposed.size(); ++i) {
        const QChar c = proposed[i];
        if (i == mark)
            text.append(u',');
        else if (c != u'.' && c != u',')
            text.append(c);
        else if (i < *caret)
            --*caret;
    }
    return text;
}

AmountEdit regroupDecimal(const QString& typed, int caret)
{
    const QString proposed =
        typed.contains(u'.') && !typed.contains(u',') ? withDecimalComma(typed, &caret) : typed;
    QString kept;
    qsizetype keptBefore = 0;
    for (qsizetype i = 0; i < proposed.size(); ++i) {
        if (!isAsciiDigit(proposed[i]) && proposed[i] != u',')
            continue;
        kept.append(proposed[i]);
        if (i < caret)
            ++keptBefore;
    }
    const qsizetype firstComma = kept.indexOf(u',');
    const QString whole = firstComma < 0 ? kept : kept.left(firstComma);
    qsizetype zeros = 0;
    QString text = groupedIntegerPart(whole, &zeros);
    if (firstComma < 0)
        return {text, caretAfter(text, std::max<qsizetype>(0, keptBefore - zeros))};

    const qsizetype secondComma = kept.indexOf(u',', firstComma + 1);
    const QString decimals =
        kept.mid(firstComma + 1, secondComma < 0 ? -1 : secondComma - firstComma - 1).left(2);
    const qsizetype wholeLength = text.size();
    text += u',' + decimals;
    if (keptBefore <= firstComma)
        return {text, caretAfter(text, std::max<qsizetype>(0, keptBefore - zeros))};
    const qsizetype intoDecimals = std::min(keptBefore - firstComma - 1, decimals.size());
    return {text, int(wholeLength + 1 + intoDecimals)};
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
    if (decimals == AmountDecimals::None)
        return regroupWhole(proposed, caret);
    return regroupDecimal(proposed, caret);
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

std::optional<qint64> wholeAmount(const QString& grouped)
{
    const QString digits = amountDigits(grouped);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<core::format::Money> decimalAmount(const QString& grouped)
{
    QString text = grouped;
    text.remove(QChar(0x202F));
    text.replace(u',', u'.');
    const std::optional<core::format::Money> amount = core::format::parseDecimalAmount(text);
    if (amount && amount->isOutOfRange())
        return std::nullopt;
    return amount;
}

AmountField::AmountField(AmountDecimals decimals, QWidget* parent) : QLineEdit(parent), m_decimals(decimals)
{
    install(this, decimals);
}

void AmountField::install(QLineEdit* edit, AmountDecimals decimals)
{
    edit->setValidator(new AmountValidator(decimals, edit));
    edit->installEventFilter(new AmountDeleteKey(edit));
    edit->setInputMethodHints(decimals == AmountDecimals::None ? Qt::ImhDigitsOnly
                                                               : Qt::ImhFormattedNumbersOnly);
}

} // namespace core::ui
