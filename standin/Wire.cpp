/*
 * Cuts form data into fields, decodes it and tests field text against strict shapes. An
 * url-encoded body is first split into pairs that are still encoded, and only then is each name
 * and value decoded, so an escaped "&" or "=" inside a value cannot split it. The same split feeds
 * both the decoder and the UTF-8 check, so the two agree on what a field is. The text checks work
 * on whole code points and share one notion of a character that is no text. No state is kept
 * between calls except the compiled patterns.
 */
#include "Wire.h"

#include <QRegularExpression>
#include <QStringView>
#include <QTime>

#include <algorithm>

namespace standin {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

// The pairs of an url-encoded body, still encoded: "a=1&b=2&a=3" in order, duplicates kept, a name
// without "=" with an empty value, empty pairs ("a=1&&b=2") skipped.
QList<QPair<QByteArrayView, QByteArrayView>> rawFormPairs(QByteArrayView encoded)
{
    // The views point into the bytes behind `encoded`, which must outlive the returned list.
    QList<QPair<QByteArrayView, QByteArrayView>> pairs;
    qsizetype start = 0;
    // A trailing "&" makes `start` equal to the size: the last pair is then empty and skipped.
    // Without one, `start` ends one past the size and the loop stops.
    while (start <= encoded.size()) {
        qsizetype end = encoded.indexOf('&', start);
        if (end < 0)
            end = encoded.size();
        const QByteArrayView pair = encoded.sliced(start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype equals = pair.indexOf('=');
            if (equals < 0)
                pairs.append({pair, QByteArrayView()});
            else
                pairs.append({pair.first(equals), pair.sliced(equals + 1)});
        }
        start = end + 1;
    }
    return pairs;
}

} // namespace

QByteArray formBytes(QByteArrayView encoded)
{
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            // Both digits must lie inside the input: "%C3" decodes to one byte, while "%C" at the
            // end is kept as two characters.
            bytes.append(' ');
        } else if (c == '%' && i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 &&
                   hexValue(encoded[i + 2]) >= 0) {
            bytes.append(char(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2])));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    return bytes;
}

QString formDecode(QByteArrayView encoded)
{
    return QString::fromUtf8(formBytes(encoded));
}

std::optional<QString> firstNonUtf8FormField(QByteArrayView encoded)
{
    for (const auto& [name, value] : rawFormPairs(encoded)) {
        // The check needs the decoded bytes: fromUtf8() replaces malformed sequences, so the
        // finished text would no longer show that "%E9" alone is not UTF-8.
        if (!QByteArrayView(formBytes(name)).isValidUtf8() || !QByteArrayView(formBytes(value)).isValidUtf8())
            return formDecode(name);
    }
    return std::nullopt;
}

Pairs decodeFormPairs(QByteArrayView encoded)
{
    Pairs pairs;
    for (const auto& [name, value] : rawFormPairs(encoded))
        pairs.append({formDecode(name), formDecode(value)});
    return pairs;
}

std::optional<qint64> headCount(const QString& text)
{
    // Seven digits at most keep the conversion far from overflow, but still let 1000001 through,
    // which the comparison with kMaxHeadCount then refuses.
    static const QRegularExpression digits(QStringLiteral("^(0|[1-9][0-9]{0,6})$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const qint64 count = text.toLongLong();
    return count <= kMaxHeadCount ? std::optional<qint64>(count) : std::nullopt;
}

bool isTimeOfDay(const QString& text, bool seconds)
{
    static const QRegularExpression shortShape(QStringLiteral("^\\d{2}:\\d{2}$"));
    static const QRegularExpression longShape(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    if (!(seconds ? longShape : shortShape).match(text).hasMatch())
        return false;
    // The pattern settles only the shape: "24:00" matches it and is refused here.
    return QTime::fromString(text, seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")).isValid();
}

namespace {

// A control, format or private-use character: nothing a reader sees as text.
bool isNoText(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Other_PrivateUse;
}

} // namespace

bool isInvisibleCharacter(char32_t c)
{
    // The listed code points count as letters or symbols in Unicode, so neither the category test
    // nor isSpace() catches them.
    return isNoText(c) || QChar::isSpace(c) || c == 0x2800 || c == 0x115F || c == 0x1160 || c == 0x3164 ||
           c == 0xFFA0;
}

bool isBlank(QStringView text)
{
    // Code points rather than UTF-16 units, so that a surrogate pair is judged as one character.
    // Empty text is blank, as all_of() holds for an empty range.
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.cbegin(), characters.cend(), [](uint u) {
        const char32_t c = char32_t(u);
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:       // combining marks, variation selectors
        case QChar::Mark_SpacingCombining: // marks that take room, still of a character before them
        case QChar::Mark_Enclosing:
        case QChar::Other_NotAssigned: // noncharacters too
            return true;
        default:
            return isInvisibleCharacter(c);
        }
    });
}

bool isPlainLine(QStringView text)
{
    // Line feeds and tabs fall under the control characters, but the two separators have
    // categories of their own and are named apart. Empty text passes.
    const QList<uint> characters = text.toUcs4();
    return std::none_of(characters.cbegin(), characters.cend(), [](uint u) {
        const char32_t c = char32_t(u);
        return isNoText(c) || c == char32_t(QChar::LineSeparator) || c == char32_t(QChar::ParagraphSeparator);
    });
}

QByteArray mediaType(QByteArrayView contentTypeHeader)
{
    const qsizetype semicolon = contentTypeHeader.indexOf(';');
    // Trimming comes after the cut, so a blank before the semicolon goes too: "Text/HTML ;
    // charset=utf-8" gives "text/html".
    const QByteArrayView type = semicolon < 0 ? contentTypeHeader : contentTypeHeader.first(semicolon);
    return type.trimmed().toByteArray().toLower();
}

} // namespace standin
