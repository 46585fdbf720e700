#include "core/backend/BackendClient.h"

#include "core/backend/ReplyInflater.h"

#include <QHostAddress>
#include <QHttpMultiPart>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <memory>
#include <utility>

namespace core {

namespace {

const char kRedirectRefused[] = "taviro_redirectRefused";

const char kTimedOut[] = "taviro_timedOut";
const char kTooLarge[] = "taviro_tooLarge";
const char kWrite[] = "taviro_write";
const char kReadOnly[] = "taviro_readOnly";
const char kSizeCap[] = "taviro_sizeCap";

// Ends a request still out as its time-out does.
void endOnTimeOut(QNetworkReply* reply)
{
    if (reply->isFinished())
        return;
    reply->setProperty(kTimedOut, true);
    reply->abort();
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Plain http would carry the session in clear over the network: only the local stand-in may use it.
bool isAcceptableServer(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool isHttpScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// A redirect keeps the caller's headers (an access token) and, for a 307 or 308, its body: it is
// followed on the same server only, that is the same scheme, host and port.
bool redirectAllowed(const QUrl& from, const QUrl& to)
{
    const auto port = [](const QUrl& url) {
        return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return isHttpScheme(to) && to.scheme() == from.scheme() && !to.host().isEmpty() &&
           to.host().compare(from.host(), Qt::CaseInsensitive) == 0 && port(to) == port(from);
}

// Path characters other than unreserved ones and "/" are percent-encoded, "%" included, so that a
// path is always taken literally.
QByteArray encodePath(const QString& path)
{
    return QUrl::toPercentEncoding(path, QByteArrayLiteral("/"));
}

// The quoting browsers use inside a Content-Disposition header.
QByteArray dispositionQuoted(const QString& value)
{
    QByteArray out = value.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

// A request body that goes out once. When a connection drops before the answer, Qt rewinds the
// body and sends the request again on a new connection; but the server may have acted on the
// first one (a save, a sign-up), so once the body has started to go out the rewind is refused and
// the request fails instead. Qt rewinds the same way to follow a 307 or 308 answer, which cannot
// be told apart from here: such a redirect of a POST fails too. An empty body is read by nobody,
// so it refuses every rewind from the start: a request without a body that must not go again (a
// delete) carries one, as it is the only way to stop Qt sending it again.
class SendOnceBody : public QIODevice {
public:
    explicit SendOnceBody(QByteArray data, QObject* parent = nullptr)
        : QIODevice(parent), m_data(std::move(data)), m_sent(m_data.isEmpty())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    bool seek(qint64 position) override { return !m_sent && QIODevice::seek(position); }

protected:
    qint64 readData(char* out, qint64 maxSize) override
    {
        m_sent = true;
        const qint64 count = qBound(qint64(0), qint64(m_data.size()) - pos(), maxSize);
        std::memcpy(out, m_data.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    bool m_sent = false;
};

bool isConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    // The connection dropped before the answer and the body refused to go out a second time.
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        break;
    }
    return error >= QNetworkReply::ProxyConnectionRefusedError && error <= QNetworkReply::UnknownProxyError;
}

// A connection that never got as far as the server, as against one that broke on the way.
bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

bool isProtocolError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        break;
    }
    return false;
}

int& requestTimeoutSlot()
{
    static int milliseconds = 30000;
    return milliseconds;
}

// The 500,000-member national list is about 75 MB, at 2 Mbit/s about five minutes.
int& requestDeadlineSlot()
{
    static int milliseconds = 15 * 60 * 1000;
    return milliseconds;
}

qint64& replySizeCapSlot()
{
    static qint64 bytes = qint64(256) * 1024 * 1024;
    return bytes;
}

QString megabytes(qint64 bytes)
{
    return QLocale(QLocale::French, QLocale::France).toString(double(bytes) / (1024 * 1024), 'f', 0);
}

} // namespace

QString lostConnectionText()
{
    return QStringLiteral("La connexion au serveur a été interrompue.");
}

QString unreachableServerText()
{
    return QStringLiteral("Impossible de joindre le serveur.");
}

QString timedOutText()
{
    return QStringLiteral("Délai d'attente dépassé");
}

QString timedOutWriteText()
{
    return QStringLiteral("Délai d'attente dépassé : l'enregistrement a peut-être été fait. "
                          "Vérifiez la liste avant de réessayer.");
}

QString timedOutDeleteText()
{
    return QStringLiteral("Délai d'attente dépassé : la suppression a peut-être été faite. "
                          "Vérifiez la liste avant de réessayer.");
}

QString droppedWriteText()
{
    return QStringLiteral(
        "La connexion au serveur a été interrompue : l'enregistrement a peut-être été fait. "
        "Vérifiez la liste avant de réessayer.");
}

QString droppedDeleteText()
{
    return QStringLiteral("La connexion au serveur a été interrompue : la suppression a peut-être été faite. "
                          "Vérifiez la liste avant de réessayer.");
}

QString replyTooLargeText(qint64 capBytes)
{
    return QStringLiteral("Réponse du serveur trop volumineuse : plus de %1 Mo.").arg(megabytes(capBytes));
}

QString refusedRootText()
{
    return QStringLiteral("Adresse du serveur refusée : seule une adresse https est acceptée.");
}

QString undecodableReplyText()
{
    return QStringLiteral("Réponse du serveur illisible : sa compression est invalide.");
}

QString refusedRedirectText()
{
    return QStringLiteral("Redirection refusée : seule une redirection vers le même serveur est suivie.");
}

QString refusedWriteRedirectText()
{
    return QStringLiteral("Redirection refusée : un enregistrement n'est jamais redirigé.");
}

QString refusedPostedReadRedirectText()
{
    return QStringLiteral(
        "Redirection refusée : une lecture qui envoie ses critères n'est jamais redirigée.");
}

int requestTimeoutMs()
{
    return requestTimeoutSlot();
}

int requestDeadlineMs()
{
    return requestDeadlineSlot();
}

qint64 replySizeCapBytes()
{
    return replySizeCapSlot();
}

qint64 imageSizeCapBytes()
{
    return qint64(8) * 1024 * 1024;
}

ScopedRequestTimeout::ScopedRequestTimeout(int milliseconds) : m_previous(requestTimeoutSlot())
{
    requestTimeoutSlot() = milliseconds;
}

ScopedRequestTimeout::~ScopedRequestTimeout()
{
    requestTimeoutSlot() = m_previous;
}

ScopedRequestDeadline::ScopedRequestDeadline(int milliseconds) : m_previous(requestDeadlineSlot())
{
    requestDeadlineSlot() = milliseconds;
}

ScopedRequestDeadline::~ScopedRequestDeadline()
{
    requestDeadlineSlot() = m_previous;
}

ScopedReplySizeCap::ScopedReplySizeCap(qint64 bytes) : m_previous(replySizeCapSlot())
{
    replySizeCapSlot() = bytes;
}

ScopedReplySizeCap::~ScopedReplySizeCap()
{
    replySizeCapSlot() = m_previous;
}

namespace {

// The failures told before a byte of the body is read; none when the server answered.
std::optional<Reply> failureOf(QNetworkReply* reply)
{
    Reply result;
    result.url = reply->url();
    // Sent once and never redirected; a POST that only reads is guarded so too, but it changes nothing.
    const bool guarded = reply->property(kWrite).toBool();
    const bool readOnly = reply->property(kReadOnly).toBool();
    const bool write = guarded && !readOnly;
    if (reply->property(kTimedOut).toBool()) {
        result.failure = Failure::Connection;
        result.timedOut = true;
        // Whether the server stored a save that timed out is the page's to say (timedOutWriteText()):
        // a list asked by POST is no save.
        result.errorText = timedOutText();
        return result;
    }
    if (const QVariant cap = reply->property(kTooLarge); cap.isValid()) {
        result.failure = Failure::Other;
        result.tooLarge = true;
        result.errorText = replyTooLargeText(cap.toLongLong());
        return result;
    }
    // Qt refuses by itself a redirect to a scheme it cannot fetch: the same refusal, in our words.
    // A write is never redirected, whatever Qt made of the redirect.
    const int answerStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt fails a 307 or 308 of a body it may not send again before it names the target: the Location
    // header tells the redirect.
    const bool redirect = answerStatus >= 300 && answerStatus < 400 && reply->hasRawHeader("Location");
    const bool refusedByQt =
        reply->error() == QNetworkReply::ProtocolUnknownError && answerStatus >= 300 && answerStatus < 400;
    if (reply->property(kRedirectRefused).toBool() || refusedByQt || (guarded && redirect)) {
        result.failure = Failure::Protocol;
        result.redirectRefused = true;
        result.errorText = write     ? refusedWriteRedirectText()
                           : guarded ? refusedPostedReadRedirectText()
                                     : refusedRedirectText();
        return result;
    }
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports an HTTP 400 as ProtocolInvalidOperationError: with a status, the server answered.
    const bool badRequestAnswer = error == QNetworkReply::ProtocolInvalidOperationError && status.isValid();
    // The transport is read first: a status header followed by a broken transfer is no answer.
    if (isConnectionError(error)) {
        result.failure = Failure::Connection;
        result.errorText = isUnreachable(error) ? unreachableServerText() : lostConnectionText();
        // A server that was reached may have acted on a write before the line broke.
        result.droppedAfterSending = write && !isUnreachable(error);
        return result;
    }
    if (isProtocolError(error) && !badRequestAnswer) {
        result.failure = Failure::Protocol;
        result.errorText = reply->errorString();
        return result;
    }
    if (!status.isValid()) {
        result.failure = Failure::Other;
        result.errorText = reply->errorString();
        return result;
    }
    return std::nullopt;
}

// An answer that broke off: the server had the whole request, and acted on a write before it answered.
Reply lostConnection(QNetworkReply* reply)
{
    Reply result;
    result.url = reply->url();
    result.failure = Failure::Connection;
    result.errorText = lostConnectionText();
    result.droppedAfterSending = reply->property(kWrite).toBool() && !reply->property(kReadOnly).toBool();
    return result;
}

// Qt takes a connection closed in the middle of a body for its end when it sees the close at a
// certain moment: a body shorter than the length its headers announced never came whole.
// `received`: the bytes of the body as they came, compressed or not.
bool shorterThanAnnounced(QNetworkReply* reply, qint64 received)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && received < announced.toLongLong();
}

// The reply's Content-Encoding, lowercase; empty for a body sent as it is.
QByteArray contentEncoding(QNetworkReply* reply)
{
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    return encoding == "identity" ? QByteArray() : encoding;
}

qint64 sizeCapOf(QNetworkReply* reply)
{
    const QVariant cap = reply->property(kSizeCap);
    return cap.isValid() ? cap.toLongLong() : replySizeCapBytes();
}

// The server's answer, its body whole and read (inflated when it came compressed), or the failure
// its inflation ended on.
Reply answerOf(QNetworkReply* reply, Inflation inflation, const QByteArray& body)
{
    Reply result;
    result.url = reply->url();
    switch (inflation) {
    case Inflation::Whole:
        break;
    // A compressed body is as whole as its stream: one that ends early was cut short, whatever its
    // length announced (when it announced any).
    case Inflation::CutShort:
        return lostConnection(reply);
    case Inflation::TooLarge:
        result.failure = Failure::Other;
        result.tooLarge = true;
        result.errorText = replyTooLargeText(sizeCapOf(reply));
        return result;
    case Inflation::Corrupt:
        result.failure = Failure::Protocol;
        result.errorText = undecodableReplyText();
        return result;
    }
    result.body = body;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return result;
}

} // namespace

BackendClient::BackendClient(const QUrl& root, QObject* parent)
    : QObject(parent), m_root(root), m_network(new QNetworkAccessManager(this))
{
    if (!m_root.path().endsWith(QLatin1Char('/')))
        m_root.setPath(m_root.path() + QLatin1Char('/'));
    m_rootAccepted = isAcceptableServer(m_root);
}

BackendClient::~BackendClient()
{
    // The replies go first: each abandons its inflater, which the worker then deletes before it stops.
    delete m_network;
    m_network = nullptr;
    if (m_inflation) {
        m_inflation->quit();
        m_inflation->wait();
    }
}

QThread* BackendClient::inflationThread()
{
    if (!m_inflation) {
        m_inflation = new QThread(this);
        m_inflation->setObjectName(QStringLiteral("taviro-inflation"));
        m_inflation->start();
    }
    return m_inflation;
}

QUrl BackendClient::url(const QString& path, const Fields& query) const
{
    return urlWithEncodedQuery(path, formBody(query));
}

QUrl BackendClient::urlWithEncodedQuery(const QString& path, const QByteArray& encodedQuery) const
{
    QByteArray encoded = m_root.toEncoded() + encodePath(path);
    if (!encodedQuery.isEmpty())
        encoded += '?' + encodedQuery;
    // Strict parsing keeps every percent-escape exactly as our encoders wrote it.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

std::optional<QUrl> BackendClient::mediaUrl(const QString& value) const
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(text).hasMatch()) {
        const QUrl absolute(text);
        if (!isHttpScheme(absolute) || absolute.host().isEmpty())
            return std::nullopt;
        return absolute;
    }
    // A backslash separates folders on some servers: it cannot smuggle a ".." past the check.
    QByteArray path;
    for (const QString& segment : text.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        if (segment == QLatin1String(".."))
            return std::nullopt;
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (!path.isEmpty())
            path += '/';
        path += QUrl::toPercentEncoding(segment);
    }
    if (path.isEmpty())
        return std::nullopt;
    return QUrl::fromEncoded(m_root.toEncoded() + path, QUrl::StrictMode);
}

QNetworkRequest BackendClient::makeRequest(const QUrl& url, const RequestOptions& options) const
{
    QNetworkRequest request(url);
    // A redirect is checked against the root rule before it is followed (see track()).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // A request carries exactly what its caller gives: no cookie or cached credential is added.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Named here, so that Qt leaves a compressed answer to the client, which inflates it as it comes
    // and can tell one cut short from a whole one (Qt drops its length and takes any end for the end).
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    for (const auto& [name, value] : options.headers)
        request.setRawHeader(name, value);
    return request;
}

void BackendClient::get(const QUrl& url, QObject* context, Callback done, const RequestOptions& options)
{
    if (!m_rootAccepted || !isHttpScheme(url))
        return refuse(url, context, std::move(done));
    track(m_network->get(makeRequest(url, options)), context, std::move(done), options, false);
}

void BackendClient::get(const QString& path, const Fields& query, QObject* context, Callback done,
                        const RequestOptions& options)
{
    get(url(path, query), context, std::move(done), options);
}

void BackendClient::getWrite(const QUrl& url, QObject* context, Callback done, const RequestOptions& options)
{
    if (!m_rootAccepted || !isHttpScheme(url))
        return refuse(url, context, std::move(done));
    track(sendOnce(makeRequest(url, options), "GET"), context, std::move(done), options, true);
}

void BackendClient::getWrite(const QString& path, const Fields& query, QObject* context, Callback done,
                             const RequestOptions& options)
{
    getWrite(url(path, query), context, std::move(done), options);
}

void BackendClient::postForm(const QString& path, const Fields& fields, QObject* context, Callback done,
                             const RequestOptions& options)
{
    postTyped(path, "application/x-www-form-urlencoded", formBody(fields), context, std::move(done), options);
}

void BackendClient::postJson(const QString& path, const QByteArray& json, QObject* context, Callback done,
                             const RequestOptions& options)
{
    postTyped(path, "application/json", json, context, std::move(done), options);
}

void BackendClient::postTyped(const QString& path, const QByteArray& contentType, const QByteArray& body,
                              QObject* context, Callback done, const RequestOptions& options)
{
    const QUrl target = url(path);
    if (!m_rootAccepted)
        return refuse(target, context, std::move(done));
    QNetworkRequest request = makeRequest(target, options);
    // A caller's own Content-Type header wins over the body's usual one.
    if (!request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", contentType);
    postOnce(request, body, context, std::move(done), options);
}

void BackendClient::deleteResource(const QUrl& url, QObject* context, Callback done,
                                   const RequestOptions& options)
{
    if (!m_rootAccepted || !isHttpScheme(url))
        return refuse(url, context, std::move(done));
    track(sendOnce(makeRequest(url, options), "DELETE"), context, std::move(done), options, true);
}

void BackendClient::postMultipart(const QString& path, const Fields& fields, const QList<FilePart>& files,
                                  QObject* context, Callback done, const RequestOptions& options)
{
    const QUrl target = url(path);
    if (!m_rootAccepted)
        return refuse(target, context, std::move(done));

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + dispositionQuoted(name));
        part.setBodyDevice(new SendOnceBody(value.toUtf8(), multiPart));
        multiPart->append(part);
    }
    for (const FilePart& file : files) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + dispositionQuoted(file.field) +
                                                     "; filename=" + dispositionQuoted(file.fileName));
        part.setRawHeader("Content-Type", file.contentType.isEmpty()
                                              ? QByteArrayLiteral("application/octet-stream")
                                              : file.contentType.toUtf8());
        part.setBodyDevice(new SendOnceBody(file.content, multiPart));
        multiPart->append(part);
    }
    QNetworkReply* reply = m_network->post(makeRequest(target, options), multiPart);
    multiPart->setParent(reply);
    track(reply, context, std::move(done), options, true);
}

QNetworkReply* BackendClient::sendOnce(const QNetworkRequest& request, const QByteArray& verb)
{
    // Qt sends any request again on a new connection when the first one drops before the answer,
    // unless its body refuses to be rewound: an empty body that refuses it (it adds
    // "Content-Length: 0").
    auto* device = new SendOnceBody({});
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, device);
    device->setParent(reply);
    return reply;
}

void BackendClient::postOnce(const QNetworkRequest& request, const QByteArray& body, QObject* context,
                             Callback done, const RequestOptions& options)
{
    auto* device = new SendOnceBody(body);
    QNetworkReply* reply = m_network->post(request, device);
    device->setParent(reply);
    track(reply, context, std::move(done), options, true);
}

int BackendClient::timeOutNow(const QString& path)
{
    const QString suffix = QLatin1Char('/') + path;
    int ended = 0;
    for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>()) {
        if (reply->isFinished() || !reply->url().path().endsWith(suffix))
            continue;
        endOnTimeOut(reply);
        ++ended;
    }
    return ended;
}

void BackendClient::track(QNetworkReply* reply, QObject* context, Callback done,
                          const RequestOptions& options, bool write)
{
    ++m_requestsStarted;
    reply->setProperty(kWrite, write);
    reply->setProperty(kReadOnly, options.readOnly);
    const auto endOnTime = [reply] { endOnTimeOut(reply); };
    // The limits are timers the reply owns, so they go with it: a free-standing single shot would
    // outlive the reply, registered and held until its limit fell due (a quarter of an hour for the
    // deadline), one more for every request.
    const auto endAfter = [reply, endOnTime](int milliseconds) {
        auto* limit = new QTimer(reply);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, reply, endOnTime);
        limit->start(milliseconds);
    };
    if (options.timeoutMs) {
        // The caller's own limit is on the whole exchange.
        endAfter(*options.timeoutMs);
    } else {
        // Silence ends a request; a reply that keeps arriving is given time up to the deadline.
        auto* silence = new QTimer(reply);
        silence->setSingleShot(true);
        silence->setInterval(requestTimeoutMs());
        connect(silence, &QTimer::timeout, reply, endOnTime);
        const auto heard = [silence] { silence->start(); };
        connect(reply, &QNetworkReply::readyRead, silence, heard);
        connect(reply, &QNetworkReply::metaDataChanged, silence, heard);
        connect(reply, &QNetworkReply::downloadProgress, silence, heard);
        connect(reply, &QNetworkReply::uploadProgress, silence, heard);
        silence->start();
        endAfter(requestDeadlineMs());
    }

    // A reply past its cap is abandoned as soon as it announces or reaches that size.
    const qint64 cap = options.maxReplyBytes.value_or(replySizeCapBytes());
    reply->setProperty(kTooLarge, QVariant());
    reply->setProperty(kSizeCap, cap);
    const auto endTooLarge = [reply, cap] {
        if (reply->isFinished() || reply->property(kTooLarge).isValid())
            return;
        reply->setProperty(kTooLarge, cap);
        // Never from inside the reply's own signal.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const auto overCap = [cap, endTooLarge](qint64 size) {
        if (size > cap)
            endTooLarge();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, overCap] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid())
            overCap(announced.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [overCap](qint64 received, qint64) { overCap(received); });

    // A compressed body is inflated on the worker thread as it arrives, so that the interface's
    // thread never waits for it and one that inflates past its cap is dropped there and then. A
    // plain body stays with Qt until the end.
    struct Arrival {
        ReplyInflater* inflater = nullptr;
        qint64 received = 0;    // bytes of the body as they came
        bool delivered = false; // the request's end is told once

        // What the worker still has of the body is dropped, and the inflater with it.
        void dropInflater()
        {
            if (inflater)
                std::exchange(inflater, nullptr)->abandon();
        }
    };
    auto arrival = std::make_shared<Arrival>();
    const auto takeArrived = [this, reply, cap, arrival, endTooLarge] {
        // An aborted reply has nothing more to read.
        if (!reply->isReadable())
            return;
        if (!arrival->inflater) {
            const QByteArray encoding = contentEncoding(reply);
            if (encoding.isEmpty() || reply->bytesAvailable() <= 0)
                return;
            auto* inflater = new ReplyInflater(encoding, cap);
            inflater->moveToThread(inflationThread());
            arrival->inflater = inflater;
            connect(inflater, &ReplyInflater::overCap, reply, endTooLarge, Qt::QueuedConnection);
            // The worker may still hold bytes of a reply that goes away: it drops them and the inflater.
            connect(reply, &QObject::destroyed, [arrival] { arrival->dropInflater(); });
        }
        const QByteArray bytes = reply->readAll();
        arrival->received += bytes.size();
        arrival->inflater->post(bytes);
    };
    connect(reply, &QNetworkReply::readyRead, reply, takeArrived);

    QPointer<QObject> guard(context ? context : this);
    // A QWidget announces destroyed() from its own destructor, while QPointer guards still hold it:
    // the flag drops first, so that the abort below never calls back into a page being torn down
    // (aborting a reply announces its progress once more).
    auto contextAlive = std::make_shared<bool>(true);

    if (options.downloadProgress)
        connect(reply, &QNetworkReply::downloadProgress, reply,
                [guard, contextAlive, progress = options.downloadProgress](qint64 received, qint64 total) {
                    if (guard && *contextAlive)
                        progress(received, total);
                });

    // The reply's own url() may already name the target when redirected() arrives: keep the hop's origin.
    // A write is never redirected: Qt would send it again, or change it into a GET.
    connect(reply, &QNetworkReply::redirected, reply,
            [reply, write, from = reply->url()](const QUrl& target) mutable {
                const QUrl to = from.resolved(target);
                if (!write && redirectAllowed(from, to)) {
                    from = to;
                    emit reply->redirectAllowed();
                    return;
                }
                reply->setProperty(kRedirectRefused, true);
                // Aborting from inside the reply's own signal is left to the event loop.
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            });

    auto deliver = [self = QPointer<BackendClient>(this), reply, guard, contextAlive, arrival,
                    done = std::move(done)](const Reply& result) {
        if (std::exchange(arrival->delivered, true))
            return;
        reply->deleteLater();
        if (guard && *contextAlive)
            done(result);
        // The caller may have let the client go.
        if (self)
            emit self->requestEnded();
    };
    // A page that goes away takes its requests with it, without a callback: the reply is aborted, and
    // an answer still being inflated is dropped at once, not inflated to its end for nobody.
    if (context)
        connect(context, &QObject::destroyed, reply, [reply, contextAlive, arrival, deliver] {
            *contextAlive = false;
            arrival->dropInflater();
            if (reply->isFinished())
                deliver(lostConnection(reply));
            else
                reply->abort();
        });

    connect(reply, &QNetworkReply::finished, this,
            [reply, arrival, takeArrived, deliver = std::move(deliver)]() mutable {
                takeArrived();
                if (!arrival->inflater)
                    return deliver(classifyReply(reply));
                if (std::optional<Reply> failed = failureOf(reply))
                    return deliver(*failed);
                if (shorterThanAnnounced(reply, arrival->received))
                    return deliver(lostConnection(reply));
                // The worker has usually inflated every byte by the time the reply finishes: the
                // answer is told now, not after a trip through the worker's queue.
                if (auto inflated = arrival->inflater->endNow())
                    return deliver(answerOf(reply, inflated->first, inflated->second));
                // Else it is told once the worker has inflated the last bytes; a reply that goes
                // away before then takes its callback with it.
                connect(
                    arrival->inflater, &ReplyInflater::ended, reply,
                    [reply, deliver = std::move(deliver)](Inflation inflation, const QByteArray& body) {
                        deliver(answerOf(reply, inflation, body));
                    },
                    Qt::QueuedConnection);
                arrival->inflater->postEnd();
            });
}

void BackendClient::refuse(const QUrl& url, QObject* context, Callback done)
{
    Reply result;
    result.failure = Failure::Refused;
    result.errorText = refusedRootText();
    result.url = url;
    // Queued, as a real reply would be: a caller never sees its callback run inside its own call.
    QMetaObject::invokeMethod(
        context ? context : this, [result, done = std::move(done)] { done(result); }, Qt::QueuedConnection);
}

Reply classifyReply(QNetworkReply* reply)
{
    if (std::optional<Reply> failed = failureOf(reply))
        return *failed;
    const QByteArray body = reply->readAll();
    if (shorterThanAnnounced(reply, body.size()))
        return lostConnection(reply);
    const QByteArray encoding = contentEncoding(reply);
    if (encoding.isEmpty())
        return answerOf(reply, Inflation::Whole, body);
    // A reply the client tracks is inflated as it arrives (see track()); this one came whole.
    StreamInflater inflater(encoding, sizeCapOf(reply));
    inflater.feed(body);
    const Inflation inflation = inflater.finish();
    return answerOf(reply, inflation, inflater.takeBody());
}

} // namespace core
