// The member register with 10,000 members served by the stand-in: resident memory after loads and
// reloads, reply decoded and the first page of the table shown, one search keystroke, a sort, the card
// list, and the PDF of the whole list (no photos) written to a file, with the process's peak memory.
// Every figure is the median of its repetitions, beside a floor measured in the same run and the ratio
// of the two: the machine may be shared, the ratios hold better than the times.
#include "DemoNames.h"
#include "members/FideleCardList.h"
#include "members/FidelesApi.h"
#include "members/ListeFidelesPage.h"
#include "members/PdfService.h"

#include "StandinProcess.h"
#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/platform/Allocator.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kMembers = 10000;
// About as many as the demo data holds: the memory floor.
constexpr int kDemoMembers = 30;
constexpr int kRepeats = 7;
// The content type listeFideles.php answers with.
const QByteArray kJsonType = "application/json; charset=utf-8";
const QString kChurch = QStringLiteral("Église Locale de Bethel");

// The page prints every reply body, as it must; the figures go to the terminal kept here.
FILE* g_out = stdout;

// Resident memory now, in MB.
double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// The C library's heap now, over every thread's arena: the bytes live objects hold, and the bytes it
// keeps of freed memory for reuse (resident once touched, though nothing holds them), in MB.
struct Heap {
    double live = 0;
    double keptFree = 0;
};

Heap heapMegabytes()
{
    Heap heap;
#if defined(__GLIBC__)
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    if (!stream)
        return heap;
    malloc_info(0, stream);
    std::fclose(stream);
    // The totals over all arenas follow the last arena's own figures.
    const QByteArray info(text, qsizetype(size));
    std::free(text);
    const QByteArray totals = info.mid(info.lastIndexOf("</heap>"));
    const auto figure = [&totals](const QByteArray& element) {
        const qsizetype at = totals.indexOf(element);
        if (at < 0)
            return 0.0;
        const qsizetype from = totals.indexOf("size=\"", at) + 6;
        return totals.mid(from, totals.indexOf('"', from) - from).toDouble() / 1e6;
    };
    const double freed = figure("<total type=\"fast\"") + figure("<total type=\"rest\"");
    heap.live = figure("<system type=\"current\"") - freed + figure("<total type=\"mmap\"");
    heap.keptFree = freed;
#endif
    return heap;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Shaped exactly as the stand-in's own listeFideles.php writes its rows.
QByteArray memberList(int count)
{
    QJsonArray array;
    for (int i = 1; i <= count; ++i) {
        QJsonObject m;
        m.insert(QStringLiteral("ID_FIDELE"), QString::number(i));
        m.insert(QStringLiteral("nom"), QString::fromUtf8(bench::kNoms[i % 15]) + QString::number(i % 97));
        m.insert(QStringLiteral("prenom"), QString::fromUtf8(bench::kPrenoms[i % 13]));
        m.insert(QStringLiteral("telephone"), QStringLiteral("+225 07 %1").arg(10000000 + i * 37 % 89999999));
        m.insert(QStringLiteral("domicile"), QString::fromUtf8(bench::kVilles[i % 6]));
        m.insert(QStringLiteral("responsabilite"),
                 i % 5 ? QStringLiteral("Membre") : QStringLiteral("Diacre"));
        m.insert(QStringLiteral("profession"), QStringLiteral("Profession %1").arg(i % 40));
        m.insert(QStringLiteral("baptise"), i % 3 ? QStringLiteral("Oui") : QStringLiteral("Non"));
        m.insert(QStringLiteral("eglise_locale"), kChurch);
        m.insert(QStringLiteral("photo"), QJsonValue::Null);
        m.insert(QStringLiteral("civilite"), i % 2 ? QStringLiteral("Homme") : QStringLiteral("Femme"));
        array.append(m);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

struct Stats {
    QList<double> samples;
    void add(double ms) { samples.append(ms); }
    double median() const
    {
        QList<double> s = samples;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s.at(s.size() / 2);
    }
    double percentile95() const
    {
        QList<double> s = samples;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s.at(qMin(s.size() - 1, (s.size() * 95 + 99) / 100 - 1));
    }
    double worst() const
    {
        return samples.isEmpty() ? 0 : *std::max_element(samples.cbegin(), samples.cend());
    }
};

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A figure beside the floor it is judged against, both medians of the same run.
void printAgainstFloor(const char* what, const Stats& figure, const char* floorName, const Stats& floor)
{
    std::fprintf(g_out, "%s: %.2f ms (median of %lld), floor (%s) %.2f ms, ratio %.2fx\n", what,
                 figure.median(), qlonglong(figure.samples.size()), floorName, floor.median(),
                 floor.median() > 0 ? figure.median() / floor.median() : 0.0);
}

// The stand-in in a process of its own, as the backend is: its threads' memory and work are not the
// program's. It answers the member list with the demo-sized list once, then with the long one.
pid_t startStandin(int argc, char* argv[], const QByteArray& demoBody, const QByteArray& body, QUrl* root)
{
    return bench::startStandinProcess(
        argc, argv,
        [&demoBody, &body](const std::function<void(const QString&)>& serveAt) {
            standin::Options options;
            options.record = false;
            standin::Server server(options);
            if (!server.start())
                return;
            const QString list = QStringLiteral("listeFideles.php");
            server.scriptNext(list, standin::ScriptedReply::respond(200, demoBody, kJsonType));
            for (int i = 0; i < 100; ++i)
                server.scriptNext(list, standin::ScriptedReply::respond(200, body, kJsonType));
            serveAt(server.rootUrl());
        },
        root);
}

} // namespace

int main(int argc, char* argv[])
{
    // TAVIRO_BENCH_DEFAULT_MALLOC=1 leaves the C library's defaults, to see what the setting buys.
    if (qEnvironmentVariableIntValue("TAVIRO_BENCH_DEFAULT_MALLOC") == 0)
        core::keepFreedMemoryForReuse();
    const QByteArray body = memberList(kMembers);
    const QByteArray demoBody = memberList(kDemoMembers);
    QUrl root;
    const pid_t standinProcess = startStandin(argc, argv, demoBody, body, &root);
    if (standinProcess < 0) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }

    // Figures on the terminal; the program's own diagnostic lines (the 2.6 MB body among them) elsewhere.
    g_out = fdopen(dup(STDOUT_FILENO), "w");
    if (!freopen("/dev/null", "w", stdout))
        return 1;

    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    core::theme::applyApplicationTheme();

    core::BackendClient backend{root};
    core::SessionStore session;
    core::FakeConnectivityMonitor connectivity;
    core::app().backend = &backend;
    core::app().session = &session;
    core::app().connectivity = &connectivity;
    session.clear();
    session.setValue(core::SessionStore::kNomEglise, kChurch);
    session.setValue(core::SessionStore::kTypeAdmin, QStringLiteral("ULMARO"));

    std::fprintf(g_out, "member list reply: %d members, %.1f MB\n", kMembers, body.size() / 1e6);

    // The window: the route stack with the page, the snackbar area above.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new core::ui::Navigator(&window);
    layout->addWidget(navigator);
    new core::ui::SnackbarHost(&window);
    auto* page = new members::ListeFidelesPage;
    navigator->push(page);
    window.resize(1200, 800);
    window.show();
    QTest::qWait(200);

    const auto loadPage = [&](bool start) {
        if (start)
            page->_loadNomEgliseAndFideles();
        while (page->loadState() == members::ListeFidelesPage::LoadState::Pending)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window.repaint();
        QCoreApplication::processEvents(); // the search keys, made after the first page
    };

    // 0. Resident memory: the page with a demo-sized list (its own first load), then with 10,000
    // members, then after each of thirty reloads of them. Beside it the heap's live bytes, which grow
    // only if something is held on to, and the freed bytes the C library keeps for reuse: resident
    // memory that grows while the live bytes stay level is the allocator's keeping, not a leak.
    loadPage(false);
    if (page->allFideles().size() != kDemoMembers)
        return 1;
    const double floorRss = residentMegabytes();
    const Heap floorHeap = heapMegabytes();
    loadPage(true);
    const double firstRss = residentMegabytes();
    const Heap firstHeap = heapMegabytes();
    QByteArray residents, lives, kept;
    double reloadedRss = 0;
    Heap reloadedHeap;
    for (int i = 0; i < 30; ++i) {
        loadPage(true);
        const Heap heap = heapMegabytes();
        residents += ' ' + QByteArray::number(residentMegabytes(), 'f', 1);
        lives += ' ' + QByteArray::number(heap.live, 'f', 1);
        kept += ' ' + QByteArray::number(heap.keptFree, 'f', 1);
        if (i == 9) {
            reloadedRss = residentMegabytes();
            reloadedHeap = heap;
        }
    }
    if (page->allFideles().size() != kMembers)
        return 1;
    const double thirtyRss = residentMegabytes();
    std::fprintf(g_out,
                 "resident memory with %d members: %.1f MB after the first load, %.1f MB after ten reloads "
                 "(%+.1f MB); floor (%d members) %.1f MB; over the floor %.1f MB / %.1f MB, ratio %.2fx\n",
                 kMembers, firstRss, reloadedRss, reloadedRss - firstRss, kDemoMembers, floorRss,
                 firstRss - floorRss, reloadedRss - floorRss, floorRss > 0 ? reloadedRss / floorRss : 0.0);
    std::fprintf(g_out, "  after thirty reloads: %.1f MB (%+.1f MB over ten)\n", thirtyRss,
                 thirtyRss - reloadedRss);
    std::fprintf(g_out,
                 "  live heap: %.1f MB after the first load, %.1f MB after ten reloads (%+.2f MB); floor "
                 "%.1f MB; freed and kept by the allocator: %.1f MB, then %.1f MB\n",
                 firstHeap.live, reloadedHeap.live, reloadedHeap.live - firstHeap.live, floorHeap.live,
                 firstHeap.keptFree, reloadedHeap.keptFree);
    std::fprintf(g_out, "  after each reload, MB: resident%s; live heap%s; kept free%s\n",
                 residents.constData(), lives.constData(), kept.constData());

    // 1. The transfer alone (stand-in to client), to tell it apart from the page's own work.
    Stats transfer;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        backend.get(QStringLiteral("listeFideles.php"), {{QStringLiteral("nom_eglise"), kChurch}}, &window,
                    [&](const core::Reply&) { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        transfer.add(elapsedMs(timer));
    }

    // 2. Decoding alone, against Qt's bare parse of the same bytes.
    Stats bareParse;
    Stats decoding;
    for (int i = 0; i < kRepeats; ++i) {
        {
            QElapsedTimer timer;
            timer.start();
            const QJsonDocument document = QJsonDocument::fromJson(body);
            bareParse.add(elapsedMs(timer));
            if (document.array().size() != kMembers)
                return 1;
        }
        QElapsedTimer timer;
        timer.start();
        const QList<members::FideleData> list = members::decodeFidelesBody(body);
        decoding.add(elapsedMs(timer));
        if (list.size() != kMembers)
            return 1;
    }

    // 3. The page: load started to the first page painted, and the part after the reply arrived:
    // the load less the transfer's median, and timed from the reply's own arrival (the network
    // manager's "finished", before the client reads it).
    Stats load;
    Stats afterReply;
    Stats fromArrival;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        qint64 arrivedNs = -1;
        const QMetaObject::Connection arrival = QObject::connect(
            backend.network(), &QNetworkAccessManager::finished, [&] { arrivedNs = timer.nsecsElapsed(); });
        page->_loadNomEgliseAndFideles();
        while (page->loadState() == members::ListeFidelesPage::LoadState::Pending)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window.repaint();
        const qint64 paintedNs = timer.nsecsElapsed();
        load.add(double(paintedNs) / 1e6);
        afterReply.add(double(paintedNs) / 1e6 - transfer.median());
        QObject::disconnect(arrival);
        if (arrivedNs < 0)
            return 1;
        fromArrival.add(double(paintedNs - arrivedNs) / 1e6);
        QCoreApplication::processEvents(); // the search keys, made after the first page
        if (page->allFideles().size() != kMembers || !page->showsTable())
            return 1;
    }
    std::fprintf(g_out,
                 "load: transfer %.1f ms (median), decode %.1f ms, started to first page painted %.1f ms "
                 "(median), %.1f ms (worst)\n",
                 transfer.median(), decoding.median(), load.median(), load.worst());
    printAgainstFloor("decode of the reply", decoding, "bare QJsonDocument parse", bareParse);
    printAgainstFloor("load, started to first page painted", load, "transfer alone", transfer);
    printAgainstFloor("  reply arrived to first page painted (load minus transfer)", afterReply,
                      "bare QJsonDocument parse", bareParse);
    printAgainstFloor("  reply arrived to first page painted (timed from its arrival)", fromArrival,
                      "bare QJsonDocument parse", bareParse);
    // The diagnostic line that prints the whole body, on its own (standard output is /dev/null here).
    Stats diagLine;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        core::diag(QStringLiteral("Corps de la réponse API Fidèles: "), body);
        diagLine.add(elapsedMs(timer));
    }
    printAgainstFloor("  of which the diagnostic line of the body", diagLine, "bare QJsonDocument parse",
                      bareParse);

    // 4. Search keystrokes over 10,000 members, table layout.
    auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchField"));
    Stats keystroke;
    for (int round = 0; round < 3; ++round) {
        for (const QChar c : QStringLiteral("kouassi")) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(search, c.toLatin1());
            window.repaint();
            keystroke.add(elapsedMs(timer));
        }
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(search, Qt::Key_Backspace);
            window.repaint();
            keystroke.add(elapsedMs(timer));
        }
    }
    // The floor: the same window repainted with nothing changed.
    const auto repaints = [&window] {
        Stats alone;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer timer;
            timer.start();
            window.repaint();
            alone.add(elapsedMs(timer));
        }
        return alone;
    };
    const Stats repaintAlone = repaints();
    printAgainstFloor("search keystroke (table)", keystroke, "repaint alone", repaintAlone);
    std::fprintf(g_out, "  p95 %.2f ms, worst %.2f ms\n", keystroke.percentile95(), keystroke.worst());
    // The same keystrokes, the list's own work only (filter, page, table rows), and painting alone.
    Stats filterOnly;
    Stats paintOnly;
    for (int round = 0; round < 3; ++round) {
        for (const QChar c : QStringLiteral("kouassi")) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(search, c.toLatin1());
            filterOnly.add(elapsedMs(timer));
            timer.restart();
            window.repaint();
            paintOnly.add(elapsedMs(timer));
        }
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(search, Qt::Key_Backspace);
            filterOnly.add(elapsedMs(timer));
            window.repaint();
        }
    }
    std::fprintf(g_out,
                 "  of which filtering and the table rows: %.2f ms (median), %.2f ms (worst); painting the "
                 "window: %.2f ms (median)\n",
                 filterOnly.median(), filterOnly.worst(), paintOnly.median());

    // 5. Sorts of the whole list by a text column and by N°.
    auto* table = page->findChild<QTableView*>(QStringLiteral("fidelesTable"));
    QHeaderView* header = table->horizontalHeader();
    Stats sorting;
    for (int i = 0; i < 6; ++i) {
        const int column = i % 3 == 0 ? 0 : (i % 3 == 1 ? 2 : 6);
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        window.repaint();
        sorting.add(elapsedMs(timer));
    }
    printAgainstFloor("sort of the 10,000 members", sorting, "repaint alone", repaintAlone);

    // 6. The card layout: every member in one scrolling list, only the visible cards built.
    window.resize(650, 800);
    QTest::qWait(100);
    Stats cards;
    for (int round = 0; round < 3; ++round) {
        for (const QChar c : QStringLiteral("ko")) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(search, c.toLatin1());
            window.repaint();
            cards.add(elapsedMs(timer));
        }
        for (int i = 0; i < 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(search, Qt::Key_Backspace);
            window.repaint();
            cards.add(elapsedMs(timer));
        }
    }
    const Stats cardsRepaint = repaints();
    auto* cardList = page->findChild<members::FideleCardList*>();
    std::fprintf(g_out, "card list: %d members listed, %lld cards built\n", cardList->count(),
                 qlonglong(cardList->visibleCards().size()));
    printAgainstFloor("search keystroke (cards)", cards, "repaint alone", cardsRepaint);

    // 7. The PDF of the 10,000 members, no photos, written to a file; the floor is the report's
    // layout alone (every row measured, nothing painted). A report is laid out once: counting its
    // pages after its PDF was written, and printing it again, use the pages the PDF was painted from.
    const long peakBefore = peakMegabytes();
    QTemporaryDir out;
    Stats pdfWriting;
    Stats layoutOnly;
    Stats countAfterPdf;
    Stats printedAgain;
    int pages = 0;
    qsizetype pdfBytes = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer pdfTimer;
        pdfTimer.start();
        const auto report = members::PdfService::fidelesReport(page->filteredFideles(), {});
        const std::optional<QByteArray> pdf = report->toPdf();
        if (!pdf)
            return 1;
        QFile file(out.filePath(QStringLiteral("liste_fideles.pdf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
            return 1;
        file.close();
        pdfWriting.add(elapsedMs(pdfTimer));
        pdfBytes = pdf->size();
        pdfTimer.restart();
        pages = report->pageCount();
        countAfterPdf.add(elapsedMs(pdfTimer));
        // The print dialog's printer, as the tests' printer is: a PDF kept in memory.
        QBuffer printed;
        if (!printed.open(QIODevice::WriteOnly))
            return 1;
        pdfTimer.restart();
        {
            QPdfWriter printer(&printed);
            if (!report->paint(printer))
                return 1;
        }
        printedAgain.add(elapsedMs(pdfTimer));
        pdfTimer.restart();
        if (members::PdfService::fidelesReport(page->filteredFideles(), {})->pageCount() != pages)
            return 1;
        layoutOnly.add(elapsedMs(pdfTimer));
        if (i == 0 && qEnvironmentVariableIsSet("TAVIRO_BENCH_PDF")) {
            QFile keep(qEnvironmentVariable("TAVIRO_BENCH_PDF"));
            if (!keep.open(QIODevice::WriteOnly) || keep.write(*pdf) != pdf->size())
                return 1;
        }
    }
    std::fprintf(g_out, "PDF of %d members: %d pages, %.1f MB; peak memory %ld MB (%ld MB before)\n",
                 kMembers, pages, pdfBytes / 1e6, peakMegabytes(), peakBefore);
    printAgainstFloor("  written to a file", pdfWriting, "layout alone", layoutOnly);
    printAgainstFloor("  its pages counted after it was written", countAfterPdf, "layout alone", layoutOnly);
    printAgainstFloor("  printed again", printedAgain, "layout alone", layoutOnly);

    core::app() = {};
    std::fflush(g_out);
    kill(standinProcess, SIGTERM);
    waitpid(standinProcess, nullptr, 0);
    return 0;
}
