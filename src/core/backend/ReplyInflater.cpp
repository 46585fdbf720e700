#include "core/backend/ReplyInflater.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace core {

namespace {

// The output is taken out of zlib this much at a time: the cap is checked before each piece is kept.
constexpr qsizetype kInflatePiece = 64 * 1024;
// A deflate body whose first bytes were read this far as zlib's wrapper without an error has it.
constexpr qint64 kWrapperSettledBytes = 64 * 1024;

} // namespace

struct StreamInflater::Zlib {
    z_stream stream{};
    bool open = false;
};

StreamInflater::StreamInflater(const QByteArray& encoding, qint64 cap) : m_zlib(new Zlib), m_cap(cap)
{
    const bool gzip = encoding == "gzip" || encoding == "x-gzip";
    m_deflate = encoding == "deflate";
    if (gzip || m_deflate)
        open(false);
    else
        m_refused = true; // an encoding this client does not read
}

StreamInflater::~StreamInflater()
{
    if (m_zlib->open)
        inflateEnd(&m_zlib->stream);
}

void StreamInflater::open(bool raw)
{
    if (m_zlib->open)
        inflateEnd(&m_zlib->stream);
    m_zlib->stream = z_stream{};
    m_raw = raw;
    // 15 + 32: the largest window, the gzip or zlib header recognised by itself; -15: no header.
    m_zlib->open = inflateInit2(&m_zlib->stream, raw ? -15 : 15 + 32) == Z_OK;
    if (!m_zlib->open)
        refuse(Inflation::Corrupt);
}

void StreamInflater::refuse(Inflation why)
{
    m_refused = true;
    m_refusal = why;
    // Nothing more of the body is kept: a refused one is dropped at once, whatever its size.
    m_body = QByteArray();
    m_head = QByteArray();
    if (m_zlib->open) {
        inflateEnd(&m_zlib->stream);
        m_zlib->open = false;
    }
}

void StreamInflater::feed(QByteArrayView bytes, const std::atomic<bool>* stop)
{
    if (bytes.isEmpty())
        return;
    m_fed = true;
    if (m_refused)
        return;
    if (!m_settled)
        m_head.append(bytes.constData(), bytes.size());
    inflateSome(bytes, stop);
}

void StreamInflater::inflateSome(QByteArrayView bytes, const std::atomic<bool>* stop)
{
    z_stream& stream = m_zlib->stream;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    char piece[kInflatePiece];
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        if (m_ended) {
            if (stream.avail_in == 0)
                return;
            // Another gzip member follows.
            inflateReset(&stream);
            m_ended = false;
        }
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = uInt(sizeof piece);
        const int code = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof piece - stream.avail_out);
        if (produced > 0) {
            const qint64 needed = qint64(m_body.size()) + produced;
            if (needed > m_cap)
                return refuse(Inflation::TooLarge);
            // Grown by doubling as usual, but never past the cap: a body at the cap holds no more.
            if (needed > m_body.capacity())
                m_body.reserve(qsizetype(std::min(m_cap, std::max(needed, qint64(m_body.capacity()) * 2))));
            m_body.append(piece, produced);
        }
        if (!m_settled && (stream.total_out > 0 || qint64(stream.total_in) >= kWrapperSettledBytes)) {
            m_settled = true;
            m_head = QByteArray();
        }
        if (code == Z_STREAM_END) {
            m_ended = true;
            continue;
        }
        if (code != Z_OK && code != Z_BUF_ERROR) {
            if (m_deflate && !m_raw && !m_settled) {
                // Some servers send a deflate body without its zlib wrapper: read again from the start.
                const QByteArray head = std::exchange(m_head, QByteArray());
                m_settled = true;
                open(true);
                if (!m_refused)
                    inflateSome(head, stop);
                return;
            }
            return refuse(Inflation::Corrupt);
        }
        // Every byte that came was read and the stream wants more.
        if (code == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out > 0))
            return;
    }
}

Inflation StreamInflater::finish() const
{
    if (m_refused)
        return m_fed ? m_refusal : Inflation::Whole;
    // Nothing came at all: an empty body, whatever its encoding.
    if (!m_fed)
        return Inflation::Whole;
    return m_ended ? Inflation::Whole : Inflation::CutShort;
}

QByteArray StreamInflater::takeBody()
{
    return std::exchange(m_body, QByteArray());
}

ReplyInflater::ReplyInflater(const QByteArray& encoding, qint64 cap) : m_stream(encoding, cap) {}

ReplyInflater::~ReplyInflater() = default;

void ReplyInflater::post(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    m_pending.fetch_add(1);
    QMetaObject::invokeMethod(
        this,
        [this, bytes] {
            const QMutexLocker locker(&m_lock);
            if (!m_abandoned.load() && !m_ended) {
                m_stream.feed(bytes, &m_abandoned);
                if (!m_toldOverCap && m_stream.refused() && m_stream.finish() == Inflation::TooLarge) {
                    m_toldOverCap = true;
                    emit overCap();
                }
            }
            // Still under the lock: endNow() never sees these bytes done before they are.
            m_pending.fetch_sub(1);
        },
        Qt::QueuedConnection);
}

std::optional<std::pair<Inflation, QByteArray>> ReplyInflater::endNow()
{
    if (m_pending.load() > 0)
        return std::nullopt;
    const QMutexLocker locker(&m_lock);
    m_ended = true;
    const Inflation outcome = m_stream.finish();
    return std::pair(outcome, outcome == Inflation::Whole ? m_stream.takeBody() : QByteArray());
}

void ReplyInflater::postEnd()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QMutexLocker locker(&m_lock);
            if (m_abandoned.load() || m_ended)
                return;
            m_ended = true;
            const Inflation outcome = m_stream.finish();
            emit ended(outcome, outcome == Inflation::Whole ? m_stream.takeBody() : QByteArray());
        },
        Qt::QueuedConnection);
}

void ReplyInflater::abandon()
{
    m_abandoned.store(true);
    deleteLater();
}

} // namespace core
