#include "core/FakeHttpServer.h"
#include "core/backend/BackendClient.h"
#include "core/backend/ReplyInflater.h"
#include "core/backend/ReplyReader.h"
#include "support/PageDriver.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <utility>

using core::BackendClient;
using core::Failure;
using core::Fields;
using core::FilePart;
using core::Reply;
using core::RequestOptions;

Q_DECLARE_METATYPE(core::Failure)
Q_DECLARE_METATYPE(core::Inflation)
Q_DECLARE_METATYPE(FakeHttpServer::Script)

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, valid for a century, made for these tests only.
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBmzCCAUGgAwIBAgIUBN7+zRlBFY1azrHzZpKi/UK04l4wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNDE0MTQ0NFoYDzIxMjYxMTIw
MTQxNDQ0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARL0j+JZvmaTkj4vH3xVrDh29/XoOm9RYnMzdy9HZd1OyP0o4dAsq+5
SDoUOUED7MqmEWhqfEEb87+pPKvlM21Ao28wbTAdBgNVHQ4EFgQUBTy1PpExmFew
GWn9aj1LNOuH5hMwHwYDVR0jBBgwFoAUBTy1PpExmFewGWn9aj1LNOuH5hMwDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDSAAwRQIgVBVQnJZyps1WsehMxhnupJTkzaOdYKPUC3jfzrOorwoCIQDC
UmSRjK2NqAMbwkm4MPl65voFCt2vfIj8jACCvQNrZA==
-----END CERTIFICATE-----
)";
const char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgfG4O+IH2nsE1sYEc
aLU8Tm55cy1ds4eYH1+KAq8f+CmhRANCAARL0j+JZvmaTkj4vH3xVrDh29/XoOm9
RYnMzdy9HZd1OyP0o4dAsq+5SDoUOUED7MqmEWhqfEEb87+pPKvlM21A
-----END PRIVATE KEY-----
)";

const QString kRefusedText =
    QStringLiteral("Adresse du serveur refusée : seule une adresse https est acceptée.");
const QString kRedirectRefusedText =
    QStringLiteral("Redirection refusée : seule une redirection vers le même serveur est suivie.");
// A write is refused any redirect, to its own server too: its words never speak of another server.
const QString kWriteRedirectRefusedText =
    QStringLiteral("Redirection refusée : un enregistrement n'est jamais redirigé.");

QSslConfiguration serverTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(kCertificate)));
    tls.setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the server does not ask for a client certificate
    return tls;
}

// One request of the client, issued with its own context object.
using Issue = std::function<void(QObject* context, BackendClient::Callback done)>;

struct Outcome {
    std::optional<Reply> reply;
    bool calledDuringIssue = false;
};

Outcome runRequest(const Issue& issue, int timeoutMs = 10000)
{
    Outcome outcome;
    QObject context;
    bool issuing = true;
    issue(&context, [&](const Reply& reply) {
        outcome.calledDuringIssue = issuing;
        outcome.reply = reply;
    });
    issuing = false;
    if (!QTest::qWaitFor([&] { return outcome.reply.has_value(); }, timeoutMs))
        return {}; // no reply: the caller's check on it fails
    return outcome;
}

QByteArray normalisedHeaderNames(const FakeHttpServer::Request& request)
{
    QList<QByteArray> names;
    for (const auto& header : request.headers)
        names.append(header.first.toLower());
    std::sort(names.begin(), names.end());
    return names.join(',');
}

// `data` deflated with zlib's `windowBits`: 15 + 16 gzip, 15 the zlib wrapper, -15 none.
QByteArray deflated(const QByteArray& data, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size())) + 32), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// `data` compressed as a server sends it: gzip, or deflate in its zlib wrapper.
QByteArray compressed(const QByteArray& data, bool gzip)
{
    return deflated(data, gzip ? 15 + 16 : 15);
}

// A list of `rows` members as a backend writes it.
QByteArray memberList(int rows)
{
    QByteArray list = "[";
    for (int i = 0; i < rows; ++i)
        list += QByteArray(i ? "," : "") + R"({"id":)" + QByteArray::number(i) + R"(,"nom":"Membre"})";
    return list + "]";
}

} // namespace

Q_DECLARE_METATYPE(Issue)

class TestBackendClient : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void roots_data();
    void roots();
    void refusedRootSendsNothing();
    void refusedRootCallbackIsDroppedWithItsContext();

    void nonHttpUrlIsRefused();
    void mediaUrl_data();
    void mediaUrl();

    void getQuery_data();
    void getQuery();
    void headersAreOnlyTheNeededOnes_data();
    void headersAreOnlyTheNeededOnes();
    void postFormFieldsInOrder();
    void postJsonBodyUntouched();
    void postMultipartPartsInOrder();
    void deleteResource();

    void classification_data();
    void classification();
    void shortBodyIsALostConnection_data();
    void shortBodyIsALostConnection();
    void compressedBodyCutShortIsALostConnection_data();
    void compressedBodyCutShortIsALostConnection();
    void inflationPieceByPiece_data();
    void inflationPieceByPiece();
    void compressedReplyPastItsCapEndsAsItArrives();
    void compressedReplyGoingAwayMidInflation_data();
    void compressedReplyGoingAwayMidInflation();
    void pageGoingAwayEndsItsInflation();
    void inflatedAnswerIsTakenOnceEveryByteIsInflated();
    void requestEndsOnceItsAnswerIsTold_data();
    void requestEndsOnceItsAnswerIsTold();
    void droppedPostIsSentOnce_data();
    void droppedPostIsSentOnce();
    void refusedPortIsConnectionFailure();
    void timeoutIsConnectionFailure();
    void everyRequestHasATimeOut_data();
    void everyRequestHasATimeOut();
    void steadyReplyOutlivesTheSilenceLimit();
    void timeOutNowEndsOnlyThatPath();
    void finishedRequestsLeaveNoTimers_data();
    void finishedRequestsLeaveNoTimers();
    void replySizeCap_data();
    void replySizeCap();
    void writeIsSentOnceWhenTheConnectionDrops_data();
    void writeIsSentOnceWhenTheConnectionDrops();
    void redirects_data();
    void redirects();
    void writesAreNeverRedirected_data();
    void writesAreNeverRedirected();
    void postedReadsAreGuardedButNoWrites();

    void destroyedContextRunsNoCallback();
    void destroyedContextHearsNoMoreProgress();

    void untrustedCertificateIsProtocolFailure();
    void trustedTlsAnswersAndRefusesDowngrade();

private:
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<BackendClient> m_client;
};

void TestBackendClient::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->listen(QHostAddress::LocalHost));
    m_client = std::make_unique<BackendClient>(m_server->root());
    QVERIFY(m_client->rootAccepted());
}

void TestBackendClient::cleanup()
{
    m_client.reset();
    m_server.reset();
}

void TestBackendClient::roots_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("https") << "https://exemple.org/taviro/" << true;
    QTest::newRow("https without slash") << "https://exemple.org/taviro" << true;
    QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/taviro/" << true;
    QTest::newRow("http 127.x.y.z") << "http://127.8.9.10/taviro/" << true;
    QTest::newRow("http localhost") << "http://localhost:8080/taviro/" << true;
    QTest::newRow("http LOCALHOST") << "http://LOCALHOST/taviro/" << true;
    QTest::newRow("http ::1") << "http://[::1]:8080/taviro/" << true;
    QTest::newRow("http remote name") << "http://exemple.org/taviro/" << false;
    QTest::newRow("http private address") << "http://192.168.1.10/taviro/" << false;
    QTest::newRow("http name starting with loopback") << "http://127.0.0.1.exemple.org/taviro/" << false;
    QTest::newRow("http localhost subdomain") << "http://localhost.exemple.org/taviro/" << false;
    QTest::newRow("http ::2") << "http://[::2]/taviro/" << false;
    QTest::newRow("ftp loopback") << "ftp://127.0.0.1/taviro/" << false;
    QTest::newRow("file") << "file:///tmp/taviro/" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no host") << "https:///taviro/" << false;
}

void TestBackendClient::roots()
{
    QFETCH(QString, root);
    QFETCH(bool, accepted);

    BackendClient client{QUrl(root)};
    QCOMPARE(client.rootAccepted(), accepted);
    if (!root.isEmpty())
        QVERIFY(client.root().path().endsWith(QLatin1Char('/')));
    if (accepted)
        return;

    const QList<Issue> issues = {
        [&](QObject* c, auto done) {
            client.get(QStringLiteral("a.php"), {{"x", "1"}}, c, done);
        },
        [&](QObject* c, auto done) { client.get(client.url(QStringLiteral("a.php")), c, done); },
        [&](QObject* c, auto done) {
            client.getWrite(QStringLiteral("a.php"), {{"id", "1"}}, c, done);
        },
        [&](QObject* c, auto done) {
            client.postForm(QStringLiteral("a.php"), {{"x", "1"}}, c, done);
        },
        [&](QObject* c, auto done) { client.postJson(QStringLiteral("a.php"), "{}", c, done); },
        [&](QObject* c, auto done) { client.deleteResource(client.url(QStringLiteral("a.php")), c, done); },
        [&](QObject* c, auto done) {
            client.postMultipart(QStringLiteral("a.php"), {{"x", "1"}}, {{"f", "f.txt", "text/plain", "x"}},
                                 c, done);
        },
    };
    for (const Issue& issue : issues) {
        const Outcome outcome = runRequest(issue);
        QVERIFY(outcome.reply);
        QVERIFY(!outcome.calledDuringIssue);
        QCOMPARE(outcome.reply->failure, Failure::Refused);
        QCOMPARE(outcome.reply->errorText, kRefusedText);
        QVERIFY(!outcome.reply->answered());
    }
}

void TestBackendClient::refusedRootSendsNothing()
{
    // The server listens on every interface and the client is pointed at a non-loopback address of
    // this machine: a request that got out would reach the server.
    QHostAddress external;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            external = address;
            break;
        }
    }
    if (external.isNull())
        QSKIP("this machine has no non-loopback IPv4 address");

    FakeHttpServer server;
    QVERIFY(server.listen(QHostAddress::AnyIPv4));
    BackendClient client{server.root(external.toString())};
    QVERIFY(!client.rootAccepted());

    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        client.get(QStringLiteral("a.php"), {{"x", "1"}}, c, done);
    });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Refused);
    QCOMPARE(client.requestsStarted(), 0);
    QCOMPARE(server.connectionCount(), 0);

    // The same server is reachable for real: the refusal above is the client's own.
    BackendClient loopback{server.root()};
    const Outcome reached =
        runRequest([&](QObject* c, auto done) { loopback.get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(reached.reply && reached.reply->answered());
    QCOMPARE(server.connectionCount(), 1);
}

void TestBackendClient::refusedRootCallbackIsDroppedWithItsContext()
{
    BackendClient client{QUrl(QStringLiteral("http://exemple.org/taviro/"))};
    bool called = false;
    auto* context = new QObject;
    client.get(QStringLiteral("a.php"), {}, context, [&](const Reply&) { called = true; });
    delete context;
    PageDriver::settle();
    QVERIFY(!called);
}

void TestBackendClient::nonHttpUrlIsRefused()
{
    const Outcome file = runRequest(
        [&](QObject* c, auto done) { m_client->get(QUrl(QStringLiteral("file:///etc/passwd")), c, done); });
    QVERIFY(file.reply);
    QCOMPARE(file.reply->failure, Failure::Refused);
    const Outcome data = runRequest(
        [&](QObject* c, auto done) { m_client->deleteResource(QUrl(QStringLiteral("data:,x")), c, done); });
    QVERIFY(data.reply);
    QCOMPARE(data.reply->failure, Failure::Refused);
}

void TestBackendClient::mediaUrl_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url"); // empty: refused

    const QString root = QStringLiteral("https://exemple.org/taviro/");
    QTest::newRow("file name") << "photo.jpg" << root + "photo.jpg";
    QTest::newRow("relative path") << "fidele/photo 1.jpg" << root + "fidele/photo%201.jpg";
    QTest::newRow("leading slash") << "/uploads/a.png" << root + "uploads/a.png";
    QTest::newRow("reserved characters") << "a/b?c=1#d&e+f%" << root + "a/b%3Fc%3D1%23d%26e%2Bf%25";
    QTest::newRow("accents") << "médias/Église.png" << root + "m%C3%A9dias/%C3%89glise.png";
    QTest::newRow("dot segment dropped") << "./a/./b.png" << root + "a/b.png";
    QTest::newRow("dot dot") << "../secret.txt"
                             << "";
    QTest::newRow("dot dot inside") << "fidele/../../etc/passwd"
                                    << "";
    QTest::newRow("dot dot with backslash") << "fidele\\..\\x"
                                            << "";
    QTest::newRow("dots in a name are fine") << "a..b.png" << root + "a..b.png";
    QTest::newRow("absolute https") << "https://cdn.exemple.org/p/x.jpg"
                                    << "https://cdn.exemple.org/p/x.jpg";
    QTest::newRow("absolute http") << "http://images.exemple.org/x.jpg"
                                   << "http://images.exemple.org/x.jpg";
    QTest::newRow("file scheme") << "file:///etc/passwd"
                                 << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("data") << "data:image/png;base64,AAAA"
                          << "";
    QTest::newRow("http without host") << "http:x.jpg"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "  "
                           << "";
    QTest::newRow("only slashes") << "//"
                                  << "";
}

void TestBackendClient::mediaUrl()
{
    QFETCH(QString, value);
    QFETCH(QString, url);

    const BackendClient client{QUrl(QStringLiteral("https://exemple.org/taviro/"))};
    const std::optional<QUrl> result = client.mediaUrl(value);
    if (url.isEmpty()) {
        QCOMPARE(result, std::nullopt);
        return;
    }
    QVERIFY(result);
    QVERIFY(result->isValid());
    QCOMPARE(QString::fromUtf8(result->toEncoded()), url);
}

void TestBackendClient::getQuery_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fields>("query");
    QTest::addColumn<QByteArray>("encodedQuery"); // used instead of query when not empty
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("no query") << "YULMARO/liste.php" << Fields{} << QByteArray()
                              << QByteArray("/taviro/YULMARO/liste.php");
    QTest::newRow("delimiters and accents")
        << "liste.php" << Fields{{"nom_eglise", "Église + & = # é"}, {"id", "42"}} << QByteArray()
        << QByteArray("/taviro/liste.php?nom_eglise=%C3%89glise+%2B+%26+%3D+%23+%C3%A9&id=42");
    QTest::newRow("empty value") << "liste.php" << Fields{{"q", ""}} << QByteArray()
                                 << QByteArray("/taviro/liste.php?q=");
    QTest::newRow("uri component query kept as written")
        << "liste.php" << Fields{} << core::uriComponentEncode(QStringLiteral("l'Église (centre)! *~"))
        << QByteArray("/taviro/liste.php?l'%C3%89glise%20(centre)!%20*~");
    QTest::newRow("path taken literally") << "dossier/un fichier%.php" << Fields{} << QByteArray()
                                          << QByteArray("/taviro/dossier/un%20fichier%25.php");
}

void TestBackendClient::getQuery()
{
    QFETCH(QString, path);
    QFETCH(Fields, query);
    QFETCH(QByteArray, encodedQuery);
    QFETCH(QByteArray, target);

    const QUrl url = encodedQuery.isEmpty() ? m_client->url(path, query)
                                            : m_client->urlWithEncodedQuery(path, encodedQuery);
    QVERIFY(url.isValid());
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(m_server->port());
    QCOMPARE(url.toEncoded(), origin + target);

    const Outcome outcome = runRequest([&](QObject* c, auto done) { m_client->get(url, c, done); });
    QVERIFY(outcome.reply && outcome.reply->answered());
    QCOMPARE(m_server->requests().size(), 1);
    const FakeHttpServer::Request& request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, target);
    QVERIFY(request.body.isEmpty());
    if (!query.isEmpty())
        QCOMPARE(parseFormEncoded(request.rawQuery()), query);

    // The path-and-query overload sends the same thing.
    if (encodedQuery.isEmpty()) {
        QVERIFY(runRequest([&](QObject* c, auto done) { m_client->get(path, query, c, done); }).reply);
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().last().target, target);
    }
}

void TestBackendClient::headersAreOnlyTheNeededOnes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("names");

    // Qt's own transport headers, the content type, and the caller's: nothing else.
    const QByteArray base = "accept-encoding,accept-language,authorization,connection,host,user-agent";
    const QByteArray withBody = "accept-encoding,accept-language,authorization,connection,content-length,"
                                "content-type,host,user-agent";
    QTest::newRow("GET") << "get" << base;
    // A request that must not go out twice carries an empty body: Qt will not send it again.
    const QByteArray emptyBody = "accept-encoding,accept-language,authorization,connection,content-length,"
                                 "host,user-agent";
    QTest::newRow("GET that writes") << "get writes" << emptyBody;
    QTest::newRow("DELETE") << "delete" << emptyBody;
    QTest::newRow("form POST") << "form" << withBody;
    QTest::newRow("JSON POST") << "json" << withBody;
    // Qt adds MIME-Version to every multipart body and offers no way to leave it out.
    QTest::newRow("multipart POST") << "multipart"
                                    << QByteArray("accept-encoding,accept-language,authorization,connection,"
                                                  "content-length,content-type,host,mime-version,user-agent");
}

void TestBackendClient::headersAreOnlyTheNeededOnes()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, names);

    // A cookie offered by an earlier reply is neither kept nor sent back.
    FakeHttpServer::Script withCookie;
    withCookie.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("PHPSESSID=abc; Path=/")));
    m_server->scriptNext(withCookie);
    QVERIFY(runRequest([&](QObject* c, auto done) {
                m_client->get(QStringLiteral("a.php"), {}, c, done);
            }).reply);

    RequestOptions options;
    options.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer jeton")));
    const QString path = QStringLiteral("b.php");
    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        if (kind == QLatin1String("get"))
            m_client->get(path, {}, c, done, options);
        else if (kind == QLatin1String("get writes"))
            m_client->getWrite(path, {}, c, done, options);
        else if (kind == QLatin1String("delete"))
            m_client->deleteResource(m_client->url(path), c, done, options);
        else if (kind == QLatin1String("form"))
            m_client->postForm(path, {{"x", "1"}}, c, done, options);
        else if (kind == QLatin1String("json"))
            m_client->postJson(path, "{}", c, done, options);
        else
            m_client->postMultipart(path, {{"x", "1"}}, {{"f", "f.txt", "text/plain", "x"}}, c, done,
                                    options);
    });
    QVERIFY(outcome.reply && outcome.reply->answered());
    QCOMPARE(m_server->requests().size(), 2);
    const FakeHttpServer::Request& request = m_server->requests().last();
    QCOMPARE(normalisedHeaderNames(request), names);
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer jeton"));
    QCOMPARE(request.method, kind.startsWith(QLatin1String("get")) ? QByteArray("GET")
                             : kind == QLatin1String("delete")     ? QByteArray("DELETE")
                                                                   : QByteArray("POST"));
}

void TestBackendClient::postFormFieldsInOrder()
{
    const Fields fields{{"zeta", "Église & fils"}, {"alpha", "a+b=c"}, {"vide", ""}, {"zeta", "#2"}};
    const Outcome outcome = runRequest(
        [&](QObject* c, auto done) { m_client->postForm(QStringLiteral("ajout.php"), fields, c, done); });
    QVERIFY(outcome.reply && outcome.reply->answered());

    const FakeHttpServer::Request& request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/taviro/ajout.php"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.body, core::formBody(fields));
    QCOMPARE(parseFormEncoded(request.body), fields);
}

void TestBackendClient::postJsonBodyUntouched()
{
    const QByteArray json = "{ \"z\": 1,\"a\":\"\xC3\x89glise \\\"x\\\"\",\n\"n\":2.50 }";
    const Outcome outcome = runRequest(
        [&](QObject* c, auto done) { m_client->postJson(QStringLiteral("ajout.php"), json, c, done); });
    QVERIFY(outcome.reply && outcome.reply->answered());

    const FakeHttpServer::Request& request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.body, json);
}

void TestBackendClient::postMultipartPartsInOrder()
{
    const Fields fields{{"nom", "Église Saint-Éloi"}, {"a \"b\"", "x&y=z"}, {"vide", ""}};
    const QByteArray binary("\x89PNG\r\n\x1A\n\0\r\n--boundary\r\n", 24);
    const QList<FilePart> files{{"photo", "photo été.png", "image/png", binary},
                                {"doc", "rapport.pdf", "", "%PDF-1.4"}};
    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        m_client->postMultipart(QStringLiteral("envoi.php"), fields, files, c, done);
    });
    QVERIFY(outcome.reply && outcome.reply->answered());

    const FakeHttpServer::Request& request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/taviro/envoi.php"));
    const QByteArray contentType = request.header("Content-Type");
    QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());

    const QList<MultipartPart> parts = parseMultipart(contentType, request.body);
    QCOMPARE(parts.size(), 5);
    QCOMPARE(parts[0].disposition, QByteArray("form-data; name=\"nom\""));
    QCOMPARE(parts[0].content, QByteArray("\xC3\x89glise Saint-\xC3\x89loi"));
    QVERIFY(parts[0].contentType.isEmpty());
    QCOMPARE(parts[1].disposition, QByteArray("form-data; name=\"a %22b%22\""));
    QCOMPARE(parts[1].content, QByteArray("x&y=z"));
    QCOMPARE(parts[2].disposition, QByteArray("form-data; name=\"vide\""));
    QCOMPARE(parts[2].content, QByteArray());
    QCOMPARE(parts[3].disposition,
             QByteArray("form-data; name=\"photo\"; filename=\"photo \xC3\xA9t\xC3\xA9.png\""));
    QCOMPARE(parts[3].contentType, QByteArray("image/png"));
    QCOMPARE(parts[3].content, binary);
    QCOMPARE(parts[4].disposition, QByteArray("form-data; name=\"doc\"; filename=\"rapport.pdf\""));
    QCOMPARE(parts[4].contentType, QByteArray("application/octet-stream"));
    QCOMPARE(parts[4].content, QByteArray("%PDF-1.4"));
}

void TestBackendClient::deleteResource()
{
    const QUrl url = m_client->url(QStringLiteral("membres.php"), {{"id", "7"}});
    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { m_client->deleteResource(url, c, done); });
    QVERIFY(outcome.reply && outcome.reply->answered());
    const FakeHttpServer::Request& request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("DELETE"));
    QCOMPARE(request.target, QByteArray("/taviro/membres.php?id=7"));
}

void TestBackendClient::classification_data()
{
    using Script = FakeHttpServer::Script;
    QTest::addColumn<Script>("script");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("200 JSON") << Script::respond(200, R"({"a":1})") << Failure::None << 200
                              << QByteArray(R"({"a":1})");
    QTest::newRow("200 not JSON is still an answer") << Script::respond(200, "<b>Warning</b>", "text/html")
                                                     << Failure::None << 200 << QByteArray("<b>Warning</b>");
    QTest::newRow("200 empty") << Script::respond(200, "") << Failure::None << 200 << QByteArray();
    QTest::newRow("404") << Script::respond(404, "introuvable", "text/plain") << Failure::None << 404
                         << QByteArray("introuvable");
    QTest::newRow("500 with body") << Script::respond(500, R"({"success":false})") << Failure::None << 500
                                   << QByteArray(R"({"success":false})");
    QTest::newRow("503") << Script::respond(503, "") << Failure::None << 503 << QByteArray();
    QTest::newRow("dropped connection")
        << Script::of(Script::Kind::Drop) << Failure::Connection << -1 << QByteArray();
    QTest::newRow("body cut short after the status")
        << Script::of(Script::Kind::Truncate) << Failure::Connection << -1 << QByteArray();
    Script cut500 = Script::respond(500, "partiel");
    cut500.kind = Script::Kind::Truncate;
    QTest::newRow("500 cut short") << cut500 << Failure::Connection << -1 << QByteArray();
    // The headers announce a body and the connection closes before any of it, at once or once the
    // client has read the headers: a dropped reply, never an empty answer.
    Script headersOnly = Script::respond(200, QByteArray(64, 'x'));
    headersOnly.kind = Script::Kind::HeadersThenClose;
    QTest::newRow("headers then close") << headersOnly << Failure::Connection << -1 << QByteArray();
    headersOnly.everyMs = 200;
    QTest::newRow("headers, a pause, then close") << headersOnly << Failure::Connection << -1 << QByteArray();
}

void TestBackendClient::classification()
{
    QFETCH(FakeHttpServer::Script, script);
    QFETCH(Failure, failure);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const QList<QPair<const char*, Issue>> methods = {
        {"GET", [&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); }},
        {"POST",
         [&](QObject* c, auto done) {
             m_client->postForm(QStringLiteral("a.php"), {{"x", "1"}}, c, done);
         }},
    };
    for (const auto& [method, issue] : methods) {
        // Qt sends a GET again once when the connection closes before any answer: the script holds for both.
        m_server->clearScripts();
        m_server->scriptNext(script);
        m_server->scriptNext(script);
        const Outcome outcome = runRequest(issue);
        QVERIFY2(outcome.reply, method);
        QVERIFY(!outcome.calledDuringIssue);
        const Reply& reply = *outcome.reply;
        QVERIFY2(reply.failure == failure, method);
        QCOMPARE(reply.answered(), failure == Failure::None);
        QCOMPARE(reply.status.value_or(-1), status);
        QCOMPARE(reply.body, body);
        QCOMPARE(reply.errorText.isEmpty(), failure == Failure::None);
        // One wording for a lost connection, whatever the method and Qt's own words for it.
        if (failure == Failure::Connection)
            QCOMPARE(reply.errorText, core::lostConnectionText());
        QCOMPARE(reply.url, m_client->url(QStringLiteral("a.php")));
    }
}

namespace {

// A finished reply as Qt hands it over, built by hand: what Qt makes of a connection closed in the
// middle of a body depends on when it sees the close, and a reply built here does not.
class FinishedReply : public QNetworkReply {
public:
    FinishedReply(int status, std::optional<qint64> announced, QByteArray body) : m_body(std::move(body))
    {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (announced)
            setHeader(QNetworkRequest::ContentLengthHeader, *announced);
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override {}
    qint64 bytesAvailable() const override
    {
        return m_body.size() - m_read + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_read);
        std::memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

} // namespace

void TestBackendClient::shortBodyIsALostConnection_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("announced"); // -1: no length announced
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Failure>("failure");

    QTest::newRow("nothing of an announced body") << 200 << qint64(64) << QByteArray() << Failure::Connection;
    QTest::newRow("part of an announced body")
        << 200 << qint64(64) << QByteArray(R"({"a":)") << Failure::Connection;
    QTest::newRow("a 500 cut short") << 500 << qint64(20) << QByteArray("{") << Failure::Connection;
    QTest::newRow("the whole body") << 200 << qint64(7) << QByteArray(R"({"a":1})") << Failure::None;
    QTest::newRow("an announced empty body") << 200 << qint64(0) << QByteArray() << Failure::None;
    QTest::newRow("no length: the close ends it") << 200 << qint64(-1) << QByteArray("[]") << Failure::None;
}

void TestBackendClient::shortBodyIsALostConnection()
{
    QFETCH(int, status);
    QFETCH(qint64, announced);
    QFETCH(QByteArray, body);
    QFETCH(Failure, failure);

    FinishedReply finished(status, announced < 0 ? std::nullopt : std::optional<qint64>(announced), body);
    const Reply reply = core::classifyReply(&finished);
    QCOMPARE(reply.failure, failure);
    QCOMPARE(reply.answered(), failure == Failure::None);
    if (failure == Failure::None) {
        QCOMPARE(reply.status, std::optional<int>(status));
        QCOMPARE(reply.body, body);
    } else {
        QVERIFY(reply.body.isEmpty());
        QCOMPARE(reply.errorText, core::lostConnectionText());
    }
}

void TestBackendClient::compressedBodyCutShortIsALostConnection_data()
{
    using Script = FakeHttpServer::Script;
    QTest::addColumn<Script>("script");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QByteArray>("body");

    const QByteArray list = memberList(400);
    const QByteArray gzip = compressed(list, true);
    const auto encoded = [](QByteArray body, const QByteArray& encoding) {
        Script script = Script::respond(200, std::move(body));
        script.headers.append({"Content-Encoding", encoding});
        return script;
    };

    QTest::newRow("gzip, whole") << encoded(gzip, "gzip") << Failure::None << list;
    QTest::newRow("deflate, whole") << encoded(compressed(list, false), "deflate") << Failure::None << list;
    // The server's length matches what it sent, but the stream stops before its end.
    QTest::newRow("gzip cut in half, its length announced")
        << encoded(gzip.left(gzip.size() / 2), "gzip") << Failure::Connection << QByteArray();
    QTest::newRow("gzip without its check sum")
        << encoded(gzip.left(gzip.size() - 8), "gzip") << Failure::Connection << QByteArray();
    // More announced than sent: Qt drops the announced length of a body it inflates itself.
    Script cut = encoded(gzip.left(gzip.size() / 2), "gzip");
    cut.kind = Script::Kind::Truncate;
    QTest::newRow("gzip cut short, more announced") << cut << Failure::Connection << QByteArray();
    cut.status = 500;
    QTest::newRow("gzip 500 cut short") << cut << Failure::Connection << QByteArray();
    QTest::newRow("gzip that is not gzip")
        << encoded("pas compressé du tout", "gzip") << Failure::Protocol << QByteArray();
    // Read piece by piece as it arrives, whole only once its last member has ended.
    Script pieces = encoded(gzip + compressed(list, true), "gzip");
    pieces.kind = Script::Kind::Stream;
    pieces.chunk = 97;
    QTest::newRow("two gzip members arriving in pieces") << pieces << Failure::None << list + list;
    pieces.body = gzip.left(gzip.size() - 4);
    QTest::newRow("gzip arriving in pieces, its end missing")
        << pieces << Failure::Connection << QByteArray();
}

// A compressed answer is whole only when its stream ends: one cut short is a lost connection, as an
// uncompressed body shorter than its announced length is.
void TestBackendClient::compressedBodyCutShortIsALostConnection()
{
    QFETCH(FakeHttpServer::Script, script);
    QFETCH(Failure, failure);
    QFETCH(QByteArray, body);

    m_server->scriptNext(script);
    m_server->scriptNext(script);
    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(outcome.reply);
    const Reply& reply = *outcome.reply;
    QVERIFY(m_server->requests().first().header("Accept-Encoding").contains("gzip"));
    QVERIFY2(reply.failure == failure, qPrintable(reply.errorText));
    QCOMPARE(reply.answered(), failure == Failure::None);
    QCOMPARE(reply.body, body);
    if (failure == Failure::Connection)
        QCOMPARE(reply.errorText, core::lostConnectionText());
    if (failure == Failure::Protocol)
        QCOMPARE(reply.errorText, core::undecodableReplyText());
}

void TestBackendClient::inflationPieceByPiece_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<core::Inflation>("outcome");
    QTest::addColumn<QByteArray>("inflated");

    using core::Inflation;
    const QByteArray list = memberList(300);
    const QByteArray gzip = compressed(list, true);
    const qint64 roomy = 1 << 20;
    QTest::newRow("gzip") << QByteArray("gzip") << gzip << roomy << Inflation::Whole << list;
    QTest::newRow("x-gzip") << QByteArray("x-gzip") << gzip << roomy << Inflation::Whole << list;
    QTest::newRow("two gzip members")
        << QByteArray("gzip") << gzip + compressed("[]", true) << roomy << Inflation::Whole << list + "[]";
    QTest::newRow("deflate in its wrapper")
        << QByteArray("deflate") << compressed(list, false) << roomy << Inflation::Whole << list;
    QTest::newRow("deflate without its wrapper")
        << QByteArray("deflate") << deflated(list, -15) << roomy << Inflation::Whole << list;
    QTest::newRow("gzip sent as deflate")
        << QByteArray("deflate") << gzip << roomy << Inflation::Whole << list;
    QTest::newRow("nothing") << QByteArray("gzip") << QByteArray() << roomy << Inflation::Whole
                             << QByteArray();
    QTest::newRow("gzip cut in half")
        << QByteArray("gzip") << gzip.left(gzip.size() / 2) << roomy << Inflation::CutShort << QByteArray();
    QTest::newRow("gzip without its check sum")
        << QByteArray("gzip") << gzip.left(gzip.size() - 8) << roomy << Inflation::CutShort << QByteArray();
    QTest::newRow("gzip header alone")
        << QByteArray("gzip") << gzip.left(10) << roomy << Inflation::CutShort << QByteArray();
    QTest::newRow("not gzip") << QByteArray("gzip") << QByteArray("pas compressé du tout") << roomy
                              << Inflation::Corrupt << QByteArray();
    QTest::newRow("not deflate either") << QByteArray("deflate") << QByteArray("pas compressé du tout")
                                        << roomy << Inflation::Corrupt << QByteArray();
    QTest::newRow("bytes after the end")
        << QByteArray("gzip") << gzip + "reste" << roomy << Inflation::Corrupt << QByteArray();
    QTest::newRow("an encoding not read")
        << QByteArray("br") << gzip << roomy << Inflation::Corrupt << QByteArray();
    QTest::newRow("at the cap") << QByteArray("gzip") << gzip << qint64(list.size()) << Inflation::Whole
                                << list;
    QTest::newRow("a byte past the cap")
        << QByteArray("gzip") << gzip << qint64(list.size() - 1) << Inflation::TooLarge << QByteArray();
    // A small body that inflates a thousandfold.
    QTest::newRow("a body that swells") << QByteArray("gzip") << compressed(QByteArray(4 << 20, '\0'), true)
                                        << qint64(1 << 20) << Inflation::TooLarge << QByteArray();
}

// A body is inflated as its bytes come, however they are cut: the outcome and the body are those of
// the whole, a body past the cap is dropped, and the body never holds room beyond the cap.
void TestBackendClient::inflationPieceByPiece()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(qint64, cap);
    QFETCH(core::Inflation, outcome);
    QFETCH(QByteArray, inflated);

    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), body.size()}) {
        const QByteArray where = "pieces of " + QByteArray::number(piece);
        core::StreamInflater inflater(encoding, cap);
        for (qsizetype at = 0; at < body.size(); at += piece)
            inflater.feed(QByteArrayView(body).sliced(at, qMin(piece, body.size() - at)));
        QVERIFY2(inflater.finish() == outcome, where);
        const QByteArray got = inflater.takeBody();
        // What came of a stream cut short is no answer: it is never read, and may be whatever came.
        if (outcome != core::Inflation::CutShort)
            QVERIFY2(got == inflated, where);
        QVERIFY2(got.capacity() <= cap, where);
    }
}

// A compressed reply that inflates past its cap ends as soon as it does: the client does not wait
// for the rest, which here never comes.
void TestBackendClient::compressedReplyPastItsCapEndsAsItArrives()
{
    const qint64 cap = 256 * 1024;
    core::ScopedReplySizeCap sizeCap(cap);
    FakeHttpServer::Script swelling =
        FakeHttpServer::Script::respond(200, compressed(QByteArray(16 << 20, '\0'), true));
    swelling.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    swelling.kind = FakeHttpServer::Script::Kind::Partial;
    swelling.chunk = int(swelling.body.size() / 2); // some 8 MB once inflated
    m_server->scriptNext(swelling);
    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Other);
    QVERIFY(outcome.reply->tooLarge);
    QVERIFY(!outcome.reply->timedOut);
    QVERIFY(outcome.reply->body.isEmpty());
    QCOMPARE(outcome.reply->errorText, core::replyTooLargeText(cap));
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TestBackendClient::compressedReplyGoingAwayMidInflation_data()
{
    QTest::addColumn<bool>("clientGoes");

    QTest::newRow("its page goes") << false;
    QTest::newRow("the client goes") << true;
}

// The page or the client may go while the worker still inflates a reply: nothing is called back,
// the connection is let go, and nothing outlives them.
void TestBackendClient::compressedReplyGoingAwayMidInflation()
{
    QFETCH(bool, clientGoes);
    const QByteArray list = memberList(20000);
    FakeHttpServer::Script held = FakeHttpServer::Script::respond(200, compressed(list, true));
    held.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    held.kind = FakeHttpServer::Script::Kind::Partial;
    held.chunk = int(held.body.size() / 2);
    m_server->scriptNext(held);

    auto client = std::make_unique<BackendClient>(m_server->root());
    auto* context = new QObject;
    bool called = false;
    client->get(QStringLiteral("a.php"), {}, context, [&](const Reply&) { called = true; });
    // Heard once the client has handed what came to its worker: Qt's progress is held back when it
    // comes quickly.
    const QList<QNetworkReply*> replies = client->network()->findChildren<QNetworkReply*>();
    QCOMPARE(replies.size(), 1);
    bool arrived = false;
    connect(replies.first(), &QNetworkReply::readyRead, this, [&] { arrived = true; });
    QTRY_VERIFY(arrived);
    if (clientGoes)
        client.reset();
    delete context;
    QTRY_COMPARE(m_server->openConnections(), 0);
    PageDriver::settle();
    QVERIFY(!called);
    client.reset();

    // The client in use is unharmed.
    m_server->scriptNext(FakeHttpServer::Script::respond(200, compressed(list, true)));
    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(outcome.reply && outcome.reply->answered());
}

// A page that goes while its answer, come whole, is still being inflated takes the inflation with
// it: the request ends there and then, without waiting for the worker, and nothing is called back.
void TestBackendClient::pageGoingAwayEndsItsInflation()
{
    const auto gzipped = [](const QByteArray& body) {
        FakeHttpServer::Script script = FakeHttpServer::Script::respond(200, compressed(body, true));
        script.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        return script;
    };
    // The worker exists once a compressed answer has come; it is then held, so that the next answer
    // waits for it whole.
    m_server->scriptNext(gzipped("[]"));
    const Outcome first =
        runRequest([&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(first.reply && first.reply->answered());
    QThread* worker = m_client->findChild<QThread*>(QStringLiteral("taviro-inflation"));
    QVERIFY(worker);
    auto* onWorker = new QObject;
    onWorker->moveToThread(worker);
    QSemaphore gate;
    QMetaObject::invokeMethod(
        onWorker, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
    // Let go whatever a check finds: the client waits for its worker when it goes.
    bool held = true;
    const auto letGo = [&gate, &held] {
        if (std::exchange(held, false))
            gate.release();
    };
    const auto letGoAtLast = qScopeGuard(letGo);

    // Megabytes once inflated.
    m_server->scriptNext(gzipped(QByteArray(8 << 20, '\0')));
    int ended = 0;
    connect(m_client.get(), &BackendClient::requestEnded, this, [&ended] { ++ended; });
    bool finished = false;
    connect(m_client->network(), &QNetworkAccessManager::finished, this, [&finished] { finished = true; });
    auto* context = new QObject;
    bool called = false;
    m_client->get(QStringLiteral("a.php"), {}, context, [&called](const Reply&) { called = true; });
    QTRY_VERIFY(finished);
    QCOMPARE(ended, 0); // the answer waits for the worker
    delete context;
    QCOMPARE(ended, 1);

    letGo();
    std::atomic<bool> reached{false};
    QMetaObject::invokeMethod(
        onWorker, [&reached] { reached = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(reached.load());
    onWorker->deleteLater();
    PageDriver::settle();
    QVERIFY(!called);
    QCOMPARE(ended, 1);
    QVERIFY(m_client->network()->findChildren<QNetworkReply*>().isEmpty());
}

// Once every byte has come, the answer is taken at once when the worker has inflated them all, and
// only then: while bytes still wait in the worker's queue it comes through ended(), after them. The
// inflaters are left on this thread, whose events run their work when the test says.
void TestBackendClient::inflatedAnswerIsTakenOnceEveryByteIsInflated()
{
    using core::Inflation;
    using core::ReplyInflater;
    const QByteArray list = memberList(300);
    const QByteArray gzip = compressed(list, true);
    QList<std::pair<Inflation, QByteArray>> told;
    const auto listen = [&told](ReplyInflater* inflater) {
        connect(inflater, &ReplyInflater::ended, [&told](Inflation outcome, const QByteArray& body) {
            told.append({outcome, body});
        });
    };

    QPointer<ReplyInflater> atOnce = new ReplyInflater("gzip", 1 << 20);
    listen(atOnce);
    atOnce->post(gzip.left(100));
    QVERIFY(!atOnce->endNow());
    QCoreApplication::processEvents();
    atOnce->post(gzip.sliced(100));
    atOnce->post(QByteArray()); // nothing to inflate, nothing to wait for
    QVERIFY(!atOnce->endNow());
    QCoreApplication::processEvents();
    const std::optional<std::pair<Inflation, QByteArray>> taken = atOnce->endNow();
    QVERIFY(taken);
    QCOMPARE(taken->first, Inflation::Whole);
    QCOMPARE(taken->second, list);
    // Nothing comes after the answer taken, a late end included.
    atOnce->postEnd();
    QCoreApplication::processEvents();
    QVERIFY(told.isEmpty());

    QPointer<ReplyInflater> queued = new ReplyInflater("gzip", 1 << 20);
    listen(queued);
    queued->post(gzip);
    queued->postEnd();
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().first, Inflation::Whole);
    QCOMPARE(told.first().second, list);

    atOnce->abandon();
    queued->abandon();
    QTRY_VERIFY(!atOnce && !queued);
}

void TestBackendClient::requestEndsOnceItsAnswerIsTold_data()
{
    QTest::addColumn<QByteArray>("encoding");

    QTest::newRow("plain") << QByteArray();
    QTest::newRow("gzip") << QByteArray("gzip");
}

// A compressed answer reaches its caller a moment after its reply has finished: the client tells a
// request's end only once its caller has the answer, so that a test waiting for it never looks too soon.
void TestBackendClient::requestEndsOnceItsAnswerIsTold()
{
    QFETCH(QByteArray, encoding);
    const QByteArray list = memberList(2000);
    FakeHttpServer::Script script =
        FakeHttpServer::Script::respond(200, encoding.isEmpty() ? list : compressed(list, true));
    if (!encoding.isEmpty())
        script.headers.append(qMakePair(QByteArray("Content-Encoding"), encoding));
    m_server->scriptNext(script);
    std::optional<Reply> told;
    int ended = 0;
    bool toldFirst = false;
    connect(m_client.get(), &BackendClient::requestEnded, this, [&] {
        ++ended;
        toldFirst = told.has_value();
    });
    QObject context;
    m_client->get(QStringLiteral("a.php"), {}, &context, [&](const Reply& reply) { told = reply; });
    QTRY_COMPARE(ended, 1);
    QVERIFY(toldFirst);
    QVERIFY(told->answered());
    QCOMPARE(told->body, list);
    PageDriver::settle();
    QCOMPARE(ended, 1);
}

void TestBackendClient::droppedPostIsSentOnce_data()
{
    QTest::addColumn<Issue>("issue");
    QTest::addColumn<QByteArray>("body");
    const auto form = [this](QObject* c, auto done) {
        m_client->postForm(QStringLiteral("a.php"), {{"login", "jean"}}, c, done);
    };
    const auto json = [this](QObject* c, auto done) {
        m_client->postJson(QStringLiteral("a.php"), R"({"login":"jean"})", c, done);
    };
    const auto multipart = [this](QObject* c, auto done) {
        m_client->postMultipart(QStringLiteral("a.php"), {{"login", "jean"}},
                                {{"photo", "p.png", "image/png", QByteArray("\x89PNG")}}, c, done);
    };
    QTest::newRow("form") << Issue(form) << QByteArray("login=jean");
    QTest::newRow("json") << Issue(json) << QByteArray(R"({"login":"jean"})");
    QTest::newRow("multipart") << Issue(multipart) << QByteArray(); // a null body: compared part by part
}

// Qt sends a request again on a new connection when the first one drops without an answer; the
// server may have saved the first: a POST goes out once and the drop is a failed connection.
void TestBackendClient::droppedPostIsSentOnce()
{
    QFETCH(Issue, issue);
    QFETCH(QByteArray, body);
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Drop));
    m_server->scriptNext(FakeHttpServer::Script::respond(200, R"({"success":true})"));
    const Outcome dropped = runRequest(issue);
    QVERIFY(dropped.reply);
    QCOMPARE(dropped.reply->failure, Failure::Connection);
    // A second attempt would have met the scripted answer and come back answered; the server has
    // seen the one request by the time its drop reached the client.
    QVERIFY(!dropped.reply->answered());
    // The server had the request: it may have acted on it before the line broke.
    QVERIFY(dropped.reply->droppedAfterSending);
    QVERIFY(core::mayHaveBeenWritten(core::readBody(*dropped.reply).problem()));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().method, QByteArray("POST"));
    if (!body.isNull())
        QCOMPARE(m_server->requests().first().body, body);

    // The next request of the kind goes out whole and gets its answer.
    const Outcome next = runRequest(issue);
    QVERIFY(next.reply && next.reply->answered());
    QCOMPARE(m_server->requests().size(), 2);
    const auto partsOf = [](const FakeHttpServer::Request& request) {
        QList<QByteArray> parts;
        for (const MultipartPart& part : parseMultipart(request.header("Content-Type"), request.body))
            parts.append(part.disposition + '|' + part.contentType + '|' + part.content);
        return parts;
    };
    if (body.isNull())
        QCOMPARE(partsOf(m_server->requests().last()), partsOf(m_server->requests().first()));
    else
        QCOMPARE(m_server->requests().last().body, body);
}

void TestBackendClient::refusedPortIsConnectionFailure()
{
    const QUrl root = m_server->root();
    m_server.reset(); // nothing listens on that port any more
    BackendClient client{root};
    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { client.get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Connection);
    QVERIFY(!outcome.reply->status);
    QCOMPARE(outcome.reply->errorText, core::unreachableServerText());
}

void TestBackendClient::timeoutIsConnectionFailure()
{
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Hang));
    RequestOptions options;
    options.timeoutMs = 300;
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        m_client->postForm(QStringLiteral("a.php"), {{"x", "1"}}, c, done, options);
    });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Connection);
    QVERIFY(timer.elapsed() >= 250);
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TestBackendClient::everyRequestHasATimeOut_data()
{
    using Script = FakeHttpServer::Script;
    QTest::addColumn<Script>("script");
    QTest::addColumn<bool>("post");

    QTest::newRow("held list") << Script::of(Script::Kind::Hang) << false;
    QTest::newRow("held save") << Script::of(Script::Kind::Hang) << true;
    // A reply that keeps coming and never ends meets the deadline of the whole exchange.
    QTest::newRow("trickling list") << Script::of(Script::Kind::Trickle) << false;
}

// A request whose caller sets no time-out still ends: the reply never comes whole, so the time-out is
// the only way out.
void TestBackendClient::everyRequestHasATimeOut()
{
    QFETCH(FakeHttpServer::Script, script);
    QFETCH(bool, post);
    core::ScopedRequestTimeout timeout(300);
    core::ScopedRequestDeadline deadline(900);
    m_server->scriptNext(script);
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        if (post)
            m_client->postForm(QStringLiteral("a.php"), {{"x", "1"}}, c, done);
        else
            m_client->get(QStringLiteral("a.php"), {}, c, done);
    });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Connection);
    QVERIFY(outcome.reply->timedOut);
    QCOMPARE(outcome.reply->errorText, core::timedOutText());
    QVERIFY(!outcome.reply->answered());
    QVERIFY(outcome.reply->body.isEmpty());
    QVERIFY(timer.elapsed() >= 250);
    QTRY_COMPARE(m_server->openConnections(), 0);
    QCOMPARE(m_server->requests().size(), 1);
}

// The time-out is on silence: a long reply that keeps arriving is read whole, however long it takes
// past that limit, and its progress is told as it comes.
void TestBackendClient::steadyReplyOutlivesTheSilenceLimit()
{
    core::ScopedRequestTimeout timeout(600);
    FakeHttpServer::Script steady = FakeHttpServer::Script::respond(200, QByteArray(6000, 'x'));
    steady.kind = FakeHttpServer::Script::Kind::Stream;
    steady.chunk = 100;
    steady.everyMs = 20; // 60 pieces: about twice the silence limit in all
    m_server->scriptNext(steady);
    QList<qint64> received;
    RequestOptions options;
    options.downloadProgress = [&](qint64 bytes, qint64 total) {
        received.append(bytes);
        QCOMPARE(total, qint64(6000));
    };
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = runRequest(
        [&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done, options); });
    QVERIFY(outcome.reply);
    QVERIFY2(outcome.reply->answered(), qPrintable(outcome.reply->errorText));
    QCOMPARE(outcome.reply->body, QByteArray(6000, 'x'));
    QVERIFY(timer.elapsed() >= 1000);
    QVERIFY(received.size() > 2);
    QCOMPARE(received.last(), qint64(6000));
}

// A test ends a request on its time-out when the server holds it, not on the clock: only the
// requests to that path end, each as a time-out does, and the others stay out.
void TestBackendClient::timeOutNowEndsOnlyThatPath()
{
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Hang));
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Hang));
    QObject context;
    std::optional<Reply> save, list;
    m_client->postForm(QStringLiteral("dir/save.php"), {{"x", "1"}}, &context,
                       [&](const Reply& reply) { save = reply; });
    m_client->get(QStringLiteral("list.php"), {}, &context, [&](const Reply& reply) { list = reply; });
    QTRY_COMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_client->timeOutNow(QStringLiteral("save.php")), 1);
    QTRY_VERIFY(save.has_value());
    QCOMPARE(save->failure, Failure::Connection);
    QVERIFY(save->timedOut);
    QCOMPARE(save->errorText, core::timedOutText());
    QVERIFY(!list.has_value());
    QCOMPARE(m_client->timeOutNow(QStringLiteral("save.php")), 0);
    QCOMPARE(m_client->timeOutNow(QStringLiteral("list.php")), 1);
    QTRY_VERIFY(list.has_value() && list->timedOut);
}

void TestBackendClient::finishedRequestsLeaveNoTimers_data()
{
    QTest::addColumn<bool>("callersLimit");

    QTest::newRow("the client's limits") << false;
    QTest::newRow("the caller's limit") << true;
}

// A request's time limits go with its reply: none stays registered, waiting to fall due, for every
// request a page ever made.
void TestBackendClient::finishedRequestsLeaveNoTimers()
{
    QFETCH(bool, callersLimit);
    RequestOptions options;
    if (callersLimit)
        options.timeoutMs = 60000;
    const auto answered = [&] {
        const Outcome outcome = runRequest(
            [&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done, options); });
        return outcome.reply && outcome.reply->answered();
    };
    // The first request opens the connection and whatever the network keeps for the next ones.
    QVERIFY(answered());
    PageDriver::settle();
    // A timer that outlives its object lives under the thread's event dispatcher until it fires.
    const QObject* dispatcher = QAbstractEventDispatcher::instance();
    const qsizetype before = dispatcher->children().size();
    for (int i = 0; i < 5; ++i)
        QVERIFY(answered());
    PageDriver::settle();
    QCOMPARE(dispatcher->children().size(), before);
}

void TestBackendClient::replySizeCap_data()
{
    using Script = FakeHttpServer::Script;
    QTest::addColumn<Script>("script");
    QTest::addColumn<qint64>("ownCap"); // 0: the client's
    QTest::addColumn<bool>("read");

    QTest::newRow("at the cap") << Script::respond(200, QByteArray(1000, 'x')) << qint64(0) << true;
    QTest::newRow("past the cap") << Script::respond(200, QByteArray(1001, 'x')) << qint64(0) << false;
    QTest::newRow("announced far past it, arriving slowly")
        << Script::of(Script::Kind::Trickle) << qint64(0) << false;
    QTest::newRow("the caller's own cap")
        << Script::respond(200, QByteArray(600, 'x')) << qint64(500) << false;
}

// A reply is read up to a cap; past it the request ends with a plain text, without reading the rest.
void TestBackendClient::replySizeCap()
{
    QFETCH(FakeHttpServer::Script, script);
    QFETCH(qint64, ownCap);
    QFETCH(bool, read);
    core::ScopedReplySizeCap cap(1000);
    m_server->scriptNext(script);
    RequestOptions options;
    if (ownCap > 0)
        options.maxReplyBytes = ownCap;
    const Outcome outcome = runRequest(
        [&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done, options); });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->answered(), read);
    if (read) {
        QCOMPARE(outcome.reply->body.size(), 1000);
        return;
    }
    QCOMPARE(outcome.reply->failure, Failure::Other);
    QVERIFY(outcome.reply->tooLarge);
    QVERIFY(outcome.reply->body.isEmpty());
    QCOMPARE(outcome.reply->errorText, core::replyTooLargeText(ownCap > 0 ? ownCap : 1000));
    QTRY_COMPARE(m_server->openConnections(), 0);
}

void TestBackendClient::writeIsSentOnceWhenTheConnectionDrops_data()
{
    QTest::addColumn<Issue>("issue");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("once");
    const auto remove = [this](QObject* c, auto done) {
        m_client->deleteResource(m_client->url(QStringLiteral("supprime.php"), {{"id", "7"}}), c, done);
    };
    const auto writingGet = [this](QObject* c, auto done) {
        m_client->getWrite(QStringLiteral("supprime.php"), {{"id", "7"}}, c, done);
    };
    const auto readingGet = [this](QObject* c, auto done) {
        m_client->get(QStringLiteral("supprime.php"), {{"id", "7"}}, c, done);
    };
    QTest::newRow("DELETE") << Issue(remove) << QByteArray("DELETE") << true;
    QTest::newRow("GET that writes") << Issue(writingGet) << QByteArray("GET") << true;
    // The control: a read may go again, and is then answered by the second attempt.
    QTest::newRow("GET that reads") << Issue(readingGet) << QByteArray("GET") << false;
}

// Qt sends a GET or a DELETE again on a new connection when the first one drops before the answer;
// the server may have acted on the first. Had a write gone again, the second answer would have
// reached the caller.
void TestBackendClient::writeIsSentOnceWhenTheConnectionDrops()
{
    QFETCH(Issue, issue);
    QFETCH(QByteArray, method);
    QFETCH(bool, once);
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Drop));
    m_server->scriptNext(FakeHttpServer::Script::respond(200, R"({"success":true})"));
    const Outcome outcome = runRequest(issue);
    QVERIFY(outcome.reply);
    QCOMPARE(m_server->requests().size(), once ? 1 : 2);
    for (const FakeHttpServer::Request& request : m_server->requests()) {
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, QByteArray("/taviro/supprime.php?id=7"));
    }
    if (once) {
        QCOMPARE(outcome.reply->failure, Failure::Connection);
        QVERIFY(!outcome.reply->answered());
        QVERIFY(outcome.reply->droppedAfterSending);
    } else {
        QVERIFY(outcome.reply->answered());
    }
}

void TestBackendClient::redirects_data()
{
    // In a location, "%1" stands for the server's own origin, "%2" for another server on this machine
    // and "%3" for the server's port.
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("followed");

    QTest::newRow("same server") << "%1/taviro/ailleurs.php" << false << true;
    QTest::newRow("relative") << "/taviro/ailleurs.php" << false << true;
    QTest::newRow("another port of this machine") << "%2/taviro/a.php" << false << false;
    QTest::newRow("a save to another port of this machine") << "%2/taviro/a.php" << true << false;
    QTest::newRow("same port under another name") << "http://localhost:%3/taviro/a.php" << false << false;
    QTest::newRow("https on the same host and port") << "https://127.0.0.1:%3/taviro/a.php" << false << false;
    QTest::newRow("https elsewhere") << "https://exemple.org/taviro/a.php" << false << false;
    QTest::newRow("plain http elsewhere") << "http://exemple.org/taviro/a.php" << false << false;
    QTest::newRow("not http at all") << "file:///etc/passwd" << false << false;
}

// A redirect is followed on the same server only: the caller's headers (an access token) and body
// never reach another one.
void TestBackendClient::redirects()
{
    QFETCH(QString, location);
    QFETCH(bool, post);
    QFETCH(bool, followed);

    FakeHttpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
    const QString otherOrigin = QStringLiteral("http://127.0.0.1:%1").arg(other.port());
    location.replace(QStringLiteral("%1"), origin)
        .replace(QStringLiteral("%2"), otherOrigin)
        .replace(QStringLiteral("%3"), QString::number(m_server->port()));
    m_server->scriptNext(FakeHttpServer::Script::redirect(location.toUtf8()));
    m_server->scriptNext(FakeHttpServer::Script::respond(200, "suivi"));
    RequestOptions options;
    options.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer jeton")));
    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        if (post)
            m_client->postForm(QStringLiteral("a.php"), {{"nom", "Jean"}}, c, done, options);
        else
            m_client->get(QStringLiteral("a.php"), {}, c, done, options);
    });
    QVERIFY(outcome.reply);
    QVERIFY(other.requests().isEmpty());
    QCOMPARE(other.connectionCount(), 0);
    if (followed) {
        QCOMPARE(outcome.reply->failure, Failure::None);
        QCOMPARE(outcome.reply->body, QByteArray("suivi"));
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().last().target, QByteArray("/taviro/ailleurs.php"));
        return;
    }
    QCOMPARE(outcome.reply->failure, Failure::Protocol);
    QCOMPARE(outcome.reply->errorText, post ? kWriteRedirectRefusedText : kRedirectRefusedText);
    QVERIFY(!outcome.reply->answered());
    QCOMPARE(m_server->requests().size(), 1);
}

void TestBackendClient::writesAreNeverRedirected_data()
{
    // "%1" stands for the server's own origin, "%2" for another server on this machine.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location");

    const QStringList kinds{QStringLiteral("delete"), QStringLiteral("get writes"), QStringLiteral("form"),
                            QStringLiteral("json"), QStringLiteral("multipart")};
    for (const QString& kind : kinds) {
        for (const int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("%s %d same server", qPrintable(kind), status)
                << kind << status << QStringLiteral("%1/taviro/ailleurs.php");
        }
        QTest::addRow("%s 307 another server", qPrintable(kind))
            << kind << 307 << QStringLiteral("%2/taviro/a.php");
    }
}

// Following a redirect would send a write again, or turn it into a GET that does something else:
// any redirect of a write ends it with the refusal, and it went out once.
void TestBackendClient::writesAreNeverRedirected()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, location);

    FakeHttpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost));
    location.replace(QStringLiteral("%1"), QStringLiteral("http://127.0.0.1:%1").arg(m_server->port()))
        .replace(QStringLiteral("%2"), QStringLiteral("http://127.0.0.1:%1").arg(other.port()));
    FakeHttpServer::Script redirect = FakeHttpServer::Script::redirect(location.toUtf8());
    redirect.status = status;
    m_server->scriptNext(redirect);
    m_server->scriptNext(FakeHttpServer::Script::respond(200, R"({"success":true})"));
    const QString path = QStringLiteral("supprime.php");
    const Outcome outcome = runRequest([&](QObject* c, auto done) {
        if (kind == QLatin1String("delete"))
            m_client->deleteResource(m_client->url(path, {{"id", "7"}}), c, done);
        else if (kind == QLatin1String("get writes"))
            m_client->getWrite(path, {{"id", "7"}}, c, done);
        else if (kind == QLatin1String("form"))
            m_client->postForm(path, {{"id", "7"}}, c, done);
        else if (kind == QLatin1String("json"))
            m_client->postJson(path, R"({"id":7})", c, done);
        else
            m_client->postMultipart(path, {{"id", "7"}}, {{"f", "f.txt", "text/plain", "x"}}, c, done);
    });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Protocol);
    QCOMPARE(outcome.reply->errorText, kWriteRedirectRefusedText);
    QVERIFY(!outcome.reply->answered());
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(other.connectionCount(), 0);
    // A page tells the refused redirect in its own words, not in its network failure's.
    const core::Problem problem = core::readObject(*outcome.reply).problem();
    QCOMPARE(core::writeFailureText(problem, QStringLiteral("Une erreur réseau s'est produite")),
             kWriteRedirectRefusedText);
    QCOMPARE(core::deleteFailureText(problem, QStringLiteral("Erreur lors de la suppression")),
             kWriteRedirectRefusedText);

    // A read on the same server still follows it.
    if (!location.contains(QString::number(m_server->port())))
        return;
    m_server->clearScripts();
    m_server->scriptNext(redirect);
    m_server->scriptNext(FakeHttpServer::Script::respond(200, "suivi"));
    const Outcome read =
        runRequest([&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(read.reply && read.reply->answered());
    QCOMPARE(read.reply->body, QByteArray("suivi"));
}

// A list asked by POST (its criteria in the body) goes out once and is never redirected, as a write;
// but it changed nothing: a refused redirect is worded as a read's, and a broken line says nothing
// may have been stored.
void TestBackendClient::postedReadsAreGuardedButNoWrites()
{
    const auto read = [this](QObject* c, auto done) {
        m_client->postJson(QStringLiteral("liste.php"), R"({"eglise_locale":"Béthel"})", c, done,
                           core::readOnlyRequest());
    };
    const QByteArray sameServer =
        QStringLiteral("http://127.0.0.1:%1/taviro/ailleurs.php").arg(m_server->port()).toUtf8();
    for (const int status : {302, 307}) {
        m_server->clearScripts();
        FakeHttpServer::Script redirect = FakeHttpServer::Script::redirect(sameServer);
        redirect.status = status;
        m_server->scriptNext(redirect);
        m_server->scriptNext(FakeHttpServer::Script::respond(200, R"({"success":true})"));
        const int before = int(m_server->requests().size());
        const Outcome redirected = runRequest(read);
        QVERIFY(redirected.reply);
        QCOMPARE(redirected.reply->failure, Failure::Protocol);
        QCOMPARE(redirected.reply->errorText, core::refusedPostedReadRedirectText());
        QVERIFY(redirected.reply->errorText != kWriteRedirectRefusedText);
        QCOMPARE(int(m_server->requests().size()), before + 1);
        const core::Problem problem = core::readObject(*redirected.reply).problem();
        QCOMPARE(core::failureWords(problem), core::refusedPostedReadRedirectText());
    }

    m_server->clearScripts();
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Drop));
    m_server->scriptNext(FakeHttpServer::Script::respond(200, R"({"success":true})"));
    const Outcome dropped = runRequest(read);
    QVERIFY(dropped.reply);
    QCOMPARE(dropped.reply->failure, Failure::Connection);
    QVERIFY(!dropped.reply->droppedAfterSending);
    QVERIFY(!core::mayHaveBeenWritten(core::readBody(*dropped.reply).problem()));
}

void TestBackendClient::destroyedContextRunsNoCallback()
{

    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Hang));
    bool called = false;
    auto* context = new QObject;
    m_client->get(QStringLiteral("a.php"), {}, context, [&](const Reply&) { called = true; });
    QTRY_COMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->openConnections(), 1);

    delete context;
    // The request is abandoned, not left to run in the background.
    QTRY_COMPARE(m_server->openConnections(), 0);
    PageDriver::settle();
    QVERIFY(!called);

    // The client itself is unharmed.
    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { m_client->get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(outcome.reply && outcome.reply->answered());
}

// A page torn down while its list is still arriving hears nothing more of it, its progress included:
// abandoning the reply announces its progress one last time.
void TestBackendClient::destroyedContextHearsNoMoreProgress()
{
    m_server->scriptNext(FakeHttpServer::Script::of(FakeHttpServer::Script::Kind::Trickle));
    int callsAfterDestruction = 0;
    bool destroyed = false;
    bool heard = false;
    auto* context = new QObject;
    // Told before the client hears of it, as a page's own members go before its base.
    QObject::connect(context, &QObject::destroyed, [&] { destroyed = true; });
    RequestOptions options;
    options.downloadProgress = [&](qint64, qint64) {
        heard = true;
        if (destroyed)
            ++callsAfterDestruction;
    };
    m_client->get(
        QStringLiteral("a.php"), {}, context, [](const Reply&) {}, options);
    QTRY_VERIFY(heard);
    delete context;
    QTRY_COMPARE(m_server->openConnections(), 0);
    PageDriver::settle();
    QCOMPARE(callsAfterDestruction, 0);
}

void TestBackendClient::untrustedCertificateIsProtocolFailure()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    FakeHttpServer server(serverTls());
    QVERIFY(server.listen(QHostAddress::LocalHost));
    BackendClient client{server.root()};
    QVERIFY(client.rootAccepted());

    const Outcome outcome =
        runRequest([&](QObject* c, auto done) { client.get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(outcome.reply);
    QCOMPARE(outcome.reply->failure, Failure::Protocol);
    QVERIFY(!outcome.reply->errorText.isEmpty());
    QCOMPARE(server.connectionCount(), 1);
    QVERIFY(server.requests().isEmpty());
}

void TestBackendClient::trustedTlsAnswersAndRefusesDowngrade()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // The test trusts its own certificate, as a machine trusts a real one: nothing is ignored.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(QSslCertificate(QByteArray(kCertificate)));
    QSslConfiguration::setDefaultConfiguration(trusting);
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });

    FakeHttpServer server(serverTls());
    QVERIFY(server.listen(QHostAddress::LocalHost));
    BackendClient client{server.root()};

    const Outcome answered = runRequest([&](QObject* c, auto done) {
        client.get(QStringLiteral("a.php"), {{"x", "1"}}, c, done);
    });
    QVERIFY(answered.reply);
    QCOMPARE(answered.reply->failure, Failure::None);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().target, QByteArray("/taviro/a.php?x=1"));

    // https to plain http, even on this machine, is not followed.
    server.scriptNext(FakeHttpServer::Script::redirect(m_server->root().toEncoded() + "b.php"));
    const Outcome downgraded =
        runRequest([&](QObject* c, auto done) { client.get(QStringLiteral("a.php"), {}, c, done); });
    QVERIFY(downgraded.reply);
    QCOMPARE(downgraded.reply->failure, Failure::Protocol);
    QVERIFY(m_server->requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestBackendClient)
#include "tst_backendclient.moc"
