#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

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

// While one lives, the diagnostic lines of its thread are gathered instead of written one by one, in
// the same order and bytes: a reply of tens of thousands of objects prints a line or two per object,
// and a write per line would cost more than reading them. `Write` writes them when it ends (and every
// few hundred kilobytes); `Keep` holds them for take(), so that a worker thread's lines can be
// printed later in their place among others. One made inside another changes nothing.
class DiagBatch {
public:
    enum class Mode { Write, Keep };
    explicit DiagBatch(Mode mode = Mode::Write);
    ~DiagBatch();
    DiagBatch(const DiagBatch&) = delete;
    DiagBatch& operator=(const DiagBatch&) = delete;

    // Keep: the lines gathered so far, handed over.
    QByteArray take();

private:
    QByteArray m_bytes;
    Mode m_mode;
    bool m_owner = false;
};

// Whole lines gathered by a `Keep` batch, printed now.
void diagLines(const QByteArray& lines);

// Outside bytes made safe for one line of a terminal or a log: UTF-8 text stays as it is; control
// characters become \n, \r, \t or \xNN (C1 controls \u0080 to \u009F), and bytes that are not UTF-8
// become \xNN.
QByteArray escapedForLog(QByteArrayView outside);

} // namespace core
