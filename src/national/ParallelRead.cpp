/*
 * Finds where the elements of one array lie in a JSON object's bytes, and runs the numbered parts
 * of a job on several threads. findListMember moves a single SpanWalk forward through the body: it
 * reads keys, skips the values of other keys whole, and notes the begin and end of each element
 * under the wanted key. The walk checks only as much of the grammar as it needs to stay in step.
 * partCount and runParts know nothing of JSON; they settle how many parts there are and run them.
 */
#include "national/ParallelRead.h"

#include <cstring>

namespace national::parallel {

namespace {

// The four blanks JSON allows between tokens; std::isspace would take more and follow the locale.
bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A walk over a JSON text's bytes that finds where values begin and end, without reading them.
class SpanWalk {
public:
    explicit SpanWalk(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    char current() const { return m_bytes[m_at]; }

    void skipSpace()
    {
        while (!atEnd() && isJsonSpace(current()))
            ++m_at;
    }

    // Takes `c` after blanks; false when something else comes.
    bool take(char c)
    {
        skipSpace();
        if (atEnd() || current() != c)
            return false;
        ++m_at;
        return true;
    }

    // Past a string that starts here; `escaped` tells whether it holds a backslash.
    bool skipString(bool* escaped = nullptr)
    {
        if (atEnd() || current() != '"')
            return false;
        ++m_at;
        bool sawEscape = false;
        while (true) {
            const char* from = m_bytes.data() + m_at;
            const auto left = static_cast<std::size_t>(m_bytes.size() - m_at);
            const void* quote = std::memchr(from, '"', left);
            if (!quote)
                return false;
            const auto length = static_cast<const char*>(quote) - from;
            const void* backslash = std::memchr(from, '\\', static_cast<std::size_t>(length));
            if (!backslash) {
                m_at += length + 1;
                break;
            }
            // An escape: the byte after the backslash is never the string's end.
            sawEscape = true;
            // In "a\"b" the first quote found is the escaped one, at offset 3; the backslash at 2
            // lies before it, so the walk goes on from offset 4 and the next search ends at the
            // true closing quote, at 5.
            m_at += (static_cast<const char*>(backslash) - from) + 2;
            if (m_at > m_bytes.size())
                return false;
        }
        if (escaped)
            *escaped = sawEscape;
        return true;
    }

    // Past the value that starts here, whatever it is; nested arrays and objects are skipped whole.
    bool skipValue()
    {
        skipSpace();
        if (atEnd())
            return false;
        if (current() == '"')
            return skipString();
        if (current() != '[' && current() != '{') {
            // A number or a word: up to what ends a value.
            const qsizetype start = m_at;
            while (!atEnd() && !isJsonSpace(current()) && current() != ',' && current() != ']' &&
                   current() != '}')
                ++m_at;
            // Nothing consumed means no value, as between the commas of [1,,2].
            return m_at > start;
        }
        // One counter serves both kinds of bracket, so a [ closed by } passes here. Strings are
        // skipped whole so that brackets inside them do not count.
        qsizetype depth = 0;
        while (!atEnd()) {
            const char c = current();
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth == 0)
                    return true;
            }
        }
        return false;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace

int partCount(qsizetype size)
{
    constexpr qsizetype kLeastPerPart = 2000;
    // On 8 cores, 1999 elements give 1 part, 5000 give 2 and 100000 give 8. The inner qMax keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    return int(std::clamp<qsizetype>(size / kLeastPerPart, 1, qMax(1, QThread::idealThreadCount())));
}

// `run` must not let an exception out, since one leaving a std::thread ends the program;
// readElements therefore stores it in its part.
void runParts(int parts, const std::function<void(int part)>& run)
{
    std::vector<std::thread> workers;
    for (int index = 1; index < parts; ++index)
        workers.emplace_back(run, index);
    run(0);
    for (std::thread& worker : workers)
        worker.join();
}

std::optional<ListSpans> findListMember(QByteArrayView body, QByteArrayView key)
{
    SpanWalk walk(body);
    if (!walk.take('{'))
        return std::nullopt;
    std::optional<ListSpans> found;
    walk.skipSpace();
    if (!walk.atEnd() && walk.current() == '}')
        return std::nullopt;
    while (true) {
        walk.skipSpace();
        const qsizetype keyBegin = walk.at();
        bool escaped = false;
        if (!walk.skipString(&escaped) || escaped)
            return std::nullopt;
        const QByteArrayView name = body.sliced(keyBegin + 1, walk.at() - keyBegin - 2);
        if (!walk.take(':'))
            return std::nullopt;
        if (name == key) {
            if (found || !walk.take('['))
                return std::nullopt;
            ListSpans spans;
            spans.arrayBegin = walk.at() - 1;
            walk.skipSpace();
            if (walk.atEnd())
                return std::nullopt;
            if (walk.current() == ']') {
                walk.take(']');
            } else {
                while (true) {
                    walk.skipSpace();
                    spans.begins.append(walk.at());
                    if (!walk.skipValue())
                        return std::nullopt;
                    spans.ends.append(walk.at());
                    if (walk.take(','))
                        continue;
                    if (walk.take(']'))
                        break;
                    return std::nullopt;
                }
            }
            // For {"a":[1, 2]} the array spans 5 to 11, with begins 6 and 9 and ends 7 and 10.
            spans.arrayEnd = walk.at();
            found = std::move(spans);
        } else if (!walk.skipValue()) {
            return std::nullopt;
        }
        if (walk.take(','))
            continue;
        // The walk goes on to this brace even once the list is found, so that a second use of the
        // key is noticed.
        if (walk.take('}'))
            return found;
        return std::nullopt;
    }
}

} // namespace national::parallel
