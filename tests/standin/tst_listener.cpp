#include "Listener.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace standin;

namespace {

// A client connection of its own making, every wait on it bounded.
class Peer {
public:
    explicit Peer(int port, int waitSeconds = 20)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval wait{waitSeconds, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Peer() { ::close(m_fd); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool connected() const { return m_connected; }

    // Sends it all, waiting as the socket asks; false once the server has closed its side.
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(std::size_t(sent));
        }
        return true;
    }

    // Sends what the socket takes now of what is left to send; true once all of it is sent.
    bool pump()
    {
        while (!m_pending.empty()) {
            const ssize_t sent =
                ::send(m_fd, m_pending.data(), m_pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent <= 0)
                return false;
            m_pending.erase(0, std::size_t(sent));
        }
        return true;
    }
    void queue(std::string bytes) { m_pending += std::move(bytes); }

    // What the server sends until it closes its side; `closed` says whether it did within the wait.
    std::string readToEnd(bool* closed = nullptr)
    {
        std::string got;
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (count > 0) {
                got.append(buffer, std::size_t(count));
                continue;
            }
            if (closed)
                *closed = count == 0 || errno == ECONNRESET;
            return got;
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::string m_pending;
};

// A listener on a free port of the loopback, answering a POST to /size with the size of the body it
// read, until the end of the test.
class Running {
public:
    explicit Running(std::size_t payloadLimit,
                     std::chrono::milliseconds requestTimeout = std::chrono::minutes(2))
    {
        listener.set_payload_max_length(payloadLimit);
        listener.setDrainLimit(4 * payloadLimit);
        listener.setRequestTimeout(requestTimeout);
        listener.Post("/size", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.body.size()), "text/plain");
        });
    }
    bool start()
    {
        port = listener.bind_to_any_port("127.0.0.1");
        if (port <= 0)
            return false;
        thread = std::thread([this] { listener.listen_after_bind(); });
        const QDeadlineTimer ready(10000);
        while (!listener.is_running() && !ready.hasExpired())
            std::this_thread::yield();
        return listener.is_running();
    }
    ~Running()
    {
        listener.stop();
        if (thread.joinable())
            thread.join();
    }

    Listener listener;
    std::thread thread;
    int port = 0;
};

std::string chunkedHead()
{
    return "POST /size HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
}

std::string lengthHead(std::size_t length)
{
    return "POST /size HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

std::string repeated(const std::string& unit, int times)
{
    std::string all;
    all.reserve(unit.size() * std::size_t(times));
    for (int i = 0; i < times; ++i)
        all += unit;
    return all;
}

// An ordinary request, and how long it waited for its answer.
std::pair<httplib::Result, qint64> ordinaryRequest(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(20, 0);
    client.set_read_timeout(20, 0);
    QElapsedTimer waited;
    waited.start();
    httplib::Result result =
        client.Post("/size", "login=bn&password=bn2024", "application/x-www-form-urlencoded");
    return {std::move(result), waited.elapsed()};
}

} // namespace

class ListenerTest : public QObject {
    Q_OBJECT

private slots:
    void chunkFramingCountsAgainstTheRequestBound_data();
    void chunkFramingCountsAgainstTheRequestBound();
    void parkedBodiesAreBoundedAcrossConnections();
    void wholeBodiesBeyondThePoolAreAllAnswered();
    void executableRaisesItsOpenFileLimit();
    void idleConnectionsGiveWayToAClientThatSpeaks();
};

void ListenerTest::chunkFramingCountsAgainstTheRequestBound_data()
{
    QTest::addColumn<std::string>("body");
    QTest::addColumn<bool>("answered");
    // Each framing costs the listener far more than the chunk data it carries, which stays within the
    // payload limit: only a bound on every byte kept stops them.
    QTest::newRow("trailer lines without end")
        << "5\r\nabcde\r\n0\r\n" + repeated("X-Suite: " + std::string(100, 'a') + "\r\n", 20000) << false;
    QTest::newRow("an extension for every byte")
        << repeated("1;ext=" + std::string(200, 'e') + "\r\nx\r\n", 4000) << false;
    QTest::newRow("sizes written long") << repeated(std::string(1000, '0') + "1\r\nx\r\n", 4000) << false;
    QTest::newRow("within the bound, with extensions")
        << std::string("4;ext=oui\r\nabcd\r\n3;ext=non\r\nefg\r\n0\r\n\r\n") << true;
}

// Everything a chunked request sends is kept against one bound (its chunk-size lines, their
// extensions and its trailer lines with its data): past it the request is refused and its
// connection closed.
void ListenerTest::chunkFramingCountsAgainstTheRequestBound()
{
    QFETCH(std::string, body);
    QFETCH(bool, answered);
    Running running(4096);
    QVERIFY(running.start());
    Peer peer(running.port);
    QVERIFY(peer.connected());
    // The send may fail part way: the server closed the connection.
    peer.send(chunkedHead() + body);
    bool closed = false;
    const std::string reply = peer.readToEnd(&closed);
    QVERIFY2(closed, "the connection was kept open");
    if (answered)
        QVERIFY2(reply.starts_with("HTTP/1.1 200") && reply.ends_with("\r\n\r\n7"), reply.c_str());
    else
        QVERIFY2(reply.empty() || reply.starts_with("HTTP/1.1 413"), reply.c_str());
    QVERIFY2(running.listener.peakParkedBytes() <= running.listener.requestLimit(),
             qPrintable(QString::number(running.listener.peakParkedBytes())));
}

// The bodies that connections send slowly, or not whole, are kept up to a bound on their sum; past it
// they wait in their sockets, and an ordinary request is still answered at once.
void ListenerTest::parkedBodiesAreBoundedAcrossConnections()
{
    constexpr std::size_t payload = 256 * 1024;
    constexpr std::size_t pool = 1024 * 1024;
    Running running(payload);
    running.listener.setParkedLimit(pool);
    QVERIFY(running.start());
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 12; ++i) {
        auto& peer = peers.emplace_back(std::make_unique<Peer>(running.port));
        QVERIFY(peer->connected());
        // All of the body but its last bytes.
        peer->queue(lengthHead(payload) + std::string(payload - 100, 'b'));
    }
    const auto pumpAll = [&] {
        for (auto& peer : peers)
            peer->pump();
    };
    // Until the pool is full and some bodies wait for room.
    QTRY_VERIFY_WITH_TIMEOUT((pumpAll(), running.listener.connectionsWaitingForRoom() > 0), 30000);
    const auto [result, waited] = ordinaryRequest(running.port);
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QCOMPARE(result->body, std::string("24"));
    qInfo("an ordinary request waited %lld ms, %zu bytes parked at most", waited,
          running.listener.peakParkedBytes());
    // The pool, and the one body that always goes on so that some request comes whole (and the heads).
    QVERIFY2(running.listener.peakParkedBytes() <= pool + running.listener.requestLimit() + 4096,
             qPrintable(QString::number(running.listener.peakParkedBytes())));
}

// Bodies that come whole are answered however far their sum goes past the pool: the bodies waiting
// for room are read as answered ones make it.
void ListenerTest::wholeBodiesBeyondThePoolAreAllAnswered()
{
    constexpr std::size_t payload = 256 * 1024;
    Running running(payload);
    running.listener.setParkedLimit(payload * 2);
    QVERIFY(running.start());
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 8; ++i) {
        auto& peer = peers.emplace_back(std::make_unique<Peer>(running.port));
        QVERIFY(peer->connected());
        peer->queue(lengthHead(payload) + std::string(payload, 'c'));
    }
    const auto pumpAll = [&] {
        bool all = true;
        for (auto& peer : peers)
            all = peer->pump() && all;
        return all;
    };
    QTRY_VERIFY_WITH_TIMEOUT(pumpAll(), 30000);
    for (auto& peer : peers) {
        const std::string reply = peer->readToEnd();
        QVERIFY2(reply.starts_with("HTTP/1.1 200") && reply.ends_with("\r\n\r\n" + std::to_string(payload)),
                 reply.c_str());
    }
    QVERIFY(running.listener.peakParkedBytes() <= payload * 2 + running.listener.requestLimit() + 4096);
}

namespace {

// The stand-in's executable started by a shell that first sets its limit of open files ("-n 100"
// both, "-Sn 100" the soft one only), and the port it serves.
struct Started {
    std::unique_ptr<QProcess> process;
    int port = 0;
};

Started startLimited(const QString& limit, const QString& data)
{
    Started started{std::make_unique<QProcess>(), 0};
    started.process->start(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"),
                            QStringLiteral("ulimit %1 && exec \"$0\" --port 0 --data \"$1\"").arg(limit),
                            QStringLiteral(TAVIRO_STANDIN_EXE), data});
    if (!started.process->waitForStarted())
        return started;
    const QRegularExpression banner(
        QStringLiteral("TAVIRO stand-in: http://127\\.0\\.0\\.1:(\\d+)/taviro/\n"));
    QByteArray output;
    const QDeadlineTimer startup(60000);
    QRegularExpressionMatch match;
    while (!match.hasMatch() && !startup.hasExpired() && started.process->state() == QProcess::Running) {
        started.process->waitForReadyRead(100);
        output += started.process->readAllStandardOutput();
        match = banner.match(QString::fromUtf8(output));
    }
    started.port = match.hasMatch() ? match.captured(1).toInt() : 0;
    return started;
}

// The soft and hard limits of open files of a process, as its limits file gives them.
std::pair<QByteArray, QByteArray> openFileLimits(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Max open files")) {
            const QList<QByteArray> words = line.simplified().split(' ');
            return {words.value(3), words.value(4)};
        }
    }
    return {};
}

} // namespace

void ListenerTest::executableRaisesItsOpenFileLimit()
{
    QTemporaryDir dir;
    Started started = startLimited(QStringLiteral("-Sn 100"), dir.filePath(QStringLiteral("donnees")));
    QVERIFY(started.port > 0);
    const auto [soft, hard] = openFileLimits(started.process->processId());
    QVERIFY(!hard.isEmpty());
    if (hard == "100")
        QSKIP("the hard limit of open files is 100 here");
    QVERIFY2(soft != "100", soft.constData());
    QCOMPARE(soft, hard == "unlimited" ? soft : hard);
    started.process->terminate();
    QVERIFY(started.process->waitForFinished(10000));
}

// Connections that send nothing take every descriptor the stand-in may open: the oldest idle one is
// cut for a client that speaks, which is answered at once.
void ListenerTest::idleConnectionsGiveWayToAClientThatSpeaks()
{
    QTemporaryDir dir;
    Started started = startLimited(QStringLiteral("-n 100"), dir.filePath(QStringLiteral("donnees")));
    QVERIFY(started.port > 0);
    std::vector<std::unique_ptr<Peer>> idle;
    for (int i = 0; i < 150; ++i)
        idle.push_back(std::make_unique<Peer>(started.port));
    httplib::Client client("127.0.0.1", started.port);
    client.set_connection_timeout(20, 0);
    // Far within the request time-out (30 s) that would free the descriptors otherwise.
    client.set_read_timeout(10, 0);
    QElapsedTimer waited;
    waited.start();
    const httplib::Result result = client.Post("/taviro/connexion.php", "login=personne&password=x",
                                               "application/x-www-form-urlencoded");
    qInfo("an ordinary request beside 150 idle connections waited %lld ms", waited.elapsed());
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    started.process->terminate();
    QVERIFY(started.process->waitForFinished(10000));
}

QTEST_GUILESS_MAIN(ListenerTest)
#include "tst_listener.moc"
