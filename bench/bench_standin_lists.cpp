// The stand-in's large lists: 10,000 members, visitors and cells in a database file served by the
// taviro-standin executable, each list asked for over HTTP on a new connection every time (as a client
// that does not keep its connections), with the process's memory once the requests are over.
// The floor of each list is what no encoder can avoid: the same bytes sent from a buffer built
// beforehand by a bare httplib server in this process, plus a bare SQLite scan of the same rows.
// Then 50 clients at once, each sending its saves one after another on new connections: none may be
// reset or cut, and the kernel's count of connections its listen queue turned away is shown beside.
#include "DemoNames.h"
#include <httplib.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// insertRows numbers its rows from 1 to this value, so a change here resizes all three tables
// together.
constexpr int kRows = 10000;
// Timed requests per list. The loops in main run once more than this for a warm-up they drop. With
// 15 samples, p50 is the eighth smallest and p95 the largest.
constexpr int kRequests = 15;
// Seeded rows and queries share this one name: the scans filter on eglise_locale, so rows under
// another name would be missed. In a URL or form body it goes percent-encoded, with "É" as %C3%89
// and a space as %20.
const char* const kChurch = "Église Locale de Bethel";
const char* const kJsonType = "application/json; charset=utf-8";

// Durations in milliseconds. Nothing here locks, so threads that share one must hold a mutex while
// adding, as in concurrentPosts.
struct Stats {
    std::vector<double> samples;
    // Sorts a copy and takes the sample at fraction times the count, rounded down, without
    // interpolation: 0.95 of 15 samples is 14.25, so index 14.
    double at(double fraction) const
    {
        std::vector<double> s = samples;
        std::sort(s.begin(), s.end());
        // The min keeps a fraction of 1 inside the vector. With no samples, size() - 1 wraps to
        // the largest std::size_t, the min picks 0, and the next line returns 0 without reading
        // the empty vector.
        const auto index = std::min(s.size() - 1, std::size_t(fraction * double(s.size())));
        return s.empty() ? 0 : s.at(index);
    }
    double p50() const { return at(0.5); }
    double p95() const { return at(0.95); }
};

double elapsedMs(const QElapsedTimer& timer)
{
    // Nanoseconds keep the fraction of a millisecond that QElapsedTimer::elapsed() would drop.
    return double(timer.nsecsElapsed()) / 1e6;
}

// VmRSS and VmHWM of a process, in MB.
std::pair<double, double> memoryOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A pair of zeros means the figures could not be read, for instance because the process has
    // ended.
    if (!status.open(QIODevice::ReadOnly))
        return {0, 0};
    double rss = 0;
    double peak = 0;
    // A line such as "VmRSS:   20480 kB" splits into "VmRSS:", "20480" and "kB" once simplified()
    // has reduced each run of blanks to one space; 20480 / 1024 gives 20 MB.
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts.at(0) == "VmRSS:")
            rss = parts.at(1).toDouble() / 1024;
        else if (parts.at(0) == "VmHWM:")
            peak = parts.at(1).toDouble() / 1024;
    }
    return {rss, peak};
}

bool exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "seeding: %s\n", message ? message : sqlite3_errmsg(db));
    // SQLite allocated the message, so SQLite must free it; a null pointer is accepted.
    sqlite3_free(message);
    return false;
}

// Runs one INSERT per row with the texts `values(i)` gives (nullptr: NULL).
bool insertRows(sqlite3* db, const char* sql, const std::function<std::vector<std::string>(int)>& values,
                const std::function<bool(int, std::size_t)>& isNull)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    // The first row that fails ends the loop. The rows before it stay in the caller's open
    // transaction, which seed then does not commit.
    for (int i = 1; ok && i <= kRows; ++i) {
        const std::vector<std::string> texts = values(i);
        // Parameters count from 1 and texts from 0, so text c goes to parameter c + 1. The
        // callback must give its texts in the order of the INSERT's columns, with one even where
        // isNull asks for NULL. SQLITE_TRANSIENT makes SQLite copy each text, because the bindings
        // outlast this iteration's strings.
        for (std::size_t c = 0; c < texts.size(); ++c) {
            if (isNull(i, c))
                sqlite3_bind_null(statement, int(c) + 1);
            else
                sqlite3_bind_text(statement, int(c) + 1, texts[c].c_str(), int(texts[c].size()),
                                  SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(statement) == SQLITE_DONE;
        // The reset lets the same prepared statement run again. It keeps the old bindings, so each
        // row has to bind every parameter anew.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return ok;
}

// Rows shaped like a real register: accents, apostrophes, a missing photo or day now and then.
bool seed(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, 5000);
    const auto n = [](int i) { return std::to_string(i); };
    // One transaction holds all 30,000 inserts; without it each would be committed on its own,
    // which is far slower. Once ok is false the remaining steps are skipped, COMMIT included, and
    // closing the connection rolls the rows back.
    bool ok = exec(db, "BEGIN");
    ok = ok && insertRows(
                   db,
                   "INSERT INTO fideles (nom, prenom, telephone, domicile, responsabilite, profession, "
                   "baptise, eglise_locale, photo, civilite) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   [&](int i) {
                       // The remainders set the least size of the tables: 15 names, 13 first
                       // names, 6 towns. Row 3 gets kNoms[3] followed by "3", the phone number
                       // ending in 10000111, "Membre", "Non", "Homme", and a NULL photo, since
                       // photo is text 8 counted from 0 and 3 % 4 is 3.
                       return std::vector<std::string>{std::string(bench::kNoms[i % 15]) + n(i % 97),
                                                       bench::kPrenoms[i % 13],
                                                       "+225 07 " + n(10000000 + i * 37 % 89999999),
                                                       bench::kVilles[i % 6],
                                                       i % 5 ? "Membre" : "Diacre",
                                                       "Profession " + n(i % 40),
                                                       i % 3 ? "Oui" : "Non",
                                                       kChurch,
                                                       "portrait" + n(i) + ".jpg",
                                                       i % 2 ? "Homme" : "Femme"};
                   },
                   [](int i, std::size_t c) { return c == 8 && i % 4 == 3; });
    ok = ok && insertRows(
                   db,
                   "INSERT INTO visiteurs (nom_prenom, date_visite, provenance, contact, lieu_habitation, "
                   "sexe, chretien, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   [&](int i) {
                       // Days stop at 28 so that the date exists in every month. Row 30 gives
                       // 2024-07-03; rows 4, 13, 22 and so on get NULL instead, through the isNull
                       // callback below.
                       const QByteArray day = QStringLiteral("2024-%1-%2")
                                                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                                  .toUtf8();
                       return std::vector<std::string>{std::string(bench::kPrenoms[i % 13]) + " " +
                                                           bench::kNoms[i % 15],
                                                       day.toStdString(),
                                                       bench::kVilles[(i + 2) % 6],
                                                       "+228 90 " + n(100000 + i),
                                                       bench::kVilles[i % 6],
                                                       i % 2 ? "Masculin" : "Féminin",
                                                       i % 3 ? "1" : "0",
                                                       kChurch};
                   },
                   [](int i, std::size_t c) { return c == 1 && i % 9 == 4; });
    ok = ok && insertRows(
                   db,
                   "INSERT INTO cellules (nom_cellule, responsable, quartier, jour, horaire, eglise_locale) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   [&](int i) {
                       return std::vector<std::string>{"Cellule Béthanie " + n(i),
                                                       bench::kPrenoms[i % 13],
                                                       bench::kVilles[i % 6],
                                                       "Mercredi",
                                                       "18h30 - 20h00",
                                                       kChurch};
                   },
                   [](int, std::size_t) { return false; });
    ok = ok && exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// The time to step through a query's rows and read every value, as any encoder must.
double scanMs(const QString& file, const char* sql)
{
    // The query must have exactly one parameter, the church. Opening and closing stay outside the
    // timed part, while preparing is inside it and, on a new connection, includes reading the
    // schema.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, kChurch, -1, SQLITE_STATIC);
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // NULL is skipped because its text pointer would be null. The sum feeds the return
            // value, so the compiler cannot drop the reads.
            if (sqlite3_column_type(statement, c) != SQLITE_NULL)
                bytes += std::size_t(sqlite3_column_bytes(statement, c)) + *sqlite3_column_text(statement, c);
        }
    }
    sqlite3_finalize(statement);
    const double ms = elapsedMs(timer);
    sqlite3_close(db);
    // A scan that read nothing gives -1, not a very short time.
    return bytes > 0 ? ms : -1;
}

// TcpExt ListenOverflows from /proc/net/netstat: connections a full listen queue turned away, for the
// whole machine since it started.
qint64 listenOverflows()
{
    QFile netstat(QStringLiteral("/proc/net/netstat"));
    if (!netstat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = netstat.readAll().split('\n');
    // The file is read as pairs of lines, names above values, both starting with the same prefix,
    // so an index in one fits the other: "TcpExt: A B" above "TcpExt: 5 7" puts B at index 2, with
    // the value 7.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QList<QByteArray> names = lines.at(i).simplified().split(' ');
        const QList<QByteArray> values = lines.at(i + 1).simplified().split(' ');
        if (names.isEmpty() || names.first() != "TcpExt:")
            continue;
        const qsizetype column = names.indexOf("ListenOverflows");
        return column >= 0 && column < values.size() ? values.at(column).toLongLong() : -1;
    }
    return -1;
}

// kClients clients start together, each sending kPostsPerClient saves one after another, each on a
// new connection. Returns the number of requests that got no answer (reset or cut).
int concurrentPosts(int port)
{
    constexpr int kClients = 50;
    constexpr int kPostsPerClient = 20;
    const std::string body =
        "jour=Dimanche&libelle=Culte%20d%27adoration&heure=09h00%20-%2011h00&nom_eglise=" +
        QUrl::toPercentEncoding(QString::fromUtf8(kChurch)).toStdString();
    // Guards started, errors and latency while the clients run. After the joins, this thread reads
    // them without it.
    std::mutex mutex;
    std::condition_variable go;
    bool started = false;
    std::atomic<int> failed{0};
    std::atomic<int> refused{0};
    std::vector<std::string> errors;
    Stats latency;
    const qint64 overflowsBefore = listenOverflows();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&] {
            {
                std::unique_lock lock(mutex);
                // The predicate covers a thread that gets here after the notification: it finds
                // started already true and does not wait.
                go.wait(lock, [&] { return started; });
            }
            for (int i = 0; i < kPostsPerClient; ++i) {
                // Built inside the loop so that each save opens its own connection.
                httplib::Client client("127.0.0.1", port);
                QElapsedTimer timer;
                timer.start();
                const httplib::Result result =
                    client.Post("/taviro/enregistrer.php", body, "application/x-www-form-urlencoded");
                // Read before taking the lock, so that waiting for the other clients does not
                // count as latency.
                const double ms = elapsedMs(timer);
                std::lock_guard lock(mutex);
                // Each request ends in one of three ways: no HTTP answer, an answer other than
                // 200, or a save. Only the last adds a latency, so the percentiles leave failures
                // out.
                if (!result) {
                    ++failed;
                    errors.push_back(httplib::to_string(result.error()));
                } else if (result->status != 200) {
                    ++refused;
                } else {
                    latency.samples.push_back(ms);
                }
            }
        });
    }
    QElapsedTimer wall;
    wall.start();
    {
        std::lock_guard lock(mutex);
        // Set under the lock, or a client between its check of the predicate and its sleep could
        // miss the notification and wait forever.
        started = true;
    }
    go.notify_all();
    for (std::thread& client : clients)
        client.join();
    const double wallMs = elapsedMs(wall);
    const qint64 overflowsAfter = listenOverflows();
    // std::unique only removes equal neighbours, hence the sort; each kind of error is then named
    // once.
    std::sort(errors.begin(), errors.end());
    errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
    std::string kinds;
    for (const std::string& error : errors)
        kinds += (kinds.empty() ? " (" : ", ") + error;
    if (!kinds.empty())
        kinds += ")";
    std::printf("%d clients at once, %d saves each on new connections: %.0f ms in all, p50 %.1f ms, p95 "
                "%.1f ms; reset or cut: %d%s; refused: %d; listen queue overflows meanwhile: %lld\n",
                kClients, kPostsPerClient, wallMs, latency.p50(), latency.p95(), failed.load(), kinds.c_str(),
                refused.load(), overflowsBefore < 0 ? -1LL : (long long)(overflowsAfter - overflowsBefore));
    // Counts the answers other than 200 as well as the missing ones, so 0 means that all 1000
    // saves were answered with 200.
    return failed + refused;
}

// One list to measure. The request goes through the client it is handed, so the caller decides
// when a connection is new; scan takes the church as its only parameter.
struct List {
    const char* name;
    std::function<httplib::Result(httplib::Client&)> request;
    const char* scan; // the same rows, for the floor
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // Declared before the process, so destroyed after it: on an early return, QProcess kills the
    // child before its folder is removed.
    QTemporaryDir data;
    QProcess standin;
    // The child's errors go straight to this program's stderr, while its stdout stays readable
    // here for the address.
    standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    standin.start(QStringLiteral(TAVIRO_STANDIN_EXE),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.path()});
    if (!standin.waitForReadyRead(10000)) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    const QRegularExpressionMatch url = QRegularExpression(QStringLiteral(R"(127\.0\.0\.1:(\d+)/)"))
                                            .match(QString::fromUtf8(standin.readAll()));
    const int port = url.captured(1).toInt();
    const QString file = data.filePath(QStringLiteral("taviro.sqlite"));
    if (!url.hasMatch() || !seed(file)) {
        std::fprintf(stderr, "stand-in not seeded\n");
        return 1;
    }
    const auto [restingRss, restingPeak] = memoryOf(standin.processId());

    const std::string church = QUrl::toPercentEncoding(QString::fromUtf8(kChurch)).toStdString();
    const List lists[] = {
        {"listeFideles.php",
         [&](httplib::Client& c) { return c.Get("/taviro/listeFideles.php?nom_eglise=" + church); },
         "SELECT * FROM fideles WHERE eglise_locale = ? ORDER BY ID_FIDELE"},
        {"liste_visiteurs.php",
         [&](httplib::Client& c) {
             return c.Post("/taviro/liste_visiteurs.php", "eglise_locale=" + church,
                           "application/x-www-form-urlencoded");
         },
         "SELECT ID_VISITEUR, nom_prenom, date_visite, provenance, contact, lieu_habitation, sexe, chretien, "
         "eglise_locale FROM visiteurs WHERE eglise_locale = ? "
         "ORDER BY date_visite IS NULL, date_visite DESC, ID_VISITEUR DESC"},
        {"lister_cellules.php",
         [&](httplib::Client& c) { return c.Get("/taviro/lister_cellules.php?eglise_locale=" + church); },
         "SELECT ID_CELLULE_QUARTIER, nom_cellule, responsable, quartier, jour, horaire, eglise_locale "
         "FROM cellules WHERE eglise_locale = ? ORDER BY ID_CELLULE_QUARTIER"},
    };

    // The floor's server: the same bytes from a buffer, through the same HTTP library.
    httplib::Server bare;
    // Written by this thread between requests and read by the server's thread in the handler. No
    // lock is used because the write happens only while no /floor request is running.
    std::string prebuilt;
    bare.Get("/floor",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(prebuilt, kJsonType); });
    // Binding before the thread starts gives the port at once.
    const int barePort = bare.bind_to_any_port("127.0.0.1");
    std::thread bareThread([&] { bare.listen_after_bind(); });

    std::printf("stand-in lists: %d rows each, %d requests per list, a new connection for each\n", kRows,
                kRequests);
    bool ok = true;
    for (const List& list : lists) {
        Stats reply;
        Stats transfer;
        Stats scan;
        std::size_t size = 0;
        // Runs 16 times for 15 samples, as round 0 is not timed into the results.
        for (int i = 0; i <= kRequests; ++i) {
            httplib::Client client("127.0.0.1", port);
            QElapsedTimer timer;
            timer.start();
            const httplib::Result result = list.request(client);
            const double ms = elapsedMs(timer);
            if (!result || result->status != 200) {
                ok = false;
                break;
            }
            size = result->body.size();
            if (i == 0) { // warm-up; its bytes feed the floor
                prebuilt = result->body;
                continue;
            }
            reply.samples.push_back(ms);
        }
        if (!ok)
            break;
        for (int i = 0; i <= kRequests; ++i) {
            httplib::Client client("127.0.0.1", barePort);
            QElapsedTimer timer;
            timer.start();
            const httplib::Result result = client.Get("/floor");
            const double ms = elapsedMs(timer);
            // The floor only compares if it moved as many bytes as the list did.
            ok = ok && result && result->body.size() == size;
            if (i == 0) // warm-up, as for the list
                continue;
            transfer.samples.push_back(ms);
            scan.samples.push_back(scanMs(file, list.scan));
        }
        // The two costs are added because a reply needs both the rows read and the bytes sent.
        // With 2 ms and 8 ms the floor is 10 ms, and a reply of 25 ms has a ratio of 2.5.
        const double floor = transfer.p50() + scan.p50();
        std::printf(
            "%s (%.1f MB): p50 %.1f ms, p95 %.1f ms; floor %.1f ms (same bytes from a buffer %.1f ms + "
            "SQLite scan %.1f ms); ratio %.1f\n",
            list.name, double(size) / 1e6, reply.p50(), reply.p95(), floor, transfer.p50(), scan.p50(),
            reply.p50() / floor);
    }
    // Read before the concurrent saves, so the memory printed below covers the lists alone. The
    // saves are skipped if a list has failed.
    const auto [rss, peak] = memoryOf(standin.processId());
    if (ok && concurrentPosts(port) != 0) {
        ok = false;
        std::fprintf(stderr, "a save under load got no answer or was refused\n");
    }
    std::printf("stand-in memory: RSS %.0f MB after seeding, %.0f MB after the run (peak %.0f MB)\n",
                restingRss, rss, std::max(peak, restingPeak));

    // stop() makes listen_after_bind return; without it the join would never end.
    bare.stop();
    bareThread.join();
    standin.terminate();
    standin.waitForFinished(5000);
    if (!ok)
        std::fprintf(stderr, "a list request failed\n");
    return ok ? 0 : 1;
}
