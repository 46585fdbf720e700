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

namespace core {

// How a request failed below the level of an HTTP answer. A reply that carries a status is an
// answer (even 404 or 500), unless the connection broke before the whole answer arrived.
enum class Failure {
    None,       // the server answered: see Reply::status
    Connection, // refused, unknown host, dropped, timed out: no usable answer
    Protocol,   // the HTTP exchange itself failed (protocol error, TLS failure)
    Refused,    // the request was not sent: the backend root is not acceptable
    Other,
};

struct Reply {
    std::optional<int> status; // set when the server answered
    QString reasonPhrase;      // the status line's words, when the server gave any
    QByteArray body;
    Failure failure = Failure::None;
    QString errorText; // the transport's description of the failure, empty on an answer
    QUrl url;
    bool timedOut = false; // the request's time-out ended it (a Connection failure)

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
    // The whole exchange, reply included; none: the client's own (requestTimeoutMs()).
    std::optional<int> timeoutMs;
    // Bytes of the answer received so far and its announced size (-1 when not announced), as they
    // arrive; runs only while the request's context lives.
    std::function<void(qint64 received, qint64 total)> downloadProgress;
};

// How long a request may take, reply included, when its caller sets no time-out of its own: a
// server that never answers, or answers a few bytes at a time, ends as a lost connection.
int requestTimeoutMs();

// Replaces the time-out of requestTimeoutMs() while it lives (tests); the one it replaced comes back
// at the end of the scope. A request reads it when it is sent.
class ScopedRequestTimeout {
public:
    explicit ScopedRequestTimeout(int milliseconds);
    ~ScopedRequestTimeout();
    ScopedRequestTimeout(const ScopedRequestTimeout&) = delete;
    ScopedRequestTimeout& operator=(const ScopedRequestTimeout&) = delete;

private:
    int m_previous;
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
    void track(QNetworkReply* reply, QObject* context, Callback done, const RequestOptions& options);
    void refuse(const QUrl& url, QObject* context, Callback done);

    QUrl m_root;
    bool m_rootAccepted = false;
    QNetworkAccessManager* m_network = nullptr;
    int m_requestsStarted = 0;
};

// Sorts a finished QNetworkReply into a Reply (exposed for tests of the classification).
Reply classifyReply(QNetworkReply* reply);

} // namespace core
