// The national bureaus' pages over a country-sized stand-in: 200 churches, 50,000 members, 20,000
// youths, their committees, a year of Sunday head counts and some 400 pastors, in a database file
// served by the stand-in in this process. Each figure runs from the moment the page's reply arrived
// (the network manager's "finished") to the window painted with what it brought: every statistics
// page, a church's member list, and both searches. Medians of the repetitions, with the worst case.
//
// First, the stand-in's own replies: how long each national request takes from its sending to the
// last byte of its reply, alone and with all of them sent together, as the shells' pages do.
// `bench_national --members 500000` runs that part alone over a country of 500,000 members (and
// 200,000 youths), whose replies must stay well inside the client's time limit, then the client's
// reading of the largest one, every person of the country for the pastors' list: its time and the
// processor time of all its threads, beside its reply parsed alone, with the bytes of the diagnostic
// lines it prints (a line or two per person). `--pastors` leaves out every figure but the pastors':
// the page's, or with --members the reading's; `--patient` waits minutes where the figures wait
// seconds, for a run under an instruction counter.
#include "Country.h"
#include "national/EgliseListScreen.h"
#include "national/EgliseListScreenJeunes.h"
#include "national/ListeEffectifsScreenBN.h"
#include "national/ListeMembresComiteBN.h"
#include "national/ListePasteurs.h"
#include "national/NationalApi.h"
#include "national/PersonListPage.h"
#include "national/SearchPage.h"
#include "national/TableauDeBord.h"
#include "national/TableauDeBordScreenBN.h"

#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "national/CardListBody.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::churchName;
using bench::kChurches;
using bench::kCommitteePerChurch;
using bench::kPastorEvery;
using bench::kSundays;
int kMembers = 50000;      // --members
int g_waitLimitMs = 30000; // --patient: far longer, for a run under an instruction counter
int kYouths = 20000;       // two youths for five members
constexpr int kRepeats = 7;
FILE* g_out = stdout;

QElapsedTimer g_clock;
qint64 g_arrivedNs = 0; // when the last reply arrived
int g_arrivals = 0;

struct Stats {
    QList<double> values;
    void add(double ms) { values.append(ms); }
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    }
    double worst() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// A window as the shells give their pages: the route stack, the snackbar area above it.
struct Window {
    QWidget widget;
    core::ui::Navigator* navigator = nullptr;
    Window()
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new core::ui::Navigator(&widget);
        layout->addWidget(navigator);
        new core::ui::SnackbarHost(&widget);
        widget.resize(1200, 800);
        widget.show();
    }
};

// Runs the event loop until `ready`, at most 30 s (or --patient's limit); false on time-out.
bool waitFor(const std::function<bool()>& ready)
{
    QElapsedTimer wait;
    wait.start();
    while (!ready()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (wait.elapsed() > g_waitLimitMs)
            return false;
    }
    return true;
}

// From the last reply's arrival to the window painted, once `ready` says the page shows it.
std::optional<double> arrivalToPaint(Window& window, int arrivalsBefore, const std::function<bool()>& ready)
{
    if (!waitFor([&] { return g_arrivals > arrivalsBefore && ready(); }))
        return std::nullopt;
    window.widget.repaint();
    return double(g_clock.nsecsElapsed() - g_arrivedNs) / 1e6;
}

void report(const char* what, const Stats& stats, int limitMs)
{
    std::fprintf(g_out, "%-48s %7.1f ms (median), %7.1f ms (worst); limit %d ms%s\n", what, stats.median(),
                 stats.worst(), limitMs, stats.median() < limitMs ? "" : "  MISSED");
    std::fflush(g_out);
}

// A page that loads once, on its own: a new one each repetition, pushed over the previous one's place.
template <typename Page>
bool measureFresh(Window& window, const char* what, int limitMs, const std::function<Page*()>& make,
                  const std::function<bool(Page*)>& ready)
{
    Stats stats;
    for (int i = 0; i <= kRepeats; ++i) {
        const int before = g_arrivals;
        Page* page = make();
        window.navigator->resetTo(page);
        const std::optional<double> ms = arrivalToPaint(window, before, [&] { return ready(page); });
        if (!ms) {
            std::fprintf(stderr, "%s: no answer\n", what);
            return false;
        }
        if (i > 0) // the first one warms the caches
            stats.add(*ms);
    }
    report(what, stats, limitMs);
    return true;
}

// A page with a church picker: its first load, then one church after another.
template <typename Page>
bool measurePicked(Window& window, const char* what, int limitMs, const std::function<bool(Page*)>& ready)
{
    auto* page = new Page;
    window.navigator->resetTo(page);
    if (!waitFor([&] { return page->eglises().size() == kChurches && ready(page); })) {
        std::fprintf(stderr, "%s: no first load\n", what);
        return false;
    }
    Stats stats;
    for (int i = 0; i <= kRepeats; ++i) {
        const int before = g_arrivals;
        page->chooseChurch(QString::fromStdString(churchName(17 + i * 23)));
        const std::optional<double> ms = arrivalToPaint(window, before, [&] { return ready(page); });
        if (!ms) {
            std::fprintf(stderr, "%s: no answer\n", what);
            return false;
        }
        if (i > 0)
            stats.add(*ms);
    }
    report(what, stats, limitMs);
    return true;
}

template <typename Page> bool measureSearch(Window& window, const char* what, const QStringList& names)
{
    auto* page = new Page;
    window.navigator->resetTo(page);
    auto* field = page->template findChild<QLineEdit*>(QStringLiteral("searchField"));
    Stats stats;
    int shown = 0;
    for (int round = 0; round < 2; ++round) {
        for (const QString& name : names) {
            field->setText(name);
            const int before = g_arrivals;
            page->_performSearch();
            const std::optional<double> ms =
                arrivalToPaint(window, before, [&] { return !page->isLoading(); });
            if (!ms || page->hasError()) {
                std::fprintf(stderr, "%s: no answer (%s)\n", what, qPrintable(page->errorMessage()));
                return false;
            }
            shown = std::max(shown, int(page->results().size()));
            stats.add(*ms);
        }
    }
    report(what, stats, 100);
    std::fprintf(g_out, "  (up to %d results shown)\n", shown);
    return true;
}

// One request of a national page to the stand-in, as the page sends it.
struct NationalRequest {
    const char* what;
    QString path;    // below the root, with its query
    QByteArray form; // a POST's url-encoded body; empty: a GET
};

QList<NationalRequest> nationalRequests()
{
    const QByteArray church = QUrl::toPercentEncoding(QString::fromStdString(churchName(17)));
    const QString query = QString::fromLatin1(church);
    return {
        {"national statistics",
         QStringLiteral(
             "BN/tableau_de_bord_bn.php?church_name=Bureau%20National%20Ulmaro&typeAdmin=BN-ULMARO"),
         {}},
        {"national youth statistics", QStringLiteral("get_dashboard_data_YULMARO.php"), {}},
        {"members per church", QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php"), {}},
        {"youths per church", QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"), {}},
        {"church names", QStringLiteral("BN/getEglises.php"), {}},
        {"pastors (every person)", QStringLiteral("BN/liste_des_pasteurs.php"), {}},
        {"member list of one church", QStringLiteral("BN/listeFidelesBN.php?nom_eglise=") + query, {}},
        {"youth list of one church", QStringLiteral("BN_YULMARO/listeJeunesBN.php?nom_eglise=") + query, {}},
        {"attendance of one church", QStringLiteral("BN/liste_effectifs_culteBN.php"),
         "eglise_locale=" + church},
        {"member search", QStringLiteral("rechercheFidele.php?nom=a"), {}},
        {"pastor search", QStringLiteral("recherchePasteur.php?nom=a"), {}},
        {"bureau members", QStringLiteral("BN/liste_membre_bureau_BN.php"), {}},
    };
}

// Sends `requests` together and waits for every reply, with no time limit; each one's time from the
// sending to its last byte, in ms, and its size. Empty when one failed.
std::optional<QList<QPair<double, qint64>>> timeReplies(QNetworkAccessManager& network, const QString& root,
                                                        const QList<NationalRequest>& requests)
{
    QElapsedTimer clock;
    clock.start();
    QList<QPair<double, qint64>> times(requests.size(), {-1.0, 0});
    int pending = int(requests.size());
    bool failed = false;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        QNetworkRequest request(QUrl(root + requests.at(i).path));
        request.setTransferTimeout(0);
        QNetworkReply* reply;
        if (requests.at(i).form.isEmpty()) {
            reply = network.get(request);
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            reply = network.post(request, requests.at(i).form);
        }
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, i, reply] {
            const qint64 size = reply->readAll().size();
            failed = failed || reply->error() != QNetworkReply::NoError ||
                     reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200;
            if (failed)
                std::fprintf(stderr, "%s: %s\n", requests.at(i).what, qPrintable(reply->errorString()));
            times[i] = {double(clock.nsecsElapsed()) / 1e6, size};
            --pending;
            reply->deleteLater();
        });
    }
    while (pending > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (failed)
        return std::nullopt;
    return times;
}

// Every national request alone (the median of `repeats`), then all of them together.
bool measureReplies(const QString& root, int repeats)
{
    QNetworkAccessManager network;
    const QList<NationalRequest> requests = nationalRequests();
    std::fprintf(g_out, "stand-in replies, from sending to the last byte:\n");
    for (const NationalRequest& request : requests) {
        Stats stats;
        qint64 size = 0;
        for (int i = 0; i < repeats; ++i) {
            const auto times = timeReplies(network, root, {request});
            if (!times)
                return false;
            stats.add(times->first().first);
            size = times->first().second;
        }
        std::fprintf(g_out, "  alone: %-36s %9.1f ms (median), %9.1f ms (worst); %.2f MB\n", request.what,
                     stats.median(), stats.worst(), double(size) / 1e6);
        std::fflush(g_out);
    }
    const auto together = timeReplies(network, root, requests);
    if (!together)
        return false;
    double last = 0;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        std::fprintf(g_out, "  all %lld together: %-28s %9.1f ms\n", static_cast<long long>(requests.size()),
                     requests.at(i).what, together->at(i).first);
        last = std::max(last, together->at(i).first);
    }
    std::fprintf(g_out, "  all together, the last one: %.1f ms\n", last);
    std::fflush(g_out);
    return true;
}

// The processor time of every thread of the process so far, in ms.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Counts the bytes written to a file descriptor that stands for standard output.
qint64 fileBytes(FILE* file)
{
    std::fflush(file);
    const off_t end = lseek(fileno(file), 0, SEEK_END);
    return end < 0 ? 0 : qint64(end);
}

// The pastors' list as the page reads it, over a country of kMembers: from the reply's arrival to
// the list handed over, its time and the processor time of the client's threads (the stand-in in
// this process has answered by then), beside its reply parsed alone. The pages' lines go to a file
// here, to be counted.
bool measurePastorsRead(const QString& root, int repeats)
{
    core::BackendClient backend{QUrl(root)};
    core::app().backend = &backend;
    QObject context;
    qint64 arrivedNs = 0;
    double arrivedCpu = 0;
    QObject::connect(backend.network(), &QNetworkAccessManager::finished, &context, [&] {
        arrivedNs = g_clock.nsecsElapsed();
        arrivedCpu = processCpuMs();
    });
    QByteArray body;
    bool fetched = false;
    backend.get(QStringLiteral("BN/liste_des_pasteurs.php"), {}, &context, [&](const core::Reply& reply) {
        body = reply.body;
        fetched = true;
    });
    if (!waitFor([&] { return fetched; }))
        return false;
    QTemporaryFile lines;
    if (!lines.open() || !freopen(lines.fileName().toLocal8Bit().constData(), "w", stdout))
        return false;
    Stats wall;
    Stats cpu;
    qsizetype pastors = -1;
    qint64 lineBytes = 0;
    for (int i = 0; i <= repeats; ++i) {
        bool done = false;
        qint64 doneNs = 0;
        double doneCpu = 0;
        const qint64 before = fileBytes(stdout);
        national::api::listePasteurs(&context, {},
                                     [&](const core::Outcome<QList<national::Membre>>& outcome) {
                                         doneNs = g_clock.nsecsElapsed();
                                         doneCpu = processCpuMs();
                                         pastors = outcome ? outcome.value().size() : -1;
                                         done = true;
                                     });
        if (!waitFor([&] { return done; }) || pastors < 0) {
            std::fprintf(stderr, "pastors' list: no answer\n");
            return false;
        }
        lineBytes = fileBytes(stdout) - before;
        if (i > 0) { // the first one warms the caches
            wall.add(double(doneNs - arrivedNs) / 1e6);
            cpu.add(doneCpu - arrivedCpu);
        }
    }
    Stats parse;
    for (int i = 0; i < repeats; ++i) {
        const double start = processCpuMs();
        const QJsonDocument document = QJsonDocument::fromJson(body);
        parse.add(processCpuMs() - start);
        if (!document.isObject())
            return false;
    }
    if (!freopen("/dev/null", "w", stdout))
        return false;
    core::app() = {};
    std::fprintf(g_out,
                 "pastors' list read by the client (%lld pastors of %d persons, %.1f MB reply):\n"
                 "  reply to list: %.1f ms (median), %.1f ms (worst); processor time of all threads %.1f ms "
                 "(median)\n"
                 "  floor: its reply parsed alone %.1f ms (median)\n"
                 "  diagnostic lines printed by one read: %.1f MB\n",
                 static_cast<long long>(pastors), kMembers, double(body.size()) / 1e6, wall.median(),
                 wall.worst(), cpu.median(), parse.median(), double(lineBytes) / 1e6);
    std::fflush(g_out);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    g_out = fdopen(dup(STDOUT_FILENO), "w");
    if (!freopen("/dev/null", "w", stdout)) // the pages' diagnostic lines, reply bodies among them
        return 1;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    core::theme::applyApplicationTheme();
    g_clock.start();
    // --members N: the replies alone, over a country of N members.
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype membersAt = arguments.indexOf(QStringLiteral("--members"));
    const bool repliesOnly = membersAt > 0;
    if (repliesOnly) {
        bool ok = false;
        kMembers = arguments.value(membersAt + 1).toInt(&ok);
        if (!ok || kMembers < kChurches) {
            std::fprintf(stderr, "usage: bench_national [--members N], N at least %d\n", kChurches);
            return 2;
        }
        kYouths = int(qint64(kMembers) * 2 / 5);
    }

    QTemporaryDir data;
    standin::Options options;
    options.record = false;
    options.databasePath = data.filePath(QStringLiteral("taviro.sqlite"));
    options.mediaDir = data.filePath(QStringLiteral("media"));
    standin::Server server(options);
    QElapsedTimer seeding;
    seeding.start();
    if (!server.errorString().isEmpty() || !bench::seedCountry(options.databasePath, kMembers, kYouths) ||
        !server.start()) {
        std::fprintf(stderr, "stand-in did not start: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::fprintf(g_out,
                 "stand-in: %d churches, %d members (%d pastors), %d youths, %d committee members, %d head "
                 "counts; seeded in %.1f s\n",
                 kChurches, kMembers, (kMembers + kPastorEvery - 1) / kPastorEvery, kYouths,
                 kChurches * kCommitteePerChurch, kChurches * kSundays, double(seeding.elapsed()) / 1e3);

    // --pastors: the pastors' figures alone, the page's or with --members the reading's.
    const bool pastorsOnly = arguments.contains(QStringLiteral("--pastors"));
    // --patient: replies and waits may take minutes, as under an instruction counter.
    const bool patient = arguments.contains(QStringLiteral("--patient"));
    if (patient)
        g_waitLimitMs = 20 * 60 * 1000;
    const core::ScopedRequestTimeout requestLimit(patient ? g_waitLimitMs : core::requestTimeoutMs());
    const core::ScopedRequestDeadline requestDeadline(patient ? g_waitLimitMs : core::requestDeadlineMs());
    if (!pastorsOnly && !measureReplies(server.rootUrl(), repliesOnly ? 3 : kRepeats)) {
        std::fprintf(stderr, "a stand-in reply failed\n");
        return 1;
    }
    if (repliesOnly) {
        const bool read = measurePastorsRead(server.rootUrl(), 3);
        server.stop();
        return read ? 0 : 1;
    }

    core::BackendClient backend{QUrl(server.rootUrl())};
    QObject::connect(backend.network(), &QNetworkAccessManager::finished, &application, [] {
        g_arrivedNs = g_clock.nsecsElapsed();
        ++g_arrivals;
    });
    core::SessionStore session;
    core::app().backend = &backend;
    core::app().session = &session;
    session.clear();
    const QString bureau = QStringLiteral("Bureau National Ulmaro");
    session.setValue(core::SessionStore::kNomEglise, bureau);
    session.setValue(core::SessionStore::kTypeAdmin, QStringLiteral("BN-ULMARO"));

    Window window;
    bool ok = true;
    const QString churches = QString::number(kChurches);
    if (!pastorsOnly) {
        ok =
            ok && measureFresh<national::TableauDeBordScreenBN>(
                      window, "national statistics", 200,
                      [&] { return new national::TableauDeBordScreenBN(core::SessionChurch::named(bureau)); },
                      [&](national::TableauDeBordScreenBN* page) {
                          return page->shownValues().first() == churches;
                      });
        ok = ok &&
             measureFresh<national::TableauDeBord>(
                 window, "national youth statistics (ring chart)", 200,
                 [&] { return new national::TableauDeBord(core::SessionChurch::named(bureau)); },
                 [](national::TableauDeBord* page) { return !page->isLoading() && page->hasChartData(); });
        ok = ok && measureFresh<national::EgliseListScreen>(
                       window, "members per church", 200, [] { return new national::EgliseListScreen; },
                       [](national::EgliseListScreen* page) {
                           return !page->isLoading() && page->eglises().size() == kChurches;
                       });
        ok = ok && measureFresh<national::EgliseListScreenJeunes>(
                       window, "youths per church", 200, [] { return new national::EgliseListScreenJeunes; },
                       [](national::EgliseListScreenJeunes* page) {
                           return page->shownState() == QLatin1String("list");
                       });
    }
    ok = ok && measureFresh<national::ListePasteurs>(
                   window, "pastors (every person sent, pastors kept)", 200,
                   [] { return new national::ListePasteurs; },
                   [](national::ListePasteurs* page) {
                       return !page->isLoading() && page->body()->state() == QLatin1String("cards");
                   });
    if (ok) {
        // The floor of the pastors' figure: their reply, every person of the country, parsed alone.
        QByteArray body;
        bool done = false;
        backend.get(QStringLiteral("BN/liste_des_pasteurs.php"), {}, &application,
                    [&](const core::Reply& reply) {
                        body = reply.body;
                        done = true;
                    });
        ok = waitFor([&] { return done; });
        Stats parse;
        for (int i = 0; i < kRepeats; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QJsonDocument document = QJsonDocument::fromJson(body);
            parse.add(double(timer.nsecsElapsed()) / 1e6);
            ok = ok && document.isObject();
        }
        std::fprintf(g_out, "  floor: its reply (%.1f MB) parsed alone %.1f ms (median)\n", body.size() / 1e6,
                     parse.median());
    }
    const auto finish = [&] {
        window.navigator->resetTo(new QWidget);
        core::app() = {};
        std::fflush(g_out);
        server.stop();
        return ok ? 0 : 1;
    };
    if (pastorsOnly)
        return finish();
    ok =
        ok && measurePicked<national::ListeMembresComiteBN>(
                  window, "committees by church (one church)", 200, [](national::ListeMembresComiteBN* page) {
                      return !page->isLoading() && page->body()->state() == QLatin1String("cards");
                  });
    ok = ok &&
         measurePicked<national::ListeEffectifsScreenBN>(
             window, "attendance per church (one church)", 200,
             [](national::ListeEffectifsScreenBN* page) { return page->state() == QLatin1String("list"); });
    ok = ok &&
         measurePicked<national::ListeFidelesPageBN>(
             window, "member list of one church (250 members)", 150,
             [](national::ListeFidelesPageBN* page) { return page->listState() == QLatin1String("list"); });
    ok = ok &&
         measurePicked<national::ListeJeunesPageBN>(
             window, "youth list of one church (100 youths)", 150,
             [](national::ListeJeunesPageBN* page) { return page->listState() == QLatin1String("list"); });
    const QStringList names = {QStringLiteral("KOUASSI"), QStringLiteral("a"), QStringLiteral("N'GUESSAN1"),
                               QStringLiteral("Grâce"), QStringLiteral("zadi 4")};
    ok = ok && measureSearch<national::SearchFideleDialog>(window, "member search", names);
    ok = ok && measureSearch<national::SearchPasteurDialog>(window, "pastor search", names);

    return finish();
}
