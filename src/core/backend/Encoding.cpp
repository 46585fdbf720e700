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
        if (isAlphaNumeric(c) || (c != '\0' && std::strchr(kept, c) != nullptr)) {
            out.append(c);
        } else if (c == ' ') {
            out.append(blank);
        } else {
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
        if (!out.isEmpty())
            out.append('&');
        out.append(formEncode(name));
        out.append('=');
        out.append(formEncode(value));
    }
    return out;
}

} // namespace core
