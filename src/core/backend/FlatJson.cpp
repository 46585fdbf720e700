#include "core/backend/FlatJson.h"

#include "core/backend/Encoding.h"

#include <array>
#include <cstring>

namespace core {

namespace {

constexpr qsizetype kMaxKeys = 32;
// Beyond this a body is left to QJsonDocument, whose own limits then decide.
constexpr qsizetype kMaxBody = qsizetype(64) * 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A string's text between its quotes, checked: well-formed UTF-8 without a byte-order mark, no raw
// control character, and only the escapes that decode to one UTF-16 unit other than U+0000.
struct RawText {
    QByteArrayView bytes;
    bool escaped = false;
};

// The texts a key gave so far, shared by the records that give them again. A key whose texts keep
// changing (names, phones) soon stops being looked up.
class TextCache {
public:
    QString text(QByteArrayView bytes)
    {
        if (m_off)
            return QString::fromUtf8(bytes);
        for (int i = 0; i < m_count; ++i) {
            if (m_entries[i].bytes.size() == bytes.size() &&
                std::memcmp(m_entries[i].bytes.data(), bytes.data(), size_t(bytes.size())) == 0)
                return m_entries[i].text;
        }
        QString text = QString::fromUtf8(bytes);
        if (m_count == kSlots)
            m_off = true;
        else
            m_entries[m_count++] = {bytes, text};
        return text;
    }

private:
    static constexpr int kSlots = 8;
    struct Entry {
        QByteArrayView bytes;
        QString text;
    };
    std::array<Entry, kSlots> m_entries;
    int m_count = 0;
    bool m_off = false;
};

class Reader {
public:
    explicit Reader(QByteArrayView body) : m_p(body.data()), m_end(body.data() + body.size()) {}

    void skipBlanks()
    {
        while (m_p < m_end && isBlank(*m_p))
            ++m_p;
    }

    // The next character after blanks, taken when it is `c`.
    bool take(char c)
    {
        skipBlanks();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool atEnd()
    {
        skipBlanks();
        return m_p == m_end;
    }

    // After blanks: a string, read up to and past its closing quote.
    bool string(RawText* raw)
    {
        if (!take('"'))
            return false;
        const char* start = m_p;
        raw->escaped = false;
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                raw->bytes = QByteArrayView(start, m_p - start);
                ++m_p;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                if (!escape())
                    return false;
                raw->escaped = true;
            } else if (c < 0x80) {
                ++m_p;
            } else {
                const qsizetype length = utf8SequenceLength(QByteArrayView(m_p, m_end - m_p), 0);
                if (length == 0)
                    return false;
                // QJsonDocument drops a byte-order mark that starts a text without escapes and keeps
                // it anywhere else; QString::fromUtf8 drops one at the start of every piece it is
                // given. Such texts are left to QJsonDocument rather than matched mark by mark.
                if (length == 3 && std::memcmp(m_p, "\xef\xbb\xbf", 3) == 0)
                    return false;
                m_p += length;
            }
        }
        return false;
    }

    // After blanks: the literal `word`.
    bool literal(const char* word)
    {
        skipBlanks();
        const auto length = qsizetype(std::strlen(word));
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            return false;
        m_p += length;
        return true;
    }

    char peek()
    {
        skipBlanks();
        return m_p < m_end ? *m_p : '\0';
    }

private:
    bool escape()
    {
        if (m_end - m_p < 2)
            return false;
        switch (m_p[1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            m_p += 2;
            return true;
        case 'u': {
            const int unit = escapedUnit(m_p);
            if (unit <= 0 || (unit >= 0xD800 && unit <= 0xDFFF))
                return false;
            m_p += 6;
            return true;
        }
        default:
            return false;
        }
    }

public:
    // The unit of the \uXXXX at `at`, -1 when it is not one.
    int escapedUnit(const char* at) const
    {
        if (m_end - at < 6)
            return -1;
        int unit = 0;
        for (int i = 2; i < 6; ++i) {
            const int digit = hexDigit(at[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

private:
    const char* m_p;
    const char* m_end;
};

// A checked text with escapes, as QJsonDocument reads it.
QString unescaped(QByteArrayView bytes, const Reader& reader)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        while (run < bytes.size() && bytes[run] != '\\')
            ++run;
        if (run > i) {
            out.append(QString::fromUtf8(bytes.sliced(i, run - i)));
            i = run;
            continue;
        }
        const char kind = bytes[i + 1];
        switch (kind) {
        case 'b':
            out.append(QChar(u'\b'));
            break;
        case 'f':
            out.append(QChar(u'\f'));
            break;
        case 'n':
            out.append(QChar(u'\n'));
            break;
        case 'r':
            out.append(QChar(u'\r'));
            break;
        case 't':
            out.append(QChar(u'\t'));
            break;
        case 'u':
            out.append(QChar(char16_t(reader.escapedUnit(bytes.data() + i))));
            i += 6;
            continue;
        default: // " \ /
            out.append(QLatin1Char(kind));
            break;
        }
        i += 2;
    }
    return out;
}

} // namespace

bool readFlatRecords(QByteArrayView body, std::span<const QByteArrayView> keys,
                     const std::function<void(std::span<std::optional<QString>> values)>& take)
{
    if (body.size() > kMaxBody || keys.size() > size_t(kMaxKeys))
        return false;
    const auto keyCount = qsizetype(keys.size());
    std::array<std::optional<QString>, kMaxKeys> values;
    std::array<TextCache, kMaxKeys> caches;
    const std::span<std::optional<QString>> record(values.data(), keys.size());
    Reader reader(body);
    if (!reader.take('['))
        return false;
    if (reader.take(']'))
        return reader.atEnd();
    do {
        if (!reader.take('{'))
            return false;
        for (std::optional<QString>& value : record)
            value.reset();
        quint32 seen = 0;
        qsizetype expected = 0; // keys mostly come in the same order in every object
        if (!reader.take('}')) {
            do {
                RawText key;
                if (!reader.string(&key) || key.escaped || !reader.take(':'))
                    return false;
                qsizetype found = -1;
                for (qsizetype n = 0; n < keyCount; ++n) {
                    const qsizetype k = (expected + n) % keyCount;
                    if (keys[size_t(k)] == key.bytes) {
                        found = k;
                        break;
                    }
                }
                if (found >= 0) {
                    if (seen & (1u << found))
                        return false;
                    seen |= 1u << found;
                    expected = found + 1;
                }
                const char next = reader.peek();
                if (next == '"') {
                    RawText text;
                    if (!reader.string(&text))
                        return false;
                    if (found >= 0) {
                        values[size_t(found)] = text.escaped ? unescaped(text.bytes, reader)
                                                             : caches[size_t(found)].text(text.bytes);
                    }
                } else if (next != 'n' || !reader.literal("null")) {
                    return false;
                }
            } while (reader.take(','));
            if (!reader.take('}'))
                return false;
        }
        take(record);
    } while (reader.take(','));
    return reader.take(']') && reader.atEnd();
}

} // namespace core
