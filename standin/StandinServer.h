#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace standin {

struct RecordedPart {
    QString name;
    QString fileName;    // empty for a plain field
    QString contentType; // empty when the part gave none
    QByteArray content;
};

// One request exactly as it reached the server.
struct RecordedRequest {
    QString method;                         // "GET", "POST", "DELETE", ...
    QString path;                           // "/taviro/connexion.php" (decoded, no query)
    QByteArray rawQuery;                    // the query as sent, without "?"
    QList<QPair<QString, QString>> query;   // decoded ("+" is a blank), in order
    QList<QPair<QString, QString>> headers; // as received
    QByteArray body;                        // raw body (empty for multipart: see parts)
    QList<QPair<QString, QString>> form;    // url-encoded fields, or multipart text fields, in order
    QList<RecordedPart> parts;              // multipart: every part in order

    QString header(const QString& name) const; // case-insensitive, empty when absent
    QString field(const QString& name) const;  // first form field of that name
    // The first query value of that name, decoded; none when the query does not name it.
    std::optional<QString> queryValue(const QString& name) const;
};

// The next reply of one route, set by a test.
struct ScriptedReply {
    enum class Kind { Respond, Drop };
    Kind kind = Kind::Respond;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Only a request whose body holds these bytes takes this reply (empty: any request), so that a
    // test can answer one of several requests sent together, whatever order they arrive in.
    QByteArray bodyContains;
    // The reply leaves this long after the request arrived (a slow server).
    int delayMs = 0;

    static ScriptedReply respond(int status, QByteArray body, QByteArray contentType = "application/json")
    {
        return {Kind::Respond, status, std::move(body), std::move(contentType), {}, 0};
    }
    static ScriptedReply drop() { return {Kind::Drop, 0, {}, {}, {}, 0}; }
    ScriptedReply matching(QByteArray part) const
    {
        ScriptedReply copy = *this;
        copy.bodyContains = std::move(part);
        return copy;
    }
    ScriptedReply delayed(int milliseconds) const
    {
        ScriptedReply copy = *this;
        copy.delayMs = milliseconds;
        return copy;
    }
};

struct Options {
    QString host = QStringLiteral("127.0.0.1");
    int port = 0; // 0: a free port
    QString databasePath = QStringLiteral(":memory:");
    QString mediaDir;    // empty: a temporary folder owned by the server
    bool demo = false;   // seed the demo accounts and data
    QString accessToken; // when set, the member entry must send it
    bool log = false;    // one line per request on standard output
    bool record = true;  // keep every request for requests()/lastRequest()
    // Tests only: libsodium's minimum hashing cost, so that seeding and logins take microseconds
    // instead of about 150 ms each. Hashes made this way still verify under the normal cost.
    bool fastPasswordHashing = false;
    // How long a password reset code stays valid.
    int resetCodeLifetimeSeconds = 15 * 60;
    // How long a client may take to send its whole request, from the moment it connects: a slower
    // one is cut off, however steadily its bytes come. A client slowed down by a loaded machine is
    // still answered.
    int requestTimeoutMs = 30 * 1000;
};

class Server {
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and serves on a background thread; returns false when the port cannot be bound.
    bool start();
    // Serves on the calling thread until stop() (the executable).
    bool listenBlocking();
    void stop();

    // Why the store could not be opened or start() failed; empty while all is well.
    QString errorString() const;

    int port() const;
    QString rootUrl() const; // "http://127.0.0.1:PORT/taviro/"

    QList<RecordedRequest> requests() const;
    // The last request to a path below /taviro/ ("connexion.php"), if any.
    std::optional<RecordedRequest> lastRequest(const QString& relativePath) const;
    void clearRequests();

    // The next request to relativePath ("connexion.php") gets this reply instead of the real one;
    // several scripted replies are used in order.
    void scriptNext(const QString& relativePath, const ScriptedReply& reply);
    // While set, every request that writes (any method but GET and HEAD) gets this reply, whatever
    // its route, after the replies scripted for its route; none lets the writes through again.
    // `which`, when given, names the routes that write: a read sent by POST is served as before.
    void answerEveryWrite(std::optional<ScriptedReply> reply,
                          std::function<bool(const QString& relativePath)> which = {});
    // The next request that is not a GET gets this reply, whatever its route: a test that does not
    // know which route a form writes to refuses its save. A reply scripted for that route goes first.
    void scriptNextWrite(const ScriptedReply& reply);
    // Forgets every reply scripted and not yet taken, and the writes to hold not yet held.
    void clearScripted();

    // The next request to relativePath is held once it has arrived: recorded, its scripted reply (if
    // any) taken, but not answered until release(). Lets a test decide the order in which replies
    // reach the client. stop() lets every held request go.
    void holdNext(const QString& relativePath);
    // The next request that writes (any method but GET and HEAD) is held in the same way, whatever
    // its route: a test that does not know which route a form writes to holds its save. It is
    // released by its own route.
    void holdNextWrite();
    // How many requests to relativePath are held now.
    int heldCount(const QString& relativePath) const;
    // Answers the oldest request held on relativePath; false when none is held.
    bool release(const QString& relativePath);

    // Seeding, for tests and --demo. Returns false when the login is taken.
    bool addAccount(const QString& login, const QString& password, const QString& nomEglise,
                    const QString& typeAdmin);

    // Tests only (kept while requests are recorded): the last reset code issued for an account's
    // e-mail address, as the e-mail would have carried it.
    std::optional<QString> lastResetCode(const QString& email) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace standin
