/*
 * Runs the statistics page inside a main window against a scripted server and checks what it
 * shows: cards, legend, pie, error text and layout. Cases that open the page build a TestEnv
 * first, queue the replies for the first load, and create StatsScreen last, because the page is
 * already loading once the driver exists. Replies arrive through the event loop, so the checks
 * wait with the QTRY macros before they read the page. Totals and distribution come from two
 * separate scripts, and many cases turn on how the page combines, orders or rejects the two
 * replies.
 */
#include "accounts/TableauDeBordScreen.h"
#include "accounts/TableauDeBordWidgets.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/ui/PieChart.h"
#include "core/ui/StatCard.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include <limits>

using accounts::TableauDeBordScreen;
using standin::ScriptedReply;

namespace {

// The accents and blanks matter: the encoding tests compare the exact bytes this name becomes in a
// query.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// Script names double as route keys: the same strings queue replies, hold requests and look up
// what the server received. This one gives the member totals, the next one the men, women and
// children.
const QString kStats = QStringLiteral("tableau_de_bord.php");
const QString kSplit = QStringLiteral("decompte.php");

// Base class first, then page: the driver must own the window before top() can be asked for the
// screen. The pointer is borrowed and is null if the top page is of another type, so it must not
// be used after the driver is gone.
struct StatsScreen : PageDriver {
    TableauDeBordScreen* page;

    // The default width of 950 lies above the 600 limit for stacked cards, so tests that don't
    // care about layout run with the grid.
    explicit StatsScreen(const QString& church = kBethel, int width = 950)
        : PageDriver(
              std::make_unique<app::MainWindow>(new TableauDeBordScreen(core::SessionChurch::named(church))),
              {width, 800}),
          page(qobject_cast<TableauDeBordScreen*>(top()))
    {
    }
    // Both conditions are needed: a page may still be loading while an area is visible, and a page
    // that has finished with an error is idle but hides its data. The scroll area is found by
    // object name, so renaming it in the page breaks this lookup.
    bool showsData() const
    {
        return !page->isBusy() && page->findChild<QScrollArea*>(QStringLiteral("statsData"))->isVisible();
    }
    // A hidden label counts as no error, so text left over from an earlier failure is not
    // reported.
    QString error() const
    {
        auto* label = page->findChild<QLabel*>(QStringLiteral("errorText"));
        return label->isVisible() ? label->text() : QString();
    }
    QPushButton* retry() const { return page->findChild<QPushButton*>(QStringLiteral("retryButton")); }
    QList<core::ui::StatCard*> cards() const { return page->findChildren<core::ui::StatCard*>(); }
    // Finds a card by its exact caption and returns the value as displayed text, not as a number.
    QString figure(const QString& label) const
    {
        for (auto* card : cards()) {
            if (card->text() == label)
                return card->value();
        }
        // A marker rather than an empty string, so a missing card fails the comparison with a
        // readable cause and can't pass for a card with no value.
        return QStringLiteral("<absent>");
    }
    // Joins name and share with one blank, as in "Hommes 75.0%". The order is that of the widgets'
    // child list, which the expected lists in the tests rely on.
    QStringList legend() const
    {
        QStringList shown;
        for (auto* item : page->findChildren<accounts::TableauDeBordLegendItem*>())
            shown.append(item->label() + QLatin1Char(' ') + item->percentage());
        return shown;
    }
    // Reads the raw slice values given to the chart, in series order, so the tests can see shares
    // before they are rounded for the legend.
    QList<qreal> pieValues() const
    {
        QList<qreal> values;
        for (QPieSlice* slice : page->findChild<core::ui::PieChart*>()->series()->slices())
            values.append(slice->value());
        return values;
    }
    // Distinct columns and rows the cards sit in.
    QPair<int, int> gridShape() const
    {
        // Sets collapse equal coordinates: six cards in two columns have 2 distinct x and 3
        // distinct y, giving {2, 3}. Positions are relative to the parent widget, so the count
        // holds only while the cards share one parent.
        QSet<int> xs;
        QSet<int> ys;
        for (auto* card : cards()) {
            xs.insert(card->x());
            ys.insert(card->y());
        }
        return {int(xs.size()), int(ys.size())};
    }
};

// Pastes the data in as raw JSON text without checking it, so callers can also wrap odd values.
// The argument must include its own braces: "{}" becomes {"success":true,"data":{}}.
QByteArray envelope(const QByteArray& data)
{
    return R"({"success":true,"data":)" + data + "}";
}

// The three numbers are written independently and need not add up. totals(7, 3, 4) gives the data
// {"total_fideles":7,"total_baptises":3,"total_non_baptises":4}.
QByteArray totals(int fideles, int baptises, int nonBaptises)
{
    return envelope(QStringLiteral(R"({"total_fideles":%1,"total_baptises":%2,"total_non_baptises":%3})")
                        .arg(fideles)
                        .arg(baptises)
                        .arg(nonBaptises)
                        .toUtf8());
}

// Same scheme for the distribution script: split(3, 1, 0) gives
// {"hommes":3,"femmes":1,"enfants":0} inside the success envelope.
QByteArray split(int hommes, int femmes, int enfants)
{
    return envelope(QStringLiteral(R"({"hommes":%1,"femmes":%2,"enfants":%3})")
                        .arg(hommes)
                        .arg(femmes)
                        .arg(enfants)
                        .toUtf8());
}

// The demo church's member register, as its list script gives it.
QJsonArray demoMembers(TestEnv& env)
{
    // The optional separates "no reply yet" from a reply that came back with an error or an empty
    // body.
    std::optional<core::Reply> got;
    env.backend().get(
        QStringLiteral("listeFideles.php"),
        {{QStringLiteral("nom_eglise"), kBethel}, {QStringLiteral("typeAdmin"), QStringLiteral("ULMARO")}},
        nullptr, [&got](const core::Reply& reply) { got = reply; });
    // qWaitFor runs the event loop, without which the callback could not fire. After 5 seconds the
    // result is an empty array, which the caller has to check.
    if (!QTest::qWaitFor([&got] { return got.has_value(); }, 5000))
        return QJsonArray();
    // A body that is not a JSON array also yields an empty array here, so a failed request and an
    // empty register look the same to the caller.
    return QJsonDocument::fromJson(got->body).array();
}

// A reply as the table writes it: a status and a body, or status 0 for a dropped connection.
ScriptedReply answer(int status, const QByteArray& body)
{
    // 0 is free to mean a dropped connection because it is not an HTTP status. The body is ignored
    // in that case.
    return status == 0 ? ScriptedReply::drop() : ScriptedReply::respond(status, body);
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data fills
// the table for the slot of the same name without that ending, which then runs once per row;
// columns are fetched by name and type, so both halves must change together.
class StatisticsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // The demo church's figures: the stand-in counts them from its member register.
    void showsTheDemoFigures()
    {
        TestEnv env(true);
        // The expected numbers are counted from the register itself, so the test survives a change
        // in the demo members. The register must not be empty, or zeros would be compared with
        // zeros.
        const QJsonArray members = demoMembers(env);
        QVERIFY(!members.isEmpty());
        // Compares text exactly. A member without the key reads as an empty string and is left out
        // of the count.
        const auto count = [&members](const QString& key, const QString& value) {
            return qint64(std::count_if(members.begin(), members.end(), [&](const QJsonValue& m) {
                return m.toObject().value(key).toString() == value;
            }));
        };
        const qint64 hommes = count(QStringLiteral("civilite"), QStringLiteral("Homme"));
        const qint64 femmes = count(QStringLiteral("civilite"), QStringLiteral("Femme"));
        const qint64 enfants = count(QStringLiteral("civilite"), QStringLiteral("Enfant"));
        // The base for the shares is the sum of the three groups, not members.size(): a member
        // with some other civilite counts in the total card but not in the percentages. The name
        // hides the split() helper within this function.
        const qint64 split = hommes + femmes + enfants;

        StatsScreen screen;
        // The load begins without any call from the test. The wait on the next line then lets both
        // replies arrive.
        QVERIFY(screen.page->isBusy());
        QTRY_VERIFY(screen.showsData());
        QCOMPARE(screen.figure(QStringLiteral("Total Fidèles")), QString::number(members.size()));
        QCOMPARE(screen.figure(QStringLiteral("Total Hommes")), QString::number(hommes));
        QCOMPARE(screen.figure(QStringLiteral("Total Femmes")), QString::number(femmes));
        QCOMPARE(screen.figure(QStringLiteral("Total Enfants")), QString::number(enfants));
        QCOMPARE(screen.figure(QStringLiteral("Total Baptisés")),
                 QString::number(count(QStringLiteral("baptise"), QStringLiteral("Oui"))));
        QCOMPARE(screen.figure(QStringLiteral("Total Non-Baptisés")),
                 QString::number(count(QStringLiteral("baptise"), QStringLiteral("Non"))));
        QCOMPARE(
            screen.legend(),
            (QStringList{QStringLiteral("Hommes ") + TableauDeBordScreen::percentageText(hommes, split),
                         QStringLiteral("Femmes ") + TableauDeBordScreen::percentageText(femmes, split),
                         QStringLiteral("Enfants ") + TableauDeBordScreen::percentageText(enfants, split)}));
        // The cards keep their order.
        QStringList labels;
        for (auto* card : screen.cards())
            labels.append(card->text());
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("Total Fidèles"), QStringLiteral("Total Hommes"),
                              QStringLiteral("Total Femmes"), QStringLiteral("Total Enfants"),
                              QStringLiteral("Total Baptisés"), QStringLiteral("Total Non-Baptisés")}));
    }

    // The stand-in's scripts: a church without members has zeros; no church is a clean error.
    void standinAnswers()
    {
        TestEnv env(true);
        // Takes a query that is already percent-encoded, so a test decides the exact bytes sent,
        // and turns the asynchronous call into a plain return value.
        const auto fetch = [&env](const QString& path, const QByteArray& query) {
            std::optional<core::Reply> got;
            env.backend().get(env.backend().urlWithEncodedQuery(path, query), nullptr,
                              [&got](const core::Reply& reply) { got = reply; });
            // On failure QTRY_VERIFY executes a bare return, which would not compile in a lambda
            // that returns a Reply. The inner void lambda absorbs it; the failure is still
            // recorded and the next line hands back a default Reply.
            [&] { QTRY_VERIFY(got.has_value()); }();
            return got.value_or(core::Reply{});
        };
        // The query decodes to "Église inconnue", a name that is well formed but has no members,
        // so the answer is a success with zeros.
        const core::Reply unknown = fetch(kSplit, "church_name=%C3%89glise%20inconnue");
        QCOMPARE(unknown.status.value_or(0), 200);
        // Compared byte by byte, so key order and the lack of blanks count as well as the values.
        QCOMPARE(unknown.body, QByteArray(R"({"success":true,"data":{"hommes":0,"femmes":0,"enfants":0}})"));
        const core::Reply none = fetch(kStats, QByteArray());
        // A reply without a status never got an HTTP answer. Checking this first prints the
        // transport error instead of a bare mismatch between 0 and 400.
        QVERIFY2(none.status, qPrintable(none.errorText));
        QCOMPARE(none.status.value_or(0), 400);
        const QJsonObject error = QJsonDocument::fromJson(none.body).object();
        // Comparing with QJsonValue(false) demands a real JSON boolean. toBool() would also give
        // false for a missing key or for text.
        QCOMPARE(error.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(!error.value(QStringLiteral("message")).toString().isEmpty());
    }

    // Each church name reaches both scripts as a URI component: a blank is %20, never "+".
    void churchNameIsEncoded_data()
    {
        QTest::addColumn<QString>("church");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("accents and blanks")
            << kBethel << QByteArray("church_name=%C3%89glise%20Locale%20de%20Bethel");
        // Each reserved sign would change the query if sent raw: "&" and "=" split parameters, "#"
        // starts the fragment, and "+" is often read as a blank. The apostrophe, brackets, "!",
        // "*" and "~" stay as they are.
        QTest::newRow("reserved characters") << QStringLiteral("A+B=C&D#1 l'(ami)!*~")
                                             << QByteArray("church_name=A%2BB%3DC%26D%231%20l'(ami)!*~");
    }

    void churchNameIsEncoded()
    {
        QFETCH(QString, church);
        QFETCH(QByteArray, query);
        TestEnv env;
        StatsScreen screen(church);
        QTRY_VERIFY(screen.showsData());
        for (const QString& path : {kStats, kSplit}) {
            const auto request = env.server().lastRequest(path);
            // There may be no such request, so this must come before the accesses below.
            QVERIFY(request);
            QCOMPARE(request->method, QStringLiteral("GET"));
            // The raw query shows the encoding on the wire, and equality also rules out extra
            // parameters. The decoded value on the next line shows that the name survives the
            // round trip.
            QCOMPARE(request->rawQuery, query);
            QCOMPARE(request->query.value(0).second, church);
        }
        // A church the backend does not know has only zeros.
        if (church != kBethel)
            QCOMPARE(screen.figure(QStringLiteral("Total Fidèles")), QStringLiteral("0"));
    }

    // Without a real church the page asks nothing (zeros would look like real figures) and says why,
    // also when "Réessayer" is pressed.
    void missingChurchSendsNothing_data()
    {
        QTest::addColumn<QString>("church");
        QTest::newRow("shell placeholder") << QStringLiteral("Non spécifié");
        QTest::newRow("loading placeholder") << QStringLiteral("Chargement...");
        QTest::newRow("unavailable placeholder") << QStringLiteral("Nom d'église non disponible");
        QTest::newRow("empty") << QString();
        // Two blanks are not an empty string, so this row fails if the page tests only for
        // emptiness without trimming.
        QTest::newRow("blank") << QStringLiteral("  ");
    }

    void missingChurchSendsNothing()
    {
        QFETCH(QString, church);
        TestEnv env;
        // Read before the screen exists, so a request started while the page is being built would
        // be noticed too.
        const int before = env.requestsStarted();
        StatsScreen screen(church);
        const QString message =
            QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.");
        QTRY_COMPARE(screen.error(), message);
        QVERIFY(!screen.page->isBusy());
        QVERIFY(!screen.showsData());
        QTest::mouseClick(screen.retry(), Qt::LeftButton);
        // The same text was already on show before the click, so this line alone proves little;
        // the counters below show that the press sent nothing.
        QTRY_COMPARE(screen.error(), message);
        // Two views of the same rule: requests started on the client side, including any still
        // under way, and requests that reached the server for each script.
        QCOMPARE(env.requestsStarted(), before);
        QCOMPARE(env.requestCount(kStats), 0);
        QCOMPARE(env.requestCount(kSplit), 0);
    }

    // Both requests leave before either reply is read, and the page waits for both: a reply held
    // back keeps the page busy and the other reply unused until it comes.
    void bothRequestsLeaveTogether()
    {
        TestEnv env;
        env.server().scriptNext(kStats, ScriptedReply::respond(200, totals(7, 3, 4)));
        env.server().scriptNext(kSplit, ScriptedReply::respond(200, split(2, 3, 2)));
        // Only the distribution is held, so the totals reply can come back alone and show whether
        // the page uses it too early.
        env.server().holdNext(kSplit);
        // Created before the screen, so that no ended request is missed in the count.
        QSignalSpy answered(&env.backend(), &core::BackendClient::requestEnded);

        StatsScreen screen;
        QTRY_COMPARE(env.server().heldCount(kSplit), 1);
        // The two travel on connections of their own: the other may reach the server a moment later.
        QTRY_COMPARE(env.requestCount(kStats), 1);
        QCOMPARE(env.requestCount(kSplit), 1);
        // The one ended request is the totals, since the distribution is still held. Its 7 members
        // must not appear yet, so the figures below are still 0.
        QTRY_COMPARE(answered.count(), 1);
        QVERIFY(screen.page->isBusy());
        QCOMPARE(screen.page->figures().totalFideles, 0);
        QCOMPARE(screen.page->figures().hommes, 0);

        QVERIFY(env.server().release(kSplit));
        QTRY_VERIFY(screen.showsData());
        QCOMPARE(screen.page->figures().totalFideles, 7);
        QCOMPARE(screen.page->figures().hommes, 2);
    }

    // A load started while another runs wins: the replies of the older load are dropped whether they
    // come before or after those of the newer one.
    void onlyTheLatestLoadApplies_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older replies after the newer") << false;
        QTest::newRow("older replies before the newer") << true;
    }

    void onlyTheLatestLoadApplies()
    {
        QFETCH(bool, olderFirst);
        TestEnv env;
        standin::Server& server = env.server();
        // Counts the replies of both loads, so the test can tell when a reply that leaves no trace
        // on the page has nevertheless arrived.
        QSignalSpy answered(&env.backend(), &core::BackendClient::requestEnded);
        for (const QString& path : {kStats, kSplit})
            server.holdNext(path);
        server.scriptNext(kStats, ScriptedReply::respond(200, totals(1, 1, 0)));
        server.scriptNext(kSplit, ScriptedReply::respond(200, split(1, 0, 0)));
        StatsScreen screen;
        // Both older requests must have reached the server before new replies are queued.
        // Otherwise the newer load could take the replies meant for the older one, and the figures
        // would no longer tell the loads apart.
        QTRY_COMPARE(server.heldCount(kStats) + server.heldCount(kSplit), 2);

        // To let the older replies come first, the newer requests have to be held as well. In the
        // other case they pass straight through while the older pair stays held.
        if (olderFirst) {
            for (const QString& path : {kStats, kSplit})
                server.holdNext(path);
        }
        server.scriptNext(kStats, ScriptedReply::respond(200, totals(9, 5, 4)));
        server.scriptNext(kSplit, ScriptedReply::respond(200, split(3, 4, 2)));
        // Started directly while the first load is pending. From here on 9 members and 3 men mark
        // the newer load, 1 and 1 the older.
        screen.page->fetchDashboardData(core::SessionChurch::named(kBethel));
        QVERIFY(screen.page->isBusy());

        if (olderFirst) {
            // Two held requests per load, four in all; releasing before the newer pair is held
            // would leave the order open.
            QTRY_COMPARE(server.heldCount(kStats) + server.heldCount(kSplit), 4);
            // The oldest held request of each route is the older load's.
            QVERIFY(server.release(kStats));
            QVERIFY(server.release(kSplit));
            // Both older replies have now ended, yet the page stays busy with figures at 0: they
            // were dropped rather than shown for a moment.
            QTRY_COMPARE(answered.count(), 2);
            QVERIFY(screen.page->isBusy());
            QCOMPARE(screen.page->figures().totalFideles, 0);
            QVERIFY(server.release(kStats));
            QVERIFY(server.release(kSplit));
            QTRY_VERIFY(screen.showsData());
        } else {
            QTRY_VERIFY(screen.showsData());
            QCOMPARE(screen.page->figures().totalFideles, 9);
            QVERIFY(server.release(kStats));
            QVERIFY(server.release(kSplit));
            // Waits for the older pair to end after the newer figures are on show. Without this
            // wait the final checks could run before the late replies had a chance to overwrite
            // anything.
            QTRY_COMPARE(answered.count(), 4);
        }
        // Common to both orders: the newer load's figures stand.
        QVERIFY(screen.showsData());
        QCOMPARE(screen.page->figures().totalFideles, 9);
        QCOMPARE(screen.page->figures().hommes, 3);
        QCOMPARE(screen.figure(QStringLiteral("Total Fidèles")), QStringLiteral("9"));
    }

    // Shares are of men + women + children (not of the member total), with one decimal and a point.
    void percentages_data()
    {
        QTest::addColumn<int>("hommes");
        QTest::addColumn<int>("femmes");
        QTest::addColumn<int>("enfants");
        QTest::addColumn<QStringList>("legend");
        QTest::addColumn<QList<qreal>>("pie");
        // Builds the legend in the order and form that StatsScreen::legend() returns, so the two
        // lists compare directly.
        const auto rows = [](const char* h, const char* f, const char* e) {
            return QStringList{QStringLiteral("Hommes ") + QLatin1String(h),
                               QStringLiteral("Femmes ") + QLatin1String(f),
                               QStringLiteral("Enfants ") + QLatin1String(e)};
        };
        // The sum is 0 here, so the shares must be defined as 0 and not come from a division by
        // zero.
        QTest::newRow("nobody") << 0 << 0 << 0 << rows("0.0%", "0.0%", "0.0%") << QList<qreal>{0, 0, 0};
        // Each share is rounded by itself, so the legend adds up to 99.9%; nothing is adjusted to
        // reach 100. The pie keeps the unrounded thirds.
        QTest::newRow("one each") << 1 << 1 << 1 << rows("33.3%", "33.3%", "33.3%")
                                  << QList<qreal>{100.0 / 3, 100.0 / 3, 100.0 / 3};
        // 2 of 3 is 66.666..., shown as 66.7%: the last digit is rounded, not cut off.
        QTest::newRow("no children") << 1 << 2 << 0 << rows("33.3%", "66.7%", "0.0%")
                                     << QList<qreal>{100.0 / 3, 200.0 / 3, 0};
        QTest::newRow("children only")
            << 0 << 0 << 5 << rows("0.0%", "0.0%", "100.0%") << QList<qreal>{0, 0, 100};
        QTest::newRow("quarters") << 1 << 1 << 2 << rows("25.0%", "25.0%", "50.0%")
                                  << QList<qreal>{25, 25, 50};
    }

    void percentages()
    {
        QFETCH(int, hommes);
        QFETCH(int, femmes);
        QFETCH(int, enfants);
        QFETCH(QStringList, legend);
        QFETCH(QList<qreal>, pie);
        TestEnv env;
        // The member total says 100 whatever the split: the shares never use it.
        env.server().scriptNext(kStats, ScriptedReply::respond(200, totals(100, 60, 40)));
        env.server().scriptNext(kSplit, ScriptedReply::respond(200, split(hommes, femmes, enfants)));
        StatsScreen screen;
        QTRY_VERIFY(screen.showsData());
        QCOMPARE(screen.legend(), legend);
        const QList<qreal> values = screen.pieValues();
        // Guards the index loop below, which reads three entries from each list.
        QCOMPARE(values.size(), 3);
        // The slices are compared as unrounded shares with a small absolute tolerance. A third
        // rounded to 33.3 would be off by about 0.03 and fail, while a plain relative comparison
        // suits the expected zeros badly.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(qAbs(values[i] - pie[i]) < 1e-9, qPrintable(QString::number(values[i])));
        QCOMPARE(screen.figure(QStringLiteral("Total Fidèles")), QStringLiteral("100"));
    }

    // A figure is its text form read as a whole decimal number; anything else counts as 0.
    void figureValues_data()
    {
        // Holds one JSON member without braces; figureValues() adds them. This lets the "missing"
        // row put a different key in its place.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << QByteArray(R"("total_fideles":12)") << QStringLiteral("12");
        QTest::newRow("digit text") << QByteArray(R"("total_fideles":"12")") << QStringLiteral("12");
        // 12.0 is equal to a whole number and has the text form "12", so it is accepted.
        QTest::newRow("integral real") << QByteArray(R"("total_fideles":12.0)") << QStringLiteral("12");
        // Not shortened to 12: its text "12.5" is no whole number, so the figure becomes 0.
        QTest::newRow("fraction") << QByteArray(R"("total_fideles":12.5)") << QStringLiteral("0");
        QTest::newRow("decimal comma") << QByteArray(R"("total_fideles":"12,5")") << QStringLiteral("0");
        QTest::newRow("letters") << QByteArray(R"("total_fideles":"douze")") << QStringLiteral("0");
        QTest::newRow("empty text") << QByteArray(R"("total_fideles":"")") << QStringLiteral("0");
        QTest::newRow("null") << QByteArray(R"("total_fideles":null)") << QStringLiteral("0");
        QTest::newRow("missing") << QByteArray(R"("autre":1)") << QStringLiteral("0");
        // Seven digits come out plain, without group separators or an exponent.
        QTest::newRow("large") << QByteArray(R"("total_fideles":1234567)") << QStringLiteral("1234567");
    }

    void figureValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        TestEnv env;
        // Only the totals are scripted; the distribution gets the server's ordinary answer, which
        // has no effect on the card checked here.
        env.server().scriptNext(kStats, ScriptedReply::respond(200, envelope("{" + json + "}")));
        StatsScreen screen;
        QTRY_VERIFY(screen.showsData());
        QCOMPARE(screen.figure(QStringLiteral("Total Fidèles")), shown);
    }

    // Counts far beyond any church, or below zero, stay in a range where the page's sums cannot
    // overflow: the shares still come out right.
    void outOfRangeCounts_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The value expected for each of the three groups after the page has brought it into
        // range. Rows use equal groups, so one number and one share describe the whole legend.
        QTest::addColumn<qint64>("each");
        QTest::addColumn<QString>("share");
        const QByteArray largest = QByteArray::number(std::numeric_limits<qint64>::max());
        // Quoted, so the counts arrive as text. Each is capped at kMaxFigure, and three equal
        // counts give a third each, hence 33.3%.
        QTest::newRow("largest numbers as text")
            << QByteArray(R"({"hommes":")" + largest + R"(","femmes":")" + largest + R"(","enfants":")" +
                          largest + R"("})")
            << TableauDeBordScreen::kMaxFigure << QStringLiteral("33.3%");
        // 2^62: three of them are past the qint64 limit.
        const QByteArray huge = QByteArray::number(qint64(1) << 62);
        QTest::newRow("huge numbers")
            << QByteArray(R"({"hommes":)" + huge + R"(,"femmes":)" + huge + R"(,"enfants":)" + huge + "}")
            << TableauDeBordScreen::kMaxFigure << QStringLiteral("33.3%");
        // Values below zero become 0, so the sum is 0 and the shares read 0.0%. The text value is
        // the smallest qint64, which has no positive counterpart in that type.
        QTest::newRow("negative") << QByteArray(
                                         R"({"hommes":-5,"femmes":"-9223372036854775808","enfants":-1})")
                                  << qint64(0) << QStringLiteral("0.0%");
    }

    void outOfRangeCounts()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, each);
        QFETCH(QString, share);
        TestEnv env;
        env.server().scriptNext(kStats, ScriptedReply::respond(200, totals(1, 1, 0)));
        env.server().scriptNext(kSplit, ScriptedReply::respond(200, envelope(json)));
        StatsScreen screen;
        QTRY_VERIFY(screen.showsData());
        // Checks the stored figures as well as the legend: equal shares alone would not show which
        // value the counts were capped to.
        const TableauDeBordScreen::Figures& figures = screen.page->figures();
        QCOMPARE(figures.hommes, each);
        QCOMPARE(figures.femmes, each);
        QCOMPARE(figures.enfants, each);
        QCOMPARE(screen.legend(),
                 (QStringList{QStringLiteral("Hommes ") + share, QStringLiteral("Femmes ") + share,
                              QStringLiteral("Enfants ") + share}));
    }

    void failures_data()
    {
        QTest::addColumn<int>("statsStatus");
        QTest::addColumn<QByteArray>("statsBody");
        QTest::addColumn<int>("splitStatus");
        QTest::addColumn<QByteArray>("splitBody");
        QTest::addColumn<QString>("shown");
        // True where the totals reply was good and had been applied before the distribution
        // failed. failures() then expects 40 instead of 0.
        QTest::addColumn<bool>("totalsKept");

        const QByteArray goodTotals = totals(40, 30, 10);
        const QByteArray goodSplit = split(10, 20, 10);
        const QString prefix = QStringLiteral("Une erreur est survenue: ");
        const QString unexpected = prefix + QStringLiteral("Réponse du serveur inattendue : ");

        // The body is a valid success on purpose: the status alone must make the load fail, and
        // the "stats" or "distribution" in the text tells which request it was.
        QTest::newRow("totals status 500")
            << 500 << goodTotals << 200 << goodSplit
            << prefix + QStringLiteral("Exception: Erreur serveur stats: 500. Veuillez réessayer.") << false;
        QTest::newRow("totals status 400")
            << 400 << goodTotals << 200 << goodSplit
            << prefix + QStringLiteral("Exception: Erreur serveur stats: 400. Veuillez réessayer.") << false;
        QTest::newRow("distribution status 404")
            << 200 << goodTotals << 404 << goodSplit
            << prefix + QStringLiteral("Exception: Erreur serveur distribution: 404. Veuillez réessayer.")
            << true;
        // A refusal with a message shows the server's own sentence, without the advice to retry
        // that the status errors add.
        QTest::newRow("totals refused with a message")
            << 200 << QByteArray(R"({"success":false,"message":"Église inconnue."})") << 200 << goodSplit
            << prefix + QStringLiteral("Exception: Église inconnue.") << false;
        QTest::newRow("totals refused without a message")
            << 200 << QByteArray(R"({"success":false})") << 200 << goodSplit
            << prefix + QStringLiteral("Exception: Erreur lors du chargement des stats générales.") << false;
        // The text "true" is not the boolean true, so this counts as a refusal, and the 3 members
        // in the body are ignored.
        QTest::newRow("totals success as text")
            << 200 << QByteArray(R"({"success":"true","data":{"total_fideles":3}})") << 200 << goodSplit
            << prefix + QStringLiteral("Exception: Erreur lors du chargement des stats générales.") << false;
        QTest::newRow("distribution refused with a message")
            << 200 << goodTotals << 200 << QByteArray(R"({"success":false,"message":"Aucun décompte."})")
            << prefix + QStringLiteral("Exception: Aucun décompte.") << true;
        // A null message is treated like an absent one and gives the default sentence, whereas the
        // number 42 in a later row is reported as a malformed reply.
        QTest::newRow("distribution refused, message null")
            << 200 << goodTotals << 200 << QByteArray(R"({"success":false,"message":null})")
            << prefix + QStringLiteral("Exception: Erreur lors du chargement de la distribution.") << true;
        QTest::newRow("data missing")
            << 200 << QByteArray(R"({"success":true})") << 200 << goodSplit
            << unexpected + QStringLiteral("« data » : un objet était attendu.") << false;
        QTest::newRow("data not an object")
            << 200 << goodTotals << 200 << QByteArray(R"({"success":true,"data":[1,2,3]})")
            << unexpected + QStringLiteral("« data » : un objet était attendu.") << true;
        QTest::newRow("message not a text")
            << 200 << QByteArray(R"({"success":false,"message":42})") << 200 << goodSplit
            << unexpected + QStringLiteral("« message » : un texte était attendu, reçu un nombre.") << false;
        QTest::newRow("body an array")
            << 200 << QByteArray("[]") << 200 << goodSplit
            << unexpected + QStringLiteral("un objet JSON était attendu, reçu une liste.") << false;
        // A lost connection has its own sentence and, unlike the errors above, no "Exception: "
        // part.
        QTest::newRow("totals dropped")
            << 0 << QByteArray() << 200 << goodSplit
            << prefix + QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet.")
            << false;
        // A request that failed wins over a reply that did come back.
        QTest::newRow("distribution dropped, totals 500")
            << 500 << goodTotals << 0 << QByteArray()
            << prefix + QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet.")
            << false;
    }

    void failures()
    {
        QFETCH(int, statsStatus);
        QFETCH(QByteArray, statsBody);
        QFETCH(int, splitStatus);
        QFETCH(QByteArray, splitBody);
        QFETCH(QString, shown);
        QFETCH(bool, totalsKept);
        TestEnv env;
        env.server().scriptNext(kStats, answer(statsStatus, statsBody));
        env.server().scriptNext(kSplit, answer(splitStatus, splitBody));
        StatsScreen screen;
        QTRY_COMPARE(screen.error(), shown);
        QVERIFY(!screen.page->isBusy());
        QVERIFY(screen.retry()->isVisible());
        // Totals that were kept in the figures are still not shown: the error takes the place of
        // the whole data area.
        QVERIFY(!screen.showsData());
        // The stored error must agree with the label, so code that asks the page sees the same
        // text as the user.
        QCOMPARE(screen.page->errorText(), std::optional<QString>(shown));
        // Totals read before the distribution failed stay; the distribution is never half-read.
        QCOMPARE(screen.page->figures().totalFideles, totalsKept ? 40 : 0);
        QCOMPARE(screen.page->figures().hommes, 0);
    }

    void bodyNotJson()
    {
        TestEnv env;
        // Status 200 with HTML: the request itself succeeds, so the error has to come from parsing
        // the body.
        env.server().scriptNext(kStats, ScriptedReply::respond(200, "<html>Erreur</html>", "text/html"));
        StatsScreen screen;
        QTRY_VERIFY(!screen.error().isEmpty());
        // Only the start is fixed, because the rest is the JSON parser's own wording.
        QVERIFY2(screen.error().startsWith(
                     QStringLiteral("Une erreur est survenue: Réponse du serveur illisible : ")),
                 qPrintable(screen.error()));
        // The parser's own sentence already ends: the page adds no second full stop.
        QVERIFY2(screen.error().endsWith(QLatin1Char('.')) && !screen.error().contains(QStringLiteral("..")),
                 qPrintable(screen.error()));
    }

    // "Réessayer" loads again with the same church; the next good replies show the figures.
    void retryLoadsAgain()
    {
        TestEnv env(true);
        // Covers a single request, so the retry gets the server's normal answer from the demo
        // register.
        env.server().scriptNext(kStats, ScriptedReply::respond(500, "{}"));
        StatsScreen screen;
        QTRY_VERIFY(screen.retry()->isVisible());
        // Forgets the first load, so the requests found at the end can only come from the retry.
        env.server().clearRequests();
        QTest::mouseClick(screen.retry(), Qt::LeftButton);
        QVERIFY(screen.page->isBusy());
        QTRY_VERIFY(screen.showsData());
        QCOMPARE(screen.figure(QStringLiteral("Total Fidèles")), QString::number(demoMembers(env).size()));
        // A good load must clear the stored error, not merely hide its label.
        QCOMPARE(screen.page->errorText(), std::nullopt);
        QCOMPARE(env.server().lastRequest(kStats)->rawQuery,
                 QByteArray("church_name=%C3%89glise%20Locale%20de%20Bethel"));
        // Only the totals had failed, but the retry asks for the distribution again too.
        QVERIFY(env.server().lastRequest(kSplit));
    }

    // The page's refresh action (its button, or F5) loads both figures again.
    void refreshAction_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("F5") << true;
    }

    void refreshAction()
    {
        QFETCH(bool, byKey);
        TestEnv env;
        StatsScreen screen;
        QTRY_VERIFY(screen.showsData());
        env.server().clearRequests();
        // Queued after the first load has finished, so it goes to the refresh: 3 of 3 + 1 + 0 is
        // 75.0%, the share awaited below.
        env.server().scriptNext(kSplit, ScriptedReply::respond(200, split(3, 1, 0)));
        if (byKey) {
            // Gives the window and the page the keyboard before the key is sent, as F5 acts on the
            // page in use.
            screen.window()->activateWindow();
            screen.page->setFocus();
            QTest::keyClick(screen.page, Qt::Key_F5);
        } else {
            QTest::mouseClick(screen.page->findChild<QToolButton*>(QStringLiteral("refreshButton")),
                              Qt::LeftButton);
        }
        QTRY_VERIFY(env.server().lastRequest(kStats) && env.server().lastRequest(kSplit));
        // value(0) gives an empty string if the legend has no entry yet, so the wait can go on,
        // where an index access would assert.
        QTRY_COMPARE(screen.legend().value(0), QStringLiteral("Hommes 75.0%"));
    }

    // Stacked cards up to a window of 600; a grid beyond, of 1 to 3 columns by the grid's width.
    void wideAndNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("columns");
        QTest::newRow("600") << 600 << false << 1;
        // One pixel past the limit the page is already wide, but the grid has room for just one
        // column. Mode and column count are therefore checked apart.
        QTest::newRow("601") << 601 << true << 1;
        QTest::newRow("800") << 800 << true << 2;
        QTest::newRow("1200") << 1200 << true << 3;
    }

    void wideAndNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, columns);
        TestEnv env;
        StatsScreen screen(kBethel, width);
        QTRY_VERIFY(screen.showsData());
        // The layout may settle after the data appears, so mode and columns are waited for. Once
        // the columns are right, the rows can be compared at once.
        QTRY_COMPARE(screen.page->isWide(), wide);
        QTRY_COMPARE(screen.gridShape().first, columns);
        // Six cards fill the grid without gaps: 1, 2 or 3 columns give 6, 3 or 2 rows. A column
        // count that does not divide 6 would need rounding up here.
        QCOMPARE(screen.gridShape().second, 6 / columns);
        for (auto* card : screen.cards()) {
            // In the grid every cell is at least twice as wide as high; no card is cut.
            QVERIFY(card->height() >= card->sizeHint().height());
            // A wide card must be at least half as high as it is wide: 300 across needs 150 or
            // more. The integer division rounds down, which allows for an odd width.
            if (wide)
                QVERIFY(card->height() >= card->width() / 2);
        }
    }
};

// Supplies main() with the application object that widgets need. The .moc include must follow the
// class because Q_OBJECT is used in a .cpp file, so the generated meta-object code needs the
// definition above it.
QTEST_MAIN(StatisticsTest)
#include "tst_statistics.moc"
