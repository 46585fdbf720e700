// The three income pages with 5,000 records of each kind in the stand-in: a reload asked for, the
// reply decoded and the list shown; the list scrolled from its first record to its last, a view at a
// time; one keystroke in an amount field; the report of 5,000 rows written as a PDF. Every figure is
// the median of its repetitions.
// `bench_income --fresh-collections N [ROUNDS]` instead opens the special collections page afresh over
// N records, ROUNDS times (5 unless given): each time the first reload of the page just opened, then
// two jumps of the list to its end, each shown; the decode of the N records alone, then; every figure as
// its least, median and greatest.
#include "finances/CollectesSpecialesReport.h"
#include "finances/DimesOffrandesReport.h"
#include "finances/DonsReport.h"
#include "finances/ListeCollectesSpecialesScreen.h"
#include "finances/ListeDimesOfrandes.h"
#include "finances/ListeDonsScreen.h"

#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/SessionStore.h"
#include "core/ui/AmountField.h"
#include "core/ui/Navigator.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Not a constant, because --fresh-collections replaces it. It must have its final value before
// seed() runs, since the pages are later checked against it.
int kRecords = 5000;
constexpr int kRepeats = 7;
const char* const kBenchChurch = "Église Locale de Bethel";
FILE* g_figures = stdout;

// Takes a copy to sort. An empty list gives 0, which scrollMs relies on when there was nothing to
// scroll.
double medianOf(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.isEmpty() ? 0 : samples.at(samples.size() / 2);
}

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Fills the three income tables with kRecords rows each through a connection of its own. It
// creates no table, so the server has to have been started on the same file first.
bool seed(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // One transaction for all three tables; committing row by row would make the seeding far
    // slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Prepares the statement once and runs it for each record, with `bind` setting the values of
    // record i. The reset is what allows the next turn to bind again.
    const auto insert = [&](const char* sql, const std::function<void(sqlite3_stmt*, int)>& bind) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        for (int i = 0; i < kRecords; ++i) {
            bind(statement, i);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    };
    // The static buffer keeps the text alive after the lambda returns, but only until its next
    // call. That is why dates are bound with SQLITE_TRANSIENT, which copies, while string literals
    // can use SQLITE_STATIC. Dates go back from 1 January 2024 and start over after 700 records.
    const auto day = [](int i) {
        static QByteArray text;
        text = QDate(2024, 1, 1).addDays(-(i % 700)).toString(Qt::ISODate).toLatin1();
        return text.constData();
    };
    insert("INSERT INTO dimes_offrandes (date, dimes, offrandes, eglise_locale) VALUES (?, ?, ?, ?)",
           [&](sqlite3_stmt* s, int i) {
               sqlite3_bind_text(s, 1, day(i), -1, SQLITE_TRANSIENT);
               // The product and remainder come before the sum: record 1 has 50007 here and 10013
               // in the next column.
               sqlite3_bind_int64(s, 2, 50000 + i * 7 % 100000);
               sqlite3_bind_int64(s, 3, 10000 + i * 13 % 30000);
               sqlite3_bind_text(s, 4, kBenchChurch, -1, SQLITE_STATIC);
           });
    // The texts are stored with HTML entities, such as `Mat&eacute;riel`, instead of the accented
    // letters. Two comments in three are empty strings, not NULL.
    insert("INSERT INTO dons (dateDon, valeur, nature, donateur, commentaire, eglise_locale) "
           "VALUES (?, ?, 'Mat&eacute;riel', 'Fr&egrave;re Kossi Mensah', ?, ?)",
           [&](sqlite3_stmt* s, int i) {
               sqlite3_bind_text(s, 1, day(i), -1, SQLITE_TRANSIENT);
               sqlite3_bind_int64(s, 2, 5000 + i * 31 % 250000);
               sqlite3_bind_text(s, 3, i % 3 ? "" : "Pour la construction du temple, apr&egrave;s le culte",
                                 -1, SQLITE_STATIC);
               sqlite3_bind_text(s, 4, kBenchChurch, -1, SQLITE_STATIC);
           });
    insert("INSERT INTO collectes_speciales (dateCollecte, montant_centimes, commentaire, designation, "
           "eglise_locale) "
           "VALUES (?, ?, ?, 'Collecte pour la mission', ?)",
           [&](sqlite3_stmt* s, int i) {
               sqlite3_bind_text(s, 1, day(i), -1, SQLITE_TRANSIENT);
               // The column holds hundredths. Record 1 gets 2005300, that is 20053.00; every
               // seventh record from 0 on ends in a half, as record 7 with 2037150, that is
               // 20371.50.
               sqlite3_bind_int64(s, 2, (20000 + i * 53 % 80000) * 100 + (i % 7 ? 0 : 50));
               // Even records have no comment. The NULL has to be bound explicitly, because a
               // reset keeps earlier bindings and the text of the record before would be stored
               // again.
               if (i % 2)
                   sqlite3_bind_text(s, 3, "Culte de reconnaissance", -1, SQLITE_STATIC);
               else
                   sqlite3_bind_null(s, 3);
               sqlite3_bind_text(s, 4, kBenchChurch, -1, SQLITE_STATIC);
           });
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Reloads an open page kRepeats times through its own refresh button and gives the median, or -1
// as soon as a reload shows the wrong number of records. `count` is passed in because each page
// names its list differently.
template <typename Page, typename Count>
double reloadMs(QWidget& window, Page* page, Count count, const char* what)
{
    QList<double> samples;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        page->template findChild<QToolButton*>(QStringLiteral("refreshButton"))->click();
        QCoreApplication::processEvents();
        // The wait relies on the click having put the page into its loading state by now; the loop
        // has no timeout.
        while (page->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window.repaint();
        samples.append(elapsedMs(timer));
        // Checked after the sample is taken, so a reload that failed or came back short cannot
        // pass for a fast one.
        if (count() != kRecords) {
            std::fprintf(g_figures, "%s: %d records shown, %d expected\n", what, int(count()), kRecords);
            return -1;
        }
    }
    const double median = medianOf(samples);
    std::fprintf(g_figures, "%s: reload of %d records, decoded and shown: %.1f ms (median of %d)\n", what,
                 kRecords, median, kRepeats);
    return median;
}

// Scrolls `list`, or the page that scrolls it, from the top to the end a view at a time, each view
// painted: every record comes into sight once, and is laid out then. Gives the slowest step.
double scrollMs(QWidget& window, core::ui::RecyclingList* list, const char* what)
{
    // A maximum of 0 means the list does not scroll by itself, so the nearest scroll area above it
    // is used. If there is none either, the loop below does not run and the result is 0.
    QScrollBar* bar = list->verticalScrollBar();
    if (bar->maximum() == 0) {
        for (QWidget* at = list->parentWidget(); at; at = at->parentWidget()) {
            if (auto* page = qobject_cast<QAbstractScrollArea*>(at)) {
                bar = page->verticalScrollBar();
                break;
            }
        }
    }
    bar->setValue(0);
    QCoreApplication::processEvents();
    window.repaint();
    QList<double> steps;
    QElapsedTimer all;
    all.start();
    // The end moves as the records come into sight: the scroll goes on until it stays there, or
    // until a step no longer takes it further down.
    while (bar->value() < bar->maximum() && steps.size() < 20000) {
        // The new value is compared with this one after the step: setValue() stops at the maximum,
        // so a bar that has not moved down has nothing left to show. The cap of 20000 steps ends
        // the loop whatever the bar does.
        const int from = bar->value();
        QElapsedTimer timer;
        timer.start();
        bar->setValue(from + bar->pageStep());
        QCoreApplication::processEvents();
        window.repaint();
        steps.append(elapsedMs(timer));
        if (bar->value() <= from)
            break;
    }
    // Rows count from 0 and are printed from 1: with 5000 records, "last in sight: 5000" tells
    // that the scroll really reached the end. With no item in sight it prints 0.
    const int last = list->visibleItems().isEmpty() ? -1 : list->rowOf(list->visibleItems().constLast());
    const double total = elapsedMs(all);
    const double slowest = steps.isEmpty() ? 0 : *std::max_element(steps.cbegin(), steps.cend());
    std::fprintf(g_figures,
                 "%s: %d records scrolled through in %lld views (last in sight: %d): %.0f ms, a view "
                 "%.2f ms (median), %.2f ms at the slowest\n",
                 what, kRecords, qlonglong(steps.size()), last + 1, total, medianOf(steps), slowest);
    return slowest;
}

// Needs at least one sample, as it reads the first and last of the sorted list. main refuses fewer
// than one round, so each list passed here has one.
void printSpread(const char* what, QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::fprintf(g_figures, "%s: min %.1f ms, median %.1f ms, max %.1f ms (%lld runs)\n", what,
                 samples.constFirst(), medianOf(samples), samples.constLast(), qlonglong(samples.size()));
}

// Jumps the list to its end, as dragging its scroll bar to the bottom does, and paints the view.
double jumpToEndMs(QWidget& window, core::ui::RecyclingList* list)
{
    QScrollBar* bar = list->verticalScrollBar();
    QElapsedTimer timer;
    timer.start();
    // Goes to the end as it is known at this moment; laying out the rows there can move it
    // further.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    window.repaint();
    return elapsedMs(timer);
}

// The special collections page opened afresh over the records, `rounds` times.
bool freshCollections(QWidget& window, core::ui::Navigator* navigator, int rounds)
{
    QList<double> reloads;
    QList<double> firstJumps;
    QList<double> secondJumps;
    QList<double> decodes;
    bool ok = true;
    // A round that fails still finishes its measurements, then the loop stops and no spread is
    // printed.
    for (int round = 0; round < rounds && ok; ++round) {
        auto* page = new finances::ListeCollectesSpecialesScreen;
        navigator->push(page);
        // The page's own first load is waited for, not timed; the timer below covers the reload
        // that follows it.
        ok = QTest::qWaitFor([&] { return page->collectes().size() == kRecords; }, 60000);
        // The page as the user meets it: shown and painted once.
        QCoreApplication::processEvents();
        window.repaint();
        QElapsedTimer timer;
        timer.start();
        page->findChild<QToolButton*>(QStringLiteral("refreshButton"))->click();
        QCoreApplication::processEvents();
        while (page->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        window.repaint();
        reloads.append(elapsedMs(timer));
        // Keeps an earlier failure: a reload that comes out right does not hide a first load that
        // timed out.
        ok = ok && page->collectes().size() == kRecords;
        firstJumps.append(jumpToEndMs(window, page->cards()));
        // Starts from where the first jump left the bar, so it shows what reaching the end costs
        // once the rows there have been laid out.
        secondJumps.append(jumpToEndMs(window, page->cards()));
        // The records are turned back into JSON objects outside the timed part, with the same
        // amount for each. The decode figure is thus fromJson alone, without parsing the reply's
        // text.
        QList<QJsonObject> objects;
        for (const finances::CollecteSpeciale& c : page->collectes()) {
            objects.append(QJsonObject{
                {QStringLiteral("ID_COLLECTE_SPECIALE"), c.ID_COLLECTE_SPECIALE},
                {QStringLiteral("montant"), 12500},
                {QStringLiteral("dateCollecte"), c.dateCollecte.toString(Qt::ISODate).left(10)},
                {QStringLiteral("commentaire"), c.commentaire},
                {QStringLiteral("eglise_locale"), c.eglise_locale},
                {QStringLiteral("designation"), c.designation},
            });
        }
        timer.restart();
        for (const QJsonObject& object : std::as_const(objects))
            finances::CollecteSpeciale::fromJson(object);
        decodes.append(elapsedMs(timer));
        navigator->pop();
        QCoreApplication::processEvents();
    }
    if (!ok) {
        std::fprintf(g_figures, "special collections: the %d records did not show\n", kRecords);
        return false;
    }
    std::fprintf(g_figures, "special collections over %d records, the page opened afresh:\n", kRecords);
    printSpread("  first reload, decoded and shown", reloads);
    printSpread("  first jump to the end", firstJumps);
    printSpread("  second jump to the end", secondJumps);
    printSpread("  decode of every record", decodes);
    return true;
}

// Times `build` and the PDF writing together, three times over. A PDF that could not be written
// gives -1, which the caller tells from a time by testing for >= 0.
double reportMs(const char* what, const std::function<core::pdf::Report()>& build)
{
    QList<double> samples;
    int pages = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const core::pdf::Report report = build();
        const std::optional<QByteArray> pdf = report.toPdf();
        samples.append(elapsedMs(timer));
        pages = report.pageCount();
        if (!pdf)
            return -1;
    }
    const double median = medianOf(samples);
    std::fprintf(g_figures, "%s report of %d rows (%d pages) written: %.0f ms (median of 3)\n", what,
                 kRecords, pages, median);
    return median;
}

} // namespace

int main(int argc, char* argv[])
{
    // Figures on the terminal; the pages' diagnostic lines elsewhere.
    g_figures = fdopen(dup(STDOUT_FILENO), "w");
    // Comes after the duplicate above is made, so that g_figures still leads to the real output.
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    QTemporaryDir data;
    // Has to be in place before the application and the session are created, so that settings are
    // looked up in the temporary directory and not in the user's own.
    qputenv("XDG_CONFIG_HOME", data.filePath(QStringLiteral("config")).toLocal8Bit());
    int freshRounds = 0;
    // `--fresh-collections 20000 3` sets 20000 records and 3 rounds; without the 3 there are 5
    // rounds. The option as last argument, with no number after it, is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--fresh-collections") == 0) {
            kRecords = std::atoi(argv[i + 1]);
            freshRounds = i + 2 < argc ? std::atoi(argv[i + 2]) : 5;
            // atoi gives 0 for text that is not a number, so this also turns away a mistyped
            // count.
            if (kRecords < 1 || freshRounds < 1) {
                std::fprintf(stderr, "usage: bench_income [--fresh-collections N [ROUNDS]]\n");
                return 2;
            }
        }
    }
    QApplication application(argc, argv);
    core::theme::applyApplicationTheme();

    standin::Options options;
    // seed() opens this same path, which is how its rows reach the pages through the server.
    options.databasePath = data.filePath(QStringLiteral("bench.sqlite"));
    options.record = false;
    standin::Server server(options);
    // The order matters: seed() only inserts, and it is not tried at all when the server did not
    // start.
    if (!server.start() || !seed(options.databasePath)) {
        std::fprintf(g_figures, "stand-in did not start: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    core::BackendClient backend{QUrl(server.rootUrl())};
    core::SessionStore session;
    core::FakeConnectivityMonitor connectivity;
    // Plain pointers to locals of main: they are declared before the window, so they outlive it
    // and the pages in it.
    core::app().backend = &backend;
    core::app().session = &session;
    core::app().connectivity = &connectivity;
    session.clear();
    session.setValue(core::SessionStore::kNomEglise, QString::fromUtf8(kBenchChurch));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new core::ui::Navigator(&window);
    layout->addWidget(navigator);
    new core::ui::SnackbarHost(&window);
    window.resize(1200, 800);
    window.show();

    // This mode replaces the whole default run: none of the figures below is taken.
    if (freshRounds > 0) {
        const bool shown = freshCollections(window, navigator, freshRounds);
        server.stop();
        return shown ? 0 : 1;
    }

    // `&=` always evaluates its right side, so a failing step is remembered while the later pages
    // are still measured.
    bool ok = true;
    auto* dimes = new finances::ListeDimesOfrandes;
    navigator->push(dimes);
    // Waits up to 20 seconds for the page's first load, which must be complete before the reloads
    // are timed.
    ok &= QTest::qWaitFor([&] { return dimes->records().size() == kRecords; }, 20000);
    ok &= reloadMs(
              window, dimes, [&] { return dimes->records().size(); }, "tithes") >= 0;
    scrollMs(window, dimes->cards(), "tithes");
    // The pages are pushed on top of one another and not popped, because the reports at the end
    // read their records and totals.
    auto* dons = new finances::ListeDonsScreen;
    navigator->push(dons);
    ok &= QTest::qWaitFor([&] { return dons->dons().size() == kRecords; }, 20000);
    ok &= reloadMs(
              window, dons, [&] { return dons->dons().size(); }, "donations") >= 0;
    scrollMs(window, dons->cards(), "donations");
    auto* collectes = new finances::ListeCollectesSpecialesScreen;
    navigator->push(collectes);
    ok &= QTest::qWaitFor([&] { return collectes->collectes().size() == kRecords; }, 20000);
    ok &= reloadMs(
              window, collectes, [&] { return collectes->collectes().size(); }, "special collections") >= 0;
    scrollMs(window, collectes->cards(), "special collections");

    // One keystroke: a digit typed in the middle of a long grouped amount, regrouped with the caret kept.
    core::ui::AmountField field(core::ui::AmountTerms{});
    // Adding the field to the layout makes the window its parent, which puts it on a visible
    // window for the key events.
    layout->addWidget(&field);
    field.setText(QStringLiteral("1234567890123,45"));
    QList<double> keys;
    for (int i = 0; i < 2000; ++i) {
        // The caret goes back to the same place each turn. The Backspace after the sample takes
        // the digit off again, so the amount does not grow over the 2000 turns.
        field.setCursorPosition(4);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&field, Qt::Key_7);
        keys.append(elapsedMs(timer));
        QTest::keyClick(&field, Qt::Key_Backspace);
    }
    std::fprintf(g_figures, "amount field keystroke: %.3f ms (median of %lld)\n", medianOf(keys),
                 qlonglong(keys.size()));

    // The report is built from the records and totals the page already holds, so no request is
    // part of the figure.
    ok &= reportMs("tithes", [&] {
              return finances::buildDimesOffrandesReport(finances::makeDimesOffrandesReport(
                  QString::fromUtf8(kBenchChurch), std::nullopt, std::nullopt, dimes->records(),
                  dimes->totalDimes(), dimes->totalOffrandes()));
          }) >= 0;
    ok &= reportMs("donations", [&] {
              return finances::buildDonsReport(
                  finances::makeDonsReport(std::nullopt, std::nullopt, dons->dons(), dons->total()));
          }) >= 0;
    ok &= reportMs("special collections", [&] {
              return finances::buildCollectesReport(
                  finances::makeCollectesReport(std::nullopt, std::nullopt, collectes->collectes(),
                                                collectes->total(), QDateTime::currentDateTime()));
          }) >= 0;
    // The field lives on main's stack, so it is taken out of the layout and the window before
    // either is destroyed.
    layout->removeWidget(&field);
    field.setParent(nullptr);
    server.stop();
    // The code tells whether the records appeared and the reports were written; the times
    // themselves do not affect it.
    return ok ? 0 : 1;
}
