// The expense list, the social cases and the general balance with 5,000 expenses and 5,000 social
// cases served by the in-process stand-in: each list shown after its reply (and the expense list
// resized once shown), one search keystroke and the filter it leads to, the balance's four replies
// joined and shown after the last one arrives, and each report of 5,000 rows laid out and written
// as PDF. Figures are medians.
#include "finances/BilanGeneralTabbedScreen.h"
#include "finances/CasSocialReport.h"
#include "finances/DepenseReport.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "finances/ListeDepensesScreen.h"

#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/SearchDebounce.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Sizes both replies and is the count each list is checked against. Several printed labels spell
// out 5,000 themselves, so they have to change along with it.
constexpr int kRows = 5000;
// Odd, so that the median is a sample really measured: with five values, the one at index 2 once
// sorted.
constexpr int kRepeats = 5;
const QString kChurch = QStringLiteral("Église Locale de Bethel");
FILE* g_out = stdout;

// Amounts are kept as whole hundredths and only split into units and decimals when printed, so the
// total in the reply is exactly the sum of its rows, with no floating-point drift.
QByteArray expenseReply()
{
    QByteArray out = R"({"success":true,"depenses":[)";
    qint64 total = 0;
    for (int i = 1; i <= kRows; ++i) {
        // Row 1 gives 1500000 + 37 * 100000 = 5200000, written 52000.00. Every fifth row adds 75
        // hundredths: row 5 is 8000075, written 80000.75.
        const qint64 hundredths = 1500000 + (i * 7717 % 120) * 100000 + (i % 5 == 0 ? 75 : 0);
        total += hundredths;
        if (i > 1)
            out += ',';
        // The single-value arg calls fill %1 to %3 in turn. The last call fills %4 to %6 in one
        // pass, so a percent sign inside one of those texts would not be taken for a placeholder.
        out +=
            QStringLiteral(
                R"({"ID_DEPENSE":%1,"montant":%2.%3,"dateDepense":"%4","typeDepense":"Électricité","commentaire":"%5","eglise_locale":"%6"})")
                .arg(i)
                .arg(hundredths / 100)
                .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
                .arg(QDate(2024, 1, 1).addDays(i % 700).toString(Qt::ISODate),
                     i % 3 ? QStringLiteral("Facture du mois") : QString(), kChurch)
                .toUtf8();
    }
    // The decimals are padded to two digits; unpadded, 5 hundredths would read as .5 instead of
    // .05.
    out += QStringLiteral(R"(],"total_depenses":%1.%2})")
               .arg(total / 100)
               .arg(total % 100, 2, 10, QLatin1Char('0'))
               .toUtf8();
    return out;
}

// Unlike the expense reply, this is a bare JSON array with no wrapping object and no total.
// Amounts go from 5000 to 102500 in steps of 2500; row 1 has 5000 + 37 * 2500 = 97500.
QByteArray socialReply()
{
    QByteArray out = "[";
    for (int i = 1; i <= kRows; ++i) {
        if (i > 1)
            out += ',';
        out +=
            QStringLiteral(
                R"({"ID_CAS_SOCIAUX":%1,"valeur_assistance":%2,"personne_assistee":"Personne %3","dateCas":"%4","resume_assistance":"%5"})")
                .arg(i)
                .arg(5000 + (i * 37 % 40) * 2500)
                .arg(i)
                .arg(QDate(2024, 1, 1).addDays(i % 700).toString(Qt::ISODate),
                     i % 2 ? QStringLiteral(
                                 "Aide pour les frais d'hospitalisation après une opération du genou.")
                           : QStringLiteral("Loyer du mois"))
                .toUtf8();
    }
    return out + ']';
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty; an
// even count gives the upper of the two middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Starts `clock` when the whole reply of the request now out has arrived, just before the page's
// own handler runs.
void stampArrival(core::BackendClient& backend, QElapsedTimer& clock, QByteArray* encoding = nullptr)
{
    // The network manager is the parent of its replies, which is how a request sent by the page
    // can be found from here. The request has to be out already, so callers first wait until the
    // server holds it.
    const QList<QNetworkReply*> replies = backend.network()->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        QObject::connect(reply, &QNetworkReply::readChannelFinished, [&clock, reply, encoding] {
            // Runs when the reply ends, long after stampArrival has returned, so the clock and
            // `encoding` are used by reference and must still exist then.
            clock.start();
            if (encoding)
                *encoding = reply->rawHeader("Content-Encoding");
        });
}

// Starts `clock` when `timer` fires, before anything connected to it runs.
class TimerStamp : public QObject {
public:
    // Qt shows an event to the installed filter before the object that it is for, which puts the
    // stamp ahead of the timer's own slots. Each timer event restarts the clock, so the latest one
    // counts.
    TimerStamp(QObject* timer, QElapsedTimer& clock) : m_clock(clock) { timer->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            m_clock.start();
        // False lets the event go on to the timer; true would swallow it, and the search would not
        // run.
        return false;
    }

private:
    QElapsedTimer& m_clock;
};

// Polls without sleeping, so little time is added between the condition coming true and the
// return. It has no timeout: a condition that is never met keeps the benchmark here for good.
void settleUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

int main(int argc, char** argv)
{
    // The real output is duplicated before stdout is pointed at /dev/null. In the other order the
    // figures would be lost with everything else printed to stdout.
    g_out = fdopen(dup(STDOUT_FILENO), "w");
    setvbuf(g_out, nullptr, _IONBF, 0);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    QTemporaryDir config;
    // Set before the application and the session exist, so that whatever looks up the
    // configuration directory finds the temporary one, which is removed when `config` goes out of
    // scope.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    core::theme::applyApplicationTheme();

    standin::Server server;
    if (!server.start())
        return 1;
    core::BackendClient backend{QUrl(server.rootUrl())};
    core::SessionStore session;
    core::FakeConnectivityMonitor connectivity;
    // The application context holds plain pointers to locals of main. The window is declared after
    // them and so destroyed before them, along with the pages still in it.
    core::app().backend = &backend;
    core::app().session = &session;
    core::app().connectivity = &connectivity;
    session.clear();
    session.setValue(core::SessionStore::kNomEglise, kChurch);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new core::ui::Navigator(&window);
    layout->addWidget(navigator);
    new core::ui::SnackbarHost(&window);
    window.resize(1200, 800);
    window.show();

    const QByteArray expenses = expenseReply();
    const QByteArray social = socialReply();
    std::fprintf(g_out, "replies: %d expenses (%.1f MB), %d social cases (%.1f MB)\n", kRows,
                 expenses.size() / 1e6, kRows, social.size() / 1e6);

    // 1. The expense list, from the moment its held reply is let go to the list painted; then the
    // window made narrower, from the resize to the list painted at its new width.
    QList<double> expenseShown, expenseResized;
    for (int r = 0; r < kRepeats; ++r) {
        // The reply is scripted and held before the page is pushed, since the page sends its
        // request on its own. Holding it gives stampArrival a request in flight to attach to.
        server.scriptNext(QStringLiteral("lister_depenses.php"),
                          standin::ScriptedReply::respond(200, expenses));
        server.holdNext(QStringLiteral("lister_depenses.php"));
        auto* page = new finances::ListeDepensesScreen;
        navigator->push(page);
        settleUntil([&] { return server.heldCount(QStringLiteral("lister_depenses.php")) == 1; });
        QElapsedTimer clock;
        stampArrival(backend, clock);
        server.release(QStringLiteral("lister_depenses.php"));
        settleUntil([&] { return !page->isLoading(); });
        // repaint() paints before it returns, where update() would only schedule it, so the
        // painting falls inside the measured time.
        window.repaint();
        expenseShown.append(clock.nsecsElapsed() / 1e6);
        // A load that failed could end early and give a flattering time, so a list without all its
        // rows ends the benchmark with an error.
        if (page->depenses().size() != kRows)
            return 1;
        clock.restart();
        window.resize(1000, 800);
        // Lets the layout work posted by the resize run before the paint that is timed with it.
        QCoreApplication::processEvents();
        window.repaint();
        expenseResized.append(clock.nsecsElapsed() / 1e6);
        // Back to full width after the sample is taken, so each round opens its page at the same
        // size.
        window.resize(1200, 800);
        navigator->pop();
        QCoreApplication::processEvents();
    }
    // The limit is only printed for comparison: a slower median does not change the exit code,
    // here or in the figures below.
    std::fprintf(g_out, "expense list shown after the reply: %.1f ms (limit 150)\n", median(expenseShown));
    std::fprintf(g_out, "expense list's first resize after it is shown: %.1f ms\n", median(expenseResized));

    // 2. The social cases: shown after the reply, one keystroke, and the filter the debounce runs.
    QList<double> socialShown, keystroke, pause, filtered;
    for (int r = 0; r < kRepeats; ++r) {
        server.scriptNext(QStringLiteral("liste_cas_sociaux.php"),
                          standin::ScriptedReply::respond(200, social));
        server.holdNext(QStringLiteral("liste_cas_sociaux.php"));
        auto* page = new finances::ListeCasSocialDovuduzScreen;
        navigator->push(page);
        settleUntil([&] { return server.heldCount(QStringLiteral("liste_cas_sociaux.php")) == 1; });
        QElapsedTimer clock;
        stampArrival(backend, clock);
        server.release(QStringLiteral("liste_cas_sociaux.php"));
        settleUntil([&] { return !page->isLoading(); });
        window.repaint();
        socialShown.append(clock.nsecsElapsed() / 1e6);
        if (page->filteredCases().size() != kRows)
            return 1;
        auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchField"));
        // Covers the key's handling and the repaint only; the filter comes later, once the
        // debounce timer fires.
        clock.restart();
        // No name or summary written by socialReply contains a q. The wait below ends only when
        // the filtered count differs from kRows, so a letter that matched every case would keep it
        // waiting.
        QTest::keyClick(search, Qt::Key_Q);
        window.repaint();
        keystroke.append(clock.nsecsElapsed() / 1e6);
        // The clock starts when the search's pause ends, not when the wait for it does.
        QElapsedTimer typed;
        typed.start();
        TimerStamp pauseEnd(page->findChild<core::ui::SearchDebounce*>(), clock);
        settleUntil([&] { return page->filteredCases().size() != kRows; });
        window.repaint();
        filtered.append(clock.nsecsElapsed() / 1e6);
        // Both clocks are read at the end: if `typed` shows 320 ms and `clock` 20 ms, the pause
        // lasted 300 ms. `typed` starts after the keystroke's repaint, so the pause can come out a
        // little under the interval set.
        pause.append((typed.nsecsElapsed() - clock.nsecsElapsed()) / 1e6);
        navigator->pop();
        QCoreApplication::processEvents();
    }
    std::fprintf(g_out, "social cases shown after the reply: %.1f ms (limit 150)\n", median(socialShown));
    std::fprintf(g_out, "one search keystroke: %.2f ms (limit 10)\n", median(keystroke));
    std::fprintf(g_out, "the search's pause after the keystroke: %.1f ms to %.1f ms (set to %d)\n",
                 *std::min_element(pause.cbegin(), pause.cend()),
                 *std::max_element(pause.cbegin(), pause.cend()),
                 core::ui::interval(core::ui::Interval::SearchDebounce));
    std::fprintf(g_out, "the filter after the search's pause, 5,000 cases: %.2f ms\n", median(filtered));

    // 2b. The social cases shown after the reply, the reply compressed by the stand-in as it does any
    // JSON for a client that accepts it, and the same reply sent plain (a content type it does not
    // compress).
    for (const QByteArray& type :
         {QByteArray("application/json"), QByteArray("application/json; charset=utf-8")}) {
        // Samples are kept apart for each content type, and `encoding` takes the header of the
        // latest reply; an empty one is printed as plain.
        QList<double> shown;
        QByteArray encoding;
        for (int r = 0; r < kRepeats; ++r) {
            server.scriptNext(QStringLiteral("liste_cas_sociaux.php"),
                              standin::ScriptedReply::respond(200, social, type));
            server.holdNext(QStringLiteral("liste_cas_sociaux.php"));
            auto* page = new finances::ListeCasSocialDovuduzScreen;
            navigator->push(page);
            settleUntil([&] { return server.heldCount(QStringLiteral("liste_cas_sociaux.php")) == 1; });
            QElapsedTimer clock;
            stampArrival(backend, clock, &encoding);
            server.release(QStringLiteral("liste_cas_sociaux.php"));
            settleUntil([&] { return !page->isLoading(); });
            window.repaint();
            shown.append(clock.nsecsElapsed() / 1e6);
            if (page->filteredCases().size() != kRows)
                return 1;
            navigator->pop();
            QCoreApplication::processEvents();
        }
        std::fprintf(g_out,
                     "social cases shown after the reply, sent %s: %.1f ms (median), %.1f ms (worst)\n",
                     encoding.isEmpty() ? "plain" : encoding.constData(), median(shown),
                     *std::max_element(shown.cbegin(), shown.cend()));
    }

    // 3. The balance: three replies in, the clock starts when the fourth is let go.
    QList<double> joined;
    for (int r = 0; r < kRepeats; ++r) {
        // The page sends four requests to this one endpoint, so four holds are needed to keep all
        // of its replies back.
        for (int i = 0; i < 4; ++i)
            server.holdNext(QStringLiteral("bilan_api.php"));
        auto* page = new finances::BilanGeneralTabbedScreen;
        navigator->push(page);
        settleUntil([&] { return server.heldCount(QStringLiteral("bilan_api.php")) == 4; });
        for (int i = 0; i < 3; ++i)
            server.release(QStringLiteral("bilan_api.php"));
        // Gives the three released replies time to arrive and be handled, so that their cost stays
        // out of the sample.
        QTest::qWait(100);
        QElapsedTimer clock;
        // Started before the release, not on arrival as for the lists above, so the server's
        // sending of the last reply is counted too.
        clock.start();
        server.release(QStringLiteral("bilan_api.php"));
        settleUntil([&] { return !page->isLoading(); });
        window.repaint();
        joined.append(clock.nsecsElapsed() / 1e6);
        if (!page->totals())
            return 1;
        navigator->pop();
        QCoreApplication::processEvents();
    }
    std::fprintf(g_out, "balance shown after the last of its four replies: %.1f ms (limit 50)\n",
                 median(joined));

    // 4. The reports of 5,000 rows, laid out and written as PDF.
    QElapsedTimer decode;
    // Times parsing the text and building the records together. The reports below reuse the
    // resulting lists, so decoding is no part of their figures.
    decode.start();
    QList<finances::Depense> depenses;
    for (const QJsonValue& v :
         QJsonDocument::fromJson(expenses).object().value(QStringLiteral("depenses")).toArray())
        depenses.append(finances::Depense::fromJson(v.toObject()));
    const double expenseDecode = decode.nsecsElapsed() / 1e6;
    decode.restart();
    QList<finances::CasSocial> cases;
    for (const QJsonValue& v : QJsonDocument::fromJson(social).array())
        cases.append(finances::CasSocial::fromJson(v.toObject()));
    std::fprintf(g_out, "decoding alone: %.1f ms for the expenses, %.1f ms for the social cases\n",
                 expenseDecode, decode.nsecsElapsed() / 1e6);
    QList<double> expenseReport, socialReport;
    int expensePages = 0, socialPages = 0;
    // Three rounds instead of kRepeats; the median is then the middle one.
    for (int r = 0; r < 3; ++r) {
        QElapsedTimer clock;
        clock.start();
        // Laying out and writing are timed as one. The start date is the earliest that
        // expenseReply gives, so it cuts off no row.
        const core::pdf::Report report =
            finances::buildDepenseReport(depenses, QDate(2024, 1, 1), std::nullopt, core::format::Money());
        const auto pdf = report.toPdf();
        expenseReport.append(clock.nsecsElapsed() / 1e6);
        // The page count is read once the sample is taken, so asking for it costs the figure
        // nothing.
        expensePages = report.pageCount();
        if (!pdf)
            return 1;
        clock.restart();
        finances::CasSocialReportFilters filters;
        filters.church = kChurch;
        filters.today = QDate::currentDate();
        const core::pdf::Report casReport = finances::buildCasSocialReport(cases, filters);
        const auto casPdf = casReport.toPdf();
        socialReport.append(clock.nsecsElapsed() / 1e6);
        socialPages = casReport.pageCount();
        if (!casPdf)
            return 1;
    }
    std::fprintf(g_out, "expense report, 5,000 rows, %d pages: %.0f ms (limit 3000)\n", expensePages,
                 median(expenseReport));
    std::fprintf(g_out, "social case report, 5,000 rows, %d pages: %.0f ms (limit 3000)\n", socialPages,
                 median(socialReport));
    server.stop();
    return 0;
}
