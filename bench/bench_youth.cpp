// The youth register and groups with 5,000 youths: the register shown after its reply arrived, one
// keystroke of the assignment page's search over 5,000 names, and the register report of 5,000 rows
// (no photos) laid out and written as PDF. Medians of the repetitions, with the worst case.
#include "DemoNames.h"
#include "youth/AffecterJeunesAuxGroupesPage.h"
#include "youth/JeunesReport.h"
#include "youth/ListeJeunesPageYULMARO.h"
#include "youth/YouthApi.h"

#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// Also the count the pages are checked against below, so the replies must hold exactly this many
// youths.
constexpr int kYouths = 5000;
constexpr int kRepeats = 7;
const QString kChurch = QStringLiteral("Église Locale de Bethel");
// Where the results go. main points it at a copy of the original stdout before silencing stdout
// itself.
FILE* g_out = stdout;

struct Stats {
    QList<double> values;
    void add(double ms) { values.append(ms); }
    // Sorts a copy and takes the middle value, the upper of the two for an even count, or 0 when
    // empty. Seven values give the fourth smallest.
    double median() const
    {
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
    }
    double worst() const { return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The row depends on i alone, so each run measures the same data. Row 12 gets kNoms[12] followed
// by "12", "Femme", a phone number ending in 12 and "Non"; the remainders need at least 15 names,
// 13 first names and 6 towns.
QJsonObject youthRow(int i)
{
    QJsonObject row;
    row.insert(QStringLiteral("ID_JEUNE"), i);
    row.insert(QStringLiteral("nom"), QString::fromUtf8(bench::kNoms[i % 15]) + QString::number(i % 97));
    row.insert(QStringLiteral("prenom"), QString::fromUtf8(bench::kPrenoms[i % 13]));
    row.insert(QStringLiteral("civilite"), i % 3 == 0 ? QStringLiteral("Femme") : QStringLiteral("Homme"));
    row.insert(QStringLiteral("telephone"), QStringLiteral("+225 07 00 00 %1").arg(i % 100));
    row.insert(QStringLiteral("domicile"), QString::fromUtf8(bench::kVilles[i % 6]));
    row.insert(QStringLiteral("profession"), QStringLiteral("Étudiant"));
    row.insert(QStringLiteral("responsabilite"), QStringLiteral("Membre"));
    row.insert(QStringLiteral("baptise"), i % 4 == 0 ? QStringLiteral("Non") : QStringLiteral("Oui"));
    row.insert(QStringLiteral("photo"), QJsonValue::Null);
    return row;
}

QByteArray registerReply()
{
    QJsonArray rows;
    for (int i = 1; i <= kYouths; ++i)
        rows.append(youthRow(i));
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("jeunes"), rows}})
        .toJson(QJsonDocument::Compact);
}

// Takes the names from youthRow so that both replies hold the same youths. A null "affecte" on
// every row is what lets the assignment page count all of them as unassigned, which main waits
// for.
QByteArray allYouthReply()
{
    QJsonArray rows;
    for (int i = 1; i <= kYouths; ++i) {
        const QJsonObject full = youthRow(i);
        rows.append(QJsonObject{{QStringLiteral("ID_JEUNE"), i},
                                {QStringLiteral("nom"), full.value(QStringLiteral("nom"))},
                                {QStringLiteral("prenom"), full.value(QStringLiteral("prenom"))},
                                {QStringLiteral("affecte"), QJsonValue::Null}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("youth"), rows}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char* argv[])
{
    // The descriptor is copied first because freopen closes the original. After that, anything
    // printed to stdout is discarded, while the results still reach the caller through g_out.
    g_out = fdopen(dup(STDOUT_FILENO), "w");
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    QTemporaryDir config;
    // Set before QApplication exists, so that settings are looked up in the temporary folder and
    // not in the user's own.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    core::theme::applyApplicationTheme();

    standin::Options options;
    options.record = false;
    standin::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    core::BackendClient backend{QUrl(server.rootUrl())};
    core::SessionStore session;
    // core::app() holds plain pointers to these locals, so they must outlive the pages; window is
    // declared later and is therefore destroyed first.
    core::app().backend = &backend;
    core::app().session = &session;
    // Cleared before the church is set, or the value would be lost with the rest.
    session.clear();
    session.setValue(core::SessionStore::kNomEglise, kChurch);

    const QByteArray body = registerReply();
    const QString list = QStringLiteral("YULMARO/Liste_jeunes.php");
    std::fprintf(g_out, "youth register reply: %d youths, %.1f MB\n", kYouths, body.size() / 1e6);

    // 1. The transfer alone: the same reply fetched by a bare request.
    Stats transfer;
    // One reply is scripted before each request. The callback receives the rows already read into
    // youth::Jeune, so the time runs until they are parsed. It writes to a local, which stays
    // alive because the loop does not leave before done is set.
    for (int i = 0; i < kRepeats; ++i) {
        server.scriptNext(list, standin::ScriptedReply::respond(200, body));
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        youth::api::listeJeunes(kChurch, &application,
                                [&done](const core::Outcome<QList<youth::Jeune>>&) { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        transfer.add(elapsedMs(timer));
    }

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new core::ui::Navigator(&window);
    layout->addWidget(navigator);
    new core::ui::SnackbarHost(&window);
    // Scripted before the page exists, because the page makes its first fetch by itself once
    // pushed.
    server.scriptNext(list, standin::ScriptedReply::respond(200, body));
    auto* page = new youth::ListeJeunesPageYULMARO;
    navigator->push(page);
    window.resize(1200, 800);
    window.show();
    // This first load must be over before the timed rounds, or its work would fall into their
    // times.
    while (page->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

    // 2. The register: from the reply in hand (its diagnostic lines printed, as the page does) to the
    // first page painted; and the whole load through the loopback stand-in, transfer included.
    core::Reply arrived;
    // Filled by hand so that the rounds below involve no network.
    arrived.status = 200;
    arrived.body = body;
    Stats afterReply;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        core::diag(QStringLiteral("Statut de la réponse de Liste_jeunes.php: 200"));
        core::diag(QStringLiteral("Corps de la réponse brute de Liste_jeunes.php: "), arrived.body);
        page->_applyListeJeunes(youth::api::readJeunes(arrived));
        // repaint() paints before it returns, so the painting is inside the time; update() would
        // only schedule it.
        window.repaint();
        afterReply.add(elapsedMs(timer));
        // A round counts only if all the rows are there and the table is the view shown; otherwise
        // the time would be that of an empty or error view.
        if (page->query().all().size() != kYouths || page->shownView() != QLatin1String("table"))
            return 1;
    }
    Stats load;
    for (int i = 0; i < 3; ++i) {
        server.scriptNext(list, standin::ScriptedReply::respond(200, body));
        QElapsedTimer timer;
        timer.start();
        page->_fetchJeunes();
        // Relies on _fetchJeunes marking the page as loading before it returns; otherwise the loop
        // would end at once.
        while (page->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window.repaint();
        load.add(elapsedMs(timer));
    }
    std::fprintf(g_out,
                 "register: bare transfer %.1f ms, whole load to first page painted %.1f ms (medians)\n",
                 transfer.median(), load.median());
    // The same load, the reply compressed by the stand-in as it does any JSON for a client that accepts
    // it, and sent plain (a content type it does not compress); the clock starts once the whole reply
    // has arrived.
    for (const QByteArray& type :
         {QByteArray("application/json"), QByteArray("application/json; charset=utf-8")}) {
        Stats shown;
        QByteArray encoding;
        for (int i = 0; i < kRepeats; ++i) {
            server.scriptNext(list, standin::ScriptedReply::respond(200, body, type));
            QElapsedTimer timer;
            page->_fetchJeunes();
            // The page keeps its reply to itself, so it is found among the network manager's
            // children. No event is processed between the fetch and this connection, so the end of
            // the reply cannot be missed.
            for (QNetworkReply* reply : backend.network()->findChildren<QNetworkReply*>())
                QObject::connect(reply, &QNetworkReply::readChannelFinished, [&timer, &encoding, reply] {
                    // The clock starts here and not at the fetch, which leaves the transfer out.
                    // An empty Content-Encoding is printed as "plain" below.
                    timer.start();
                    encoding = reply->rawHeader("Content-Encoding");
                });
            while (page->isLoading())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            window.repaint();
            shown.add(elapsedMs(timer));
        }
        std::fprintf(g_out, "register shown after the reply, sent %s: %.1f ms (median), %.1f ms (worst)\n",
                     encoding.isEmpty() ? "plain" : encoding.constData(), shown.median(), shown.worst());
    }
    std::fprintf(
        g_out,
        "register: reply arrived to first page painted %.1f ms (median), %.1f ms (worst); limit 150 ms\n",
        afterReply.median(), afterReply.worst());

    // 3. The assignment page's search: one keystroke over 5,000 names, list repainted.
    server.scriptNext(QStringLiteral("YULMARO/liste_tous_les_jeunes.php"),
                      standin::ScriptedReply::respond(200, allYouthReply()));
    // Both replies are scripted before the page is pushed, as it asks for the youths and the
    // groups when it loads.
    server.scriptNext(
        QStringLiteral("YULMARO/liste_des_groupes.php"),
        standin::ScriptedReply::respond(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
    auto* assign = new youth::AffecterJeunesAuxGroupesPage;
    navigator->push(assign);
    QElapsedTimer wait;
    wait.start();
    // Waits for the full list as well as the end of loading. The 20-second limit turns a page that
    // never fills into a failed run instead of an endless one.
    while (assign->unassigned().size() != kYouths || assign->isLoading()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (wait.elapsed() > 20000)
            return 1;
    }
    Stats keystroke;
    // Types a name letter by letter, deletes it back to nothing, then starts another, so the
    // matches both narrow and widen and the empty search shows the whole list. No text equals the
    // one before it, even from one round to the next. 15 texts over 3 rounds give 45 samples.
    const QStringList typed = {QStringLiteral("k"),       QStringLiteral("ko"),     QStringLiteral("kou"),
                               QStringLiteral("koua"),    QStringLiteral("kouas"),  QStringLiteral("kouass"),
                               QStringLiteral("kouassi"), QStringLiteral("kouass"), QStringLiteral("koua"),
                               QStringLiteral("ko"),      QStringLiteral("k"),      QString(),
                               QStringLiteral("y"),       QStringLiteral("ya"),     QStringLiteral("yao")};
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : typed) {
            QElapsedTimer timer;
            timer.start();
            assign->setSearchText(text);
            // What the keystroke left to the event loop (a list's deferred layout) is done before the
            // window is painted as it then stands: without it, a list that defers its painting would
            // be timed without its rows.
            QCoreApplication::processEvents();
            window.repaint();
            keystroke.add(elapsedMs(timer));
        }
    }
    std::fprintf(
        g_out,
        "assignment search: one keystroke over %d names %.2f ms (median), %.2f ms (worst); limit 10 ms\n",
        kYouths, keystroke.median(), keystroke.worst());

    // 4. The register report of 5,000 rows, laid out and written.
    const QList<youth::Jeune> rows = page->query().all();
    // The rows come from the register page, still alive under the assignment page pushed over it.
    Stats report;
    int pages = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto document = youth::JeunesReport::build(rows, int(rows.size()), kChurch, {});
        // An empty optional means no PDF was made, which ends the run with 1.
        const std::optional<QByteArray> pdf = document->toPdf();
        report.add(elapsedMs(timer));
        if (!pdf)
            return 1;
        pages = document->pageCount();
    }
    std::fprintf(g_out,
                 "register report: %d rows, %d pages, %.0f ms (median), %.0f ms (worst); limit 3000 ms\n",
                 kYouths, pages, report.median(), report.worst());
    // g_out has a buffer of its own, so the results are written out before the server and the
    // widgets are torn down.
    std::fflush(g_out);
    server.stop();
    return 0;
}
