#include "core/backend/Diagnostics.h"

#include <cstdio>

namespace core {

namespace {

void writeLine(const QByteArray& bytes)
{
    // One write per line keeps lines whole when several threads print.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

constexpr char kLogHex[] = "0123456789ABCDEF";

void appendHexByte(QByteArray& out, const char* prefix, unsigned char byte)
{
    out.append(prefix);
    out.append(kLogHex[byte >> 4]);
    out.append(kLogHex[byte & 0xF]);
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0 when there is none.
qsizetype sequenceLength(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    unsigned char low = 0x80;  // the allowed range of the second byte rules out overlong forms,
    unsigned char high = 0xBF; // surrogates and code points above U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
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

void appendEscaped(QByteArray& out, QByteArrayView outside)
{
    // Byte by byte, without a detour through QString: reply bodies can be megabytes long.
    const qsizetype size = outside.size();
    qsizetype i = 0;
    while (i < size) {
        // The usual case, printable ASCII, is copied in runs.
        qsizetype run = i;
        while (run < size && static_cast<unsigned char>(outside[run]) >= 0x20 &&
               static_cast<unsigned char>(outside[run]) < 0x7F)
            ++run;
        if (run > i) {
            out.append(outside.sliced(i, run - i));
            i = run;
            continue;
        }
        const auto byte = static_cast<unsigned char>(outside[i]);
        if (byte < 0x80) {
            switch (byte) {
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                appendHexByte(out, "\\x", byte);
                break;
            }
            ++i;
            continue;
        }
        const qsizetype length = sequenceLength(outside, i);
        if (length == 0) {
            appendHexByte(out, "\\x", byte);
            ++i;
        } else if (byte == 0xC2 && static_cast<unsigned char>(outside[i + 1]) < 0xA0) {
            appendHexByte(out, "\\u00", static_cast<unsigned char>(outside[i + 1]));
            i += length;
        } else {
            out.append(outside.sliced(i, length));
            i += length;
        }
    }
}

} // namespace

void diag(const QString& line)
{
    writeLine(line.toUtf8() + '\n');
}

void diag(const QString& head, QByteArrayView outside)
{
    QByteArray bytes = head.toUtf8();
    bytes.reserve(bytes.size() + outside.size() + 1);
    appendEscaped(bytes, outside);
    bytes.append('\n');
    writeLine(bytes);
}

QByteArray escapedForLog(QByteArrayView outside)
{
    QByteArray out;
    out.reserve(outside.size());
    appendEscaped(out, outside);
    return out;
}

} // namespace core
