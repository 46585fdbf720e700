#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

struct SqlResult {
    bool ok = false;
    int code = 0; // SQLite's primary result code
    QString error;
    QList<QVariantMap> rows; // column name -> qint64, double, QString, QByteArray or null
    qint64 lastInsertId = 0;
    int changes = 0;

    bool constraintFailed() const;
    const QVariantMap* first() const { return rows.isEmpty() ? nullptr : &rows.first(); }
};

// One row while a query steps through it: its values as SQLite holds them, nothing copied. Valid only
// inside the callback that receives it.
class SqlRow {
public:
    enum class Type { Integer, Float, Text, Blob, Null };

    explicit SqlRow(sqlite3_stmt* statement) : m_statement(statement) {}
    int columnCount() const;
    QByteArrayView columnName(int column) const;
    Type type(int column) const;
    qint64 integer(int column) const;
    // A text's UTF-8 as stored, a blob's bytes, an integer's decimal digits (as QString::number
    // writes them); a float's text is SQLite's own, so read value() for it.
    QByteArrayView bytes(int column) const;
    // As SqlResult holds it: qint64, double, QString, QByteArray or null.
    QVariant value(int column) const;

private:
    sqlite3_stmt* m_statement;
};

// The SQLite store of a server. Handlers run on the HTTP thread pool. Every write goes through one
// connection, under its lock; the lock is recursive so that a transaction can call run() freely, and
// everything a transaction reads goes through that connection too. A database file is kept in WAL
// mode, and a read outside a transaction runs on a reading connection of its own (one per worker
// at most, kept for the next read), so that a long list never holds up the other requests. An
// in-memory database has the one connection only.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const QString& path, QString* error);
    bool isOpen() const { return m_db != nullptr; }

    // One statement; every value goes through a bound parameter (null, integers, double, QString,
    // QByteArray as a blob).
    SqlResult run(const QString& sql, const QVariantList& params = {});
    // The same, but each row goes to onRow as it is stepped instead of into the result, so that a
    // large list is never held whole.
    SqlResult scan(const QString& sql, const QVariantList& params,
                   const std::function<void(const SqlRow&)>& onRow);
    // Several statements without parameters: table creation only.
    bool runScript(const QString& sql, QString* error);
    // fn's statements take effect together, or not at all when fn returns false. Nests.
    bool transaction(const std::function<bool()>& fn);
    // The whole database as SQLite lays it out, to copy an in-memory one; empty when SQLite cannot.
    QByteArray serialized();
    // Puts such a copy in place of everything the database holds; false when SQLite refuses it.
    bool deserialize(const QByteArray& image);

private:
    // A reading connection from the pool, or none when reads share the writing one.
    sqlite3* takeReader();
    void giveBack(sqlite3* reader);
    // One statement on db. With `writes` given, a statement that would write is not run and
    // *writes is set.
    SqlResult scanOn(sqlite3* db, const QByteArray& sql, const QVariantList& params,
                     const std::function<void(const SqlRow&)>& onRow, bool* writes);
    class WriteSection;

    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    // The thread inside a write section (holding m_mutex), and how deep: its reads stay on m_db.
    std::atomic<std::thread::id> m_writer{};
    int m_writerDepth = 0;

    QByteArray m_path; // the file readers open; empty for an in-memory database
    std::mutex m_readersMutex;
    QList<sqlite3*> m_idleReaders;
    QList<sqlite3*> m_allReaders;
};

} // namespace standin
