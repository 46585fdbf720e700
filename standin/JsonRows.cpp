/*
 * Writes query rows as JSON text without building JSON objects in between. writeJsonRows scans the
 * database and lets a callback append each row to the buffer, for which appendTextColumns and
 * appendTextValue write columns as strings through appendJsonString. jsonRows is the same with no
 * flushing, and returns the whole text at once.
 */
#include "JsonRows.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace standin {

namespace {

// Enough for a large list in one allocation.
constexpr qsizetype kInitialListBytes = 256 * 1024;

// Text that is not valid UTF-8, or that starts with a byte order mark, read as QString::fromUtf8 reads
// it: bad bytes replaced, the leading mark dropped.
void appendDecodedString(QByteArray& out, QByteArrayView bytes)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromUtf8(bytes.data(), bytes.size())})
                                 .toJson(QJsonDocument::Compact);
    out.append(array.constData() + 1, array.size() - 2);
}

char hexDigit(uchar value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

} // namespace

void appendJsonString(QByteArray& out, QByteArrayView utf8)
{
    if (utf8.startsWith("\xEF\xBB\xBF") || !utf8.isValidUtf8()) {
        appendDecodedString(out, utf8);
        return;
    }
    out.append('"');
    const char* run = utf8.data();
    const char* const end = utf8.data() + utf8.size();
    for (const char* p = run; p != end; ++p) {
        // Unsigned, because the bytes of a multi-byte character would be negative in a signed char
        // and pass for control characters.
        const auto c = uchar(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Copies the plain bytes gathered so far in one go. For a"b this appends a, then the
        // escaped quote; b goes out after the loop.
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hexDigit(c >> 4), hexDigit(c & 0xf)};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

void appendTextValue(QByteArray& out, const SqlRow& row, int column)
{
    switch (row.type(column)) {
    case SqlRow::Type::Null:
        out.append("\"\"", 2);
        break;
    case SqlRow::Type::Float: {
        // QVariant's own shortest form, which SQLite's text does not follow.
        const QByteArray text = row.value(column).toString().toUtf8();
        appendJsonString(out, text);
        break;
    }
    default:
        appendJsonString(out, row.bytes(column));
    }
}

void appendTextColumns(QByteArray& out, const SqlRow& row, int first, std::initializer_list<const char*> keys)
{
    // Columns are matched to keys by position alone, so the keys must follow the order of the
    // SELECT.
    int column = first;
    for (const char* key : keys) {
        out.append(",\"", 2).append(key).append("\":", 2);
        appendTextValue(out, row, column++);
    }
}

bool writeJsonRows(Database& db, const QString& sql, const QVariantList& params, QByteArrayView open,
                   QByteArrayView close, const std::function<bool(QByteArray&, const SqlRow&)>& writeRow,
                   QByteArray& out, const std::function<void(QByteArray&)>& flush, qsizetype flushAt)
{
    out.append(open);
    bool first = true;
    const SqlResult scanned = db.scan(sql, params, [&](const SqlRow& row) {
        // Taken before the comma, so that truncating to it removes the comma along with whatever a
        // left-out row had written.
        const qsizetype before = out.size();
        if (!first)
            out.append(',');
        if (writeRow(out, row))
            first = false;
        else
            out.truncate(before);
        // Flushing only between rows keeps `before` valid: it is measured anew in the emptied
        // buffer.
        if (flush && out.size() >= flushAt)
            flush(out);
    });
    // Without `close` the text is left incomplete; jsonRows drops it, while a caller that flushes
    // has to deal with what it already sent.
    if (!scanned.ok)
        return false;
    out.append(close);
    return true;
}

std::optional<QByteArray> jsonRows(Database& db, const QString& sql, const QVariantList& params,
                                   QByteArrayView open, QByteArrayView close,
                                   const std::function<bool(QByteArray&, const SqlRow&)>& writeRow)
{
    QByteArray out;
    out.reserve(kInitialListBytes);
    if (!writeJsonRows(db, sql, params, open, close, writeRow, out, nullptr, 0))
        return std::nullopt;
    return out;
}

} // namespace standin
