#include "core/backend/Diagnostics.h"

#include "core/backend/Encoding.h"
#include "core/backend/Json.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace core {

namespace {

// The lines of this thread's DiagBatch, while one lives: gathered for writing, or kept (with the bytes
// its lines may hold as they are).
thread_local QByteArray* t_diagBatch = nullptr;
thread_local DiagLines* t_diagKept = nullptr;
thread_local QByteArrayView t_diagLasting;
constexpr qsizetype kDiagBatchSpill = 256 * 1024;
// A line's end, held as it is by kept lines.
constexpr QByteArrayView kLineEnd("\n");

void spillDiagBatch()
{
    std::fwrite(t_diagBatch->constData(), 1, static_cast<size_t>(t_diagBatch->size()), stdout);
    std::fflush(stdout);
    t_diagBatch->resize(0);
}

// Part of a line, written by the line's end.
void writePiece(QByteArrayView bytes)
{
    if (t_diagKept)
        t_diagKept->copy(bytes);
    else if (t_diagBatch)
        t_diagBatch->append(bytes);
    else
        std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// Whole lines. A batch takes them as views, so that it never shares a line and drops its room for
// the next ones.
void writeLines(QByteArrayView bytes)
{
    if (t_diagKept) {
        t_diagKept->copy(bytes);
        return;
    }
    if (t_diagBatch) {
        t_diagBatch->append(bytes);
        if (t_diagBatch->size() >= kDiagBatchSpill)
            spillDiagBatch();
        return;
    }
    // One write per line keeps lines whole when several threads print.
    std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// One line, which `write` appends to a buffer, and its end: straight into a batch that writes, else
// gathered for one write or one copy.
template <typename Write> void writeLine(Write write)
{
    if (t_diagBatch) {
        write(*t_diagBatch);
        writeLines("\n");
        return;
    }
    // Room kept from line to line.
    thread_local QByteArray line;
    line.resize(0);
    write(line);
    line.append('\n');
    writeLines(line);
    if (line.capacity() > kDiagBatchSpill)
        line = QByteArray();
}

// Whether `inner` lies wholly inside `outer`.
bool liesInside(QByteArrayView inner, QByteArrayView outer)
{
    const std::less_equal<const char*> notAfter;
    return !outer.isEmpty() && notAfter(outer.data(), inner.data()) &&
           notAfter(inner.data() + inner.size(), outer.data() + outer.size());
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
    if (t_diagKept) {
        t_diagKept->copyText(line, true);
        return;
    }
    writeLine([&](QByteArray& out) { out.append(QByteArrayView(line.toUtf8())); });
}

void diag(const QString& head, const QJsonObject& object, QByteArrayView readFrom)
{
    if (t_diagKept && !readFrom.isEmpty() && liesInside(readFrom, t_diagLasting)) {
        // The line holds the bytes read where they already are its JSON.
        JsonSpans spans;
        if (compactJsonSpans(readFrom, spans)) {
            t_diagKept->copyText(head);
            for (const QByteArrayView span : spans)
                t_diagKept->refer(span);
            t_diagKept->refer(kLineEnd);
            return;
        }
    }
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

DiagLines::DiagLines(DiagLines&& other) noexcept
{
    *this = std::move(other);
}

DiagLines& DiagLines::operator=(DiagLines&& other) noexcept
{
    if (this != &other) {
        m_pieces = std::exchange(other.m_pieces, {});
        m_count = std::exchange(other.m_count, 0);
        m_blocks = std::exchange(other.m_blocks, {});
        m_blockUsed = std::exchange(other.m_blockUsed, kBlockBytes);
        m_texts = std::exchange(other.m_texts, {});
        m_nextText = std::exchange(other.m_nextText, 0);
    }
    return *this;
}

void DiagLines::append(QByteArrayView piece)
{
    // Bytes that follow the last piece's in memory lengthen it.
    if (m_count > 0) {
        Piece& last = m_pieces.back()[std::size_t((m_count - 1) % kPiecesPerChunk)];
        if (last.data + last.size == piece.data()) {
            last.size += piece.size();
            return;
        }
    }
    if (m_count == qsizetype(m_pieces.size()) * kPiecesPerChunk)
        m_pieces.push_back(std::make_unique_for_overwrite<Piece[]>(std::size_t(kPiecesPerChunk)));
    m_pieces.back()[std::size_t(m_count % kPiecesPerChunk)] = {piece.data(), piece.size()};
    ++m_count;
}

void DiagLines::newBlock()
{
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(std::size_t(kBlockBytes)));
    m_blockUsed = 0;
}

void DiagLines::copy(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        if (m_blockUsed == kBlockBytes)
            newBlock();
        char* at = m_blocks.back().get() + m_blockUsed;
        const qsizetype size = qMin(bytes.size(), kBlockBytes - m_blockUsed);
        std::memcpy(at, bytes.data(), std::size_t(size));
        m_blockUsed += size;
        append(QByteArrayView(at, size));
        bytes = bytes.sliced(size);
    }
}

void DiagLines::copyText(const QString& text, bool endsLine)
{
    for (const CopiedText& copied : m_texts) {
        if (!copied.bytes.isEmpty() && copied.endsLine == endsLine && copied.text == text) {
            append(copied.bytes);
            return;
        }
    }
    QByteArray bytes = text.toUtf8();
    if (endsLine)
        bytes.append('\n');
    if (bytes.size() > kBlockBytes) {
        copy(bytes);
        return;
    }
    if (bytes.isEmpty())
        return;
    // Whole in one block, to be held again as one piece.
    if (bytes.size() > kBlockBytes - m_blockUsed)
        newBlock();
    char* at = m_blocks.back().get() + m_blockUsed;
    std::memcpy(at, bytes.constData(), std::size_t(bytes.size()));
    m_blockUsed += bytes.size();
    const QByteArrayView copy(at, bytes.size());
    m_texts[std::size_t(m_nextText)] = {text, endsLine, copy};
    m_nextText = (m_nextText + 1) % kTextsKept;
    append(copy);
}

void DiagLines::refer(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        append(bytes);
}

QByteArray DiagLines::joined() const
{
    qsizetype size = 0;
    forEach([&](QByteArrayView piece) { size += piece.size(); });
    QByteArray bytes;
    bytes.reserve(size);
    forEach([&](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

DiagBatch::DiagBatch(Mode mode) : m_mode(mode)
{
    if (t_diagBatch || t_diagKept)
        return;
    if (mode == Mode::Keep) {
        t_diagKept = &m_kept;
    } else {
        // Room for a spill's worth from the start, kept across spills.
        m_bytes.reserve(kDiagBatchSpill);
        t_diagBatch = &m_bytes;
    }
    m_owner = true;
}

DiagBatch::DiagBatch(Mode mode, QByteArrayView lasting) : DiagBatch(mode)
{
    if (m_owner && mode == Mode::Keep)
        t_diagLasting = lasting;
}

DiagBatch::~DiagBatch()
{
    if (!m_owner)
        return;
    if (m_mode == Mode::Write && !m_bytes.isEmpty())
        spillDiagBatch();
    t_diagBatch = nullptr;
    t_diagKept = nullptr;
    t_diagLasting = {};
}

QByteArray DiagBatch::take()
{
    if (m_mode == Mode::Keep)
        return takeLines().joined();
    return std::exchange(m_bytes, QByteArray());
}

DiagLines DiagBatch::takeLines()
{
    return std::exchange(m_kept, DiagLines());
}

void diagLines(const QByteArray& lines)
{
    if (!lines.isEmpty())
        writeLines(lines);
}

void diagLines(const DiagLines& lines)
{
    if (lines.isEmpty())
        return;
    if (t_diagBatch || t_diagKept) {
        lines.forEach([](QByteArrayView piece) { writeLines(piece); });
        return;
    }
    // Gathered a bounded piece at a time, each written whole; the stream stays locked meanwhile, so
    // that the lines stay whole when several threads print.
    thread_local QByteArray piece;
    piece.reserve(kDiagBatchSpill);
    flockfile(stdout);
    lines.forEach([&](QByteArrayView bytes) {
        while (!bytes.isEmpty()) {
            const qsizetype size = qMin(bytes.size(), kDiagBatchSpill - piece.size());
            piece.append(bytes.first(size));
            bytes = bytes.sliced(size);
            if (piece.size() == kDiagBatchSpill) {
                std::fwrite(piece.constData(), 1, static_cast<size_t>(piece.size()), stdout);
                piece.resize(0);
            }
        }
    });
    std::fwrite(piece.constData(), 1, static_cast<size_t>(piece.size()), stdout);
    piece.resize(0);
    std::fflush(stdout);
    funlockfile(stdout);
}

QByteArray escapedForLog(QByteArrayView outside)
{
    QByteArray out;
    out.reserve(outside.size());
    appendEscaped(out, outside);
    return out;
}

} // namespace core
