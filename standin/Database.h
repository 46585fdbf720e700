#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <mutex>

struct sqlite3;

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

// The one SQLite connection of a server. Handlers run on the HTTP thread pool, so every call takes
// the connection's lock; the lock is recursive so that a transaction can call run() freely.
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
    // Several statements without parameters: table creation only.
    bool runScript(const QString& sql, QString* error);
    // fn's statements take effect together, or not at all when fn returns false. Nests.
    bool transaction(const std::function<bool()>& fn);

private:
    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
};

} // namespace standin
