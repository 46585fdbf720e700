#pragma once

#include "core/backend/Encoding.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QThread;

namespace core {

// How a request failed below the level of an HTTP answer. A reply that carries a status is an
// answer (even 404 or 500), unless the connection broke before the whole answer arrived.
enum class Failure {
    None,       // the server answered: see Reply::status
    Connection, // refused, unknown host, dropped, cut short, timed out: no usable answer
    Protocol,   // the HTTP exchange itself failed (protocol error, TLS failure, a refused redirect)
    Refused,    // the request was not sent: the backend root is not acceptable
    Other,      // anything else, a reply larger than its cap included
};

// The client's own words for a failure below the level of an answer, the same on every page.
// A connection that broke before the whole answer arrived (dropped, cut short, closed).
QString lostConnectionText();
// A server that could not be reached (refused, unknown host, no network).
QString unreachableServerText();
// A request that ended on its time-out.
QString timedOutText();
// A write that ended on its time-out: the server may have stored it all the same.
QString timedOutWriteText();
// A deletion that ended on its time-out: the server may have deleted it all the same.
QString timedOutDeleteText();
// A save whose connection broke once it had gone out: the server may have stored it all the same.
QString droppedWriteText();
// A deletion whose connection broke once it had gone out: the server may have deleted it all the same.
QString droppedDeleteText();
// A reply larger than the cap of its request.
QString replyTooLargeText(qint64 capBytes);
// A compressed reply whose stream cannot be inflated.
QString undecodableReplyText();
// The refusals of the client itself.
QString refusedRootText();
// A read redirected to another server.
QString refusedRedirectText();
// A save or delete redirected anywhere, its own server included: a write is never redirected.
QString refusedWriteRedirectText();
// A read that sends its criteria in its body, redirected anywhere: Qt would send it again without
// them, or not at all, so it is never redirected either.
QString refusedPostedReadRedirectText();

struct Reply {
    std::optional<int> status; // set when the server answered
    QString reasonPhrase;      // the status line's words, when the server gave any
    QByteArray body;
    Failure failure = Failure::None;
    QString errorText; // the transport's description of the failure, empty on an answer
    QUrl url;
    bool timedOut = false;        // the request's time-out ended it (a Connection failure)
    bool tooLarge = false;        // the reply grew past its cap and was abandoned (an Other failure)
    bool redirectRefused = false; // a redirect was not followed (a Protocol failure)
    // A write whose connection broke once the request had gone out (a Connection failure): the
    // server may have acted on it before the answer was lost.
    bool droppedAfterSending = false;

    bool answered() const { return failure == Failure::None && status.has_value(); }
    QString text() const { return QString::fromUtf8(body); }
};

struct FilePart {
    QString field;
    QString fileName;
    QString contentType;
    QByteArray content;
};

struct RequestOptions {
    QList<QPair<QByteArray, QByteArray>> headers; // sent as given, never printed
    // The whole exchange, reply included, for a call whose own rule sets one; none: the client's
    // own limits (requestTimeoutMs() of silence, requestDeadlineMs() in all).
    std::optional<int> timeoutMs;
    // The most bytes of answer read; none: replySizeCapBytes(). Past it the request fails.
    std::optional<qint64> maxReplyBytes;
    // A POST that only reads (a list asked with its criteria in the body): it is sent and guarded as a
    // write is (never sent twice, never redirected), but a failure of it changed nothing on the server.
    bool readOnly = false;
    // Bytes of the answer received so far and its announced size (-1 when not announced), as they
    // arrive; runs only while the request's context lives.
    std::function<void(qint64 received, qint64 total)> downloadProgress;
};

// The options of a POST that only reads (RequestOptions::readOnly), with no other option set.
inline RequestOptions readOnlyRequest()
{
    RequestOptions options;
    options.readOnly = true;
    return options;
}

// How long a request may go without a byte sent or received, when its caller sets no time-out of
// its own: a server that never answers ends as a lost connection, while a long reply that keeps
// arriving is given its time.
int requestTimeoutMs();
// How long a request may take in all, however steadily its reply arrives.
int requestDeadlineMs();
// How large a reply may grow, when its caller sets no cap of its own: well above the largest list.
qint64 replySizeCapBytes();
// The cap of an image's reply.
qint64 imageSizeCapBytes();

// Each replaces one limit above while it lives (tests); the one it replaced comes back at the end of
// the scope. A request reads them when it is sent.
class ScopedRequestTimeout {
public:
    explicit ScopedRequestTimeout(int milliseconds);
    ~ScopedRequestTimeout();
    ScopedRequestTimeout(const ScopedRequestTimeout&) = delete;
    ScopedRequestTimeout& operator=(const ScopedRequestTimeout&) = delete;

private:
    int m_previous;
};

class ScopedRequestDeadline {
public:
    explicit ScopedRequestDeadline(int milliseconds);
    ~ScopedRequestDeadline();
    ScopedRequestDeadline(const ScopedRequestDeadline&) = delete;
    ScopedRequestDeadline& operator=(const ScopedRequestDeadline&) = delete;

private:
    int m_previous;
};

class ScopedReplySizeCap {
public:
    explicit ScopedReplySizeCap(qint64 bytes);
    ~ScopedReplySizeCap();
    ScopedReplySizeCap(const ScopedReplySizeCap&) = delete;
    ScopedReplySizeCap& operator=(const ScopedReplySizeCap&) = delete;

private:
    qint64 m_previous;
};

// The one network client of the program. Every page builds its requests through it; a page never
// touches a QNetworkReply. Callbacks run on the UI thread, and only while `context` is alive.
class BackendClient : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const Reply&)>;

    explicit BackendClient(const QUrl& root, QObject* parent = nullptr);
    ~BackendClient() override;

    QUrl root() const { return m_root; }
    // The root is usable: https, or http on a loopback host (the local stand-in).
    bool rootAccepted() const { return m_rootAccepted; }

    // root + path (path relative to the root, e.g. "YULMARO/x.php") + "?" + the form-encoded query.
    QUrl url(const QString& path, const Fields& query = {}) const;
    // root + path + "?" + a query already encoded by the caller (a page that needs another encoding).
    QUrl urlWithEncodedQuery(const QString& path, const QByteArray& encodedQuery) const;
    // A photo or attachment path from a reply: an absolute http(s) address as it is, anything else
    // below the root with each segment percent-encoded. None for an empty value, another scheme, or
    // a ".." segment.
    std::optional<QUrl> mediaUrl(const QString& value) const;

    void get(const QUrl& url, QObject* context, Callback done, const RequestOptions& options = {});
    void get(const QString& path, const Fields& query, QObject* context, Callback done,
             const RequestOptions& options = {});
    // A GET that changes something on the server (a delete the backend takes as a GET): it goes out
    // at most once, even when the connection drops before the answer, as every POST and DELETE does.
    void getWrite(const QUrl& url, QObject* context, Callback done, const RequestOptions& options = {});
    void getWrite(const QString& path, const Fields& query, QObject* context, Callback done,
                  const RequestOptions& options = {});
    void postForm(const QString& path, const Fields& fields, QObject* context, Callback done,
                  const RequestOptions& options = {});
    void postJson(const QString& path, const QByteArray& json, QObject* context, Callback done,
                  const RequestOptions& options = {});
    void deleteResource(const QUrl& url, QObject* context, Callback done, const RequestOptions& options = {});
    void postMultipart(const QString& path, const Fields& fields, const QList<FilePart>& files,
                       QObject* context, Callback done, const RequestOptions& options = {});

    QNetworkAccessManager* network() const { return m_network; }

    // How many requests went out on the network since the client was made (refused ones never do):
    // lets a test see at once that an action sent nothing.
    int requestsStarted() const { return m_requestsStarted; }

    // Ends at once, as its time-out would, every request still out to `path` (below the root, as
    // "x.php"); how many it ended. Lets a test start a time-out only once the server holds the
    // request, so that a busy machine cannot end it before it has arrived.
    int timeOutNow(const QString& path);

signals:
    // A request counted by requestsStarted() has ended and its caller has been told (unless its
    // context went first). A compressed answer may be told a moment after its reply has finished,
    // once the worker has inflated its last bytes: a test waits for this, not for the network.
    void requestEnded();

private:
    QNetworkRequest makeRequest(const QUrl& url, const RequestOptions& options) const;
    // A body-less request that goes out at most once: a connection dropped before the answer fails it.
    QNetworkReply* sendOnce(const QNetworkRequest& request, const QByteArray& verb);
    // Posts `body` with `contentType` unless the options already name one.
    void postTyped(const QString& path, const QByteArray& contentType, const QByteArray& body,
                   QObject* context, Callback done, const RequestOptions& options);
    // A POST whose body goes out at most once: a connection dropped before the answer fails it.
    void postOnce(const QNetworkRequest& request, const QByteArray& body, QObject* context, Callback done,
                  const RequestOptions& options);
    // `write`: the request may change something on the server, so no redirect of it is followed.
    void track(QNetworkReply* reply, QObject* context, Callback done, const RequestOptions& options,
               bool write);
    void refuse(const QUrl& url, QObject* context, Callback done);
    // Where compressed replies are inflated, started with the first of them.
    QThread* inflationThread();

    QUrl m_root;
    bool m_rootAccepted = false;
    QNetworkAccessManager* m_network = nullptr;
    int m_requestsStarted = 0;
    QThread* m_inflation = nullptr;
};

// Sorts a finished QNetworkReply into a Reply, its whole body read and inflated at once (exposed for
// tests of the classification; the client's own replies are inflated as they arrive).
Reply classifyReply(QNetworkReply* reply);

} // namespace core
