// The member register with 10,000 members served by the in-process stand-in: reply decoded and the
// first page of the table shown, one search keystroke, a sort, the card list, and the PDF of the whole
// list (no photos) written to a file, with the process's peak memory.
#include "members/FideleCardList.h"
#include "members/FidelesApi.h"
#include "members/ListeFidelesPage.h"
#include "members/PdfService.h"

#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kMembers = 10000;
// The content type listeFideles.php answers with.
const QByteArray kJsonType = "application/json; charset=utf-8";
const QString kChurch = QStringLiteral("Église Locale de Bethel");

// The page prints every reply body, as it must; the figures go to the terminal kept here.
FILE* g_out = stdout;

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Shaped exactly as the stand-in's own listeFideles.php writes its rows.
QByteArray tenThousandMembers()
{
    static const char* const noms[] = {"KOUASSI", "KONAN",  "YAO",    "N'GUESSAN", "KOFFI",
                                       "AKA",     "TRAORÉ", "BAMBA",  "OUATTARA",  "COULIBALY",
                                       "ASSI",    "BROU",   "GNAGNE", "DJÉDJÉ",    "ZADI"};
    static const char* const prenoms[] = {"Jean-Marc", "Aya Marie", "Emmanuel", "Grâce",  "Serge",
                                          "Adjoua",    "Paul",      "Esther",   "Samuel", "Ruth",
                                          "Josué",     "Rébecca",   "David"};
    static const char* const villes[] = {"Cocody", "Yopougon", "Abobo", "Marcory", "Treichville", "Koumassi"};
    QJsonArray array;
    for (int i = 1; i <= kMembers; ++i) {
        QJsonObject m;
        m.insert(QStringLiteral("ID_FIDELE"), QString::number(i));
        m.insert(QStringLiteral("nom"), QString::fromUtf8(noms[i % 15]) + QString::number(i % 97));
        m.insert(QStringLiteral("prenom"), QString::fromUtf8(prenoms[i % 13]));
        m.insert(QStringLiteral("telephone"), QStringLiteral("+225 07 %1").arg(10000000 + i * 37 % 89999999));
        m.insert(QStringLiteral("domicile"), QString::fromUtf8(villes[i % 6]));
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
    double worst() const
    {
        return samples.isEmpty() ? 0 : *std::max_element(samples.cbegin(), samples.cend());
    }
};

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // Figures on the terminal; the program's own diagnostic lines (the 2.6 MB body among them) elsewhere.
    g_out = fdopen(dup(STDOUT_FILENO), "w");
    if (!freopen("/dev/null", "w", stdout))
        return 1;

    QTemporaryDir config;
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
    core::FakeConnectivityMonitor connectivity;
    core::app().backend = &backend;
    core::app().session = &session;
    core::app().connectivity = &connectivity;
    session.clear();
    session.setValue(core::SessionStore::kNomEglise, kChurch);
    session.setValue(core::SessionStore::kTypeAdmin, QStringLiteral("ULMARO"));

    const QByteArray body = tenThousandMembers();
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

    // 1. The transfer alone (stand-in to client), to tell it apart from the page's own work.
    Stats transfer;
    for (int i = 0; i < 5; ++i) {
        server.scriptNext(QStringLiteral("listeFideles.php"),
                          standin::ScriptedReply::respond(200, body, kJsonType));
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        backend.get(QStringLiteral("listeFideles.php"), {{QStringLiteral("nom_eglise"), kChurch}}, &window,
                    [&](const core::Reply&) { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        transfer.add(elapsedMs(timer));
    }

    // 2. Decoding alone.
    Stats decoding;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<members::FideleData> list = members::decodeFidelesBody(body);
        decoding.add(elapsedMs(timer));
        if (list.size() != kMembers)
            return 1;
    }

    // 3. The page: load started to the first page painted, and the part after the reply arrived.
    Stats load;
    for (int i = 0; i < 5; ++i) {
        server.scriptNext(QStringLiteral("listeFideles.php"),
                          standin::ScriptedReply::respond(200, body, kJsonType));
        QElapsedTimer timer;
        timer.start();
        page->_loadNomEgliseAndFideles();
        while (page->loadState() == members::ListeFidelesPage::LoadState::Pending)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window.repaint();
        load.add(elapsedMs(timer));
        if (page->allFideles().size() != kMembers || !page->showsTable())
            return 1;
    }
    std::fprintf(g_out,
                 "load: transfer %.1f ms (median), decode %.1f ms, started to first page painted %.1f ms "
                 "(median), %.1f ms (worst)\n",
                 transfer.median(), decoding.median(), load.median(), load.worst());
    std::fprintf(g_out, "  reply decoded and first page shown (load minus transfer): %.1f ms (median)\n",
                 load.median() - transfer.median());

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
    std::fprintf(g_out, "search keystroke (table): %.2f ms (median), %.2f ms (worst of %lld)\n",
                 keystroke.median(), keystroke.worst(), qlonglong(keystroke.samples.size()));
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
    std::fprintf(g_out, "sort of %d members: %.2f ms (median), %.2f ms (worst)\n", kMembers, sorting.median(),
                 sorting.worst());

    // 6. The card layout: every member in one scrolling list, only the visible cards built.
    window.resize(650, 800);
    QTest::qWait(100);
    Stats cards;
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
    auto* cardList = page->findChild<members::FideleCardList*>();
    std::fprintf(g_out,
                 "search keystroke (cards, %d members listed, %lld cards built): %.2f ms (median), %.2f ms "
                 "(worst)\n",
                 cardList->count(), qlonglong(cardList->visibleCards().size()), cards.median(),
                 cards.worst());

    // 7. The PDF of the 10,000 members, no photos, written to a file.
    const long peakBefore = peakMegabytes();
    QTemporaryDir out;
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
    const double pdfMs = elapsedMs(pdfTimer);
    std::fprintf(
        g_out,
        "PDF of %d members: %d pages, %.1f MB, written in %.0f ms; peak memory %ld MB (%ld MB before)\n",
        kMembers, report->pageCount(), pdf->size() / 1e6, pdfMs, peakMegabytes(), peakBefore);

    core::app() = {};
    std::fflush(g_out);
    return 0;
}
