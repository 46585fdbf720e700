/*
 * Percent-encodes text for requests and measures UTF-8 sequences in raw bytes. Both encoders go
 * through percentEncode and differ in the punctuation they keep and the blank they write. formBody
 * encodes names and values before joining them, so an '&' or '=' inside one cannot pass for a
 * separator. utf8SequenceLength works apart from these.
 */
#include "core/backend/Encoding.h"

#include <cstring>

namespace core {

namespace {

const char kHex[] = "0123456789ABCDEF";

bool isAlphaNumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Percent-encodes the UTF-8 bytes of value, keeping alphanumerics and the bytes of `kept` as they are.
QByteArray percentEncode(const QString& value, const char* kept, const QByteArray& blank)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // strchr also finds the terminator of `kept`, so without the '\0' test a NUL byte would go
        // out raw instead of as %00.
        if (isAlphaNumeric(c) || (c != '\0' && std::strchr(kept, c) != nullptr)) {
            out.append(c);
        } else if (c == ' ') {
            out.append(blank);
        } else {
            // Unsigned, since a negative char would index before kHex: 0xC3 gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(kHex[byte >> 4]);
            out.append(kHex[byte & 0x0F]);
        }
    }
    return out;
}

} // namespace

QByteArray formEncode(const QString& value)
{
    return percentEncode(value, "-._~", QByteArrayLiteral("+"));
}

QByteArray uriComponentEncode(const QString& value)
{
    return percentEncode(value, "-_.!~*'()", QByteArrayLiteral("%20"));
}

QByteArray formBody(const Fields& fields)
{
    QByteArray out;
    for (const auto& [name, value] : fields) {
        // Even an empty pair leaves "=", so a non-empty `out` means a pair came before.
        if (!out.isEmpty())
            out.append('&');
        out.append(formEncode(name));
        out.append('=');
        out.append(formEncode(value));
    }
    return out;
}

qsizetype utf8SequenceLength(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    // `at` must lie inside `text`; an ASCII byte there gives 0, so callers handle ASCII
    // themselves.
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte rules out overlong forms,
    unsigned char high = 0xBF; // surrogates and code points above U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would be the surrogate U+D800: A0 is above 9F, so it is refused.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = at + 2; i < at + length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace core
