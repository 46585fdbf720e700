#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace core {

// What came of inflating a compressed body.
enum class Inflation {
    Whole,    // the stream ended, its check sum included
    CutShort, // every byte that came was read and the stream has not ended: the connection broke
    Corrupt,  // not a stream of its encoding
    TooLarge, // it grew past its cap
};

// Inflates a gzip or deflate body piece by piece, as it arrives, never holding more than `cap`
// bytes of it. Unlike Qt's own inflation, which takes whatever arrived for the whole, a stream that
// stops before its end (the gzip trailer with its check sum) is told apart. Past the cap, or once
// the stream is found corrupt, the rest is not read and what was inflated is let go at once.
class StreamInflater {
public:
    // `encoding`: the reply's Content-Encoding, lowercase ("gzip", "x-gzip", "deflate"); any other
    // is corrupt from its first byte.
    StreamInflater(const QByteArray& encoding, qint64 cap);
    ~StreamInflater();
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;

    // `stop`, when given and set, ends the work between two pieces of output.
    void feed(QByteArrayView bytes, const std::atomic<bool>* stop = nullptr);
    // The stream as it stands once every byte has come.
    Inflation finish() const;
    // Refused already: corrupt or past the cap.
    bool refused() const { return m_refused; }
    // The body inflated so far, handed over.
    QByteArray takeBody();

private:
    void open(bool raw);
    void refuse(Inflation why);
    void inflateSome(QByteArrayView bytes, const std::atomic<bool>* stop);

    struct Zlib;
    std::unique_ptr<Zlib> m_zlib;
    qint64 m_cap;
    bool m_deflate = false; // a deflate body may come without its zlib wrapper
    bool m_raw = false;
    bool m_settled = false; // the wrapper (or its absence) is known: the first bytes are no longer kept
    QByteArray m_head;      // the first bytes, read again raw when the wrapper turns out to be missing
    bool m_ended = false;   // the stream (or its last gzip member) ended with the last byte read
    bool m_fed = false;     // a byte of the body came
    bool m_refused = false;
    Inflation m_refusal = Inflation::Corrupt;
    QByteArray m_body;
};

// A StreamInflater on a worker thread: a large reply is inflated while it arrives, and the interface's
// thread never waits for it. Bytes are handed over with post() in the order they came. Once every
// byte has come, endNow() tells the outcome at once when the worker has inflated them all; else
// postEnd() has ended() tell it, with the body, when the worker is done. Made on the interface's
// thread and moved to the worker's; its owner calls abandon() when the reply goes away and never
// touches it again.
class ReplyInflater : public QObject {
    Q_OBJECT
public:
    ReplyInflater(const QByteArray& encoding, qint64 cap);
    ~ReplyInflater() override;

    // From the owner's thread.
    void post(const QByteArray& bytes);
    // The outcome and the body (when whole), taken on the owner's thread without a round trip
    // through the worker's queue, which a busy machine may be slow to run; none while bytes posted
    // are still to inflate. Neither ended() nor anything else comes after it.
    std::optional<std::pair<Inflation, QByteArray>> endNow();
    void postEnd();
    // What is still to inflate is dropped, and the inflater deletes itself on its own thread.
    void abandon();

signals:
    // Once, as soon as the body grows past its cap: its reply need not be read any further.
    void overCap();
    void ended(core::Inflation outcome, const QByteArray& body);

private:
    // Guards the stream and m_ended between the worker and the owner's endNow().
    QMutex m_lock;
    StreamInflater m_stream;
    std::atomic<bool> m_abandoned{false};
    // Bytes posted and not yet inflated (a count of post() calls): endNow() waits for none of them.
    std::atomic<int> m_pending{0};
    bool m_ended = false;
    bool m_toldOverCap = false;
};

} // namespace core
