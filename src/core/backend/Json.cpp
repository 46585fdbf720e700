#include "core/backend/Json.h"

#include "core/backend/Encoding.h"
#include "core/format/Money.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

namespace {

// Qt's writer only writes arrays and objects, so a lone value goes through a one-element array.
QByteArray valueJson(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("un booléen");
    case QJsonValue::Double:
        return QStringLiteral("un nombre");
    case QJsonValue::String:
        return QStringLiteral("un texte");
    case QJsonValue::Array:
        return QStringLiteral("une liste");
    case QJsonValue::Object:
        return QStringLiteral("un objet");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("rien");
}

constexpr char kJsonHex[] = "0123456789abcdef";

void appendJsonEscape(QByteArray& out, char16_t unit)
{
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(kJsonHex[(unit >> shift) & 0xF]);
}

// A text as Qt's writer quotes it: the quote, the backslash and control characters escaped, the rest
// as UTF-8, and a lone surrogate as a \u escape.
void appendJsonString(QByteArray& out, QStringView text)
{
    out.append('"');
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    while (at != end) {
        // Plain ASCII, the usual case, is copied in runs.
        const char16_t* run = at;
        while (run != end && *run >= 0x20 && *run < 0x80 && *run != u'"' && *run != u'\\')
            ++run;
        if (run != at) {
            const qsizetype start = out.size();
            out.resize(start + (run - at));
            std::copy(at, run, out.data() + start);
            at = run;
            continue;
        }
        const char16_t unit = *at++;
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                out.append("\\\"");
                break;
            case u'\\':
                out.append("\\\\");
                break;
            case u'\b':
                out.append("\\b");
                break;
            case u'\f':
                out.append("\\f");
                break;
            case u'\n':
                out.append("\\n");
                break;
            case u'\r':
                out.append("\\r");
                break;
            case u'\t':
                out.append("\\t");
                break;
            default:
                appendJsonEscape(out, unit);
                break;
            }
        } else if (unit < 0x800) {
            out.append(char(0xC0 | (unit >> 6)));
            out.append(char(0x80 | (unit & 0x3F)));
        } else if (QChar::isHighSurrogate(unit) && at != end && QChar::isLowSurrogate(*at)) {
            const char32_t code = QChar::surrogateToUcs4(unit, *at++);
            out.append(char(0xF0 | (code >> 18)));
            out.append(char(0x80 | ((code >> 12) & 0x3F)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        } else if (QChar::isSurrogate(unit)) {
            appendJsonEscape(out, unit);
        } else {
            out.append(char(0xE0 | (unit >> 12)));
            out.append(char(0x80 | ((unit >> 6) & 0x3F)));
            out.append(char(0x80 | (unit & 0x3F)));
        }
    }
    out.append('"');
}

void appendJsonValue(QByteArray& out, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::String:
        appendJsonString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out.append('[');
        bool first = true;
        for (const QJsonValue element : value.toArray()) {
            if (!first)
                out.append(',');
            first = false;
            appendJsonValue(out, element);
        }
        out.append(']');
        break;
    }
    case QJsonValue::Object:
        appendCompactJson(out, value.toObject());
        break;
    case QJsonValue::Double: {
        // Whole numbers as they were read are written as integers; a real keeps Qt's own writing.
        const QCborValue number = QCborValue::fromJsonValue(value);
        if (number.isInteger())
            out.append(QByteArray::number(number.toInteger()));
        else
            out.append(valueJson(value));
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    }
}

// Beyond 2^63 a double has no exact qint64 and is written through its decimal expansion instead.
constexpr double kInt64Limit = 9223372036854775808.0;

// One pass over a JSON object's bytes that accepts only what the compact writer itself would write
// for the values read from them (see appendCompactJsonFromBytes), and finds where the object's own
// members lie; it stops at the first byte that could be written otherwise.
class CompactFormCheck {
public:
    // One member of the object, `"key":value`, and its key.
    struct Member {
        QByteArrayView key;
        QByteArrayView bytes;
    };

    explicit CompactFormCheck(QByteArrayView bytes) : m_bytes(bytes) {}

    // The object's members as they come, each already in the writer's form; false when the bytes are
    // not one such object. Its own keys may come in any order: the caller puts them in the writer's.
    bool members(QVarLengthArray<Member, 16>& members)
    {
        if (!take('{'))
            return false;
        if (take('}'))
            return m_at == m_bytes.size();
        while (true) {
            const qsizetype start = m_at;
            if (!plainKey())
                return false;
            const QByteArrayView key = m_bytes.sliced(start + 1, m_at - start - 2);
            if (!take(':') || !value(0))
                return false;
            members.append({key, m_bytes.sliced(start, m_at - start)});
            if (take('}'))
                return m_at == m_bytes.size();
            if (!take(','))
                return false;
        }
    }

private:
    // Deeper than this, the object is written instead: the check recurses once per level.
    static constexpr int kDeepest = 64;

    bool peek(char c) const { return m_at < m_bytes.size() && m_bytes[m_at] == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++m_at;
        return true;
    }

    bool value(int depth)
    {
        if (m_at >= m_bytes.size())
            return false;
        switch (m_bytes[m_at]) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return text();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return integer();
        }
    }

    // The reader keeps an object's keys sorted, one of each (the last one read), and the writer writes
    // them so: a nested object's keys must come in ascending order already. Plain ASCII keys without
    // escapes sort as their bytes do.
    bool object(int depth)
    {
        if (depth > kDeepest)
            return false;
        ++m_at; // '{'
        if (take('}'))
            return true;
        QByteArrayView previous;
        for (bool first = true;; first = false) {
            const qsizetype start = m_at;
            if (!plainKey())
                return false;
            const QByteArrayView key = m_bytes.sliced(start + 1, m_at - start - 2);
            if (!first && !(previous.compare(key) < 0))
                return false;
            previous = key;
            if (!take(':') || !value(depth))
                return false;
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool array(int depth)
    {
        if (depth > kDeepest)
            return false;
        ++m_at; // '['
        if (take(']'))
            return true;
        while (true) {
            if (!value(depth))
                return false;
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool word(QByteArrayView literal)
    {
        if (!m_bytes.sliced(m_at).startsWith(literal))
            return false;
        m_at += literal.size();
        return true;
    }

    // An integer as the writer writes the qint64 the reader makes of it: "-0", a fraction or an
    // exponent would be written otherwise (0, 1.0 as 1, 1e5 as 100000); 18 digits always fit.
    bool integer()
    {
        const qsizetype start = m_at;
        const bool negative = take('-');
        const auto digit = [this] {
            return m_at < m_bytes.size() && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9';
        };
        if (take('0')) {
            if (negative || digit())
                return false;
        } else {
            if (!digit())
                return false;
            while (digit())
                ++m_at;
        }
        if (m_at - start - (negative ? 1 : 0) > 18)
            return false;
        return !(peek('.') || peek('e') || peek('E'));
    }

    bool plainKey()
    {
        if (!take('"'))
            return false;
        while (m_at < m_bytes.size()) {
            const auto byte = static_cast<unsigned char>(m_bytes[m_at++]);
            if (byte == '"')
                return true;
            if (byte < 0x20 || byte >= 0x80 || byte == '\\')
                return false;
        }
        return false;
    }

    static int lowerHexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }

    // A text as appendJsonString writes it.
    bool text()
    {
        ++m_at; // '"'
        const qsizetype size = m_bytes.size();
        while (m_at < size) {
            const auto byte = static_cast<unsigned char>(m_bytes[m_at]);
            if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
                ++m_at;
                continue;
            }
            if (byte == '"') {
                ++m_at;
                return true;
            }
            if (byte == '\\') {
                if (m_at + 1 >= size)
                    return false;
                switch (m_bytes[m_at + 1]) {
                case '"':
                case '\\':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    m_at += 2;
                    continue;
                case 'u': {
                    // Only a control character without a short escape is written as \u00xx, in lower case.
                    if (m_at + 6 > size || m_bytes[m_at + 2] != '0' || m_bytes[m_at + 3] != '0')
                        return false;
                    const int high = lowerHexDigit(m_bytes[m_at + 4]);
                    const int low = lowerHexDigit(m_bytes[m_at + 5]);
                    const int unit = high * 16 + low;
                    if (high < 0 || high > 1 || low < 0 || unit == '\b' || unit == '\f' || unit == '\n' ||
                        unit == '\r' || unit == '\t')
                        return false;
                    m_at += 6;
                    continue;
                }
                default:
                    return false;
                }
            }
            if (byte < 0x20)
                return false;
            // The reader drops a byte-order mark that opens a text: one in a text is written again.
            const qsizetype length = utf8SequenceLength(m_bytes, m_at);
            if (length == 0 || m_bytes.sliced(m_at, length) == QByteArrayView("\xEF\xBB\xBF"))
                return false;
            m_at += length;
        }
        return false;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

void appendCompactJson(QByteArray& out, const QJsonObject& object)
{
    out.append('{');
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it != object.begin())
            out.append(',');
        appendJsonString(out, it.key());
        out.append(':');
        appendJsonValue(out, it.value());
    }
    out.append('}');
}

void appendCompactJson(QByteArray& out, const QJsonObject& object, QByteArrayView readFrom)
{
    if (readFrom.isEmpty() || !appendCompactJsonFromBytes(out, readFrom))
        appendCompactJson(out, object);
}

bool compactJsonSpans(QByteArrayView bytes, JsonSpans& spans)
{
    using Member = CompactFormCheck::Member;
    QVarLengthArray<Member, 16> members;
    if (!CompactFormCheck(bytes).members(members))
        return false;
    const auto byKey = [](const Member& a, const Member& b) { return a.key.compare(b.key) < 0; };
    // A reply mostly gives its keys in an order of its own: the members go in the writer's order.
    const bool inOrder = std::is_sorted(members.begin(), members.end(), byKey);
    if (!inOrder)
        std::sort(members.begin(), members.end(), byKey);
    // A key given twice keeps only its last value when read: left to the writer.
    for (qsizetype i = 1; i < members.size(); ++i) {
        if (members[i - 1].key == members[i].key)
            return false;
    }
    if (inOrder) {
        spans.append(bytes);
        return true;
    }
    // A member is taken with the '{', ',' or '}' beside it in the bytes where the line has the same
    // there, and members that follow one another in both orders make one span.
    const auto add = [&spans](const char* from, const char* to) {
        if (!spans.isEmpty() && spans.last().data() + spans.last().size() == from)
            spans.last() = QByteArrayView(spans.last().data(), to);
        else
            spans.append(QByteArrayView(from, to));
    };
    const auto addText = [&spans](QByteArrayView text) { spans.append(text); };
    for (qsizetype i = 0; i < members.size(); ++i) {
        const char* from = members[i].bytes.data();
        // In compact bytes, a member is followed by ',' or '}', and the first is preceded by '{'.
        const char* to = from + members[i].bytes.size();
        if (i == 0) {
            if (from == bytes.data() + 1)
                --from;
            else
                addText("{");
        }
        const char next = i + 1 < members.size() ? ',' : '}';
        if (*to == next) {
            add(from, to + 1);
        } else {
            add(from, to);
            addText(next == ',' ? QByteArrayView(",") : QByteArrayView("}"));
        }
    }
    return true;
}

bool appendCompactJsonFromBytes(QByteArray& out, QByteArrayView bytes)
{
    JsonSpans spans;
    if (!compactJsonSpans(bytes, spans))
        return false;
    for (const QByteArrayView span : spans)
        out.append(span);
    return true;
}

JsonObjectWriter& JsonObjectWriter::add(const QString& key, const QJsonValue& value)
{
    m_entries.append({key, value});
    return *this;
}

JsonObjectWriter& JsonObjectWriter::add(const QString& key, const JsonObjectWriter& nested)
{
    m_entries.append({key, nested.toJson()});
    return *this;
}

JsonObjectWriter& JsonObjectWriter::addReal(const QString& key, const format::Money& amount)
{
    m_entries.append({key, amount.realText().toLatin1()});
    return *this;
}

QByteArray JsonObjectWriter::toJson() const
{
    QByteArray out("{");
    bool first = true;
    for (const auto& [key, value] : m_entries) {
        if (!first)
            out.append(',');
        first = false;
        out.append(valueJson(QJsonValue(key)));
        out.append(':');
        if (const auto* json = std::get_if<QJsonValue>(&value))
            out.append(valueJson(*json));
        else
            out.append(std::get<QByteArray>(value));
    }
    out.append('}');
    return out;
}

bool isJsonTrue(const QJsonValue& value)
{
    return value.isBool() && value.toBool();
}

std::optional<QString> textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // A reply integer beyond 2^53 is kept exactly by Qt as a qint64: read it as such.
        const double d = value.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < kInt64Limit)
            return QString::number(value.toInteger());
        return numberText(d);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
    case QJsonValue::Array:
    case QJsonValue::Object:
        break;
    }
    return std::nullopt;
}

std::optional<qint64> intFromTextForm(const QJsonValue& value)
{
    const std::optional<QString> text = textForm(value);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == u'-' || trimmed[i] == u'+')) {
        negative = trimmed[i] == u'-';
        ++i;
    }
    if (i == trimmed.size())
        return std::nullopt;
    // Accumulated as a negative number so that the smallest qint64 fits.
    qint64 result = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (result < (kMin + digit) / 10)
            return std::nullopt;
        result = result * 10 - digit;
    }
    if (!negative) {
        if (result == kMin)
            return std::nullopt;
        result = -result;
    }
    return result;
}

std::optional<qint64> jsonInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Qt keeps a reply integer exactly, as a qint64 (beyond 2^53 too): read it as such.
    const QVariant stored = value.toVariant();
    if (stored.typeId() == QMetaType::LongLong)
        return stored.toLongLong();
    const double number = value.toDouble();
    // -2^63 is the one bound a qint64 reaches; 2^63 it does not.
    if (!std::isfinite(number) || number != std::trunc(number) || number < -kInt64Limit ||
        number >= kInt64Limit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<qint64> jsonId(const QJsonValue& value)
{
    if (value.isDouble())
        return jsonInteger(value);
    if (value.isString())
        return intFromTextForm(value);
    return std::nullopt;
}

std::optional<QString> jsonIdText(const QJsonValue& value)
{
    const std::optional<qint64> id = jsonId(value);
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

std::optional<QString> optText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    throw DecodeError(QStringLiteral("« %1 » : un texte était attendu, reçu %2").arg(key, typeName(value)));
}

QJsonValue parseJson(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return document.object();
        return document.array();
    }
    // Qt only reads arrays and objects at the top: a lone value is read inside an array.
    QJsonParseError wrappedError;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &wrappedError);
    if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    // Qt's words name the parser's fault, not the reply's: the reader is told what was wrong in ours.
    throw FormatError(replyFault::notJson());
}

QJsonObject parseJsonObject(const QByteArray& body)
{
    const QJsonValue value = parseJson(body);
    if (!value.isObject())
        throw DecodeError(QStringLiteral("un objet JSON était attendu, reçu %1").arg(typeName(value)));
    return value.toObject();
}

} // namespace core
