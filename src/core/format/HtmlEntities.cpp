/*
 * Replaces character references in a text with the characters they stand for, in one pass from
 * left to right. The loop copies ordinary characters and hands each "&" to decodeAt, which reports
 * the replacement and how many characters to skip, or declines and leaves the "&" as it is. Names
 * and special numbers are looked up in the tables of the included file. A replacement goes
 * straight to the output and is not scanned again, so "&amp;lt;" gives "&lt;" and not "<".
 */
#include "core/format/HtmlEntities.h"

#include <algorithm>
#include <cstring>

namespace core::format {

namespace {

#include "core/format/HtmlEntityTable.inc"

const char* namedReference(const QByteArray& name)
{
    const auto* end = std::end(kHtmlEntities);
    // The binary search needs the table sorted by strcmp order. It stops at the first entry not
    // below the name, so equality is still checked afterwards.
    const auto* found =
        std::lower_bound(std::begin(kHtmlEntities), end, name.constData(),
                         [](const HtmlEntity& e, const char* n) { return std::strcmp(e.name, n) < 0; });
    return found != end && name == found->name ? found->utf8 : nullptr;
}

QString numericReference(char32_t number, bool overflow)
{
    const auto* fixEnd = std::end(kHtmlCharRefFixes);
    const auto* fix = std::find_if(std::begin(kHtmlCharRefFixes), fixEnd,
                                   [number](const HtmlCharRefFix& f) { return f.number == number; });
    // The fix table is asked before the range tests, so a number listed there gets its own
    // replacement. An overflowed number skips it, its digits being no longer known.
    if (!overflow && fix != fixEnd)
        return QString::fromUcs4(&fix->replacement, 1);
    if (overflow || (number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF)
        return QString(QChar(0xFFFD));
    // An empty result still counts as a decoded reference: the caller skips its characters and
    // nothing appears in their place.
    if (std::find(std::begin(kHtmlDroppedCodePoints), std::end(kHtmlDroppedCodePoints), number) !=
        std::end(kHtmlDroppedCodePoints))
        return {};
    return QString::fromUcs4(&number, 1);
}

bool endsName(QChar c)
{
    // "&" ends a name so that in "&foo&eacute;" the second reference gets its own turn.
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u' ' || c == u'<' || c == u'&' || c == u'#' ||
           c == u';';
}

// The reference that starts at text[at] == '&': its replacement and how many characters it takes;
// none when nothing there is a reference.
bool decodeAt(const QString& text, qsizetype at, QString* replacement, qsizetype* length)
{
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    if (i < size && text[i] == u'#') {
        const bool hex = i + 1 < size && (text[i + 1] == u'x' || text[i + 1] == u'X');
        i += hex ? 2 : 1;
        const qsizetype digitsStart = i;
        quint64 number = 0;
        bool overflow = false;
        for (; i < size; ++i) {
            const QChar c = text[i];
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c.unicode() - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c.unicode() - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c.unicode() - u'A' + 10;
            if (digit < 0)
                break;
            // Once past 0x10FFFF the number is pinned at 0x110000 and the flag stays set, so a run
            // of digits of whatever length cannot wrap round to a valid character.
            number = number * (hex ? 16 : 10) + quint64(digit);
            overflow = overflow || number > 0x10FFFF;
            if (overflow)
                number = 0x110000;
        }
        // "&#;" and "&#x" without digits are no reference; the caller then copies the "&" alone
        // and goes on with the next character.
        if (i == digitsStart)
            return false;
        if (i < size && text[i] == u';')
            ++i;
        *replacement = numericReference(char32_t(number), overflow);
        *length = i - at;
        return true;
    }
    qsizetype nameEnd = i;
    while (nameEnd < size && nameEnd - i < 32 && !endsName(text[nameEnd]))
        ++nameEnd;
    if (nameEnd == i)
        return false;
    const bool semicolon = nameEnd < size && text[nameEnd] == u';';
    // The ";" is part of the name looked up, since a name with it and the same name without it are
    // separate entries.
    const QByteArray name = text.mid(i, nameEnd - i).toUtf8() + (semicolon ? ";" : "");
    if (const char* whole = namedReference(name)) {
        *replacement = QString::fromUtf8(whole);
        *length = nameEnd - at + (semicolon ? 1 : 0);
        return true;
    }
    // The longest legacy name that starts the text, the rest kept: "&eacutex" is "éx".
    for (qsizetype n = nameEnd - i - (semicolon ? 0 : 1); n > 1; --n) {
        // With a ";" present the loop starts at the full name, not yet tried without it; otherwise
        // that lookup has just failed and it starts one shorter. The length n + 1 counts the "&".
        if (const char* prefix = namedReference(text.mid(i, n).toUtf8())) {
            *replacement = QString::fromUtf8(prefix);
            *length = n + 1;
            return true;
        }
    }
    return false;
}

} // namespace

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        QString replacement;
        qsizetype length = 0;
        if (text[i] == u'&' && decodeAt(text, i, &replacement, &length)) {
            decoded += replacement;
            i += length;
        } else {
            // Only one character is copied after a failed attempt, so "&&eacute;" gives "&é".
            decoded += text[i];
            ++i;
        }
    }
    return decoded;
}

} // namespace core::format
