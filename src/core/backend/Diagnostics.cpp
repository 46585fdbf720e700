#include "core/backend/Diagnostics.h"

#include "core/backend/Encoding.h"
#include "core/backend/Json.h"

#include <cstdio>
#include <utility>

namespace core {

namespace {

// The lines of this thread's DiagBatch, while one lives, and whether they are kept rather than written.
thread_local QByteArray* t_diagBatch = nullptr;
thread_local bool t_diagKeep = false;
constexpr qsizetype kDiagBatchSpill = 256 * 1024;

void spillDiagBatch()
{
    std::fwrite(t_diagBatch->constData(), 1, static_cast<size_t>(t_diagBatch->size()), stdout);
    std::fflush(stdout);
    t_diagBatch->resize(0);
}

// Part of a line, written by the line's end.
void writePiece(QByteArrayView bytes)
{
    if (t_diagBatch)
        t_diagBatch->append(bytes);
    else
        std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// Whole lines. A batch takes them as views, so that it never shares a line and drops its room for
// the next ones.
void writeLines(QByteArrayView bytes)
{
    if (t_diagBatch) {
        t_diagBatch->append(bytes);
        if (!t_diagKeep && t_diagBatch->size() >= kDiagBatchSpill)
            spillDiagBatch();
        return;
    }
    // One write per line keeps lines whole when several threads print.
    std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// One line, which `write` appends to a buffer, and its end: straight into the batch, else gathered
// for one write.
template <typename Write> void writeLine(Write write)
{
    if (t_diagBatch) {
        write(*t_diagBatch);
        writeLines("\n");
        return;
    }
    QByteArray line;
    write(line);
    line.append('\n');
    writeLines(line);
}

constexpr char kLogHex[] = "0123456789ABCDEF";

void appendHexByte(QByteArray& out, const char* prefix, unsigned char byte)
{
    out.append(prefix);
    out.append(kLogHex[byte >> 4]);
    out.append(kLogHex[byte & 0xF]);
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
        const qsizetype length = utf8SequenceLength(outside, i);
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
    writeLine([&](QByteArray& out) { out.append(QByteArrayView(line.toUtf8())); });
}

void diag(const QString& head, const QJsonObject& object, QByteArrayView readFrom)
{
    writeLine([&](QByteArray& out) {
        out.append(QByteArrayView(head.toUtf8()));
        appendCompactJson(out, object, readFrom);
    });
}

void diag(const QString& head, QByteArrayView outside)
{
    // A body of megabytes is escaped and written a piece at a time, with no copy of its size; the
    // stream stays locked meanwhile, so the line is still whole when several threads print.
    constexpr qsizetype kPiece = 64 * 1024;
    const auto continues = [&](qsizetype i) {
        return (static_cast<unsigned char>(outside[i]) & 0xC0) == 0x80;
    };
    flockfile(stdout);
    QByteArray bytes = head.toUtf8();
    bytes.reserve(bytes.size() + qMin(outside.size(), kPiece) * 2 + 1);
    qsizetype at = 0;
    while (outside.size() - at > kPiece) {
        // A piece ends before a byte that starts something, so that no UTF-8 sequence runs across;
        // after three bytes that all continue one, none can.
        qsizetype end = at + kPiece;
        qsizetype cut = end;
        while (cut > end - 3 && continues(cut))
            --cut;
        if (!continues(cut))
            end = cut;
        appendEscaped(bytes, outside.sliced(at, end - at));
        writePiece(bytes);
        bytes.resize(0);
        at = end;
    }
    appendEscaped(bytes, outside.sliced(at));
    bytes.append('\n');
    writeLines(bytes);
    funlockfile(stdout);
}

DiagBatch::DiagBatch(Mode mode) : m_mode(mode)
{
    if (!t_diagBatch) {
        // Room for a spill's worth from the start, kept across spills.
        m_bytes.reserve(kDiagBatchSpill);
        t_diagBatch = &m_bytes;
        t_diagKeep = mode == Mode::Keep;
        m_owner = true;
    }
}

DiagBatch::~DiagBatch()
{
    if (!m_owner)
        return;
    if (m_mode == Mode::Write && !m_bytes.isEmpty())
        spillDiagBatch();
    t_diagBatch = nullptr;
    t_diagKeep = false;
}

QByteArray DiagBatch::take()
{
    return std::exchange(m_bytes, QByteArray());
}

void diagLines(const QByteArray& lines)
{
    if (!lines.isEmpty())
        writeLines(lines);
}

QByteArray escapedForLog(QByteArrayView outside)
{
    QByteArray out;
    out.reserve(outside.size());
    appendEscaped(out, outside);
    return out;
}

} // namespace core
