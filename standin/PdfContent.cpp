#include "ServerImpl.h"

#include <zlib.h>

#include <QHash>
#include <QSet>

namespace standin {

namespace {

// Deeper nesting of arrays and dictionaries than any writer makes is refused rather than followed.
constexpr int kMaxDepth = 64;
// All object streams of one file together, once inflated: a few megabytes of minutes stay far below,
// a compressed bomb does not.
constexpr qsizetype kMaxInflatedBytes = 64 * 1024 * 1024;
// Values kept whole to follow the actions a reader runs on its own (and the keys of stream
// dictionaries); a file that needs more is refused.
constexpr int kMaxKeptValues = 100000;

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
    QByteArray text;   // a name (its #xx escapes read as the bytes they stand for) or a keyword
    qint64 number = 0; // an integer's value
    // A stream's data: from the line after "stream" to its end keyword (or to the end of the bytes).
    qsizetype dataStart = 0;
    qsizetype dataEnd = 0;
};

// The tokens of PDF objects. Strings, comments and stream data are stepped over as wholes: they hold
// text, page content or compressed bytes, where any letters may occur by chance.
class Lexer {
public:
    Lexer(QByteArrayView bytes, qsizetype pos) : m_bytes(bytes), m_pos(pos) {}

    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }

    Token next()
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

private:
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
        const qsizetype end = m_bytes.indexOf("endstream", m_pos);
        if (end < 0) {
            token.dataEnd = token.dataStart;
            return;
        }
        token.dataEnd = end;
        m_pos = end + 9;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos;
};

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
    explicit PdfScan(QByteArrayView file) { m_buffers.append(file.toByteArray()); }

    // True when a reader could run something or leave the document on its own.
    bool refused()
    {
        scanFile();
        if (!m_refused && m_automaticNames != m_automatic.size())
            m_refused = true; // an action key outside any object we could read: never taken on trust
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

    // Every name of the bytes: a script or a launch is refused wherever it is named, and every
    // /OpenAction and /AA is counted, so that each must be found again inside an object read whole.
    void scanNames(int buffer)
    {
        Lexer lexer(m_buffers.at(buffer), 0);
        for (Token token = lexer.next(); token.kind != Token::Kind::End && !m_refused; token = lexer.next()) {
            if (token.kind != Token::Kind::Name)
                continue;
            if (token.text == "JS" || token.text == "JavaScript" || token.text == "Launch")
                m_refused = true;
            else if (token.text == "OpenAction" || token.text == "AA")
                ++m_automaticNames;
        }
    }

    // The objects of the file ("N G obj" then a value, maybe a stream), object streams inflated and
    // read the same way.
    void scanFile()
    {
        scanNames(0);
        Lexer lexer(m_buffers.at(0), 0);
        qint64 older = -1; // the two integers before the current token, when both were integers
        qint64 previous = -1;
        bool previousInteger = false;
        bool olderInteger = false;
        for (Token token = lexer.next(); token.kind != Token::Kind::End && !m_refused; token = lexer.next()) {
            if (token.kind == Token::Kind::Keyword && token.text == "obj" && olderInteger &&
                previousInteger) {
                m_objects[older].append({0, lexer.pos()});
                std::optional<Value> value = parse(lexer, 0, Keep::StreamKeys);
                if (!value)
                    continue; // left to the name scan and the action count
                const qsizetype afterValue = lexer.pos();
                const Token following = lexer.next();
                if (following.kind == Token::Kind::Stream)
                    scanStream(*value,
                               QByteArrayView(m_buffers.at(0))
                                   .sliced(following.dataStart, following.dataEnd - following.dataStart));
                else
                    lexer.seek(afterValue);
                olderInteger = previousInteger = false;
                continue;
            }
            olderInteger = previousInteger;
            older = previous;
            previousInteger = token.kind == Token::Kind::Integer;
            previous = token.number;
        }
    }

    // A stream whose objects a reader would take from it (it says it is an object stream, or gives
    // where its first object starts): inflated and read as the file is; refused when it cannot be.
    void scanStream(const Value& dictionary, QByteArrayView data)
    {
        if (dictionary.type != Value::Type::Dict)
            return;
        const Value* type = dictionary.find("Type");
        const bool objectStream =
            (type && type->type == Value::Type::Name && type->name == "ObjStm") || dictionary.find("First");
        if (!objectStream)
            return;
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
        const int buffer = int(m_buffers.size());
        m_buffers.append(*content);
        scanNames(buffer);
        if (m_refused)
            return;
        // The header: pairs of an object's number and where it starts, counted from /First.
        Lexer header(m_buffers.at(buffer), 0);
        QList<Location> starts;
        for (qint64 i = 0; i < count->number; ++i) {
            const Token number = header.next();
            const Token offset = header.next();
            if (number.kind != Token::Kind::Integer || offset.kind != Token::Kind::Integer ||
                offset.number < 0 || first->number + offset.number > m_buffers.at(buffer).size()) {
                m_refused = true;
                return;
            }
            m_objects[number.number].append({buffer, qsizetype(first->number + offset.number)});
            starts.append({buffer, qsizetype(first->number + offset.number)});
        }
        for (const Location& start : std::as_const(starts)) {
            Lexer lexer(m_buffers.at(buffer), start.pos);
            if (!parse(lexer, 0, Keep::Nothing))
                m_refused = true; // an object a reader would look for and we could not read
            if (m_refused)
                return;
        }
    }

    enum class Filter { None, Flate, Unread };

    // No filter, or FlateDecode without a predictor: the filters object streams are written with.
    static Filter filterOf(const Value& dictionary)
    {
        const Value* filter = dictionary.find("Filter");
        if (filter && filter->type == Value::Type::Array && filter->items.size() <= 1)
            filter = filter->items.isEmpty() ? nullptr : &filter->items.first();
        if (filter && filter->type == Value::Type::Other)
            filter = nullptr; // null
        if (filter &&
            !(filter->type == Value::Type::Name && (filter->name == "FlateDecode" || filter->name == "Fl")))
            return Filter::Unread;
        const Value* parms = dictionary.find("DecodeParms");
        if (parms && parms->type == Value::Type::Array && parms->items.size() == 1)
            parms = &parms->items.first();
        if (parms && parms->type != Value::Type::Other) {
            const Value* predictor = parms->type == Value::Type::Dict ? parms->find("Predictor") : nullptr;
            if (parms->type != Value::Type::Dict ||
                (predictor && !(predictor->type == Value::Type::Integer && predictor->number == 1)))
                return Filter::Unread;
        }
        return filter ? Filter::Flate : Filter::None;
    }

    std::optional<QByteArray> decode(const Value& dictionary, QByteArrayView data)
    {
        // The line end before "endstream" belongs to no stream.
        if (data.endsWith('\n'))
            data.chop(1);
        if (data.endsWith('\r'))
            data.chop(1);
        switch (filterOf(dictionary)) {
        case Filter::None:
            return data.toByteArray();
        case Filter::Unread:
            return std::nullopt;
        case Filter::Flate:
            break;
        }
        const std::optional<QByteArray> inflated = inflate(data, kMaxInflatedBytes - m_inflatedBytes);
        if (inflated)
            m_inflatedBytes += inflated->size();
        return inflated;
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
    // dictionary that tell an object stream. None when the bytes are no value.
    std::optional<Value> parse(Lexer& lexer, int depth, Keep keep)
    {
        if (depth > kMaxDepth) {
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
        case Token::Kind::DictOpen:
            value.type = Value::Type::Dict;
            for (;;) {
                const Token key = lexer.next();
                if (key.kind == Token::Kind::DictClose)
                    return value;
                if (key.kind != Token::Kind::Name)
                    return std::nullopt;
                const bool automatic = key.text == "OpenAction" || key.text == "AA";
                const bool kept = keep == Keep::All || automatic ||
                                  (keep == Keep::StreamKeys && depth == 0 &&
                                   (key.text == "Type" || key.text == "N" || key.text == "First" ||
                                    key.text == "Filter" || key.text == "DecodeParms"));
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
            Lexer lexer(m_buffers.at(location.buffer), location.pos);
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

    QList<QByteArray> m_buffers; // the file, then each inflated object stream
    QHash<qint64, QList<Location>> m_objects;
    QSet<QPair<qint64, int>> m_checked; // objects already followed, by role
    QList<Value> m_automatic;           // each a one-entry dictionary: /OpenAction or /AA and its value
    qsizetype m_automaticNames = 0;
    qsizetype m_inflatedBytes = 0;
    int m_keptValues = 0;
    bool m_refused = false;
};

} // namespace

bool pdfIsInert(QByteArrayView pdf)
{
    return !PdfScan(pdf).refused();
}

} // namespace standin
