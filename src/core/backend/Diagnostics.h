#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace core {

// One diagnostic line on standard output, flushed at once. Callers never pass a password, a reset
// code, the access token, or the body of a login, sign-up or reset request.
void diag(const QString& line);

// The same for a line that ends with outside bytes, such as a reply's body: `head`, then `outside`
// as written by escapedForLog, on one line.
void diag(const QString& head, QByteArrayView outside);

// The same for a line that ends with a JSON object the program read: `head`, then `object` as
// compact JSON, as it is (its own escapes keep it on one line). A national list prints one per
// person: the JSON goes into the line with no detour through text, and `readFrom`, the reply's bytes
// the object was read from when the caller has them, is copied as it is where it already reads as
// that compact JSON (core::appendCompactJson).
void diag(const QString& head, const QJsonObject& object, QByteArrayView readFrom = {});

// Lines held by a `Keep` batch until they are printed: pieces of bytes in order, each a copy of the
// batch's own, kept in blocks of fixed size that never move, or a view of bytes the batch was told
// outlive it. A list of a whole country prints a line or two per person: held as copies in one
// growing buffer, they cost more than reading the persons.
class DiagLines {
public:
    DiagLines() = default;
    DiagLines(DiagLines&& other) noexcept;
    DiagLines& operator=(DiagLines&& other) noexcept;
    DiagLines(const DiagLines&) = delete;
    DiagLines& operator=(const DiagLines&) = delete;
    ~DiagLines() = default;

    bool isEmpty() const { return m_count == 0; }
    // Every byte, one after the other.
    QByteArray joined() const;
    // Each piece in order.
    template <typename Use> void forEach(Use use) const
    {
        for (qsizetype i = 0; i < m_count; ++i) {
            const Piece& piece = m_pieces[std::size_t(i / kPiecesPerChunk)][std::size_t(i % kPiecesPerChunk)];
            use(QByteArrayView(piece.data, piece.size));
        }
    }

    // `bytes`, copied.
    void copy(QByteArrayView bytes);
    // `bytes` themselves, which must stay alive and unchanged while these lines are held.
    void refer(QByteArrayView bytes);
    // `text` in UTF-8, with a line's end when `endsLine`: a text given again, such as a line's head or
    // a warning printed for many objects, is copied once and held again from that copy.
    void copyText(const QString& text, bool endsLine = false);

private:
    static constexpr qsizetype kPiecesPerChunk = 4096;
    static constexpr qsizetype kBlockBytes = 64 * 1024;
    static constexpr int kTextsKept = 4;
    void append(QByteArrayView piece);
    void newBlock();

    // The last texts copied, with their copies.
    struct CopiedText {
        QString text;
        bool endsLine = false;
        QByteArrayView bytes;
    };
    struct Piece {
        const char* data;
        qsizetype size;
    };
    std::array<CopiedText, kTextsKept> m_texts;
    int m_nextText = 0;

    std::vector<std::unique_ptr<Piece[]>> m_pieces;
    qsizetype m_count = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_blockUsed = kBlockBytes; // of the last block: none yet
};

// While one lives, the diagnostic lines of its thread are gathered instead of written one by one, in
// the same order and bytes: a reply of tens of thousands of objects prints a line or two per object,
// and a write per line would cost more than reading them. `Write` writes them when it ends (and every
// few hundred kilobytes); `Keep` holds them for take() or takeLines(), so that a worker thread's lines
// can be printed later in their place among others. One made inside another changes nothing.
class DiagBatch {
public:
    enum class Mode { Write, Keep };
    explicit DiagBatch(Mode mode = Mode::Write);
    // Keep, where `lasting` stays alive and unchanged until the lines are printed: an object's line
    // read from inside those bytes (diag with `readFrom`) holds them as they are instead of a copy.
    DiagBatch(Mode mode, QByteArrayView lasting);
    ~DiagBatch();
    DiagBatch(const DiagBatch&) = delete;
    DiagBatch& operator=(const DiagBatch&) = delete;

    // The lines gathered so far, handed over.
    QByteArray take();
    // Keep: the same, without joining them.
    DiagLines takeLines();

private:
    QByteArray m_bytes; // Write
    DiagLines m_kept;   // Keep
    Mode m_mode;
    bool m_owner = false;
};

// Whole lines gathered by a `Keep` batch, printed now.
void diagLines(const QByteArray& lines);
// The same, written a bounded piece at a time straight from the bytes the lines hold.
void diagLines(const DiagLines& lines);

// Outside bytes made safe for one line of a terminal or a log: UTF-8 text stays as it is; control
// characters become \n, \r, \t or \xNN (C1 controls \u0080 to \u009F), and bytes that are not UTF-8
// become \xNN.
QByteArray escapedForLog(QByteArrayView outside);

} // namespace core
