#include "ServerImpl.h"

#include <zlib.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <limits>

namespace standin {

namespace {

// Deeper nesting of arrays and dictionaries than any writer makes is refused rather than followed.
constexpr int kMaxDepth = 64;
// All object streams of one file together, once inflated: a few megabytes of minutes stay far below,
// a compressed bomb does not.
constexpr qsizetype kMaxInflatedBytes = 64 * 1024 * 1024;
// All the other streams of one file (pages, fonts, forms, attachments) once inflated, pictures
// aside: far past what a document of the upload limit holds.
constexpr qsizetype kMaxContentBytes = 256 * 1024 * 1024;
// Files attached inside files attached, each judged as the file: deeper is refused.
constexpr int kMaxNesting = 4;
// Values kept whole to follow the actions a reader runs on its own (and the keys of stream
// dictionaries); a file that needs more is refused.
constexpr int kMaxKeptValues = 100000;
// Row width of a predicted stream, in bytes: cross-reference streams use a handful.
constexpr qint64 kMaxPredictorColumns = 4096;
// Object numbers a cross-reference may give: far past any real file's, short of any overflow.
constexpr qint64 kMaxObjectNumber = std::numeric_limits<qint32>::max();
// How many times over the bytes of the file and its object streams may be lexed in all. A file read
// front to back takes about twice; values found again at many places (objects defined inside one
// another, an object stream pointing many times into one long value) would otherwise cost the square
// of the file's size.
constexpr qsizetype kMaxLexedRounds = 16;

bool isWhite(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

struct Token {
    enum class Kind {
        End,
        Name,
        Integer,
        Real,
        Keyword,
        String,
        DictOpen,
        DictClose,
        ArrayOpen,
        ArrayClose,
        Stream,
        Stray
    };
    Kind kind = Kind::End;
    qsizetype start = 0; // where its first byte is
    QByteArray text;     // a name (its #xx escapes read as the bytes they stand for) or a keyword
    qint64 number = 0;   // an integer's value
    // A stream's data: from the line after "stream" to its end keyword (or to the end of the bytes).
    qsizetype dataStart = 0;
    qsizetype dataEnd = 0;
};

// Where each "endstream" of some bytes starts, in order.
QList<qsizetype> streamEndsOf(QByteArrayView bytes)
{
    QList<qsizetype> ends;
    for (qsizetype at = bytes.indexOf("endstream"); at >= 0; at = bytes.indexOf("endstream", at + 9))
        ends.append(at);
    return ends;
}

// The tokens of PDF objects. Strings, comments and stream data are stepped over as wholes: they hold
// text, page content or compressed bytes, where any letters may occur by chance. A stream's end is
// looked up in `streamEnds` (streamEndsOf the bytes), never searched for again; every byte a token
// spans is added to `*work`.
class Lexer {
public:
    Lexer(QByteArrayView bytes, qsizetype pos, QList<qsizetype> streamEnds, qsizetype* work)
        : m_bytes(bytes), m_pos(pos), m_streamEnds(std::move(streamEnds)), m_work(work)
    {
    }

    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }

    Token next()
    {
        const qsizetype from = m_pos;
        Token token = lex();
        *m_work += std::max<qsizetype>(0, m_pos - from);
        return token;
    }

private:
    Token lex()
    {
        const QByteArrayView b = m_bytes;
        const qsizetype size = b.size();
        for (;;) {
            while (m_pos < size && isWhite(b[m_pos]))
                ++m_pos;
            if (m_pos >= size)
                return {};
            if (b[m_pos] != '%')
                break;
            while (m_pos < size && b[m_pos] != '\n' && b[m_pos] != '\r') // a comment, to the end of its line
                ++m_pos;
        }
        Token token;
        token.start = m_pos;
        const char c = b[m_pos];
        if (c == '(') { // a literal string: balanced parentheses, backslash escapes
            int depth = 0;
            for (; m_pos < size; ++m_pos) {
                if (b[m_pos] == '\\')
                    ++m_pos;
                else if (b[m_pos] == '(')
                    ++depth;
                else if (b[m_pos] == ')' && --depth == 0)
                    break;
            }
            ++m_pos;
            token.kind = Token::Kind::String;
        } else if (c == '<' && m_pos + 1 < size && b[m_pos + 1] == '<') {
            m_pos += 2;
            token.kind = Token::Kind::DictOpen;
        } else if (c == '>' && m_pos + 1 < size && b[m_pos + 1] == '>') {
            m_pos += 2;
            token.kind = Token::Kind::DictClose;
        } else if (c == '<') { // a hexadecimal string
            while (m_pos < size && b[m_pos] != '>')
                ++m_pos;
            ++m_pos;
            token.kind = Token::Kind::String;
        } else if (c == '[' || c == ']') {
            ++m_pos;
            token.kind = c == '[' ? Token::Kind::ArrayOpen : Token::Kind::ArrayClose;
        } else if (c == '/') {
            for (++m_pos; m_pos < size && !isWhite(b[m_pos]) && !isDelimiter(b[m_pos]); ++m_pos) {
                const int high = b[m_pos] == '#' && m_pos + 2 < size ? hexValue(b[m_pos + 1]) : -1;
                const int low = high >= 0 ? hexValue(b[m_pos + 2]) : -1;
                if (low >= 0) {
                    token.text.append(char(high * 16 + low));
                    m_pos += 2;
                } else {
                    token.text.append(b[m_pos]);
                }
            }
            token.kind = Token::Kind::Name;
        } else if (isDelimiter(c)) { // ")", a lone ">", "{" or "}"
            ++m_pos;
            token.kind = Token::Kind::Stray;
        } else { // a number or a keyword
            const qsizetype start = m_pos;
            while (m_pos < size && !isWhite(b[m_pos]) && !isDelimiter(b[m_pos]))
                ++m_pos;
            token.text = b.sliced(start, m_pos - start).toByteArray();
            classifyRegular(token);
            if (token.kind == Token::Kind::Keyword && token.text == "stream" && m_pos < size &&
                (b[m_pos] == '\n' || b[m_pos] == '\r'))
                takeStreamData(token);
        }
        return token;
    }

    static void classifyRegular(Token& token)
    {
        bool ok = false;
        token.number = token.text.toLongLong(&ok);
        if (ok) {
            token.kind = Token::Kind::Integer;
            return;
        }
        token.text.toDouble(&ok);
        token.kind = ok ? Token::Kind::Real : Token::Kind::Keyword;
    }

    void takeStreamData(Token& token)
    {
        token.kind = Token::Kind::Stream;
        if (m_bytes[m_pos] == '\r' && m_pos + 1 < m_bytes.size() && m_bytes[m_pos + 1] == '\n')
            ++m_pos;
        token.dataStart = ++m_pos;
        // Without its end keyword, the rest is read as objects.
        const auto end = std::lower_bound(m_streamEnds.cbegin(), m_streamEnds.cend(), m_pos);
        if (end == m_streamEnds.cend()) {
            token.dataEnd = token.dataStart;
            return;
        }
        token.dataEnd = *end;
        m_pos = *end + 9;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos;
    QList<qsizetype> m_streamEnds;
    qsizetype* m_work;
};

// Whether the bytes give one of the names anywhere: in an object, but also in a string, a comment
// or a stream's data, which a reader takes for objects once the cross-reference table or a rebuilt
// one leads it there. Names are read with their #xx escapes.
bool namesAny(QByteArrayView bytes, std::initializer_list<QByteArrayView> names)
{
    qsizetype longest = 0;
    for (const QByteArrayView name : names)
        longest = std::max(longest, name.size());
    for (qsizetype slash = bytes.indexOf('/'); slash >= 0; slash = bytes.indexOf('/', slash + 1)) {
        QByteArray name;
        for (qsizetype i = slash + 1;
             i < bytes.size() && !isWhite(bytes[i]) && !isDelimiter(bytes[i]) && name.size() <= longest;
             ++i) {
            const int high = bytes[i] == '#' && i + 2 < bytes.size() ? hexValue(bytes[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(bytes[i + 2]) : -1;
            if (low >= 0) {
                name.append(char(high * 16 + low));
                i += 2;
            } else {
                name.append(bytes[i]);
            }
        }
        if (std::find(names.begin(), names.end(), QByteArrayView(name)) != names.end())
            return true;
    }
    return false;
}

// Whether the bytes name something a reader runs or starts: a script (of a document, of a 3D model
// when it is set up), a program to launch, rich media (what it plays runs in a player of its own).
bool namesActiveContent(QByteArrayView bytes)
{
    return namesAny(bytes, {"JS", "JavaScript", "Launch", "OnInstantiate", "RichMedia", "RichMediaExecute"});
}

// Whether text holds a script element, as an XFA form gives its scripts.
bool holdsScriptElement(QByteArrayView bytes)
{
    for (qsizetype at = bytes.indexOf('<'); at >= 0; at = bytes.indexOf('<', at + 1)) {
        qsizetype name = at + 1;
        // A namespace prefix: <xfa:script>.
        const qsizetype colon = bytes.indexOf(':', name);
        if (colon > name && colon - name <= 16 &&
            std::all_of(bytes.begin() + name, bytes.begin() + colon,
                        [](char c) { return std::isalnum(uchar(c)); }))
            name = colon + 1;
        if (bytes.size() - name > 6 &&
            QByteArrayView(bytes.data() + name, 6).compare("script", Qt::CaseInsensitive) == 0 &&
            (isWhite(bytes[name + 6]) || bytes[name + 6] == '>' || bytes[name + 6] == '/'))
            return true;
    }
    return false;
}

// A value kept whole: what the checks below need to read of it.
struct Value {
    enum class Type { Other, Name, Integer, Ref, Array, Dict };
    Type type = Type::Other;
    QByteArray name;        // Name
    qint64 number = 0;      // Integer, or the object a Ref names
    QList<QByteArray> keys; // Dict, beside items
    QList<Value> items;     // Array items, or Dict values

    const Value* find(QByteArrayView key) const
    {
        const qsizetype i = keys.indexOf(key.toByteArray());
        return i < 0 ? nullptr : &items.at(i);
    }
};

// Where one object's value starts: in the file (buffer 0) or in an inflated object stream.
struct Location {
    int buffer;
    qsizetype pos;
};

class PdfScan {
public:
    // `nesting`: how many files this one is attached inside.
    explicit PdfScan(QByteArrayView file, int nesting = 0) : m_nesting(nesting)
    {
        addBuffer(file.toByteArray());
    }

    // True when a reader could run something or leave the document on its own, or could take its
    // objects from elsewhere than where this scan read them.
    bool refused()
    {
        scanFile();
        if (!m_refused)
            scanRebuiltObjects();
        if (!m_refused)
            checkCrossReferences();
        if (!m_refused && m_automaticNames != m_automatic.size())
            m_refused = true; // an action key outside any object we could read: never taken on trust
        if (m_namesForm && m_holdsScriptElement)
            m_refused = true; // an XFA form and its scripts
        for (const Value& value : std::as_const(m_automatic)) {
            if (m_refused)
                break;
            checkAutomatic(value, Role::Trigger, 0);
        }
        return m_refused;
    }

private:
    // The part a value plays in an action that runs on its own.
    enum class Role {
        Open,    // the value of /OpenAction: a destination or an action
        Actions, // the value of /AA: a dictionary of actions by event
        Action,  // one action
        Next,    // the value of an action's /Next: one action or an array of them
        Trigger, // /OpenAction or /AA, told apart by the key kept with it
    };
    enum class Keep { Nothing, StreamKeys, All };

    int addBuffer(QByteArray bytes)
    {
        m_streamEnds.append(streamEndsOf(bytes));
        m_bufferBytes += bytes.size();
        m_buffers.append(std::move(bytes));
        return int(m_buffers.size() - 1);
    }

    Lexer lexerAt(int buffer, qsizetype pos) const
    {
        return Lexer(m_buffers.at(buffer), pos, m_streamEnds.at(buffer), &m_lexedBytes);
    }

    bool overBudget() const { return m_lexedBytes > kMaxLexedRounds * m_bufferBytes; }

    // Every name of the bytes: a script or a launch is refused wherever it is named, and every
    // /OpenAction and /AA is counted, so that each must be found again inside an object read whole.
    void scanNames(int buffer)
    {
        if (namesActiveContent(m_buffers.at(buffer))) {
            m_refused = true;
            return;
        }
        m_namesForm = m_namesForm || namesAny(m_buffers.at(buffer), {"XFA"});
        Lexer lexer = lexerAt(buffer, 0);
        for (Token token = lexer.next(); token.kind != Token::Kind::End; token = lexer.next()) {
            if (token.kind == Token::Kind::Name && (token.text == "OpenAction" || token.text == "AA"))
                ++m_automaticNames;
        }
    }

    // The objects of the file ("N G obj" then a value, maybe a stream), object streams inflated and
    // read the same way, and the cross-reference tables and streams that say where they are.
    void scanFile()
    {
        scanNames(0);
        if (m_refused)
            return;
        Lexer lexer = lexerAt(0, 0);
        Token older; // the two tokens before the current one: a number and a generation before "obj"
        Token previous;
        for (Token token = lexer.next(); token.kind != Token::Kind::End && !m_refused; token = lexer.next()) {
            if (token.kind == Token::Kind::Keyword && token.text == "xref") {
                m_tableStarts.insert(token.start);
                readTable(lexer);
                older = previous = Token();
                continue;
            }
            if (token.kind == Token::Kind::Keyword && token.text == "obj" &&
                older.kind == Token::Kind::Integer && previous.kind == Token::Kind::Integer) {
                m_headers.insert(older.start, {older.number, previous.number});
                m_objects[older.number].append({0, lexer.pos()});
                // One that cannot be read is left to the name scan and the action count.
                readObject(lexer, older.number, older.start, false);
                older = previous = Token();
                continue;
            }
            older = previous;
            previous = token;
        }
    }

    // An object's value from where `lexer` stands, and its data when a stream follows: a
    // cross-reference stream or maybe an object stream. `hidden`: an object only a reader that rebuilds
    // the cross-reference finds (inside a stream's data or a string), whose cross-reference stream no
    // pointer may name. False when no value can be read there; `lexer` then stands where that was
    // found.
    bool readObject(Lexer& lexer, qint64 number, qsizetype headerStart, bool hidden)
    {
        const qsizetype triggersBefore = m_automatic.size();
        const std::optional<Value> value = parse(lexer, 0, Keep::StreamKeys);
        // The name scan never sees inside a stream's data or a string: the actions of an object found
        // there are counted by reading it.
        if (hidden)
            m_automaticNames += m_automatic.size() - triggersBefore;
        if (!value)
            return false;
        const qsizetype afterValue = lexer.pos();
        const Token following = lexer.next();
        if (following.kind != Token::Kind::Stream) {
            lexer.seek(afterValue);
            return true;
        }
        const QByteArrayView data = QByteArrayView(m_buffers.at(0))
                                        .sliced(following.dataStart, following.dataEnd - following.dataStart);
        if (isNamed(*value, "Type", "XRef")) {
            readXrefStream(*value, data);
            if (!hidden)
                m_xrefStreamStarts.insert(headerStart);
        } else {
            scanStream(number, *value, data);
        }
        return true;
    }

    // An object's header as the bytes before its "obj" keyword make it.
    struct Header {
        qsizetype start; // where its number starts
        qint64 number;   // -1 for more digits than any object has
    };

    // The "N G obj" whose keyword starts at `keyword`; none when the bytes before the keyword are not
    // two numbers, each followed by blanks.
    static std::optional<Header> headerBefore(QByteArrayView bytes, qsizetype keyword)
    {
        qsizetype at = keyword;
        const auto numberBefore = [&]() -> std::optional<Header> {
            const qsizetype end = at;
            while (at > 0 && isWhite(bytes[at - 1]))
                --at;
            if (at == end)
                return std::nullopt;
            const qsizetype digitsEnd = at;
            while (at > 0 && bytes[at - 1] >= '0' && bytes[at - 1] <= '9')
                --at;
            if (at == digitsEnd)
                return std::nullopt;
            bool ok = false;
            const qint64 value = bytes.sliced(at, digitsEnd - at).toLongLong(&ok);
            return Header{at, ok ? value : -1};
        };
        if (!numberBefore()) // the generation
            return std::nullopt;
        return numberBefore();
    }

    // A reader that finds no cross-reference it can use (the file has none, or no "startxref", or a
    // table it cannot follow) rebuilds one from the objects it sees: every "N G obj", mostly at the
    // start of a line, inside a stream's data or a string as well, the last definition of a number
    // winning. Each such header the scan above did not read as an object is read here, so that its
    // actions are checked as every other definition's are (whichever wins, all are checked), its
    // object stream or cross-reference stream read, and the references to its number followed to it
    // too. One whose value cannot be read is refused: a reader may make something of it.
    void scanRebuiltObjects()
    {
        const QByteArrayView file = m_buffers.at(0);
        for (qsizetype keyword = file.indexOf("obj"); keyword >= 0 && !m_refused;
             keyword = file.indexOf("obj", keyword + 3)) {
            const std::optional<Header> header = headerBefore(file, keyword);
            if (!header || m_headers.contains(header->start))
                continue;
            if (header->number >= 0 && header->number <= kMaxObjectNumber)
                m_objects[header->number].append({0, keyword + 3});
            Lexer lexer = lexerAt(0, keyword + 3);
            if (!readObject(lexer, header->number, header->start, true))
                m_refused = true;
        }
    }

    static bool isNamed(const Value& dictionary, QByteArrayView key, QByteArrayView name)
    {
        const Value* value = dictionary.type == Value::Type::Dict ? dictionary.find(key) : nullptr;
        return value && value->type == Value::Type::Name && value->name == name;
    }

    // Where a trailer or a cross-reference stream says the earlier table is, and the stream a
    // hybrid file keeps beside its table: each must be a table this scan read.
    void notePointers(const Value& dictionary)
    {
        for (const char* key : {"Prev", "XRefStm"}) {
            const Value* offset = dictionary.find(key);
            if (!offset)
                continue;
            if (offset->type != Value::Type::Integer) {
                m_refused = true;
                return;
            }
            m_tablePointers.append(offset->number);
        }
    }

    // A cross-reference table after its "xref" keyword: sections of "first count" then count
    // entries "offset generation n|f", ended by the trailer. A table read otherwise is refused, as a
    // reader might read it as it pleases.
    void readTable(Lexer& lexer)
    {
        for (;;) {
            const Token first = lexer.next();
            if (first.kind == Token::Kind::Keyword && first.text == "trailer") {
                const std::optional<Value> trailer = parse(lexer, 0, Keep::StreamKeys);
                if (!trailer || trailer->type != Value::Type::Dict)
                    m_refused = true;
                else
                    notePointers(*trailer);
                return;
            }
            const Token count = lexer.next();
            if (first.kind != Token::Kind::Integer || count.kind != Token::Kind::Integer ||
                first.number < 0 || count.number < 0 || first.number + count.number > kMaxObjectNumber) {
                m_refused = true;
                return;
            }
            for (qint64 i = 0; i < count.number; ++i) {
                const Token offset = lexer.next();
                const Token generation = lexer.next();
                const Token kind = lexer.next();
                if (offset.kind != Token::Kind::Integer || generation.kind != Token::Kind::Integer ||
                    kind.kind != Token::Kind::Keyword || (kind.text != "n" && kind.text != "f")) {
                    m_refused = true;
                    return;
                }
                if (kind.text == "n")
                    m_inFile.append({first.number + i, offset.number, generation.number});
            }
        }
    }

    // A cross-reference stream: rows of /W byte widths (type, then two fields), for the objects the
    // /Index sections number. Type 1 places an object in the file, type 2 in an object stream.
    void readXrefStream(const Value& dictionary, QByteArrayView data)
    {
        const Value* widths = dictionary.find("W");
        const Value* size = dictionary.find("Size");
        if (!widths || widths->type != Value::Type::Array || widths->items.size() != 3 || !size ||
            size->type != Value::Type::Integer || size->number < 0) {
            m_refused = true;
            return;
        }
        int width[3] = {};
        for (int i = 0; i < 3; ++i) {
            const Value& w = widths->items.at(i);
            if (w.type != Value::Type::Integer || w.number < 0 || w.number > 8) {
                m_refused = true;
                return;
            }
            width[i] = int(w.number);
        }
        const qsizetype rowBytes = width[0] + width[1] + width[2];
        if (size->number > kMaxObjectNumber) {
            m_refused = true;
            return;
        }
        QList<qint64> sections{0, size->number};
        if (const Value* index = dictionary.find("Index")) {
            sections.clear();
            if (index->type != Value::Type::Array || index->items.size() % 2 != 0) {
                m_refused = true;
                return;
            }
            for (const Value& item : index->items) {
                if (item.type != Value::Type::Integer || item.number < 0 || item.number > kMaxObjectNumber) {
                    m_refused = true;
                    return;
                }
                sections.append(item.number);
            }
        }
        const std::optional<QByteArray> rows = decode(dictionary, data);
        if (!rows || rowBytes == 0) {
            m_refused = true;
            return;
        }
        notePointers(dictionary);
        qsizetype at = 0;
        // A field past any offset or number (eight bytes may be) reads as -1, which places nothing.
        const auto field = [&](int w, qint64 absent) {
            if (w == 0)
                return absent;
            quint64 value = 0;
            for (int i = 0; i < w; ++i)
                value = (value << 8) | uchar(rows->at(at++));
            return value > quint64(std::numeric_limits<qint64>::max()) ? qint64(-1) : qint64(value);
        };
        for (qsizetype s = 0; s < sections.size(); s += 2) {
            for (qint64 i = 0; i < sections.at(s + 1); ++i) {
                if (rows->size() - at < rowBytes) {
                    m_refused = true; // fewer rows than the sections number
                    return;
                }
                const qint64 type = field(width[0], 1);
                const qint64 second = field(width[1], 0);
                const qint64 third = field(width[2], 0);
                if (type == 1)
                    m_inFile.append({sections.at(s) + i, second, third});
                else if (type == 2)
                    m_inStreams.append({sections.at(s) + i, second, third});
            }
        }
    }

    // The first token a reader finds at `offset`: where it starts, none past the file.
    std::optional<qsizetype> tokenAt(qint64 offset) const
    {
        const QByteArrayView file = m_buffers.at(0);
        if (offset < 0 || offset >= file.size() || overBudget())
            return std::nullopt;
        Lexer lexer = lexerAt(0, offset);
        const Token token = lexer.next();
        return token.kind == Token::Kind::End ? std::nullopt : std::optional<qsizetype>(token.start);
    }

    // A reader takes each object where the cross-reference says it is: there must be that object's
    // header as this scan found it, not bytes inside another object's string or stream data, or in a
    // comment, which this scan stepped over. And the tables themselves are those it read.
    void checkCrossReferences()
    {
        const QByteArrayView file = m_buffers.at(0);
        // A reader starts from the last "startxref" of the file, wherever it stands.
        const qsizetype last = file.lastIndexOf("startxref");
        if (last >= 0) {
            Lexer lexer = lexerAt(0, last + 9);
            const Token offset = lexer.next();
            if (offset.kind != Token::Kind::Integer) {
                m_refused = true;
                return;
            }
            m_tablePointers.append(offset.number);
        }
        for (const qint64 pointer : std::as_const(m_tablePointers)) {
            const std::optional<qsizetype> start = tokenAt(pointer);
            if (!start || (!m_tableStarts.contains(*start) && !m_xrefStreamStarts.contains(*start))) {
                m_refused = true;
                return;
            }
        }
        for (const Placement& entry : std::as_const(m_inFile)) {
            const std::optional<qsizetype> start = tokenAt(entry.where);
            const auto header = start ? m_headers.constFind(*start) : m_headers.constEnd();
            if (header == m_headers.constEnd() || header->first != entry.number ||
                header->second != entry.which) {
                m_refused = true;
                return;
            }
        }
        for (const Placement& entry : std::as_const(m_inStreams)) {
            const QList<QList<qint64>> streams = m_streamContents.value(entry.where);
            if (streams.isEmpty()) {
                m_refused = true;
                return;
            }
            for (const QList<qint64>& numbers : streams) {
                if (entry.which < 0 || entry.which >= numbers.size() ||
                    numbers.at(entry.which) != entry.number) {
                    m_refused = true;
                    return;
                }
            }
        }
    }

    // A stream whose objects a reader would take from it (it says it is an object stream, or gives
    // where its first object starts): inflated and read as the file is; refused when it cannot be.
    void scanStream(qint64 streamNumber, const Value& dictionary, QByteArrayView data)
    {
        if (dictionary.type != Value::Type::Dict)
            return;
        const Value* type = dictionary.find("Type");
        const bool objectStream =
            (type && type->type == Value::Type::Name && type->name == "ObjStm") || dictionary.find("First");
        if (!objectStream) {
            scanContent(dictionary, data);
            return;
        }
        const Value* count = dictionary.find("N");
        const Value* first = dictionary.find("First");
        if (!count || count->type != Value::Type::Integer || count->number < 0 || !first ||
            first->type != Value::Type::Integer || first->number < 0) {
            m_refused = true;
            return;
        }
        const std::optional<QByteArray> content = decode(dictionary, data);
        if (!content) {
            m_refused = true;
            return;
        }
        const int buffer = addBuffer(*content);
        scanNames(buffer);
        if (m_refused)
            return;
        // The header: pairs of an object's number and where it starts, counted from /First.
        Lexer header = lexerAt(buffer, 0);
        QList<Location> starts;
        QList<qint64>& numbers = m_streamContents[streamNumber].emplace_back();
        for (qint64 i = 0; i < count->number; ++i) {
            const Token number = header.next();
            const Token offset = header.next();
            if (number.kind != Token::Kind::Integer || offset.kind != Token::Kind::Integer ||
                offset.number < 0 || first->number + offset.number > m_buffers.at(buffer).size()) {
                m_refused = true;
                return;
            }
            m_objects[number.number].append({buffer, qsizetype(first->number + offset.number)});
            numbers.append(number.number);
            starts.append({buffer, qsizetype(first->number + offset.number)});
        }
        for (const Location& start : std::as_const(starts)) {
            Lexer lexer = lexerAt(buffer, start.pos);
            if (!parse(lexer, 0, Keep::Nothing))
                m_refused = true; // an object a reader would look for and we could not read
            if (m_refused)
                return;
        }
    }

    // Any other stream, inflated: what a reader runs or opens may be inside (an XFA form's scripts, a
    // 3D model's, a file attached). Pictures are left alone: a reader runs nothing of their samples.
    // A file attached that is a PDF is judged as this one is.
    void scanContent(const Value& dictionary, QByteArrayView data)
    {
        if (isNamed(dictionary, "Subtype", "Image"))
            return;
        const bool attached = isNamed(dictionary, "Type", "EmbeddedFile");
        const Filter filter = decodingOf(dictionary).filter;
        if (filter == Filter::Unread) {
            // Fonts and the like come in filters not read here; an attachment must be read.
            m_refused = m_refused || attached;
            return;
        }
        const std::optional<QByteArray> content = decode(dictionary, data, kMaxContentBytes, m_contentBytes);
        if (!content) {
            m_refused = true; // cut short, or inflating past any ordinary file
            return;
        }
        if (namesActiveContent(*content)) {
            m_refused = true;
            return;
        }
        m_namesForm = m_namesForm || namesAny(*content, {"XFA"});
        m_holdsScriptElement = m_holdsScriptElement || holdsScriptElement(*content);
        const qsizetype header =
            QByteArrayView(*content).first(std::min<qsizetype>(content->size(), 1024)).indexOf("%PDF-");
        if (header >= 0 && (m_nesting >= kMaxNesting ||
                            PdfScan(QByteArrayView(*content).sliced(header), m_nesting + 1).refused()))
            m_refused = true;
    }

    enum class Filter { None, Flate, Unread };
    struct Decoding {
        Filter filter = Filter::None;
        qint64 pngColumns = 0; // bytes of a row after PNG prediction; 0 for none
    };

    // No filter, or FlateDecode without a predictor or with a PNG one on bytes: the filters object
    // and cross-reference streams are written with.
    static Decoding decodingOf(const Value& dictionary)
    {
        const Value* filter = dictionary.find("Filter");
        if (filter && filter->type == Value::Type::Array && filter->items.size() <= 1)
            filter = filter->items.isEmpty() ? nullptr : &filter->items.first();
        if (filter && filter->type == Value::Type::Other)
            filter = nullptr; // null
        if (filter &&
            !(filter->type == Value::Type::Name && (filter->name == "FlateDecode" || filter->name == "Fl")))
            return {Filter::Unread};
        const Value* parms = dictionary.find("DecodeParms");
        if (parms && parms->type == Value::Type::Array && parms->items.size() == 1)
            parms = &parms->items.first();
        if (!parms || parms->type == Value::Type::Other)
            return {filter ? Filter::Flate : Filter::None};
        if (parms->type != Value::Type::Dict)
            return {Filter::Unread};
        const auto number = [&parms](QByteArrayView key, qint64 absent) {
            const Value* value = parms->find(key);
            return !value ? absent : value->type == Value::Type::Integer ? value->number : -1;
        };
        const qint64 predictor = number("Predictor", 1);
        if (predictor == 1)
            return {filter ? Filter::Flate : Filter::None};
        const qint64 columns = number("Columns", 1);
        if (!filter || predictor < 10 || predictor > 15 || number("Colors", 1) != 1 ||
            number("BitsPerComponent", 8) != 8 || columns < 1 || columns > kMaxPredictorColumns)
            return {Filter::Unread};
        return {Filter::Flate, columns};
    }

    // Rows predicted the PNG way, one byte per column: each row starts with the byte naming how it
    // was predicted from the bytes to its left and above. None when the rows are cut or unknown.
    static std::optional<QByteArray> unpredict(const QByteArray& rows, qint64 columns)
    {
        const qsizetype width = qsizetype(columns);
        if (rows.size() % (width + 1) != 0)
            return std::nullopt;
        QByteArray out;
        out.reserve(rows.size() / (width + 1) * width);
        QByteArray above(width, '\0');
        for (qsizetype at = 0; at < rows.size(); at += width + 1) {
            const uchar kind = uchar(rows.at(at));
            QByteArray row = rows.sliced(at + 1, width);
            for (qsizetype i = 0; i < width; ++i) {
                const int left = i > 0 ? uchar(row.at(i - 1)) : 0;
                const int up = uchar(above.at(i));
                const int upLeft = i > 0 ? uchar(above.at(i - 1)) : 0;
                int add = 0;
                switch (kind) {
                case 0:
                    break;
                case 1:
                    add = left;
                    break;
                case 2:
                    add = up;
                    break;
                case 3:
                    add = (left + up) / 2;
                    break;
                case 4: {
                    const int guess = left + up - upLeft;
                    const int toLeft = std::abs(guess - left);
                    const int toUp = std::abs(guess - up);
                    const int toUpLeft = std::abs(guess - upLeft);
                    add = toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
                    break;
                }
                default:
                    return std::nullopt;
                }
                row[i] = char(uchar(row.at(i)) + add);
            }
            out.append(row);
            above = row;
        }
        return out;
    }

    std::optional<QByteArray> decode(const Value& dictionary, QByteArrayView data)
    {
        return decode(dictionary, data, kMaxInflatedBytes, m_inflatedBytes);
    }

    // Inflating at most what is left of `budget` after `spent`, which it counts.
    std::optional<QByteArray> decode(const Value& dictionary, QByteArrayView data, qsizetype budget,
                                     qsizetype& spent)
    {
        // The line end before "endstream" belongs to no stream.
        if (data.endsWith('\n'))
            data.chop(1);
        if (data.endsWith('\r'))
            data.chop(1);
        const Decoding decoding = decodingOf(dictionary);
        switch (decoding.filter) {
        case Filter::None:
            return data.toByteArray();
        case Filter::Unread:
            return std::nullopt;
        case Filter::Flate:
            break;
        }
        const std::optional<QByteArray> inflated = inflate(data, budget - spent);
        if (!inflated)
            return std::nullopt;
        spent += inflated->size();
        return decoding.pngColumns > 0 ? unpredict(*inflated, decoding.pngColumns) : inflated;
    }

    // A zlib stream, whole and at most `limit` bytes once inflated; none for anything else.
    static std::optional<QByteArray> inflate(QByteArrayView data, qsizetype limit)
    {
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK)
            return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = uInt(data.size());
        constexpr qsizetype chunk = 64 * 1024;
        QByteArray out;
        int result = Z_OK;
        while (result == Z_OK && out.size() <= limit) {
            const qsizetype before = out.size();
            out.resize(before + chunk);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
            stream.avail_out = uInt(chunk);
            result = ::inflate(&stream, Z_NO_FLUSH);
            out.resize(before + chunk - qsizetype(stream.avail_out));
        }
        inflateEnd(&stream);
        if (result != Z_STREAM_END || out.size() > limit)
            return std::nullopt;
        return out;
    }

    // One value from the lexer. Kept whole in Keep::All, and so are the values of /OpenAction and /AA
    // (registered as actions a reader runs on its own); in Keep::StreamKeys the keys of a stream
    // dictionary or a trailer that tell an object stream or a cross-reference. None when the bytes are no
    // value.
    std::optional<Value> parse(Lexer& lexer, int depth, Keep keep)
    {
        if (depth > kMaxDepth || overBudget()) {
            m_refused = true;
            return std::nullopt;
        }
        if (keep == Keep::All && ++m_keptValues > kMaxKeptValues) {
            m_refused = true;
            return std::nullopt;
        }
        const Token token = lexer.next();
        Value value;
        switch (token.kind) {
        case Token::Kind::Name:
            value.type = Value::Type::Name;
            value.name = token.text;
            return value;
        case Token::Kind::Integer: {
            value.type = Value::Type::Integer;
            value.number = token.number;
            // "N G R" names an object.
            const qsizetype after = lexer.pos();
            const Token generation = lexer.next();
            if (generation.kind == Token::Kind::Integer) {
                const Token r = lexer.next();
                if (r.kind == Token::Kind::Keyword && r.text == "R") {
                    value.type = Value::Type::Ref;
                    return value;
                }
            }
            lexer.seek(after);
            return value;
        }
        case Token::Kind::ArrayOpen:
            value.type = Value::Type::Array;
            for (;;) {
                const qsizetype before = lexer.pos();
                if (lexer.next().kind == Token::Kind::ArrayClose)
                    return value;
                lexer.seek(before);
                std::optional<Value> item =
                    parse(lexer, depth + 1, keep == Keep::All ? Keep::All : Keep::Nothing);
                if (!item)
                    return std::nullopt;
                if (keep == Keep::All)
                    value.items.append(std::move(*item));
            }
        case Token::Kind::DictOpen: {
            value.type = Value::Type::Dict;
            QSet<QByteArray> keptKeys;
            for (;;) {
                const Token key = lexer.next();
                if (key.kind == Token::Kind::DictClose)
                    return value;
                if (key.kind != Token::Kind::Name)
                    return std::nullopt;
                const bool automatic = key.text == "OpenAction" || key.text == "AA";
                const bool kept = keep == Keep::All || automatic ||
                                  (keep == Keep::StreamKeys && depth == 0 &&
                                   (key.text == "Type" || key.text == "Subtype" || key.text == "N" ||
                                    key.text == "First" || key.text == "Filter" ||
                                    key.text == "DecodeParms" || key.text == "W" || key.text == "Index" ||
                                    key.text == "Size" || key.text == "Prev" || key.text == "XRefStm"));
                // Readers differ on which value of a key given twice they take (this check would read
                // the first, some take the last): a key this check reads may be given once only.
                if (kept) {
                    if (keptKeys.contains(key.text)) {
                        m_refused = true;
                        return std::nullopt;
                    }
                    keptKeys.insert(key.text);
                }
                std::optional<Value> item = parse(lexer, depth + 1, kept ? Keep::All : Keep::Nothing);
                if (!item)
                    return std::nullopt;
                if (automatic && keep != Keep::All) {
                    Value trigger;
                    trigger.type = Value::Type::Dict;
                    trigger.keys.append(key.text);
                    trigger.items.append(*item);
                    m_automatic.append(std::move(trigger));
                }
                if (kept) {
                    value.keys.append(key.text);
                    value.items.append(std::move(*item));
                }
            }
        }
        case Token::Kind::End:
        case Token::Kind::ArrayClose:
        case Token::Kind::DictClose:
        case Token::Kind::Stream:
            return std::nullopt;
        case Token::Kind::Keyword:
            // An object's value never runs into the next object or the cross-reference table.
            if (token.text == "obj" || token.text == "endobj" || token.text == "xref" ||
                token.text == "trailer")
                return std::nullopt;
            return value;
        case Token::Kind::Real:
        case Token::Kind::String:
        case Token::Kind::Stray:
            return value;
        }
        return value;
    }

    // Every object the reference names, as a reader may take any of them (an update of the file
    // can define it again); a reference that names none is refused, since a reader may find it
    // where this scan did not look. Each object is checked once in each role, which also ends cycles.
    void followRef(qint64 number, Role role, int depth)
    {
        if (m_checked.contains({number, int(role)}))
            return;
        m_checked.insert({number, int(role)});
        const QList<Location> definitions = m_objects.value(number);
        if (definitions.isEmpty()) {
            m_refused = true;
            return;
        }
        for (const Location& location : definitions) {
            Lexer lexer = lexerAt(location.buffer, location.pos);
            const std::optional<Value> value = parse(lexer, 0, Keep::All);
            if (!value) {
                m_refused = true;
                return;
            }
            checkAutomatic(*value, role, depth + 1);
            if (m_refused)
                return;
        }
    }

    // What runs without the reader's user asking may only move inside the document: a destination, or
    // a go-to action (with the actions that follow it).
    void checkAutomatic(const Value& value, Role role, int depth)
    {
        if (m_refused)
            return;
        if (depth > kMaxDepth) {
            m_refused = true;
            return;
        }
        if (value.type == Value::Type::Ref) {
            followRef(value.number, role, depth);
            return;
        }
        switch (role) {
        case Role::Trigger:
            checkAutomatic(value.items.first(), value.keys.first() == "AA" ? Role::Actions : Role::Open,
                           depth + 1);
            return;
        case Role::Open:
            // An array or a name is a destination; anything else but a dictionary is no action.
            if (value.type == Value::Type::Dict)
                checkAutomatic(value, Role::Action, depth + 1);
            return;
        case Role::Actions:
            if (value.type != Value::Type::Dict)
                return;
            for (const Value& action : value.items)
                checkAutomatic(action, Role::Action, depth + 1);
            return;
        case Role::Next:
            if (value.type == Value::Type::Array) {
                for (const Value& action : value.items)
                    checkAutomatic(action, Role::Action, depth + 1);
            } else {
                checkAutomatic(value, Role::Action, depth + 1);
            }
            return;
        case Role::Action: {
            if (value.type != Value::Type::Dict)
                return;
            const Value* kind = value.find("S");
            if (kind && !(kind->type == Value::Type::Name && kind->name == "GoTo")) {
                m_refused = true;
                return;
            }
            if (const Value* next = value.find("Next"))
                checkAutomatic(*next, Role::Next, depth + 1);
            return;
        }
        }
    }

    // An object's place as a cross-reference gives it: in the file (where: an offset, which: the
    // generation) or in an object stream (where: the stream's number, which: the index in it).
    struct Placement {
        qint64 number;
        qint64 where;
        qint64 which;
    };

    QList<QByteArray> m_buffers;          // the file, then each inflated object stream
    QList<QList<qsizetype>> m_streamEnds; // streamEndsOf each buffer
    qsizetype m_bufferBytes = 0;          // of all buffers
    mutable qsizetype m_lexedBytes = 0;   // spanned by the tokens of every lexer
    QHash<qint64, QList<Location>> m_objects;
    QHash<qsizetype, std::pair<qint64, qint64>> m_headers; // "N G obj" of the file by where N starts
    QHash<qint64, QList<QList<qint64>>> m_streamContents;  // each object stream's objects, in order
    QSet<qsizetype> m_tableStarts;                         // where each "xref" keyword starts
    QSet<qsizetype> m_xrefStreamStarts; // where each cross-reference stream's header starts
    QList<qint64> m_tablePointers;      // offsets given for tables
    QList<Placement> m_inFile;
    QList<Placement> m_inStreams;
    QSet<QPair<qint64, int>> m_checked; // objects already followed, by role
    QList<Value> m_automatic;           // each a one-entry dictionary: /OpenAction or /AA and its value
    qsizetype m_automaticNames = 0;
    qsizetype m_inflatedBytes = 0;
    qsizetype m_contentBytes = 0; // inflated of the other streams
    int m_nesting = 0;
    bool m_namesForm = false;          // an XFA form
    bool m_holdsScriptElement = false; // a stream holds a script element
    int m_keptValues = 0;
    bool m_refused = false;
};

} // namespace

bool pdfIsInert(QByteArrayView pdf)
{
    return !PdfScan(pdf).refused();
}

} // namespace standin
