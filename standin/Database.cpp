/*
 * Runs SQL on SQLite for several threads, with one writing connection and a pool of reading ones.
 * scan sends a SELECT from a thread outside a write section to a pooled reader, and everything
 * else to m_db under the write lock. Either way scanOn prepares, binds and steps the statement and
 * hands each row to a callback; run is a scan whose callback gathers the rows into maps. The pool
 * is used only once open has set m_path, which it does after SQLite confirms WAL mode.
 */
#include "Database.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QChar>

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace standin {

namespace {

// Binds by the variant's own type, so a bool is stored as the integer 0 or 1. A false return makes
// scanOn give up before the statement has run at all.
bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // Under Qt 6 a null QString held in a variant does not make the variant null: it goes on to
    // the text case below.
    if (value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Beyond qint64 it would wrap silently: refuse rather than store a different number.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy: `bytes` is gone by the time the
        // statement is stepped. The text case below needs it for the same reason.
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                   SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    }
}

// Whether a statement is a plain query, which a reading connection may run. Its connection then
// confirms that it writes nothing before it runs.
bool isQuery(QByteArrayView sql)
{
    // A query that opens with WITH or with an SQL comment is not recognised; it still gives the
    // right rows, but on the writing connection and under its lock.
    qsizetype start = 0;
    while (start < sql.size() && QChar::isSpace(uchar(sql[start])))
        ++start;
    return sql.size() - start >= 6 && qstrnicmp(sql.data() + start, "SELECT", 6) == 0;
}

void closeConnection(sqlite3* db)
{
    if (db)
        sqlite3_close_v2(db);
}

} // namespace

// Holds the writing connection's lock, and marks this thread as the one inside a write section, so
// that its reads see what it has written and not yet committed.
class Database::WriteSection {
public:
    explicit WriteSection(Database& db) : m_owner(db), m_lock(db.m_mutex)
    {
        // Only the outermost section marks the thread. In a transaction that calls run, the depth
        // goes 1, 2, 1, and the mark stays until it is back to 0. The depth can be a plain int
        // because it changes only under the lock.
        if (m_owner.m_writerDepth++ == 0)
            m_owner.m_writer.store(std::this_thread::get_id());
    }
    ~WriteSection()
    {
        // This body runs before m_lock is destroyed, so the mark is cleared while the mutex is
        // still held and cannot wipe out the next writer's.
        if (--m_owner.m_writerDepth == 0)
            m_owner.m_writer.store(std::thread::id());
    }
    WriteSection(const WriteSection&) = delete;
    WriteSection& operator=(const WriteSection&) = delete;

private:
    Database& m_owner;
    std::lock_guard<std::recursive_mutex> m_lock;
};

int SqlRow::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QByteArrayView SqlRow::columnName(int column) const
{
    return QByteArrayView(sqlite3_column_name(m_statement, column));
}

// Ask for the type before calling bytes() on a number: SQLite leaves the type undefined once it
// has converted the value to text.
SqlRow::Type SqlRow::type(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Float;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

qint64 SqlRow::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

// The view points into SQLite's memory and lasts until the next step or conversion of this column.
// A null column gives an empty view.
QByteArrayView SqlRow::bytes(int column) const
{
    // The pointer first, then the size: asking for the text may convert the value in place.
    const void* data = type(column) == Type::Blob
                           ? sqlite3_column_blob(m_statement, column)
                           : static_cast<const void*>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(static_cast<const char*>(data), sqlite3_column_bytes(m_statement, column));
}

QVariant SqlRow::value(int column) const
{
    switch (type(column)) {
    case Type::Integer:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case Type::Float:
        return QVariant(sqlite3_column_double(m_statement, column));
    case Type::Text: {
        const QByteArrayView text = bytes(column);
        return QVariant(QString::fromUtf8(text.data(), text.size()));
    }
    case Type::Blob:
        return QVariant(bytes(column).toByteArray());
    case Type::Null:
        break;
    }
    return QVariant();
}

bool SqlResult::constraintFailed() const
{
    return code == SQLITE_CONSTRAINT;
}

Database::~Database()
{
    // m_allReaders also holds the idle ones, so closing from m_idleReaders as well would close a
    // connection twice.
    for (sqlite3* reader : std::as_const(m_allReaders))
        closeConnection(reader);
    closeConnection(m_db);
}

bool Database::open(const QString& path, QString* error)
{
    WriteSection section(*this);
    const QByteArray name = path.toUtf8();
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // SQLite usually hands back a connection even when opening fails. The message belongs to it,
    // so it is read first and the connection closed afterwards; without one, memory ran out.
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("Impossible d'ouvrir la base %1 : %2")
                         .arg(path, QString::fromUtf8(db ? sqlite3_errmsg(db) : "mémoire insuffisante"));
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    // A second stand-in on the same file (a test and a developer's instance) waits instead of failing.
    sqlite3_busy_timeout(m_db, 5000);
    if (!runScript(QStringLiteral("PRAGMA foreign_keys = ON;"), error))
        return false;
    // In WAL mode readers and the writer never wait for one another: a file database gets reading
    // connections. A URI or an in-memory database keeps the one connection.
    if (path.isEmpty() || path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:")))
        return true;
    const SqlResult mode = run(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (mode.ok && mode.first() &&
        mode.first()
                ->value(QStringLiteral("journal_mode"))
                .toString()
                .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        m_path = name;
    return true;
}

// Opens a connection only when none is idle, so the pool grows to the largest number of reads that
// ran at once. On nullptr, scan falls back to the writing connection.
sqlite3* Database::takeReader()
{
    {
        // This lock must end with its block: m_readersMutex is not recursive and is locked again
        // below. It also leaves the mutex free while a file is being opened.
        std::lock_guard lock(m_readersMutex);
        if (!m_idleReaders.isEmpty())
            return m_idleReaders.takeLast();
    }
    sqlite3* reader = nullptr;
    // NOMUTEX is enough since a reader serves one scan at a time, from takeReader to giveBack.
    // Without the CREATE flag a missing file is an error, and query_only then bars writes.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(m_path.constData(), &reader, flags, nullptr) != SQLITE_OK ||
        sqlite3_exec(reader, "PRAGMA query_only = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        closeConnection(reader);
        return nullptr;
    }
    sqlite3_busy_timeout(reader, 5000);
    std::lock_guard lock(m_readersMutex);
    m_allReaders.append(reader);
    return reader;
}

void Database::giveBack(sqlite3* reader)
{
    std::lock_guard lock(m_readersMutex);
    m_idleReaders.append(reader);
}

// Two columns of the same name leave only the later one's value, so give them aliases. When a
// query fails midway, the rows read up to then are still in the result, with ok false.
SqlResult Database::run(const QString& sql, const QVariantList& params)
{
    SqlResult result;
    QList<QVariantMap>& rows = result.rows;
    SqlResult scanned = scan(sql, params, [&rows](const SqlRow& row) {
        QVariantMap values;
        const int columns = row.columnCount();
        for (int c = 0; c < columns; ++c)
            values.insert(QString::fromUtf8(row.columnName(c)), row.value(c));
        rows.append(values);
    });
    // scan's result has no rows of its own; the gathered ones are moved into it, which keeps its
    // code, error and counts.
    scanned.rows = std::move(rows);
    return scanned;
}

SqlResult Database::scan(const QString& sql, const QVariantList& params,
                         const std::function<void(const SqlRow&)>& onRow)
{
    const QByteArray text = sql.toUtf8();
    // Inside a write section the read must stay on m_db, as a reader would not see what is not yet
    // committed.
    if (!m_path.isEmpty() && m_writer.load() != std::this_thread::get_id() && isQuery(text)) {
        if (sqlite3* reader = takeReader()) {
            // Given back on every way out, a callback's exception included.
            const std::unique_ptr<sqlite3, std::function<void(sqlite3*)>> keeper(
                reader, [this](sqlite3* db) { giveBack(db); });
            // Set only when scanOn stopped before stepping, so running the statement again below
            // cannot deliver a row twice. Any other failure on the reader is returned as it is.
            bool writes = false;
            SqlResult result = scanOn(reader, text, params, onRow, &writes);
            if (!writes)
                return result;
        }
    }
    WriteSection section(*this);
    return scanOn(m_db, text, params, onRow, nullptr);
}

SqlResult Database::scanOn(sqlite3* db, const QByteArray& text, const QVariantList& params,
                           const std::function<void(const SqlRow&)>& onRow, bool* writes)
{
    SqlResult result;
    if (!db) {
        result.code = SQLITE_MISUSE;
        result.error = QStringLiteral("base non ouverte");
        return result;
    }
    sqlite3_stmt* statement = nullptr;
    // Compiles the first statement only; text after it is ignored. runScript takes several.
    result.code = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
    if (result.code != SQLITE_OK) {
        result.error = QString::fromUtf8(sqlite3_errmsg(db));
        return result;
    }
    // Finalized on every way out, a callback's exception included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);
    if (writes && !sqlite3_stmt_readonly(statement)) {
        *writes = true; // left to the writing connection
        return result;
    }
    // SQLite would take a parameter left unbound as NULL without complaint, so a count that
    // differs is refused here.
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != params.size()) {
        result.code = SQLITE_RANGE;
        result.error = QStringLiteral("%1 paramètres attendus, %2 donnés").arg(expected).arg(params.size());
        return result;
    }
    for (int i = 0; i < params.size(); ++i) {
        if (!bindValue(statement, i + 1, params.at(i))) {
            result.code = SQLITE_MISMATCH;
            result.error = QStringLiteral("paramètre %1 impossible à lier").arg(i + 1);
            return result;
        }
    }
    int step;
    // One SqlRow serves the whole loop: it only wraps the statement, and so reads whichever row
    // was stepped to last.
    const SqlRow row(statement);
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        onRow(row);
    // The low byte of an extended code is the primary one: a unique violation, 2067, becomes 19,
    // SQLITE_CONSTRAINT, which constraintFailed compares with.
    result.code = step == SQLITE_DONE ? SQLITE_OK : (sqlite3_extended_errcode(db) & 0xff);
    result.ok = step == SQLITE_DONE;
    if (!result.ok)
        result.error = QString::fromUtf8(sqlite3_errmsg(db));
    // Both values belong to the connection, not to the statement: after a SELECT they still tell
    // of an earlier write. After a write the lock, still held, keeps other threads from changing
    // them first.
    result.changes = sqlite3_changes(db);
    result.lastInsertId = sqlite3_last_insert_rowid(db);
    return result;
}

bool Database::runScript(const QString& sql, QString* error)
{
    WriteSection section(*this);
    const QByteArray text = sql.toUtf8();
    char* message = nullptr;
    // Execution stops at the first statement that fails; those before it stay in effect unless a
    // transaction encloses the call.
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// The lock is held from the savepoint to its release, so writes from other threads wait for fn to
// end. An exception from fn undoes its work and is passed on.
bool Database::transaction(const std::function<bool()>& fn)
{
    WriteSection section(*this);
    // A savepoint rather than BEGIN, so that a transaction inside another one works.
    if (!run(QStringLiteral("SAVEPOINT standin")).ok)
        return false;
    bool committed = false;
    try {
        committed = fn();
    } catch (...) {
        // Rolling back to a savepoint leaves it open, so the release must follow. With nested
        // transactions the shared name means the innermost one.
        run(QStringLiteral("ROLLBACK TO standin"));
        run(QStringLiteral("RELEASE standin"));
        throw;
    }
    if (!committed)
        run(QStringLiteral("ROLLBACK TO standin"));
    // For the outermost savepoint the release is the commit, which can fail by itself, so its
    // outcome counts too.
    const bool released = run(QStringLiteral("RELEASE standin")).ok;
    return committed && released;
}

QByteArray Database::serialized()
{
    WriteSection section(*this);
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(m_db, "main", &size, 0);
    if (!data)
        return {};
    QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
    sqlite3_free(data);
    return image;
}

bool Database::deserialize(const QByteArray& image)
{
    WriteSection section(*this);
    const auto size = sqlite3_int64(image.size());
    // The memory must come from SQLite's allocator, as SQLite will resize and free it. For an
    // empty image it gives none, so the result of a failed serialized() is refused here.
    auto* data = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(size)));
    if (!data)
        return false;
    std::memcpy(data, image.constData(), std::size_t(size));
    // SQLite owns the copy from here on, and frees it also when it refuses it.
    return sqlite3_deserialize(m_db, "main", data, size, size,
                               SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK;
}

} // namespace standin
