#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <atomic>
#include <memory>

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
// thread never waits for it. Bytes are handed over with post() in the order they came; once
// postEnd() is called, ended() tells the outcome and carries the body. Made on the interface's thread
// and moved to the worker's; its owner calls abandon() when the reply goes away and never touches
// it again.
class ReplyInflater : public QObject {
    Q_OBJECT
public:
    ReplyInflater(const QByteArray& encoding, qint64 cap);
    ~ReplyInflater() override;

    // From the owner's thread.
    void post(const QByteArray& bytes);
    void postEnd();
    // What is still to inflate is dropped, and the inflater deletes itself on its own thread.
    void abandon();

signals:
    // Once, as soon as the body grows past its cap: its reply need not be read any further.
    void overCap();
    void ended(core::Inflation outcome, const QByteArray& body);

private:
    StreamInflater m_stream;
    std::atomic<bool> m_abandoned{false};
    bool m_toldOverCap = false;
};

} // namespace core
