#include "SeededDemo.h"
#include "ServerImpl.h"

#include <sodium.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include <sys/socket.h>

namespace standin {

namespace {

const QString kRoot = QStringLiteral("/taviro/");
const char* const kAnyPath = R"([\s\S]*)"; // "." would stop at a %0A decoded into the path

// How many connections may wait to be accepted. httplib's compiled-in backlog of 5 overflows as soon as
// a few dozen clients connect at once, and the kernel then drops or resets the ones it turns away;
// the kernel caps this at net.core.somaxconn.
constexpr int kListenBacklog = SOMAXCONN;

// How many body bytes a dropped reply announces before it breaks off.
constexpr std::size_t kDroppedLength = 64;

// httplib answers a request on one thread, from routing to its logger, and calls the logger last
// for every response: the flags of the request in hand can live here and be reset there.
struct CurrentRequest {
    bool answered = false; // our dispatch replied: the error handler must not replace the body
    bool dropped = false;
};
thread_local CurrentRequest tCurrent;

struct Family {
    void (*install)(Server::Impl&);  // tables and routes
    bool (*seedDemo)(Server::Impl&); // --demo data; null when the family has none
};

// Every family of endpoints; a new one adds its line here.
const Family kFamilies[] = {
    {registerAccountRoutes, seedDemoAccounts},
    {registerMediaRoutes, nullptr},
    {registerSignupRoutes, seedDemoSignupEmails},
    {registerMemberRoutes, seedDemoMembers},
    {registerVisitorRoutes, seedDemoVisitors},
    {registerCellRoutes, seedDemoCells},
    {registerStatisticsRoutes, nullptr},
    {registerProgrammeRoutes, seedDemoProgrammes},
    {registerCommitteeRoutes, seedDemoCommittee},
    {registerSummaryRoutes, seedDemoSummaries},
    {registerIncomeRoutes, seedDemoIncomes},
    {registerMeetingRoutes, seedDemoMeetings},
    {registerAnnouncementRoutes, seedDemoAnnouncements},
    {registerYouthRoutes, seedDemoYouth},
    {registerExpenseRoutes, seedDemoExpenses},
    {registerSocialRoutes, seedDemoSocialCases},
    {registerBalanceRoutes, nullptr},
    {registerNationalRoutes, seedDemoNational},
    {registerYouthActivityRoutes, seedDemoYouthActivities},
    {registerYouthDuesRoutes, seedDemoYouthDues},
};

QString statusMessage(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Requête invalide.");
    case 404:
        return QStringLiteral("Ressource introuvable.");
    case 405:
        return QStringLiteral("Méthode non autorisée.");
    case 413:
        return QStringLiteral("Requête trop volumineuse : %1 Mo au plus.").arg(kMaxBodyBytes / (1024 * 1024));
    case 414:
        return QStringLiteral("Adresse trop longue.");
    case 415:
        return QStringLiteral("Encodage du contenu non pris en charge.");
    case 500:
        return QStringLiteral("Erreur interne du serveur.");
    default:
        return QStringLiteral("Erreur HTTP %1.").arg(status);
    }
}

void setJsonFailure(httplib::Response& res, int status)
{
    res.status = status;
    res.set_content(JsonReply::failure(statusMessage(status)).toJson().toStdString(),
                    "application/json; charset=utf-8");
}

bool isSyntheticHeader(const std::string& name)
{
    // httplib adds these to every request; no client sent them.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

RecordedRequest recordHead(const httplib::Request& req)
{
    RecordedRequest record;
    record.method = QString::fromStdString(req.method);
    record.path = QString::fromStdString(req.path);
    const auto question = req.target.find('?');
    if (question != std::string::npos) {
        record.rawQuery = QByteArray::fromStdString(req.target.substr(question + 1));
        record.query = decodeFormPairs(record.rawQuery);
    }
    for (const auto& [name, value] : req.headers) {
        if (!isSyntheticHeader(name))
            record.headers.append({QString::fromStdString(name), QString::fromStdString(value)});
    }
    return record;
}

// Reads the body through httplib's content reader: its own parsing would lose the order of form
// fields and parts, and cap url-encoded bodies at 8 KiB.
bool readBody(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
              RecordedRequest& record)
{
    std::size_t received = 0;
    bool tooLarge = false;
    // httplib enforces the limit on a declared length only; a chunked body is counted here, kept up to
    // the limit, then read and dropped. The listener has read either whole, past the limit only up to
    // the drain bound.
    const auto admit = [&](std::size_t length) {
        received += length;
        tooLarge = received > kMaxBodyBytes;
        return received <= kMaxDrainBytes;
    };

    bool complete = false;
    if (req.is_multipart_form_data()) {
        std::vector<httplib::MultipartFormData> parts;
        complete = reader(
            [&](const httplib::MultipartFormData& header) {
                parts.push_back(header);
                return true;
            },
            [&](const char* data, std::size_t length) {
                if (parts.empty() || !admit(length))
                    return false;
                if (!tooLarge)
                    parts.back().content.append(data, length);
                return true;
            });
        for (const auto& part : parts) {
            RecordedPart recorded{QString::fromStdString(part.name), QString::fromStdString(part.filename),
                                  QString::fromStdString(part.content_type),
                                  QByteArray::fromStdString(part.content)};
            if (part.filename.empty())
                record.form.append({recorded.name, QString::fromUtf8(recorded.content)});
            record.parts.append(std::move(recorded));
        }
    } else {
        std::string body;
        complete = reader([&](const char* data, std::size_t length) {
            if (!admit(length))
                return false;
            if (!tooLarge)
                body.append(data, length);
            return true;
        });
        record.body = QByteArray::fromStdString(body);
        if (mediaType(record.header(QStringLiteral("Content-Type")).toUtf8()) ==
            "application/x-www-form-urlencoded")
            record.form = decodeFormPairs(record.body);
    }
    if (tooLarge)
        res.status = 413;
    return complete && !tooLarge;
}

// Control characters in a decoded path would break the one-line-per-request log.
std::string printablePath(const std::string& path)
{
    std::string printable = path;
    std::replace_if(
        printable.begin(), printable.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
    return printable;
}

} // namespace

bool isLoopbackHost(const QString& host)
{
    if (host == QLatin1String("localhost") || host == QLatin1String("::1"))
        return true;
    static const QRegularExpression ipv4(QStringLiteral("^127\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = ipv4.match(host);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 3; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

QString normalizedRelativePath(const QString& path)
{
    if (path.startsWith(kRoot))
        return path.mid(kRoot.size());
    if (path.startsWith(QLatin1Char('/')))
        return path.mid(1);
    return path;
}

QString RecordedRequest::header(const QString& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString RecordedRequest::field(const QString& name) const
{
    for (const auto& [key, value] : form) {
        if (key == name)
            return value;
    }
    return {};
}

std::optional<QString> RecordedRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

namespace {

bool seedEveryFamily(Server::Impl& server)
{
    for (const Family& family : kFamilies)
        if (family.seedDemo && !family.seedDemo(server))
            return false;
    return true;
}

std::atomic<bool> g_reuseSeededDemo = false;

// A demo seeded once in the process: its database and its media files, by their paths below the
// media root. Its dates count from the day it was seeded on, so a copy serves that day only.
struct SeededDemo {
    QDate day;
    QByteArray database;
    QList<std::pair<QString, QByteArray>> media;
};

// Seeds the demo, or copies the one seeded before in this process when the options allow it.
bool seedDemo(Server::Impl& server)
{
    const Options& options = server.options;
    if (!g_reuseSeededDemo || options.databasePath != QLatin1String(":memory:") ||
        !options.mediaDir.isEmpty())
        return seedEveryFamily(server);
    static std::mutex seededMutex;
    static std::optional<SeededDemo> seeded[2]; // by hashing cost: the hashes differ
    const std::lock_guard lock(seededMutex);
    std::optional<SeededDemo>& demo = seeded[options.fastPasswordHashing ? 1 : 0];
    const QDir root(server.mediaRoot);
    const QDate today = QDate::currentDate();
    if (demo && demo->day == today) {
        for (const auto& [path, content] : demo->media) {
            QFile file(root.filePath(path));
            if (!root.mkpath(QFileInfo(path).path()) ||
                !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
                file.write(content) != content.size())
                return false;
        }
        return server.db.deserialize(demo->database);
    }
    if (!seedEveryFamily(server))
        return false;
    SeededDemo made{today, server.db.serialized(), {}};
    if (made.database.isEmpty() || QDate::currentDate() != today)
        return true; // seeded all the same; the next server seeds too
    for (QDirIterator it(server.mediaRoot, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            return true;
        made.media.append({root.relativeFilePath(file.fileName()), file.readAll()});
    }
    demo = std::move(made);
    return true;
}

} // namespace

void reuseSeededDemo(bool reuse)
{
    g_reuseSeededDemo = reuse;
}

Server::Impl::Impl(Options opts) : options(std::move(opts))
{
    if (sodium_init() < 0) {
        error = QStringLiteral("libsodium n'a pas pu être initialisée.");
        return;
    }
    if (!db.open(options.databasePath, &error))
        return;
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    const std::optional<QByteArray> dummy = hashPassword(
        options,
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()));
    if (!dummy) {
        error = QStringLiteral("Le hachage des mots de passe a échoué.");
        return;
    }
    unknownLoginHash = *dummy;

    if (options.mediaDir.isEmpty()) {
        ownedMedia = std::make_unique<QTemporaryDir>();
        if (!ownedMedia->isValid()) {
            error = QStringLiteral("Impossible de créer un dossier temporaire pour les médias.");
            return;
        }
        mediaRoot = ownedMedia->path();
    } else {
        if (!QDir().mkpath(options.mediaDir)) {
            error = QStringLiteral("Impossible de créer le dossier des médias %1.").arg(options.mediaDir);
            return;
        }
        mediaRoot = options.mediaDir;
    }
    // Resolved once, so that the containment check compares real paths on both sides.
    mediaRoot = QFileInfo(mediaRoot).canonicalFilePath();

    for (const Family& family : kFamilies)
        family.install(*this);
    if (!error.isEmpty())
        return;
    if (options.demo && !seedDemo(*this)) {
        error = QStringLiteral("Les données de démonstration n'ont pas pu être enregistrées.");
        return;
    }

    http.set_payload_max_length(kMaxBodyBytes);
    // The listening socket is kept so that its backlog can be raised once httplib has bound it.
    http.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket = sock;
    });
    // One request per connection (see Listener), each within its time.
    http.setRequestTimeout(std::chrono::milliseconds(options.requestTimeoutMs));
    http.setDrainLimit(kMaxDrainBytes);
    const httplib::Server::Handler withoutBody = [this](const httplib::Request& req, httplib::Response& res) {
        dispatch(req, res, nullptr);
    };
    const httplib::Server::HandlerWithContentReader withBody =
        [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            dispatch(req, res, &reader);
        };
    http.Get(kAnyPath, withoutBody);
    http.Options(kAnyPath, withoutBody);
    http.Post(kAnyPath, withBody);
    http.Put(kAnyPath, withBody);
    http.Patch(kAnyPath, withBody);
    http.Delete(kAnyPath, withBody);

    // Answers httplib produces before our dispatch (malformed request line, unknown method, URI too
    // long) still get the backend's JSON error shape.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (tCurrent.answered)
                return httplib::Server::HandlerResponse::Unhandled;
            setJsonFailure(res, res.status);
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        tCurrent.answered = true;
        res.headers.clear();
        setJsonFailure(res, 500);
    });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) { logLine(req, res); });
}

Server::Impl::~Impl()
{
    if (state == State::Serving) {
        http.stop();
        if (thread.joinable())
            thread.join();
    }
}

void Server::Impl::createTables(const QString& sql)
{
    QString reason;
    if (error.isEmpty() && !db.runScript(sql, &reason))
        error = QStringLiteral("Impossible de créer les tables : %1").arg(reason);
}

bool Server::Impl::bindSocket()
{
    if (!error.isEmpty())
        return false;
    if (state != State::Idle) {
        error = QStringLiteral("Le serveur a déjà été démarré.");
        return false;
    }
    if (!isLoopbackHost(options.host)) {
        error = QStringLiteral("L'hôte « %1 » est refusé : le serveur local n'écoute que sur une adresse de "
                               "bouclage (127.0.0.1, ::1 ou localhost).")
                    .arg(options.host);
        return false;
    }
    const std::string host = options.host.toStdString();
    bool bound;
    if (options.port == 0) {
        port = http.bind_to_any_port(host);
        bound = port > 0;
    } else {
        port = options.port;
        bound = http.bind_to_port(host, options.port);
    }
    // Listening again on a listening socket only changes its backlog.
    if (!bound || ::listen(listenSocket, kListenBacklog) != 0) {
        error = QStringLiteral("Impossible d'écouter sur %1:%2 (port déjà pris ?).")
                    .arg(options.host)
                    .arg(options.port);
        port = 0;
        return false;
    }
    state = State::Serving;
    return true;
}

void Server::Impl::dispatch(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader* reader)
{
    tCurrent.answered = true;
    RecordedRequest record = recordHead(req);
    const bool bodyRead = !reader || readBody(req, res, *reader, record);
    if (options.record) {
        std::lock_guard lock(recordMutex);
        recorded.append(record);
    }

    const bool belowRoot = record.path.startsWith(kRoot);
    Exchange exchange(*this, record, belowRoot ? record.path.mid(kRoot.size()) : QString(), res);
    if (!bodyRead) {
        exchange.fail(res.status == 413 ? 413 : 400, res.status == 413
                                                         ? statusMessage(413)
                                                         : QStringLiteral("Corps de la requête illisible."));
        return;
    }
    if (!belowRoot) {
        exchange.fail(404, statusMessage(404));
        return;
    }

    // The scripted reply is taken on arrival, so that held requests keep the replies of their order.
    const auto scriptedReply = takeScripted(exchange.relativePath, record.method, exchange.request.body);
    waitIfHeld(exchange.relativePath,
               record.method != QLatin1String("GET") && record.method != QLatin1String("HEAD"));
    if (scriptedReply && scriptedReply->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(scriptedReply->delayMs));
    if (scriptedReply) {
        if (scriptedReply->kind == ScriptedReply::Kind::Drop) {
            tCurrent.dropped = true;
            // httplib sends the headers, then the provider fails at once: the connection closes
            // before a byte of the announced body, and no client can take that for an answer.
            res.status = 200;
            res.set_content_provider(kDroppedLength, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        } else {
            exchange.replyBytes(scriptedReply->status, scriptedReply->body, scriptedReply->contentType);
        }
        return;
    }

    QStringList allowed;
    if (const RouteHandler* handler = router.find(record.method, exchange.relativePath, &allowed)) {
        if (!exchange.requireBoundedFields() || !exchange.requireUtf8Fields())
            return;
        try {
            (*handler)(exchange);
        } catch (const std::exception&) {
            res.headers.clear();
            exchange.fail(500, statusMessage(500));
        }
        return;
    }
    if (!allowed.isEmpty()) {
        res.set_header("Allow", allowed.join(QStringLiteral(", ")).toStdString());
        exchange.fail(405, statusMessage(405));
        return;
    }
    exchange.fail(404, statusMessage(404));
}

std::optional<ScriptedReply> Server::Impl::takeScripted(const QString& relativePath, const QString& method,
                                                        const QByteArray& body)
{
    std::lock_guard lock(recordMutex);
    const bool writes = method != QLatin1String("GET") && method != QLatin1String("HEAD");
    // The next write scripted whatever its route, else the reply every write gets while one is set.
    const auto anyWrite = [&]() -> std::optional<ScriptedReply> {
        if (!writes)
            return std::nullopt;
        if (nextWrite)
            return std::exchange(nextWrite, std::nullopt);
        if (everyWriteRoutes && !everyWriteRoutes(relativePath))
            return std::nullopt;
        return everyWrite;
    };
    const auto queue = scripted.find(relativePath);
    if (queue == scripted.end())
        return anyWrite();
    const auto match = std::find_if(queue->begin(), queue->end(), [&](const ScriptedReply& reply) {
        return reply.bodyContains.isEmpty() || body.contains(reply.bodyContains);
    });
    if (match == queue->end())
        return anyWrite();
    ScriptedReply next = *match;
    queue->erase(match);
    if (queue->isEmpty())
        scripted.erase(queue);
    return next;
}

void Server::Impl::waitIfHeld(const QString& relativePath, bool writes)
{
    std::unique_lock lock(recordMutex);
    const auto count = holdsToPlace.find(relativePath);
    if (count != holdsToPlace.end()) {
        if (--*count == 0)
            holdsToPlace.erase(count);
    } else if (writes && writesToHold > 0) {
        --writesToHold;
    } else {
        return;
    }
    auto released = std::make_shared<bool>(false);
    held[relativePath].append(released);
    holdReleased.wait(lock, [&] { return *released || releaseAll; });
}

void Server::Impl::logLine(const httplib::Request& req, const httplib::Response& res)
{
    const bool dropped = tCurrent.dropped;
    tCurrent = {};
    if (!options.log)
        return;
    // Method, path and status only: a body or a query may hold a password.
    std::lock_guard lock(logMutex);
    if (dropped)
        std::printf("%s %s coupée\n", req.method.c_str(), printablePath(req.path).c_str());
    else
        std::printf("%s %s %d\n", req.method.c_str(), printablePath(req.path).c_str(), res.status);
    std::fflush(stdout);
}

Server::Server(Options options) : d(std::make_unique<Impl>(std::move(options))) {}

Server::~Server()
{
    stop();
}

bool Server::start()
{
    std::lock_guard lock(d->lifeMutex);
    if (!d->bindSocket())
        return false;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([impl = d.get(), ended] {
        impl->http.listen_after_bind();
        *ended = true;
    });
    // httplib's stop() does nothing until its accept loop runs; waiting for it lets stop() follow
    // start() at once.
    while (!d->http.is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool Server::listenBlocking()
{
    {
        std::lock_guard lock(d->lifeMutex);
        if (!d->bindSocket())
            return false;
    }
    return d->http.listen_after_bind();
}

void Server::stop()
{
    std::lock_guard lock(d->lifeMutex);
    if (d->state != Impl::State::Serving)
        return;
    {
        std::lock_guard holds(d->recordMutex);
        d->releaseAll = true;
        d->held.clear();
    }
    d->holdReleased.notify_all();
    d->http.stop();
    if (d->thread.joinable())
        d->thread.join();
    d->state = Impl::State::Stopped;
}

QString Server::errorString() const
{
    return d->error;
}

int Server::port() const
{
    return d->port;
}

QString Server::rootUrl() const
{
    const QString host = d->options.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + d->options.host + QLatin1Char(']')
                             : d->options.host;
    return QStringLiteral("http://%1:%2/taviro/").arg(host).arg(d->port);
}

QList<RecordedRequest> Server::requests() const
{
    std::lock_guard lock(d->recordMutex);
    return d->recorded;
}

std::optional<RecordedRequest> Server::lastRequest(const QString& relativePath) const
{
    const QString path = kRoot + normalizedRelativePath(relativePath);
    std::lock_guard lock(d->recordMutex);
    for (auto it = d->recorded.crbegin(); it != d->recorded.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

void Server::clearRequests()
{
    std::lock_guard lock(d->recordMutex);
    d->recorded.clear();
}

void Server::scriptNext(const QString& relativePath, const ScriptedReply& reply)
{
    std::lock_guard lock(d->recordMutex);
    d->scripted[normalizedRelativePath(relativePath)].append(reply);
}

void Server::answerEveryWrite(std::optional<ScriptedReply> reply, std::function<bool(const QString&)> which)
{
    std::lock_guard lock(d->recordMutex);
    d->everyWrite = std::move(reply);
    d->everyWriteRoutes = std::move(which);
}

void Server::scriptNextWrite(const ScriptedReply& reply)
{
    std::lock_guard lock(d->recordMutex);
    d->nextWrite = reply;
}

void Server::clearScripted()
{
    std::lock_guard lock(d->recordMutex);
    d->scripted.clear();
    d->nextWrite.reset();
    d->writesToHold = 0;
}

void Server::holdNext(const QString& relativePath)
{
    std::lock_guard lock(d->recordMutex);
    ++d->holdsToPlace[normalizedRelativePath(relativePath)];
}

void Server::holdNextWrite()
{
    std::lock_guard lock(d->recordMutex);
    ++d->writesToHold;
}

int Server::heldCount(const QString& relativePath) const
{
    std::lock_guard lock(d->recordMutex);
    return static_cast<int>(d->held.value(normalizedRelativePath(relativePath)).size());
}

bool Server::release(const QString& relativePath)
{
    {
        std::lock_guard lock(d->recordMutex);
        const auto queue = d->held.find(normalizedRelativePath(relativePath));
        if (queue == d->held.end())
            return false;
        *queue->takeFirst() = true;
        if (queue->isEmpty())
            d->held.erase(queue);
    }
    d->holdReleased.notify_all();
    return true;
}

bool Server::addAccount(const QString& login, const QString& password, const QString& nomEglise,
                        const QString& typeAdmin)
{
    if (!d->db.isOpen())
        return false;
    return createAccount(*d, login, password, nomEglise, typeAdmin);
}

} // namespace standin
