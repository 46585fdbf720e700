#pragma once

#include "core/backend/Diagnostics.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QThread>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace national {

// How a list's element is read: `element`, with `bytes`, the reply's bytes it was parsed from when the
// reading has them (empty otherwise), for its diagnostic lines; none to leave it out.
template <typename T>
using ElementReader = std::function<std::optional<T>(const QJsonValue& element, QByteArrayView bytes)>;

namespace parallel {

// How many parts a list of `size` elements is read in: one per core, none smaller than a few
// thousand elements.
int partCount(qsizetype size);

// Runs `run(part)` for parts 0 to `parts` - 1, part 0 on this thread and the others on threads of
// their own, and returns once all have ended.
void runParts(int parts, const std::function<void(int part)>& run);

// Where the elements of the array a JSON object holds under a key lie in its bytes.
struct ListSpans {
    qsizetype arrayBegin = 0; // the array's '['
    qsizetype arrayEnd = 0;   // just past its ']'
    QList<qsizetype> begins;  // each element's first byte
    QList<qsizetype> ends;    // just past each element's last byte
};

// The array `body`, a JSON object, holds under `key`, found without reading the rest: nullopt when
// the body does not start as an object, holds the key twice, has a key written with escapes (which
// could spell it), or is cut short. What it finds is only where the bytes lie: a body that is no
// JSON may still give spans, which a parser then refuses.
std::optional<ListSpans> findListMember(QByteArrayView body, QByteArrayView key);

// What each part of a reading holds until the parts are put back in order.
template <typename T> struct Part {
    QList<T> kept;
    core::DiagLines lines;
    std::exception_ptr failure;
    bool parsed = true;
};

// Reads `array[begin, end)` with `read` into `part`, stopping at the first element whose `read`
// throws; its diagnostic lines go where the thread's lines go.
template <typename T, typename BytesOf>
void readElements(Part<T>& part, const QJsonArray& array, qsizetype begin, qsizetype end,
                  const ElementReader<T>& read, const BytesOf& bytesOf)
{
    try {
        for (qsizetype i = begin; i < end; ++i) {
            if (std::optional<T> value = read(array.at(i), bytesOf(i)))
                part.kept.append(std::move(*value));
        }
    } catch (...) {
        part.failure = std::current_exception();
    }
}

// readElements with the part's diagnostic lines kept.
template <typename T, typename BytesOf>
void readPart(Part<T>& part, const QJsonArray& array, qsizetype begin, qsizetype end,
              const ElementReader<T>& read, const BytesOf& bytesOf)
{
    core::DiagBatch lines(core::DiagBatch::Mode::Keep);
    readElements(part, array, begin, end, read, bytesOf);
    part.lines = lines.takeLines();
}

// How many bytes of its elements a part parses at a time, as one document: the copy it parses and
// what the parser makes of it stay this small however long the list, and neither the list's bytes
// nor its whole document are ever held twice.
inline constexpr qsizetype kSliceBytes = 1024 * 1024;

// The parts' lines printed in order and their elements joined, up to the first part that failed,
// whose exception is thrown here.
template <typename T> QList<T> joinParts(std::vector<Part<T>>& parts)
{
    QList<T> kept;
    for (Part<T>& part : parts) {
        core::diagLines(part.lines);
        if (part.failure)
            std::rethrow_exception(part.failure);
        kept.append(std::move(part.kept));
    }
    return kept;
}

} // namespace parallel

// Reads every element of `array` with `read` on all cores, one part of the array each, and returns
// what `read` kept, in array order. The diagnostic lines `read` prints are kept per part and printed
// in array order, so the output is the one a reading on one thread prints. It stops where that
// reading would: at the first element whose `read` throws, whose exception is thrown here once the
// lines of the elements before it are printed. A national list holds every person of the country;
// read one by one, it kept the page from showing for half a second. `read` is given no bytes.
template <typename T> QList<T> readInParallel(const QJsonArray& array, const ElementReader<T>& read)
{
    const qsizetype size = array.size();
    const int count = parallel::partCount(size);
    std::vector<parallel::Part<T>> parts(static_cast<std::size_t>(count));
    parallel::runParts(count, [&](int index) {
        parallel::readPart(parts[static_cast<std::size_t>(index)], array, size * index / count,
                           size * (index + 1) / count, read, [](qsizetype) { return QByteArrayView(); });
    });
    return parallel::joinParts(parts);
}

// The same reading of the list a reply's JSON object holds under `key`, straight from the reply's
// bytes: each part parses its own elements, a slice of kSliceBytes at a time, so that the parsing
// of a list of the whole country is shared by the cores as its reading is, and costs little more
// memory than the reply itself. `accepts` judges the object with the list left empty. The
// result is that of parsing the body whole, taking the list from it and reading it with
// readInParallel, except that `read` is given each element's bytes; nullopt when the body cannot be
// read so (no such object, a body that is no JSON, an object `accepts` refuses), with nothing printed:
// the caller then reads the body whole.
template <typename T>
std::optional<QList<T>> readListMemberInParallel(const QByteArray& body, QByteArrayView key,
                                                 const std::function<bool(const QJsonObject&)>& accepts,
                                                 const ElementReader<T>& read)
{
    const std::optional<parallel::ListSpans> spans = parallel::findListMember(body, key);
    if (!spans)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument rest =
        QJsonDocument::fromJson(body.first(spans->arrayBegin) + "[]" + body.sliced(spans->arrayEnd), &error);
    if (error.error != QJsonParseError::NoError || !rest.isObject() || !accepts(rest.object()))
        return std::nullopt;
    const qsizetype size = spans->begins.size();
    const int count = parallel::partCount(size);
    std::vector<parallel::Part<T>> parts(static_cast<std::size_t>(count));
    parallel::runParts(count, [&](int index) {
        parallel::Part<T>& part = parts[static_cast<std::size_t>(index)];
        const qsizetype begin = size * index / count;
        const qsizetype end = size * (index + 1) / count;
        // A person's line holds the person's bytes in the body rather than a copy of them.
        core::DiagBatch lines(core::DiagBatch::Mode::Keep, body);
        QByteArray bytes;
        // The part slice by slice, each of whole elements, at least one. Every slice is parsed, so
        // that the part is refused for bytes that are no JSON wherever they lie, as a whole parse
        // refuses them; reading stops at the first element whose `read` throws.
        for (qsizetype first = begin; first < end;) {
            const qsizetype from = spans->begins.at(first);
            qsizetype last = first + 1;
            while (last < end && spans->ends.at(last) - from <= parallel::kSliceBytes)
                ++last;
            const qsizetype to = spans->ends.at(last - 1);
            // The elements with what lies between them, as deep inside two arrays as they lie
            // inside the object and its list, so that the parser's limit on depth is the same.
            bytes.resize(0);
            bytes.append("[[").append(QByteArrayView(body).sliced(from, to - from)).append("]]");
            QJsonParseError partError;
            const QJsonArray outer = QJsonDocument::fromJson(bytes, &partError).array();
            const QJsonArray elements = outer.size() == 1 ? outer.at(0).toArray() : QJsonArray();
            if (partError.error != QJsonParseError::NoError || outer.size() != 1 ||
                elements.size() != last - first) {
                part.parsed = false;
                return;
            }
            if (!part.failure)
                parallel::readElements(part, elements, 0, elements.size(), read, [&](qsizetype i) {
                    const qsizetype at = first + i;
                    return QByteArrayView(body).sliced(spans->begins.at(at),
                                                       spans->ends.at(at) - spans->begins.at(at));
                });
            first = last;
        }
        part.lines = lines.takeLines();
    });
    for (const parallel::Part<T>& part : parts) {
        if (!part.parsed)
            return std::nullopt;
    }
    return parallel::joinParts(parts);
}

} // namespace national
