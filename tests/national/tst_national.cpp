/*
 * Drives the national bureau's pages against a scripted HTTP server and checks what they show,
 * what they send and how they word a failure. A page test builds a TestEnv, queues replies by path
 * with scriptNext before the page exists, then makes the page inside a PageDriver or Screen and
 * polls its state with the QTRY macros, since replies come in through the event loop. Queued
 * replies are used up in order, after which the server answers from its own data, so a retry after
 * one scripted failure can succeed. Other tests skip the pages and call the parallel readers and
 * the diagnostics directly, comparing standard output byte for byte with that of a plain
 * one-by-one reading.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "national/CardListBody.h"
#include "national/EgliseListScreen.h"
#include "national/EgliseListScreenJeunes.h"
#include "national/ListeEffectifsScreenBN.h"
#include "national/ListeMembresComiteBN.h"
#include "national/ListeMembresDuBureau.h"
#include "national/ListePasteurs.h"
#include "national/MembreCard.h"
#include "national/MembreId.h"
#include "national/NationalKit.h"
#include "national/ParallelRead.h"
#include "national/PersonListPage.h"
#include "national/SaisieMembreBureau.h"
#include "national/SearchPage.h"
#include "national/TableauDeBord.h"
#include "national/TableauDeBordScreenBN.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/StaggeredColumn.h"
#include "support/Images.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

using standin::ScriptedReply;

namespace {

// Both names are in the demo church list. Signing in as Sion makes the list pages start on that
// church, and Canaan serves as the other one to switch to. The path below is the key under which
// the church list is scripted and counted.
const QString kSion = QStringLiteral("Église Locale de Sion");
const QString kCanaan = QStringLiteral("Église Locale de Canaan");
const QString kEglises = QStringLiteral("BN/getEglises.php");

// A driver that also keeps the page under its real type, so that a test can call the page's own
// methods and not just find widgets by object name. Tests that choose between two page classes at
// run time use PageDriver itself, or hold a Screen through a PageDriver pointer.
template <typename Page> struct Screen : PageDriver {
    // Set once, from the page on top at construction. A page opened later, such as an entry form,
    // does not change it; such a page is reached with find(). It would be null if the top widget
    // were not a Page.
    Page* page;

    // The arguments go to the page's constructor as they are: `Screen<TableauDeBord>
    // s(SessionChurch::loading())` builds a TableauDeBord from that value. The base class is
    // initialised before `page`, which is needed because `page` is obtained by asking the base for
    // its top widget.
    template <typename... Args>
    explicit Screen(Args&&... args)
        : PageDriver(std::make_unique<app::MainWindow>(new Page(std::forward<Args>(args)...))),
          page(qobject_cast<Page*>(top()))
    {
    }
};

// Lists the names of the text fields in the order the request carried them, with repeats kept.
// Comparing the result with a whole list therefore also proves that no other field was sent. A
// file is not among them: in bureauMemberSave a save with a photo has three parts but two names
// here.
QStringList formNames(const standin::RecordedRequest& request)
{
    QStringList names;
    for (const auto& [key, value] : request.form)
        names.append(key);
    return names;
}

// What `print` writes to standard output; empty when it could not be caught.
QByteArray printedBy(const std::function<void()>& print)
{
    // The capture works on the file descriptor and not on a stream object, so it also catches what
    // worker threads print while `print` runs. The parallel reading tests depend on this.
    QTemporaryFile capture;
    if (!capture.open())
        return {};
    // Text already waiting in the stdio buffer belongs to the caller's output. Without this flush
    // it would be written after the switch and show up at the start of the captured bytes.
    std::fflush(stdout);
    // Keeps a second descriptor on the real standard output, because dup2 makes descriptor 1 point
    // to the temporary file and nothing else would remember where it led before.
    const int saved = ::dup(STDOUT_FILENO);
    if (saved < 0 || ::dup2(capture.handle(), STDOUT_FILENO) < 0)
        return {};
    // The callback has to return normally, as the descriptor is put back by plain statements after
    // the call. Callers whose reading can throw catch the DecodeError inside the callback and
    // store its text.
    print();
    // What `print` left in the buffer has to reach the temporary file before descriptor 1 is
    // turned back, or it would appear on the real output and be absent from the result.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // Both descriptors share one file offset, which the writing has moved to the end, so reading
    // has to go back to the start first.
    capture.seek(0);
    return capture.readAll();
}

// Collects the full names held by the labels with this object name, at any depth below `root`. A
// label shortened with "…" keeps its whole text in its accessible name, which is why that is
// preferred; a label without one gives its visible text.
QStringList cardNames(QWidget* root, const QString& labelName)
{
    QStringList names;
    for (auto* label : root->findChildren<QLabel*>(labelName))
        names.append(label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    return names;
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// `_data`, which supplies its rows. The class has no data members: servers, sessions and pages are
// locals of each test, so one test hands nothing to the next through the object.
class NationalTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so every page below is built in an
    // application that has already been prepared.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // Numbers no qint64 holds are no ids: checked before any conversion.
    void recordIdsOutOfRangeAreNone()
    {
        const QJsonObject record;
        // 3e82 and -1e300 are whole numbers but lie far outside the qint64 range, which ends near
        // 9.2e18, and converting such a double is undefined in C++. 12.5 is in range but has a
        // fraction, so it is no id either. 42.0 passes both checks and gives 42.
        QCOMPARE(national::membreId(QJsonValue(3e82), QString(), record), std::nullopt);
        QCOMPARE(national::membreId(QJsonValue(-1e300), QString(), record), std::nullopt);
        QCOMPARE(national::membreId(QJsonValue(12.5), QString(), record), std::nullopt);
        QCOMPARE(national::membreId(QJsonValue(42.0), QString(), record), std::optional<qint64>(42));
    }

    // --- national statistics ---

    void statisticsWaitForTheChurchAndTheType()
    {
        // Follows the page through its church values: loading asks nothing, a named church causes
        // one read, the same church again causes none, and the three forms of "no church" end in a
        // message without a request.
        TestEnv env(true);
        env.signIn(QStringLiteral("Bureau National Ulmaro"), QStringLiteral("BN-ULMARO"),
                   QStringLiteral("3"));
        // The session is signed in, so the account type is known, but the church is still being
        // read. One of the two alone must not start the request, because the query carries both.
        Screen<national::TableauDeBordScreenBN> s(core::SessionChurch::loading());
        PageDriver::settle();
        // While the church is read the cards wait; no count shows as made.
        QCOMPARE(s.page->shownValues(), QStringList(8, QStringLiteral("...")));
        // The comparison above with a list of eight also fixes the number of cards. Here the page
        // must say itself that these are not totals yet.
        QVERIFY(!s.page->totalsShown());
        QCOMPARE(env.requestCount(QStringLiteral("BN/tableau_de_bord_bn.php")), 0);
        s.page->setChurch(core::SessionChurch::named(QStringLiteral("Bureau National Ulmaro")));
        QTRY_COMPARE(s.page->shownValues().first(), QStringLiteral("6"));
        QVERIFY(s.page->totalsShown());
        const auto request = env.server().lastRequest(QStringLiteral("BN/tableau_de_bord_bn.php"));
        // Compared as raw bytes to fix the order of the two parameters and the form of the
        // encoding, in which a space becomes "+". The second value comes from the account type
        // given to signIn.
        QCOMPARE(request->rawQuery, QByteArray("church_name=Bureau+National+Ulmaro&typeAdmin=BN-ULMARO"));
        // Counted from the stand-in's members: every card holds a number.
        for (const QString& value : s.page->shownValues())
            QVERIFY(value.toLongLong() >= 0 && value != QStringLiteral("Err!"));
        // Taken once the totals are in, so that it covers every request made so far. The
        // comparisons that follow need no waiting, as they look at requests started and not at
        // replies received.
        const int before = env.requestsStarted();
        s.page->setChurch(core::SessionChurch::named(QStringLiteral("Bureau National Ulmaro")));
        QCOMPARE(env.requestsStarted(), before);
        // No church, blanks or a placeholder are no church: nothing is asked, and the page says that
        // the church is missing in place of totals of 0.
        for (const core::SessionChurch& none :
             {core::SessionChurch::named(QStringLiteral("   ")),
              core::SessionChurch::named(QStringLiteral("Non spécifié")), core::SessionChurch::missing()}) {
            // Each of the three values is set from the loading state, so the message checked below
            // belongs to that value and not to the one tried before it.
            s.page->setChurch(core::SessionChurch::loading());
            s.page->setChurch(none);
            QCOMPARE(env.requestsStarted(), before);
            QVERIFY(!s.page->totalsShown());
            QCOMPARE(s.page->failureText(),
                     QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter."));
        }
    }

    void statisticsReplies_data()
    {
        // `shown` is filled for the rows that succeed and left empty for those that fail;
        // `failure` is the other way round, and it is the column by which the test chooses what to
        // check.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("failure"); // empty: the totals show
        // A total missing from `data` counts as 0: the reply gives the churches alone, which fill
        // the first card with 12, and the other seven cards show 0.
        const QStringList zerosBut12{"12", "0", "0", "0", "0", "0", "0", "0"};
        const QString lead = QStringLiteral("Erreur de chargement des données: ");
        QTest::newRow("one total") << 200 << QByteArray(R"({"success":true,"data":{"total_eglises":12}})")
                                   << zerosBut12 << QString();
        // With `success` true, a null `data` is read as a reply without totals, so all eight cards
        // show 0. The youth dashboard treats the same body as a failure.
        QTest::newRow("null data") << 200 << QByteArray(R"({"success":true,"data":null})")
                                   << QStringList(8, QStringLiteral("0")) << QString();
        // A number sent as text is not accepted by this page. One such total fails the whole
        // reply, and the message names the key at fault, so no card shows a partial result.
        QTest::newRow("quoted number")
            << 200 << QByteArray(R"({"success":true,"data":{"total_fideles":"340"}})") << QStringList()
            << lead + QStringLiteral("Réponse du serveur invalide : « total_fideles » n'est pas un entier.");
        // A refusal says its own words, or the page's general text: never "Err!" alone.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"non"})") << QStringList()
                                 << lead + QStringLiteral("non");
        QTest::newRow("refused without words")
            << 200 << QByteArray(R"({"success":false})") << QStringList()
            << lead +
                   QStringLiteral("Erreur inconnue lors de la récupération des données du tableau de bord.");
        // The text quotes the status and then the body exactly as received, which is why it ends
        // in "{}".
        QTest::newRow("status 500")
            << 500 << QByteArray("{}") << QStringList()
            << lead + QStringLiteral("Échec du chargement des données du tableau de bord: 500. Corps: {}");
    }

    void statisticsReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QFETCH(QString, failure);
        TestEnv env;
        env.signIn(QStringLiteral("BN"), QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // This reply serves the first read alone. The read started by the retry button is answered
        // from the server's own data, which is how the page can recover at the end of the test.
        env.server().scriptNext(QStringLiteral("BN/tableau_de_bord_bn.php"),
                                ScriptedReply::respond(status, body));
        Screen<national::TableauDeBordScreenBN> s(core::SessionChurch::named(QStringLiteral("BN")));
        // A row without a failure text ends here. Waiting for the whole list of values also covers
        // the time during which the cards still show "...".
        if (failure.isEmpty()) {
            QTRY_COMPARE(s.page->shownValues(), shown);
            QVERIFY(s.page->totalsShown());
            return;
        }
        // The failure text is an optional, so its presence is awaited before it is dereferenced on
        // the next line.
        QTRY_VERIFY(s.page->failureText());
        QCOMPARE(*s.page->failureText(), failure);
        QVERIFY(!s.page->totalsShown());
        // "Réessayer" reads the totals again.
        s.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(s.page->totalsShown());
        // One request for the scripted failure and one for the retry: the page does not repeat a
        // failed read by itself.
        QCOMPARE(env.requestCount(QStringLiteral("BN/tableau_de_bord_bn.php")), 2);
    }

    void youthStatistics_data()
    {
        // `data` is the inner object of the reply and the test wraps it in the envelope. `shares`
        // follows the legend, whose order differs from that of the keys in the rows.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("chart");
        // Women come first in the legend: 20 of 30 is 66.7 %, then 10 men are 33.3 % and no
        // children 0.0 %. The women's count is sent as the text "20" and still counts, unlike on
        // the statistics page of the previous tests.
        QTest::newRow("two groups")
            << QByteArray(R"({"effectif_homme":10,"effectif_femme":"20","effectif_enfant":0})")
            << QStringList{"66.7%", "33.3%", "0.0%"} << QStringLiteral("Total général : 30") << true;
        // With a total of 0 there is nothing to divide by, so the shares have to read 0.0 % and
        // the chart gives way to a text.
        QTest::newRow("nothing") << QByteArray("{}") << QStringList{"0.0%", "0.0%", "0.0%"}
                                 << QStringLiteral("Total général : 0") << false;
        // 12.5 is no count of persons and is taken as 0, without failing the reply. The text "12"
        // is valid, so the total is 12 and the women make up 100 %.
        QTest::newRow("a fraction counts 0")
            << QByteArray(R"({"effectif_homme":12.5,"effectif_femme":"12"})")
            << QStringList{"100.0%", "0.0%", "0.0%"} << QStringLiteral("Total général : 12") << true;
    }

    void youthStatistics()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, shares);
        QFETCH(QString, total);
        QFETCH(bool, chart);
        TestEnv env;
        // The row's bytes are pasted in as the value of "data", so each row has to be valid JSON
        // by itself.
        env.server().scriptNext(QStringLiteral("get_dashboard_data_YULMARO.php"),
                                ScriptedReply::respond(200, R"({"success":true,"data":)" + data + "}"));
        // The church is not known yet, but this page reads its figures all the same: the church
        // appears in its title and does not hold back the request.
        Screen<national::TableauDeBord> s(core::SessionChurch::loading());
        QCOMPARE(s.page->title(), QStringLiteral("Tableau de Bord - Chargement..."));
        QTRY_VERIFY(!s.page->isLoading());
        QCOMPARE(s.page->errorMessage(), QString());
        QCOMPARE(s.page->legendShares(), shares);
        QCOMPARE(s.find<QLabel>(QStringLiteral("totalGeneral"))->text(), total);
        QCOMPARE(s.page->hasChartData(), chart);
        // The text that replaces the chart exists for the empty case, so it is looked up only when
        // no chart is expected.
        if (!chart)
            QVERIFY(s.find<QLabel>(QStringLiteral("noChartData"))->isVisible());
        // Naming the church later changes the title and nothing else, and the count of 1 below
        // proves that the figures were not read a second time.
        s.page->setChurch(core::SessionChurch::named(QStringLiteral("Bureau")));
        QCOMPARE(s.page->title(), QStringLiteral("Tableau de Bord - Bureau"));
        QCOMPARE(env.requestCount(QStringLiteral("get_dashboard_data_YULMARO.php")), 1);
    }

    void youthStatisticsFailures_data()
    {
        // In these rows the message stands alone, without the lead-in that the statistics page
        // puts before its failures.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A success without data is refused here, and the text used is the page's general one,
        // since the reply brings no words of its own.
        QTest::newRow("null data") << 200 << QByteArray(R"({"success":true,"data":null})")
                                   << QStringLiteral(
                                          "Erreur lors de la récupération des données. Réponse non réussie.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Refus"})")
                                 << QStringLiteral("Refus");
        // For a status other than success the message holds both the number and the body, here
        // "503" and "down".
        QTest::newRow("status") << 503 << QByteArray("down")
                                << QStringLiteral(
                                       "Erreur serveur: 503. Veuillez réessayer plus tard. Réponse: down");
    }

    void youthStatisticsFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestEnv env;
        // Queued before the page is made, because the page starts its read by itself and would
        // otherwise get the server's ordinary answer.
        env.server().scriptNext(QStringLiteral("get_dashboard_data_YULMARO.php"),
                                ScriptedReply::respond(status, body));
        Screen<national::TableauDeBord> s(core::SessionChurch::named(QStringLiteral("Bureau")));
        QTRY_COMPARE(s.page->errorMessage(), message);
        // "Réessayer" asks again, this time with the stand-in's own figures.
        s.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(!s.page->isLoading());
        // An empty message after the retry shows that the earlier failure is cleared and not left
        // beside the new figures.
        QCOMPARE(s.page->errorMessage(), QString());
    }

    // --- head counts per church ---

    void memberCountsPerChurch()
    {
        // Reads the demo data with no scripted reply at all, so this covers the ordinary path from
        // the server's records to the page.
        TestEnv env(true);
        Screen<national::EgliseListScreen> s;
        QTRY_VERIFY(!s.page->isLoading());
        QCOMPARE(s.page->errorText(), QString());
        // The demo data holds six churches. Several tests below count on the same number.
        QCOMPARE(s.page->eglises().size(), 6);
        // The sum is checked to be above 0 because a list of six names with every count at 0 would
        // pass the size check just as well.
        qint64 total = 0;
        for (const national::Eglise& eglise : s.page->eglises())
            total += eglise.effectif_total;
        QVERIFY(total > 0);
    }

    void memberCountsReplies_data()
    {
        // An empty `error` means that the list is expected, and then `firstName` is the name of
        // its first church. In the failing rows `firstName` is empty and the list is not looked
        // at.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("firstName");
        // An element may be a plain string instead of an object. It is then a church with that
        // name and no counts, so the first church is "A" with 0 children.
        QTest::newRow("names") << QByteArray(R"({"success":true,"data":["A","B"]})") << QString()
                               << QStringLiteral("A");
        // Shows three rules at once: "12" as text is read as 12, the unreadable children's count
        // "xy" does not fail the reply, and an object without a name gets the replacement name.
        QTest::newRow("counts as text")
            << QByteArray(R"({"success":true,"data":[{"total_hommes":"12","total_enfants":"xy"}]})")
            << QString() << QStringLiteral("Nom non spécifié");
        // This page treats a list without churches as a failure of the format. The youth page
        // below shows the same reply as its own empty state.
        QTest::newRow("empty")
            << QByteArray(R"({"success":true,"data":[]})")
            << QStringLiteral("Erreur: Exception: Erreur de connexion lors du chargement des églises: "
                              "Exception: Format de données inattendu dans la réponse de l'API d'églises.")
            << QString();
        QTest::newRow("refused")
            << QByteArray(R"({"success":false})")
            << QStringLiteral("Erreur: Exception: Erreur de connexion lors du chargement des églises: "
                              "Exception: Réponse de l'API d'églises invalide (pas de \"success\" ou "
                              "\"data\" n'est pas une liste)")
            << QString();
        // What was wrong with the reply is told in French, never in the parser's words.
        QTest::newRow("count not a number")
            << QByteArray(R"({"success":true,"data":[{"nom_eglise":"A","total_hommes":"x1"}]})")
            << QStringLiteral("Erreur: Exception: Erreur de connexion lors du chargement des églises: "
                              "Réponse du serveur invalide : nombre entier attendu, reçu « x1 ».")
            << QString();
        QTest::newRow("not json")
            << QByteArray("<html>")
            << QStringLiteral("Erreur: Exception: Erreur de connexion lors du chargement des églises: "
                              "Réponse du serveur invalide : ce n'est pas du JSON.")
            << QString();
    }

    void memberCountsReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, firstName);
        TestEnv env;
        // The one reply of the test. The page reads it on its own when it is built, and no row
        // asks again.
        env.server().scriptNext(QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php"),
                                ScriptedReply::respond(200, body));
        Screen<national::EgliseListScreen> s;
        QTRY_VERIFY(!s.page->isLoading());
        QCOMPARE(s.page->errorText(), error);
        // Rows that fail have no church to look at, and calling first() on an empty list is not
        // allowed, so the checks on the records are skipped for them.
        if (!firstName.isEmpty()) {
            QCOMPARE(s.page->eglises().first().nom_eglise, firstName);
            QCOMPARE(s.page->eglises().first().total_enfants.value_or(0), 0);
        }
        // The replacement name singles out the row with counts sent as text, the one row where the
        // men's count is known to be 12.
        if (firstName == QLatin1String("Nom non spécifié"))
            QCOMPARE(s.page->eglises().first().total_hommes, 12);
    }

    void youthCountsPerChurch_data()
    {
        // With `drop` set, the connection is cut instead of answered. The status and body of such
        // a row are placeholders that the test does not use.
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        // The text and icon are empty because the test compares them for the error state alone.
        QTest::newRow("empty") << false << 200 << QByteArray(R"({"success":true,"data":[]})")
                               << QStringLiteral("empty") << QString() << QString();
        QTest::newRow("not json") << false << 200 << QByteArray("<html>") << QStringLiteral("error")
                                  << QStringLiteral(
                                         "Les données reçues sont invalides. Veuillez contacter le support.")
                                  << QStringLiteral("sync_problem");
        // Only the beginning of the cause is told: the page ends at the colon and does not show
        // the status or the body.
        QTest::newRow("status") << false << 500 << QByteArray("{}") << QStringLiteral("error")
                                << QStringLiteral(
                                       "Erreur serveur: Erreur HTTP lors du chargement des églises:")
                                << QStringLiteral("cloud_off");
        // The refusal brings no words, so nothing follows the last colon of the message.
        QTest::newRow("refused")
            << false << 200 << QByteArray(R"({"success":false})") << QStringLiteral("error")
            << QStringLiteral("Une erreur inattendue est survenue: Exception: Erreur inattendue lors du "
                              "chargement des églises pour les jeunes: ")
            << QStringLiteral("error_outline");
        QTest::newRow("no connection")
            << true << 0 << QByteArray() << QStringLiteral("error")
            << QStringLiteral("Impossible de se connecter au serveur. Vérifiez votre connexion "
                              "internet.")
            << QStringLiteral("wifi_off");
    }

    void youthCountsPerChurch()
    {
        QFETCH(bool, drop);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, state);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        TestEnv env(true);
        // One scripted answer for the first read. The second read, started by the button, gets the
        // demo list.
        env.server().scriptNext(QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"),
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        Screen<national::EgliseListScreenJeunes> s;
        QTRY_COMPARE(s.page->shownState(), state);
        // The two views offer different buttons: the error view has its retry button and the empty
        // view a refresh button. Both must lead to the full list.
        if (state == QLatin1String("error")) {
            QCOMPARE(s.page->errorText(), text);
            QCOMPARE(s.page->errorIcon(), icon);
            s.click(QStringLiteral("retryButton"));
        } else {
            s.click(QStringLiteral("refreshListButton"));
        }
        // Asked again, the stand-in lists every church.
        QTRY_COMPARE(s.page->shownState(), QStringLiteral("list"));
        // Six churches and the address of the first one show that the view was filled from the new
        // reply and keeps nothing of the first.
        QCOMPARE(s.page->eglises().size(), 6);
        QCOMPARE(s.page->eglises().first().adresse_eglise, QStringLiteral("Yamoussoukro"));
    }

    // The youths per church are the youth register's: the demo youths count under their church, and a
    // youth saved through the youth register's own entry counts under the church it was saved with.
    void youthCountsPerChurchReadTheYouthRegister()
    {
        TestEnv env(true);
        // Returns a copy, so the record stays usable after the page it came from is gone. A name
        // that is not in the list gives a default record instead of stopping the test here.
        const auto churchOf = [](const QList<national::EgliseJeunes>& eglises, const QString& name) {
            for (const national::EgliseJeunes& eglise : eglises) {
                if (eglise.nom_eglise == name)
                    return eglise;
            }
            return national::EgliseJeunes();
        };
        // Declared outside the block because the first page is closed at the end of it, and its
        // list is still needed for the comparison.
        QList<national::EgliseJeunes> before;
        {
            Screen<national::EgliseListScreenJeunes> s;
            QTRY_COMPARE(s.page->shownState(), QStringLiteral("list"));
            before = s.page->eglises();
        }
        // The counts before the save: Bethel already has its 60 demo youths and Sion has none, so
        // a single new youth is easy to tell.
        QCOMPARE(churchOf(before, QStringLiteral("Église Locale de Bethel")).total_membres, 60);
        QCOMPARE(churchOf(before, kSion).total_membres, 0);

        // The values that matter for the counts are the church, which decides the line that grows,
        // and the civility "Femme", which decides the column. Optional fields are sent too, with
        // empty text.
        const core::Fields fields = {{QStringLiteral("nom"), QStringLiteral("Koffi")},
                                     {QStringLiteral("prenom"), QStringLiteral("Ama")},
                                     {QStringLiteral("profession"), QString()},
                                     {QStringLiteral("telephone"), QStringLiteral("0102030405")},
                                     {QStringLiteral("domicile"), QString()},
                                     {QStringLiteral("responsabilite"), QString()},
                                     {QStringLiteral("baptise"), QStringLiteral("Oui")},
                                     {QStringLiteral("civilite"), QStringLiteral("Femme")},
                                     {QStringLiteral("eglise_locale"), kSion}};
        // Empty until the callback runs, so waiting for it to hold a value means waiting for the
        // reply, whatever that reply says.
        std::optional<core::Reply> saved;
        // The callback is given this object as its context. Being declared after `saved`, it is
        // destroyed first, so it does not outlive the variable that the callback writes to.
        QObject context;
        env.backend().postMultipart(QStringLiteral("YULMARO/Saisie_jeune.php"), fields, {}, &context,
                                    [&saved](const core::Reply& r) { saved = r; });
        QTRY_VERIFY(saved);
        // Compared as a JSON value and not with toBool(), so a reply with the text "true" would
        // not pass for a save.
        QCOMPARE(QJsonDocument::fromJson(saved->body).object().value(QStringLiteral("success")),
                 QJsonValue(true));

        // A new page is opened, since the counts are read when a page loads and an open one would
        // still show the old numbers.
        Screen<national::EgliseListScreenJeunes> s;
        QTRY_COMPARE(s.page->shownState(), QStringLiteral("list"));
        const national::EgliseJeunes sion = churchOf(s.page->eglises(), kSion);
        QCOMPARE(sion.total_membres, 1);
        QCOMPARE(sion.total_femmes, 1);
        QCOMPARE(sion.total_hommes, 0);
        // Bethel keeps its 60, so the new youth was added to the church it was saved with and not
        // to another one as well.
        QCOMPARE(churchOf(s.page->eglises(), QStringLiteral("Église Locale de Bethel")).total_membres, 60);
    }

    // --- national member and youth lists ---

    // A person's three chips holding an unbroken word longer than the card share its row and end
    // their text with "…" inside the card, never cut mid-letter; the screen reader keeps the text.
    void personChipsEndALongTextWithAnEllipsis()
    {
        // The 120 letters after the space have no place to break, so word wrapping cannot make the
        // text fit and the chip has to shorten it.
        const QString word = QStringLiteral("Membre ") + QString(120, QLatin1Char('M'));
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // The same word goes into all three chip fields, since arg() fills every "%2". This gives
        // three chips that each want more room than the whole card has.
        env.server().scriptNext(
            QStringLiteral("BN/listeFidelesBN.php"),
            ScriptedReply::respond(
                200, QStringLiteral(R"([{"nom":"Kaboré","prenom":"Awa","eglise_locale":"%1",)"
                                    R"("responsabilite":"%2","profession":"%2","baptise":"%2"}])")
                         .arg(kSion, word)
                         .toUtf8()));
        Screen<national::ListeFidelesPageBN> s;
        s.window()->resize(520, 544); // the room beside the side menu at 800x600
        QTRY_VERIFY(s.find<QWidget>(QStringLiteral("personCard")));
        // The shortened texts depend on the final widths, so they are read once the layout has
        // come to rest.
        PageDriver::settle();
        QWidget* card = s.find<QWidget>(QStringLiteral("personCard"));
        const QList<QFrame*> chips = card->findChildren<QFrame*>(QStringLiteral("personChip"));
        QCOMPARE(chips.size(), 3);
        // A chip may also hold a label without text, so the label to check is the first one whose
        // text is not empty.
        for (const QFrame* chip : chips) {
            const QList<QLabel*> labels = chip->findChildren<QLabel*>();
            const auto text = std::find_if(labels.begin(), labels.end(),
                                           [](const QLabel* label) { return !label->text().isEmpty(); });
            QVERIFY(text != labels.end());
            // U+2026 is the single character "…"; three dots typed one by one would not pass.
            QVERIFY2((*text)->text().endsWith(QChar(0x2026)), qPrintable((*text)->text()));
            QCOMPARE((*text)->accessibleName(), word);
        }
        const QStringList past = labelsPastTheirCard(card);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        // Lists the texts that are cut without a "…". The message below guards first(), because
        // that call is not allowed on an empty list and the message may be worked out even when
        // the check passes.
        const QList<CutText> cut = textsCutWithoutEllipsis(card);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
    }

    // Each card of a national list is as high as it asks at the column's width, not as high as the
    // first one: a person with chips and a name on several lines has a taller card than one without,
    // which shows whole, and the card after it stands below it.
    void personCardsAreAsHighAsTheirOwnCard()
    {
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // Fourteen times the same short word: long, but with a space after each, so it wraps over
        // several lines and makes the card grow. This is the opposite of the unbroken word in the
        // test before.
        const QString longName = QStringLiteral("Kaboré ").repeated(14).trimmed();
        // The tall person stands in the middle. A column that gave every card the height of the
        // first would cut the second, and one that placed cards at even steps would lay the third
        // over it.
        env.server().scriptNext(
            QStringLiteral("BN/listeFidelesBN.php"),
            ScriptedReply::respond(
                200, QStringLiteral(
                         R"([{"nom":"Koné","prenom":"Awa","eglise_locale":"%1"},)"
                         R"({"nom":"%2","prenom":"Issa","eglise_locale":"%1","responsabilite":"Diacre",)"
                         R"("profession":"Maçon","baptise":"Oui"},)"
                         R"({"nom":"Diallo","prenom":"Ali","eglise_locale":"%1"}])")
                         .arg(kSion, longName)
                         .toUtf8()));
        Screen<national::ListeFidelesPageBN> s;
        s.window()->resize(520, 544); // the room beside the side menu at 800x600
        QTRY_COMPARE(s.page->listState(), QStringLiteral("list"));
        auto* column = s.find<QWidget>(QStringLiteral("personCards"));
        QVERIFY(column);
        QTRY_COMPARE(column->findChildren<QWidget*>(QStringLiteral("personCard")).size(), 3);
        // Once the cards have slid in.
        QTRY_VERIFY(column->findChildren<QWidget*>(QStringLiteral("personCard")).first()->x() == 16);
        // Reaching x = 16 ends the sliding in from the side, but heights may still be adjusted
        // after it, so the layout is given time before any is read.
        PageDriver::settle();
        QList<QWidget*> cards = column->findChildren<QWidget*>(QStringLiteral("personCard"));
        // findChildren follows the order of the children and not that on the screen, so the cards
        // are sorted by their top edge. After this, index 0, 1 and 2 mean top, middle and bottom.
        std::sort(cards.begin(), cards.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        // Each card is measured against what it asks for at its own present width, so neither a
        // cut card nor one with spare height passes.
        for (QWidget* card : cards)
            QCOMPARE(card->height(), card->heightForWidth(card->width()));
        QVERIFY(cards.at(1)->height() > cards.at(0)->height());
        // Strictly greater than the bottom of the card before, so the two cards neither overlap
        // nor share their edge.
        QVERIFY(cards.at(2)->y() > cards.at(1)->y() + cards.at(1)->height());
        const QStringList past = labelsPastTheirCard(cards.at(1));
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
    }

    void memberListFollowsTheChurchPicker()
    {
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        Screen<national::ListeFidelesPageBN> s;
        QTRY_COMPARE(s.page->listState(), QStringLiteral("list"));
        // The session's church is among the names of the list, so it is preselected and its
        // members are read without any choice by the user.
        QCOMPARE(s.page->selectedEglise(), kSion);
        QCOMPARE(s.page->eglises().size(), 6);
        auto request = env.server().lastRequest(QStringLiteral("BN/listeFidelesBN.php"));
        // The first letter, É, is two bytes in UTF-8 and goes out as %C3%89, while the spaces
        // become "+". The account type comes from the session.
        QCOMPARE(request->rawQuery, QByteArray("nom_eglise=%C3%89glise+Locale+de+Sion&typeAdmin=BN-ULMARO"));
        const int sion = int(s.page->filtered().size());
        // The loop below would pass on an empty list, so the list is first required to hold
        // someone.
        QVERIFY(sion > 0);
        for (const national::Fidele& person : s.page->filtered())
            QCOMPARE(person.eglise_locale, kSion);

        auto* picker = s.find<QComboBox>(QStringLiteral("churchPicker"));
        // Forgets the requests made for Sion, so that the last request found afterwards is the one
        // caused by the picker.
        env.server().clearRequests();
        // Setting the index from code does not emit `activated`, which QComboBox keeps for a
        // choice made by the user. The signal is therefore emitted by hand on the next line.
        picker->setCurrentIndex(picker->findText(kCanaan));
        emit picker->activated(picker->currentIndex());
        QTRY_COMPARE(s.page->listState(), QStringLiteral("list"));
        // The state alone may still be that of the list for Sion, so the wait goes on until the
        // first person belongs to the new church. Testing for an empty list first keeps first()
        // from being called on one.
        QTRY_VERIFY(!s.page->filtered().isEmpty() && s.page->filtered().first().eglise_locale == kCanaan);
        QCOMPARE(env.server()
                     .lastRequest(QStringLiteral("BN/listeFidelesBN.php"))
                     ->queryValue(QStringLiteral("nom_eglise"))
                     .value_or(QString()),
                 kCanaan);
        // Choosing the church already shown asks nothing.
        const int before = env.requestsStarted();
        emit picker->activated(picker->currentIndex());
        QCOMPARE(env.requestsStarted(), before);

        // The filter is local and ignores case.
        s.click(QStringLiteral("filterToggle"));
        // Copied before the filter changes the list. It is typed in lower case so that a match
        // proves that case is ignored.
        const QString someone = *s.page->filtered().first().nom;
        s.type(QStringLiteral("filterField"), someone.toLower());
        QVERIFY(!s.page->filtered().isEmpty());
        // Typing adds to what the field already holds, so the search is now the name followed by
        // "zzz", as the message below repeats it.
        s.type(QStringLiteral("filterField"), QStringLiteral("zzz"));
        QCOMPARE(s.page->listState(), QStringLiteral("nomatch"));
        QCOMPARE(s.page->listMessage(), QStringLiteral("Aucun fidèle ne correspond à votre recherche \"") +
                                            someone.toLower() + QStringLiteral("zzz\"."));
        // Closing the filter drops its text and brings the full list back. The request count at
        // the end covers the whole sequence of filtering.
        s.click(QStringLiteral("filterToggle"));
        QCOMPARE(s.page->listState(), QStringLiteral("list"));
        QCOMPARE(env.requestsStarted(), before);
    }

    // A failed church list says so on one line of the bar, cut with an ellipsis where it runs out of
    // room; the whole text is its tooltip. The members and the committees show it alike.
    void churchListFailureShowsOnOneLine_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        // Two pages at two widths give four rows, named for instance "members 800". The width is
        // also what the test uses to decide whether the text has to be shortened.
        for (const char* page : {"members", "committees"})
            for (const int width : {1400, 800})
                QTest::addRow("%s %d", page, width) << QString::fromLatin1(page) << width;
    }
    void churchListFailureShowsOnOneLine()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        env.server().scriptNext(kEglises, ScriptedReply::respond(500, "{}"));
        // The two pages have no common type here that offers churchArea(), so the driver is held
        // through its base and the one call that differs goes into `area`.
        std::unique_ptr<PageDriver> s;
        std::function<QString()> area;
        if (page == QLatin1String("members")) {
            auto* screen = new Screen<national::ListeFidelesPageBN>;
            // Captures the page's pointer and not the driver, which is about to be handed to `s`.
            // The function is valid as long as `s` holds that driver.
            area = [p = screen->page] { return p->churchArea(); };
            s.reset(screen);
        } else {
            auto* screen = new Screen<national::ListeMembresComiteBN>;
            area = [p = screen->page] { return p->churchArea(); };
            s.reset(screen);
        }
        s->window()->resize(width, width == 800 ? 600 : 900);
        // The area first shows other content while the list is being read, so the test waits for
        // the beginning of the failure text.
        QTRY_VERIFY(area().startsWith(QStringLiteral("Erreur: ")));
        PageDriver::settle();
        // churchArea() gives the whole text, whatever the label has room for, and so serves as the
        // reference for both the shortened text and the tooltip.
        const QString full = area();
        auto* label = s->find<QLabel>(QStringLiteral("churchAreaText"));
        QVERIFY(label->isVisible());
        const QString shown = label->text();
        QVERIFY2(!shown.contains(u'\n'), qPrintable(shown));
        // Measured with the label's own font against the room inside its margins: a text wider
        // than that would be cut at the edge without any sign.
        QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
                 qPrintable(shown));
        // Whole where it fits, else cut after whole characters with an ellipsis (as at 800 px).
        QVERIFY2(shown == full || (shown.endsWith(QChar(0x2026)) && full.startsWith(shown.chopped(1))),
                 qPrintable(shown));
        // At this width the message cannot fit, so it must have been shortened. Without this check
        // the test could pass without a single "…" having been drawn.
        if (width == 800)
            QVERIFY2(shown != full, qPrintable(shown));
        QCOMPARE(label->toolTip(), full);
        // The label stays inside the window.
        QVERIFY(label->mapTo(s->window(), QPoint(label->width(), 0)).x() <= s->window()->width());
    }

    void memberListFailures_data()
    {
        // Names the read that goes wrong: the church list or the list of persons. Whichever it is,
        // the other read is answered normally.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        // The list area asks the user to choose a church, whereas the cause of the failure is
        // shown in the church area, which the test checks separately.
        QTest::newRow("church status")
            << kEglises << 500 << QByteArray("{}") << QStringLiteral("error")
            << QStringLiteral("Veuillez sélectionner une église ou aucune église disponible.");
        QTest::newRow("no church") << kEglises << 200 << QByteArray(R"({"success":true,"data":[]})")
                                   << QStringLiteral("error")
                                   << QStringLiteral(
                                          "Veuillez sélectionner une église ou aucune église disponible.");
        // An empty array is a valid answer: the state is "none", which is not an error, and the
        // message names the church.
        QTest::newRow("persons empty")
            << QStringLiteral("BN/listeFidelesBN.php") << 200 << QByteArray("[]") << QStringLiteral("none")
            << QStringLiteral("Aucun fidèle trouvé pour l'église \"Église Locale de Sion\".");
        // A failed person load says so: it is not a church without members.
        QTest::newRow("persons status")
            << QStringLiteral("BN/listeFidelesBN.php") << 500 << QByteArray("boom") << QStringLiteral("error")
            << QStringLiteral(
                   "Erreur: Une erreur inattendue est survenue lors de la récupération des fidèles: "
                   "Exception: Erreur du serveur (500): boom");
        QTest::newRow("persons empty body")
            << QStringLiteral("BN/listeFidelesBN.php") << 200 << QByteArray() << QStringLiteral("error")
            << QStringLiteral(
                   "Erreur: Une erreur inattendue est survenue lors de la récupération des fidèles: "
                   "Réponse du serveur invalide : ce n'est pas du JSON.");
        // A refusal in place of the persons says its words, or that it gave none.
        QTest::newRow("persons refused")
            << QStringLiteral("BN/listeFidelesBN.php") << 200
            << QByteArray(R"({"success":false,"error":"Église fermée"})") << QStringLiteral("error")
            << QStringLiteral(
                   "Erreur: Une erreur inattendue est survenue lors de la récupération des fidèles: "
                   "Église fermée");
        QTest::newRow("persons refused without words")
            << QStringLiteral("BN/listeFidelesBN.php") << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("error")
            << QStringLiteral(
                   "Erreur: Une erreur inattendue est survenue lors de la récupération des fidèles: "
                   "Une erreur inconnue est survenue.");
        // The name is a number, so the record cannot be read, and the blank before the bracket
        // must not keep the body from being seen as a list. The message is empty because its
        // wording is not checked for this row.
        QTest::newRow("persons bad record")
            << QStringLiteral("BN/listeFidelesBN.php") << 200 << QByteArray(R"( [{"nom":5}])")
            << QStringLiteral("error") << QString();
        // A 200 reply that is no list (a page, an object) is a failure, not a church without members.
        QTest::newRow("persons object")
            << QStringLiteral("BN/listeFidelesBN.php") << 200 << QByteArray(R"({"success":"true"})")
            << QStringLiteral("error")
            << QStringLiteral(
                   "Erreur: Une erreur inattendue est survenue lors de la récupération des fidèles: "
                   "Réponse du serveur invalide : une liste était attendue.");
        QTest::newRow("persons page")
            << QStringLiteral("BN/listeFidelesBN.php") << 200 << QByteArray("<html>oups</html>")
            << QStringLiteral("error")
            << QStringLiteral(
                   "Erreur: Une erreur inattendue est survenue lors de la récupération des fidèles: "
                   "Réponse du serveur invalide : ce n'est pas du JSON.");
    }

    void memberListFailures()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, state);
        QFETCH(QString, message);
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // Answers the first read of that path alone, so that after the click on the retry button
        // both reads can succeed.
        env.server().scriptNext(path, ScriptedReply::respond(status, body));
        Screen<national::ListeFidelesPageBN> s;
        QTRY_COMPARE(s.page->listState(), state);
        if (!message.isEmpty())
            QCOMPARE(s.page->listMessage(), message);
        // The same two statuses on the persons' path do not touch this area, so the path is tested
        // together with the status.
        if (path == kEglises && status == 500)
            QCOMPARE(s.page->churchArea(),
                     QStringLiteral(
                         "Erreur: Une erreur inattendue est survenue lors de la récupération des églises: "
                         "Exception: Erreur du serveur lors de la récupération des églises: 500"));
        // Without any church there is nobody to ask for, so the page must not send a persons
        // request with an empty name.
        if (path == kEglises && status == 200) {
            QCOMPARE(s.page->churchArea(), QStringLiteral("Aucune église disponible"));
            QCOMPARE(env.requestCount(QStringLiteral("BN/listeFidelesBN.php")), 0);
        }
        // "Réessayer" loads the churches and the persons again.
        if (state == QLatin1String("error")) {
            s.click(QStringLiteral("retryButton"));
            QTRY_COMPARE(s.page->listState(), QStringLiteral("list"));
        }
    }

    void youthListUsesItsOwnEndpoint()
    {
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-YULMARO"), QStringLiteral("4"));
        // One youth with each feature to check: an id given as a number, a null first name and a
        // photo given as a bare file name.
        env.server().scriptNext(
            QStringLiteral("BN_YULMARO/listeJeunesBN.php"),
            ScriptedReply::respond(200, R"([{"ID_JEUNE":7,"nom":"ADOU","prenom":null,"photo":"x.png"}])"));
        Screen<national::ListeJeunesPageBN> s;
        QTRY_COMPARE(s.page->listState(), QStringLiteral("list"));
        QCOMPARE(s.page->filtered().size(), 1);
        // The number 7 is kept as the text "7". The missing first name adds no letter to the
        // initials, although the card shows "Non spécifié" in its place.
        QCOMPARE(*s.page->filtered().first().id, QStringLiteral("7"));
        QCOMPARE(s.page->filtered().first().initials(), QStringLiteral("A"));
        QCOMPARE(cardNames(s.page, QStringLiteral("personName")),
                 QStringList{QStringLiteral("ADOU Non spécifié")});
        // The account type is that of the session, "BN-YULMARO" here, and not one fixed by the
        // page.
        QCOMPARE(env.server()
                     .lastRequest(QStringLiteral("BN_YULMARO/listeJeunesBN.php"))
                     ->queryValue(QStringLiteral("typeAdmin"))
                     .value_or(QString()),
                 QStringLiteral("BN-YULMARO"));
    }

    // --- local committees ---

    void committeesFollowTheChurchPicker()
    {
        TestEnv env(true);
        // "Ailleurs" is in no church list. Sending it as a church would find nobody, so the page
        // has to fall back on a name it has read.
        env.signIn(QStringLiteral("Ailleurs"), QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        Screen<national::ListeMembresComiteBN> s;
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        // A session church that is not among the names: the first name is chosen.
        QCOMPARE(s.page->selectedEglise(), s.page->eglises().first());
        // A demo committee has four members, which is the starting point for the filter below.
        QCOMPARE(s.page->filtered().size(), 4);
        s.page->chooseChurch(kSion);
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        QCOMPARE(env.server()
                     .lastRequest(QStringLiteral("liste_des_membre_comite.php"))
                     ->queryValue(QStringLiteral("nom_eglise"))
                     .value_or(QString()),
                 kSion);
        // setText() replaces the field's content, while type() two lines further down adds to it,
        // hence "TRÉSx" in the message. The capital É finds the lower-case letter, so ignoring
        // case covers accented letters too.
        s.find<QLineEdit>(QStringLiteral("filterField"))->setText(QStringLiteral("TRÉS"));
        QCOMPARE(s.page->filtered().size(), 1);
        s.type(QStringLiteral("filterField"), QStringLiteral("x"));
        QCOMPARE(s.page->body()->emptyText(),
                 QStringLiteral("Aucun membre trouvé pour \"TRÉSx\" dans ") + kSion + QStringLiteral("."));
    }

    // Committees and pastors fade their cards in after every load (a church change, F5); once the
    // cards are in, nothing of the body is drawn through an effect, which kept the placeholder cards
    // of the load painted under the real ones.
    void cardListsKeepNoEffectOnceIn()
    {
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        {
            Screen<national::ListeMembresComiteBN> s;
            QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
            // The fade ends some time after the cards appear, so the absence of an effect is
            // awaited and not checked at once.
            QTRY_VERIFY(!s.page->body()->graphicsEffect());
            // Loads twice after the first one, since a fade starts with every load and an effect
            // left by one would show at the next.
            for (int load = 0; load < 2; ++load) {
                // Choosing the church already shown loads it again on this page, unlike picking
                // the same church in the member list.
                s.page->chooseChurch(kSion);
                // Checked without waiting: the placeholder cards have to replace the old ones at
                // once and not when the reply comes.
                QCOMPARE(s.page->body()->state(), QStringLiteral("skeleton"));
                QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
                QTRY_VERIFY(!s.page->body()->graphicsEffect());
            }
        }
        // Two replies are queued, one for the load at construction and one for the load asked for
        // below. With a single one the second load would get the server's own list.
        for (int load = 0; load < 2; ++load)
            env.server().scriptNext(QStringLiteral("BN/liste_des_pasteurs.php"),
                                    ScriptedReply::respond(200, R"({"success":true,"data":[
                {"id_fidele":1,"nom":"A","prenom":"Un","profession":"Pasteur"}]})"));
        Screen<national::ListePasteurs> s;
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        QTRY_VERIFY(!s.page->body()->graphicsEffect());
        // Calls the page's loading method directly, in place of a key press or a button.
        s.page->_fetchPasteursData();
        QCOMPARE(s.page->body()->state(), QStringLiteral("skeleton"));
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        QTRY_VERIFY(!s.page->body()->graphicsEffect());
    }

    void committeeFailures()
    {
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // Both replies wait on the same path and are used in this order: the empty list for the
        // first load, the 404 for the refresh.
        env.server().scriptNext(QStringLiteral("liste_des_membre_comite.php"),
                                ScriptedReply::respond(200, "[]"));
        env.server().scriptNext(QStringLiteral("liste_des_membre_comite.php"),
                                ScriptedReply::respond(404, "{}"));
        Screen<national::ListeMembresComiteBN> s;
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("empty"));
        QCOMPARE(s.page->body()->emptyText(),
                 QStringLiteral("Aucun membre du comité n'est enregistré pour l'église \"") + kSion +
                     QStringLiteral("\"."));
        s.click(QStringLiteral("refreshListButton"));
        const QString text =
            QStringLiteral("Erreur lors du chargement des membres pour ") + kSion +
            QStringLiteral(": Impossible de récupérer les membres du comité depuis l'API. Statut: 404");
        // The snackbar and the body of the page carry one and the same text, so the failure can
        // still be read once the snackbar has gone.
        QVERIFY(s.waitForSnackbar(text));
        QCOMPARE(s.page->body()->state(), QStringLiteral("failure"));
        QCOMPARE(s.page->body()->failureText(), text);
    }

    // A committee the backend refuses to give is told in the refusal's words, or as a refusal that
    // gave none: never as a reply that could not be decoded.
    void committeeRefusalsSayTheirWords_data()
    {
        // `words` is what has to follow the church's name in the message.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("words");
        QTest::newRow("words") << QByteArray(R"({"success":false,"message":"Comité en révision"})")
                               << QStringLiteral("Comité en révision");
        // There is no `success` in this reply: an `error` by itself is enough to make it a
        // refusal, and its text is used as the words.
        QTest::newRow("error alone") << QByteArray(R"({"error":"Comité en révision"})")
                                     << QStringLiteral("Comité en révision");
        QTest::newRow("no words") << QByteArray(R"({"success":false})")
                                  << QStringLiteral("Une erreur inconnue est survenue.");
    }

    void committeeRefusalsSayTheirWords()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, words);
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        env.server().scriptNext(QStringLiteral("liste_des_membre_comite.php"),
                                ScriptedReply::respond(200, answer));
        Screen<national::ListeMembresComiteBN> s;
        // The lead-in with the church's name is the same as for a failed status in the previous
        // test; what changes is the part after the colon.
        const QString text = QStringLiteral("Erreur lors du chargement des membres pour ") + kSion +
                             QStringLiteral(": ") + words;
        QVERIFY(s.waitForSnackbar(text));
        QCOMPARE(s.page->body()->failureText(), text);
        QVERIFY(!text.contains(QStringLiteral("décodage")));
    }

    // --- worship head counts ---

    void attendanceByChurchAndDay()
    {
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        Screen<national::ListeEffectifsScreenBN> s;
        QTRY_COMPARE(s.page->state(), QStringLiteral("list"));
        // Ten counts for Sion in the demo data, read with no day chosen.
        QCOMPARE(s.page->effectifs().size(), 10);
        auto request = env.server().lastRequest(QStringLiteral("BN/liste_effectifs_culteBN.php"));
        // Without a day the two date fields are left out of the form and not sent empty.
        QCOMPARE(formNames(*request), QStringList{QStringLiteral("eglise_locale")});
        QCOMPARE(request->field(QStringLiteral("eglise_locale")), kSion);
        // Takes the day from a record that was just read, so the filter is sure to find something.
        const QString day = s.page->effectifs().first().dateEffectif.value_or(QString());
        s.page->setDay(QDate::fromString(day, Qt::ISODate));
        QTRY_COMPARE(s.page->state(), QStringLiteral("list"));
        // The demo data holds one count per day for a church, so one day leaves one record of the
        // ten.
        QCOMPARE(s.page->effectifs().size(), 1);
        request = env.server().lastRequest(QStringLiteral("BN/liste_effectifs_culteBN.php"));
        // A single day is sent as a range whose start and end are that same day.
        QCOMPARE(formNames(*request), (QStringList{"eglise_locale", "startDate", "endDate"}));
        QCOMPARE(request->field(QStringLiteral("startDate")), day);
        QCOMPARE(request->field(QStringLiteral("endDate")), day);
        // The field shows the day as dd/MM/yyyy, while the request carries it in ISO form.
        QCOMPARE(s.page->dateText(),
                 QDate::fromString(day, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")));
        // The clear button sits inside the date field, at its end; the field and the church picker
        // are two boxes of one width.
        PageDriver::settle();
        auto* field = s.find<QLineEdit>(QStringLiteral("dateField"));
        auto* clear = s.find<QToolButton>(QStringLiteral("clearDate"));
        QVERIFY(clear->isVisible() && clear->parentWidget() == field);
        QVERIFY(field->rect().contains(clear->geometry()));
        // QRect::right() is the last pixel inside the button and not the one after it. The limit
        // therefore allows a gap of 7 pixels at the field's end.
        QVERIFY(field->width() - clear->geometry().right() <= 8);
        // One pixel of difference is allowed, because a row of odd width cannot be split into two
        // equal halves.
        QVERIFY(qAbs(field->width() - s.find<QComboBox>(QStringLiteral("churchPicker"))->width()) <= 1);
        s.click(QStringLiteral("clearDate"));
        QTRY_COMPARE(s.page->effectifs().size(), 10);
        // The dates are gone from the form again, which shows that clearing removes the condition
        // and does not just empty the field on the screen.
        QCOMPARE(formNames(*env.server().lastRequest(QStringLiteral("BN/liste_effectifs_culteBN.php"))),
                 QStringList{QStringLiteral("eglise_locale")});
    }

    // Return, Enter or Space on the field's clear button clears the date, as a click does; none of
    // them opens the date picker of the field it sits in.
    void attendanceClearsTheDateByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void attendanceClearsTheDateByKeyboard()
    {
        QFETCH(int, key);
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        Screen<national::ListeEffectifsScreenBN> s;
        QTRY_COMPARE(s.page->state(), QStringLiteral("list"));
        const QString day = s.page->effectifs().first().dateEffectif.value_or(QString());
        s.page->setDay(QDate::fromString(day, Qt::ISODate));
        QTRY_COMPARE(s.page->effectifs().size(), 1);
        PageDriver::settle();
        // A widget receives the keyboard focus only inside the active window; without this line
        // the check of the focus below would fail.
        QApplication::setActiveWindow(s.window());
        auto* clear = s.find<QToolButton>(QStringLiteral("clearDate"));
        QVERIFY(clear->isVisible());
        // Given as if by the Tab key, the way a user without a mouse gets there.
        clear->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), clear);
        // Key_Enter is the key of the numeric keypad, so it is sent with the keypad modifier, as a
        // real keyboard does.
        QTest::keyClick(clear, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        PageDriver::settle();
        // The button lies inside the date field. A key that went on from the button to the field
        // would have opened the date dialog.
        QVERIFY(!s.dialog());
        QCOMPARE(s.page->dateText(), QString());
        QTRY_COMPARE(s.page->effectifs().size(), 10);
    }

    void attendanceCardTexts()
    {
        // Only the ISO form is read, with or without a time after it, and the month is written out
        // in French. A day in another form is not guessed at: 05/03/2024 could be in March or in
        // May, so the card says that the date is unknown.
        QCOMPARE(national::Effectif::dayText(QStringLiteral("2024-03-05")), QStringLiteral("05 mars 2024"));
        QCOMPARE(national::Effectif::dayText(QStringLiteral("2024-03-05 10:00:00")),
                 QStringLiteral("05 mars 2024"));
        QCOMPARE(national::Effectif::dayText(QStringLiteral("05/03/2024")), QStringLiteral("Date inconnue"));
        QCOMPARE(national::Effectif::dayText(QJsonValue()), QStringLiteral("Date inconnue"));
        // A count is shown alike whether the reply gives it as a number or as text.
        QCOMPARE(national::Effectif::countText(12), QStringLiteral("12"));
        QCOMPARE(national::Effectif::countText(QStringLiteral("7")), QStringLiteral("7"));
        // A missing count never reads "null".
        QCOMPARE(national::Effectif::countText(QJsonValue()), QStringLiteral("N/A"));
        QCOMPARE(national::Effectif::countText(QJsonValue(QJsonValue::Null)), QStringLiteral("N/A"));
    }

    void attendanceFailures_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("icon");
        // The test compares the message and the icon in this row too, so both have to be empty for
        // a list without counts.
        QTest::newRow("empty") << false << 200 << QByteArray(R"({"success":true,"data":[]})")
                               << QStringLiteral("empty") << QString() << QString();
        // The icon tells the two kinds of failure apart: a cloud when the server answered
        // something unusable, the crossed-out connection when no answer came.
        QTest::newRow("refused") << false << 200 << QByteArray(R"({"success":false,"message":"Rien ici"})")
                                 << QStringLiteral("error") << QStringLiteral("Rien ici")
                                 << QStringLiteral("cloud_off");
        QTest::newRow("status") << false << 500 << QByteArray("{}") << QStringLiteral("error")
                                << QStringLiteral("Erreur du serveur: 500. Veuillez réessayer.")
                                << QStringLiteral("cloud_off");
        QTest::newRow("not json") << false << 200 << QByteArray("oops") << QStringLiteral("error")
                                  << QStringLiteral(
                                         "Erreur de décodage des données reçues. Veuillez réessayer.")
                                  << QStringLiteral("cloud_off");
        QTest::newRow("connection") << true << 0 << QByteArray() << QStringLiteral("error")
                                    << QStringLiteral(
                                           "Votre connexion est inactive. Veuillez vérifier votre réseau.")
                                    << QStringLiteral("wifi_off");
    }

    void attendanceFailures()
    {
        QFETCH(bool, drop);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, state);
        QFETCH(QString, message);
        QFETCH(QString, icon);
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        env.server().scriptNext(QStringLiteral("BN/liste_effectifs_culteBN.php"),
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        Screen<national::ListeEffectifsScreenBN> s;
        // The page shows its empty view before its first load: wait for the scripted reply itself,
        // or a click could start a second load that takes the scripted reply out of turn.
        QTRY_COMPARE(env.requestCount(QStringLiteral("BN/liste_effectifs_culteBN.php")), 1);
        // The request has been counted but may not be answered yet. Once nothing is under way any
        // more, the state read next is the result of the scripted reply.
        QVERIFY(env.waitUntilQuiet());
        QTRY_COMPARE(s.page->state(), state);
        QCOMPARE(s.page->errorMessage(), message);
        QCOMPARE(s.page->errorIcon(), icon);
        // The empty view has no retry button; its button looks for other counts. Both have to
        // bring up a list in the end.
        s.click(state == QLatin1String("empty") ? QStringLiteral("otherCountsButton")
                                                : QStringLiteral("retryButton"));
        // The reload sums the demo attendance of every church, slow on a loaded sanitized build.
        QTRY_COMPARE_WITH_TIMEOUT(s.page->state(), QStringLiteral("list"), 30000);
    }

    void attendanceChurchObjectsAndNoChurch()
    {
        TestEnv env(true);
        // Two of the four elements name a church, "A" as text and "B" in an object. The number 3
        // and the object without a name are passed over without failing the list.
        env.server().scriptNext(
            kEglises,
            ScriptedReply::respond(200, R"({"success":true,"data":["A",{"nom_eglise":"B"},3,{"x":1}]})"));
        Screen<national::ListeEffectifsScreenBN> s;
        QTRY_COMPARE(s.page->eglises(), (QStringList{"A", "B"}));
        // No church called "A" has any counts in the demo data, so the first read ends in the
        // empty view.
        QTRY_COMPARE(s.page->state(), QStringLiteral("empty"));

        // The page built below is answered by this second environment, as its scripted empty list
        // shows.
        TestEnv none;
        none.server().scriptNext(kEglises, ScriptedReply::respond(200, R"({"success":true,"data":[]})"));
        Screen<national::ListeEffectifsScreenBN> t;
        QTRY_COMPARE(t.page->errorMessage(), QStringLiteral("Aucune église locale trouvée."));
        // With no church to ask about, the counts are not requested at all.
        QCOMPARE(none.requestCount(QStringLiteral("BN/liste_effectifs_culteBN.php")), 0);
    }

    // The bureau signs in under its own name, which is no church. After a failed church list,
    // "Réessayer" asks for the list again: the bureau's name is never sent as a church, and no
    // "no records" text shows under the failure.
    void attendanceRetryAsksForTheChurchListAgain()
    {
        const QString bureau = QStringLiteral("Bureau National Ulmaro");
        TestEnv env(true);
        env.signIn(bureau, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // The church list fails once; the second read of it, started by the button, gets the demo
        // churches.
        env.server().scriptNext(kEglises, ScriptedReply::respond(500, "{}"));
        Screen<national::ListeEffectifsScreenBN> s;
        QTRY_COMPARE(s.page->state(), QStringLiteral("error"));
        QCOMPARE(s.page->errorMessage(), QStringLiteral("Échec du chargement des églises. Statut: 500."));
        // No repeat by the page itself: one request until the button is pressed.
        QCOMPARE(env.requestCount(kEglises), 1);
        s.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(env.requestCount(kEglises), 2);
        QTRY_COMPARE(s.page->state(), QStringLiteral("list"));
        QVERIFY(s.page->eglises().contains(kSion));
        QVERIFY(s.page->selectedEglise() != bureau);
        // Looks through every request since the start and not just the last, because a single one
        // with the bureau's name would be wrong, whenever it was sent.
        for (const standin::RecordedRequest& request : env.server().requests())
            QVERIFY(request.field(QStringLiteral("eglise_locale")) != bureau);
        // One read of the counts in all, made once the churches were known. None went out while
        // their list had failed.
        QCOMPARE(env.requestCount(QStringLiteral("BN/liste_effectifs_culteBN.php")), 1);

        // Any reload without a church list asks for the list, never for the session's name.
        TestEnv empty;
        empty.signIn(bureau, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // The same empty list twice, once for the first load and once for the retry, so that the
        // second attempt meets the same situation as the first.
        empty.server().scriptNext(kEglises, ScriptedReply::respond(200, R"({"success":true,"data":[]})"));
        empty.server().scriptNext(kEglises, ScriptedReply::respond(200, R"({"success":true,"data":[]})"));
        Screen<national::ListeEffectifsScreenBN> t;
        QTRY_COMPARE(t.page->errorMessage(), QStringLiteral("Aucune église locale trouvée."));
        t.click(QStringLiteral("retryButton"));
        // The page is already in the error state from its first load, so the number of requests
        // has to be awaited first: the state alone would prove nothing about the retry.
        QTRY_COMPARE(empty.requestCount(kEglises), 2);
        QTRY_COMPARE(t.page->state(), QStringLiteral("error"));
        QCOMPARE(t.page->errorMessage(), QStringLiteral("Aucune église locale trouvée."));
        // A request for the counts could still start after the state has changed. Waiting until
        // nothing is under way makes the zero below reliable.
        QVERIFY(empty.waitUntilQuiet());
        QCOMPARE(empty.requestCount(QStringLiteral("BN/liste_effectifs_culteBN.php")), 0);
    }

    // --- pastors ---

    void pastorsAreThoseWhoseProfessionIsPastor()
    {
        TestEnv env;
        // Five persons that try the rule for being a pastor: two spellings that count, a blank at
        // the end, a longer word and no profession at all.
        env.server().scriptNext(QStringLiteral("BN/liste_des_pasteurs.php"),
                                ScriptedReply::respond(200, R"({"success":true,"data":[
            {"id_fidele":1,"nom":"A","prenom":"Un","profession":"Pasteur","photo":"p/a.png"},
            {"id_fidele":"2","prenom":"Deux","profession":"PASTEUR"},
            {"id_fidele":"x3","nom":"C","profession":"pasteur "},
            {"id_fidele":4,"nom":"D","profession":"pasteure"},
            {"id_fidele":5,"nom":"E"}]})"));
        Screen<national::ListePasteurs> s;
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        // Case is ignored but the word has to match exactly, so "Pasteur" and "PASTEUR" are kept.
        // "pasteur " with its blank, "pasteure" and the missing profession are not, which leaves
        // two of the five.
        QCOMPARE(s.page->filtered().size(), 2);
        QCOMPARE(s.page->filtered()[0].displayName, QStringLiteral("A Un"));
        // Without a family name the display name is the first name alone, with no blank in front.
        QCOMPARE(s.page->filtered()[1].displayName, QStringLiteral("Deux"));
        // The id came as the text "2" and was read as a number.
        QCOMPARE(*s.page->filtered()[1].id, 2);
        s.type(QStringLiteral("filterField"), QStringLiteral("deu"));
        QCOMPARE(s.page->filtered().size(), 1);
        // Added to "deu" in the field, which makes "deuz".
        s.type(QStringLiteral("filterField"), QStringLiteral("z"));
        QCOMPARE(s.page->body()->emptyText(), QStringLiteral("Aucun pasteur trouvé pour \"deuz\"."));
    }

    // A list of the whole country is read on every core: what it keeps, what it prints and where it
    // stops are those of a reading one element after the other.
    void parallelReadingKeepsTheOrderOfOneReading_data()
    {
        // The number of elements in the list; the short one and the long ones have to follow the
        // same rules.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("failAt"); // -1: none
        QTest::newRow("short, read whole") << 7 << -1;
        // The failing positions below cover both ends of the list and a place in the middle: index
        // 0, index 13337 and the last index, 20010.
        QTest::newRow("long, read whole") << 20011 << -1;
        QTest::newRow("long, fails first") << 20011 << 0;
        QTest::newRow("long, fails inside") << 20011 << 13337;
        QTest::newRow("long, fails last") << 20011 << 20010;
    }

    void parallelReadingKeepsTheOrderOfOneReading()
    {
        QFETCH(int, size);
        QFETCH(int, failAt);
        // Element i is {"n": i}, so its printed line tells its position. The element at `failAt`
        // is a text instead, which the reader refuses.
        QJsonArray array;
        for (int i = 0; i < size; ++i)
            array.append(i == failAt ? QJsonValue(QStringLiteral("pas un objet"))
                                     : QJsonValue(QJsonObject{{"n", i}}));
        // Captures nothing and changes no shared variable, so it can run on several threads at
        // once.
        const national::ElementReader<int> read = [](const QJsonValue& element,
                                                     QByteArrayView) -> std::optional<int> {
            if (!element.isObject())
                throw core::DecodeError(QStringLiteral("un fidèle n'est pas un objet JSON"));
            const int n = element.toObject().value(QStringLiteral("n")).toInt();
            // Printed before the choice below, so an element that is dropped still leaves its
            // line.
            core::diag(QStringLiteral("lu ") + QString::number(n));
            if (n % 3 != 0)
                return std::nullopt;
            return n;
        };
        // When the reading throws, the assignment inside the callback does not take place and this
        // list stays empty.
        QList<int> kept;
        QString failure;
        const QByteArray printed = printedBy([&] {
            try {
                kept = national::readInParallel<int>(array, read);
            } catch (const core::DecodeError& error) {
                failure = error.detail();
            }
        });
        // The number of elements that have to leave a line. The failing one throws before it
        // prints, and those after it must leave no trace, even if another thread had already read
        // them. For a failure at 13337 that means the lines "lu 0" to "lu 13336"; for one at 0,
        // none.
        const int readUpTo = failAt < 0 ? size : failAt;
        QByteArray expected;
        QList<int> expectedKept;
        // The expected result is built by a plain loop, which gives the order of a reading on a
        // single thread: lines for all, and 0, 3, 6 and so on kept.
        for (int n = 0; n < readUpTo; ++n) {
            expected += "lu " + QByteArray::number(n) + '\n';
            if (n % 3 == 0)
                expectedKept.append(n);
        }
        QCOMPARE(printed, expected);
        if (failAt < 0) {
            QVERIFY(failure.isEmpty());
            QCOMPARE(kept, expectedKept);
        } else {
            QCOMPARE(failure, QStringLiteral("un fidèle n'est pas un objet JSON"));
            // A list that fails is not given in part, although elements before the failing one had
            // been accepted.
            QVERIFY(kept.isEmpty());
        }
    }

    // A list read straight from a reply's bytes, each part parsing its own elements, gives what parsing
    // the body whole and reading its list gives: the same elements, lines and failure. A body it cannot
    // read so is left to that reading, with nothing printed.
    void listReadFromTheBytesIsTheWholeReading_data()
    {
        // `readFromBytes` is false for the bodies that the reader of bytes turns down. It then
        // returns no list, and its caller has to parse the body as a whole.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readFromBytes");
        // Writes the inside of a list of persons. Each is {"n": i}, except that `odd` stands in
        // the place `oddAt`; the default of -1 replaces none.
        const auto persons = [](int size, int oddAt = -1, const QByteArray& odd = {}) {
            QByteArray list;
            for (int i = 0; i < size; ++i) {
                // No separator before the first person. Before every seventh there are blanks
                // around the comma, so that the places where a list is divided do not fall into
                // one fixed pattern.
                if (i)
                    list += i % 7 ? "," : " ,\n\t";
                list += i == oddAt ? odd : "{\"n\":" + QByteArray::number(i) + "}";
            }
            return list;
        };
        // Persons of some 600 bytes each: a part of a list of 5,000 is parsed in more than one slice.
        const auto heavyPersons = [](const QHash<int, QByteArray>& odd) {
            // 600 bytes for each of 5,000 persons make a body of about 3 MB.
            const QByteArray padding(600, 'x');
            QByteArray list;
            for (int i = 0; i < 5000; ++i) {
                if (i)
                    list += ',';
                // The map holds the elements to put in by their position; all others get the
                // ordinary person.
                list += odd.value(i, "{\"n\":" + QByteArray::number(i) + ",\"p\":\"" + padding + "\"}");
            }
            return "{\"success\":true,\"data\":[" + list + "]}";
        };
        QTest::newRow("short") << "{\"success\":true,\"data\":[" + persons(7) + "]}" << true;
        // An empty list is still a list that was read: the result holds a value with nothing in
        // it, which is not the same as having turned the body down. The blanks around every sign
        // are allowed by JSON.
        QTest::newRow("empty list") << QByteArray(" {\"success\" : true , \"data\" : [ ] } ") << true;
        // What ends a string, a value or a list inside a string, escapes and nesting inside elements;
        // other keys on both sides of the list, with lists of their own.
        QTest::newRow("tricky elements")
            << QByteArray("{\"avant\":[1,{\"]\":\"}\"}],\"data\":\n[{\"n\":3,\"t\":\"a\\\"],}\\\\\"},"
                          "{\"n\":6,\"l\":[[{}],\"[\"],\"u\":\"\\u00e9\\\"\"} , {\"n\":9,\"v\":-1.5e3},"
                          "{\"n\":12,\"b\":null,\"c\":false}],\"success\":true,\"apres\":{\"data\":[2]}}")
            << true;
        // Elements whose bytes are already the line's JSON and elements that must be written again:
        // blanks, keys out of order or twice, numbers and escapes written otherwise, nesting.
        QTest::newRow("lines of every form")
            << QByteArray("{\"success\":true,\"data\":[{\"n\":3,\"nom\":\"Koné\",\"t\":\"a\\\"\\n\\u0001\"},"
                          "{ \"n\" : 6 },{\"nom\":\"X\",\"n\":9},{\"n\":12,\"n\":15},{\"n\":18,\"x\":1.0},"
                          "{\"n\":21,\"x\":-0},{\"n\":24,\"x\":1e5},{\"n\":27,\"t\":\"\\u00e9\\/\"},"
                          "{\"l\":[{\"b\":1,\"a\":2}],\"n\":30},{\"l\":[{\"a\":1,\"b\":[]}],\"n\":33},"
                          "{\"n\":36,\"t\":\"\xF0\x9F\x98\x80\\ud83d\\ude00\"}]}")
            << true;
        QTest::newRow("long") << "{\"success\":true,\"data\":[" + persons(20011) + "]}" << true;
        // The body is valid JSON, so it is read from its bytes and fails at person 13337 in the
        // same way as the whole reading does.
        QTest::newRow("long, a person not an object")
            << "{\"success\":true,\"data\":[" + persons(20011, 13337, "\"pas un objet\"") + "]}" << true;
        QTest::newRow("heavy persons") << heavyPersons({}) << true;
        QTest::newRow("heavy persons, one not an object in a later slice")
            << heavyPersons({{4900, "\"pas un objet\""}}) << true;
        // Cases the whole reading takes.
        QTest::newRow("heavy persons, no JSON in a later slice")
            << heavyPersons({{4900, "{\"n\":}"}}) << false;
        // Person 100 is valid JSON but no object, while person 2300 is no JSON. The second
        // decides: a whole parsing would not have come as far as the persons, so the failure of
        // person 100 must not be told, nor any line printed.
        QTest::newRow("heavy persons, no JSON in a slice after one not an object")
            << heavyPersons({{100, "[]"}, {2300, "{\"n\":}"}}) << false;
        QTest::newRow("long, no JSON far inside")
            << "{\"success\":true,\"data\":[" + persons(20011, 19000, "{\"n\":}") + "]}" << false;
        // The list itself is sound, but something follows the closing brace, which makes the body
        // as a whole invalid. The elements alone are therefore not enough to accept it.
        QTest::newRow("long, no JSON after the list")
            << "{\"success\":true,\"data\":[" + persons(20011) + "]},x" << false;
        // The list can be read, but `accepts` below refuses the object around it because `success`
        // is false.
        QTest::newRow("refused") << QByteArray("{\"success\":false,\"data\":[{\"n\":3}]}") << false;
        // With the key given twice it is not for the reader of bytes to say which list counts, so
        // it leaves the choice to the whole parsing.
        QTest::newRow("list twice") << QByteArray(
                                           "{\"success\":true,\"data\":[{\"n\":3}],\"data\":[{\"n\":6}]}")
                                    << false;
        // The key is "data" once its escape is resolved, which a comparison of the raw bytes does
        // not show.
        QTest::newRow("key with an escape")
            << QByteArray("{\"success\":true,\"d\\u0061ta\":[{\"n\":3}]}") << false;
        QTest::newRow("not a list") << QByteArray("{\"success\":true,\"data\":{\"n\":3}}") << false;
        QTest::newRow("cut short") << QByteArray("{\"success\":true,\"data\":[{\"n\":3},{\"n\":\"6") << false;
        // The list has to be a member of an object; here the array is the body itself.
        QTest::newRow("an array") << QByteArray("[{\"n\":3}]") << false;
    }

    void listReadFromTheBytesIsTheWholeReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, readFromBytes);
        // Each element's line is written from the element's bytes where the reading has them.
        const national::ElementReader<int> read = [](const QJsonValue& element,
                                                     QByteArrayView bytes) -> std::optional<int> {
            // Thrown before anything is printed, so the failing element leaves no line in either
            // reading.
            if (!element.isObject())
                throw core::DecodeError(QStringLiteral("un fidèle n'est pas un objet JSON"));
            const QJsonObject object = element.toObject();
            const int n = object.value(QStringLiteral("n")).toInt();
            // The line is given both the object and its bytes. One reader serves both readings, so
            // the comparison at the end shows that the two sources lead to the same text.
            core::diag(QStringLiteral("lu "), object, bytes);
            if (n % 3 != 0)
                return std::nullopt;
            return n;
        };
        // Decides whether the object around the list is one to read from: `success` has to be the
        // boolean true and `data` a list.
        const std::function<bool(const QJsonObject&)> accepts = [](const QJsonObject& object) {
            return object.value(QStringLiteral("success")).toBool() &&
                   object.value(QStringLiteral("data")).isArray();
        };
        // What one reading leaves behind. `kept` is without a value both when the body was turned
        // down and when an element failed; `failure` tells the two apart.
        struct Reading {
            std::optional<QList<int>> kept;
            QString failure;
            QByteArray printed;
        };
        Reading fromBytes;
        fromBytes.printed = printedBy([&] {
            try {
                fromBytes.kept = national::readListMemberInParallel<int>(body, "data", accepts, read);
            } catch (const core::DecodeError& error) {
                fromBytes.failure = error.detail();
            }
        });
        // Turning a body down has to be silent. The caller reads it again as a whole, and lines or
        // a failure from here would then come twice.
        if (!readFromBytes) {
            QVERIFY(!fromBytes.kept);
            QVERIFY(fromBytes.failure.isEmpty());
            QCOMPARE(fromBytes.printed, QByteArray());
            return;
        }
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        // The comparison makes sense only for a body that the whole reading accepts, so the row is
        // checked for that first.
        QVERIFY(accepts(object));
        Reading whole;
        whole.printed = printedBy([&] {
            try {
                whole.kept =
                    national::readInParallel<int>(object.value(QStringLiteral("data")).toArray(), read);
            } catch (const core::DecodeError& error) {
                whole.failure = error.detail();
            }
        });
        // Two empty outputs would be equal as well, for example if nothing could be captured.
        // Lines are therefore required whenever the list has elements.
        QVERIFY(!whole.printed.isEmpty() || object.value(QStringLiteral("data")).toArray().isEmpty());
        QCOMPARE(fromBytes.printed, whole.printed);
        QCOMPARE(fromBytes.failure, whole.failure);
        // A list has to be there exactly when the whole reading found no failure.
        QCOMPARE(fromBytes.kept.has_value(), whole.failure.isEmpty());
        if (fromBytes.kept)
            QCOMPARE(*fromBytes.kept, *whole.kept);
    }

    // Lines gathered by a batch come out whole and in order when it ends; a kept batch hands them over.
    void diagnosticBatchesKeepTheLines()
    {
        // Holds a line break and a control byte. Both have to be written as escapes, \n and \x01,
        // so that one call stays one line.
        const QByteArray body("corps\n\x01");
        // The same three lines are printed without a batch, inside an ordinary batch and inside a
        // kept one, and compared.
        const auto print = [&] {
            core::diag(QStringLiteral("un"));
            core::diag(QStringLiteral("deux: "), body);
            core::diag(QStringLiteral("trois"));
        };
        const QByteArray oneByOne = printedBy(print);
        QCOMPARE(oneByOne, QByteArray("un\ndeux: corps\\n\\x01\ntrois\n"));
        QCOMPARE(printedBy([&] {
                     // The batch gathers the lines while it exists and prints them when it goes
                     // out of scope, which is before the capture ends.
                     const core::DiagBatch batch;
                     print();
                 }),
                 oneByOne);
        QByteArray kept;
        QCOMPARE(printedBy([&] {
                     // In this mode the end of the batch prints nothing, so the capture stays
                     // empty, and the lines leave by take() alone.
                     core::DiagBatch batch(core::DiagBatch::Mode::Keep);
                     print();
                     kept = batch.take();
                 }),
                 QByteArray());
        QCOMPARE(kept, oneByOne);
        // A kept block goes out later in one call, with the same bytes as if its lines had been
        // printed at once.
        QCOMPARE(printedBy([&] { core::diagLines(kept); }), oneByOne);
    }

    // Each person read prints the object it got, as compact JSON and unescaped, and its warnings: the
    // same bytes one by one and from the parts of a parallel reading.
    void personLinesKeepTheirBytes()
    {
        // Five persons for three types: the first three are members, the fourth belongs to a local
        // committee and the fifth to the bureau. The first has every kind of JSON value; the
        // others lack an id, a photo or both, to bring out the warnings.
        const QByteArray reply =
            "[{\"id_fidele\":7,\"nom\":\"Koné\",\"prenom\":\"Aïcha \\\"la grande\\\"\",\"photo\":\"a.jpg\","
            "\"profession\":\"Pasteur\",\"note\":\"un\\ndeux\\\\trois\\ttab\\u0001\\u0085\",\"score\":1.5,"
            "\"entier\":-12,\"actif\":true,\"rien\":null,\"liste\":[\"x\",2,{\"b\":[]}]},"
            "{\"nom\":\"Sans id\",\"photo\":\"\"},"
            "{\"id_fidele\":\"abc\",\"prenom\":\"Lettres\"},"
            "{\"ID_COMITE_LOCAL\":3,\"nom_prenom\":\"Éloi\",\"poste\":\"Ancien\"},"
            "{\"ID_BUREAU_ULMARO_NATIONAL\":null,\"nom_prenom\":\"Nul\"}]";
        const QJsonArray persons = QJsonDocument::fromJson(reply).array();
        QCOMPARE(persons.size(), 5);
        // Sends each person to the reader of its own type by position, so the order of the reply
        // above must not change.
        const auto readAll = [&](const QJsonArray& array) {
            for (int i = 0; i < 3; ++i)
                national::Membre::fromJson(array.at(i).toObject());
            national::MembreComiteLocal::fromJson(array.at(3).toObject());
            national::MembreBureau::fromJson(array.at(4).toObject(), national::api::Bureau::Ulmaro);
        };
        const QByteArray expected =
            "JSON reçu par fromJson (Membre): {\"actif\":true,\"entier\":-12,\"id_fidele\":7,"
            "\"liste\":[\"x\",2,{\"b\":[]}],\"nom\":\"Koné\",\"note\":"
            "\"un\\ndeux\\\\trois\\ttab\\u0001\xC2\x85\","
            "\"photo\":\"a.jpg\",\"prenom\":\"Aïcha \\\"la grande\\\"\",\"profession\":\"Pasteur\","
            "\"rien\":null,\"score\":1.5}\n"
            "JSON reçu par fromJson (Membre): {\"nom\":\"Sans id\",\"photo\":\"\"}\n"
            "Champ 'id_fidele' absent ou nul dans le JSON: {\"nom\":\"Sans id\",\"photo\":\"\"}\n"
            "Avertissement: photo est vide pour ce membre. Utilisation d'une chaîne vide.\n"
            "JSON reçu par fromJson (Membre): {\"id_fidele\":\"abc\",\"prenom\":\"Lettres\"}\n"
            "Erreur de conversion de l'ID en int depuis String: abc - Réponse du serveur invalide : "
            "identifiant non numérique.\n"
            "Avertissement: photo est vide pour ce membre. Utilisation d'une chaîne vide.\n"
            "JSON reçu par fromJson: {\"ID_COMITE_LOCAL\":3,\"nom_prenom\":\"Éloi\",\"poste\":\"Ancien\"}\n"
            "Warning: photo_path is empty for this committee member. Using empty string.\n"
            "DEBUG: JSON reçu par MembreComite.fromJson: {\"ID_BUREAU_ULMARO_NATIONAL\":null,"
            "\"nom_prenom\":\"Nul\"}\n"
            "Champ 'ID_BUREAU_ULMARO_NATIONAL' absent ou nul dans le JSON: "
            "{\"ID_BUREAU_ULMARO_NATIONAL\":null,\"nom_prenom\":\"Nul\"}\n"
            "DEBUG: ID parsé par fromJson: null, Photo URL: \n";
        QCOMPARE(printedBy([&] { readAll(persons); }), expected);

        // A country's worth of the first three, read on every core: the lines as read one by one.
        QJsonArray country;
        // Repeats the three members in turn, so the kinds with one, three and three lines follow
        // one another all through the list.
        for (int i = 0; i < 5000; ++i)
            country.append(persons.at(i % 3));
        // Keeps nobody: the test is about the lines alone.
        const national::ElementReader<int> read = [](const QJsonValue& element, QByteArrayView) {
            national::Membre::fromJson(element.toObject());
            return std::optional<int>();
        };
        // The lines of each of the three persons, captured one at a time on this thread.
        QByteArrayList linesOf;
        for (int i = 0; i < 3; ++i)
            linesOf.append(printedBy([&] { national::Membre::fromJson(persons.at(i).toObject()); }));
        QByteArray oneByOne;
        // Joining them in the order of the list gives what a reading of one person after the other
        // would print.
        for (int i = 0; i < 5000; ++i)
            oneByOne += linesOf.at(i % 3);
        QCOMPARE(printedBy([&] { national::readInParallel<int>(country, read); }), oneByOne);
    }

    // The country's persons, most of them not pastors: the page keeps the pastors in reply order.
    void pastorsOfTheWholeCountry()
    {
        TestEnv env;
        QJsonArray persons;
        QStringList pastors;
        for (int i = 0; i < 6000; ++i) {
            // One person in 97, starting with number 5: 5, 102, 199 and so on up to 5922, which
            // makes 62 pastors spread over the whole list.
            const bool pastor = i % 97 == 5;
            const QString nom = QStringLiteral("NOM%1").arg(i);
            persons.append(
                QJsonObject{{"id_fidele", i},
                            {"nom", nom},
                            {"prenom", QStringLiteral("Éloi")},
                            {"profession", pastor ? QStringLiteral("Pasteur") : QStringLiteral("Maçon")}});
            // Noted in the order of the reply, which the page has to keep although the list is
            // read in parts.
            if (pastor)
                pastors.append(nom + QStringLiteral(" Éloi"));
        }
        env.server().scriptNext(
            QStringLiteral("BN/liste_des_pasteurs.php"),
            ScriptedReply::respond(
                200, QJsonDocument(QJsonObject{{"success", true}, {"data", persons}}).toJson()));
        Screen<national::ListePasteurs> s;
        // More time than usual, since the reply holds 6,000 persons.
        QTRY_COMPARE_WITH_TIMEOUT(s.page->body()->state(), QStringLiteral("cards"), 20000);
        QStringList shown;
        for (const national::Membre& membre : s.page->filtered())
            shown.append(membre.displayName);
        QCOMPARE(shown, pastors);
        // The cards in view are those of the first pastors.
        const QList<QWidget*> cards = s.page->body()->column()->cards();
        QVERIFY(!cards.isEmpty());
        // The column counts all 62 pastors, including those whose cards are out of view.
        QCOMPARE(s.page->body()->column()->count(), int(pastors.size()));
        QCOMPARE(cardNames(cards.first(), QStringLiteral("membreName")), QStringList{pastors.first()});
    }

    void pastorFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The message is built in layers: the page's own lead-in, that of the read, then the
        // cause.
        QTest::newRow("404")
            << 404 << QByteArray("{}")
            << QStringLiteral("Erreur lors du chargement des pasteurs: Une erreur inattendue est survenue "
                              "lors de la récupération des fidèles: Exception: Erreur du serveur lors de "
                              "la récupération des fidèles: 404");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Non"})")
                                 << QStringLiteral(
                                        "Erreur lors du chargement des pasteurs: Une erreur inattendue est "
                                        "survenue lors de la récupération des fidèles: Exception: Non");
        // The body is valid JSON but not the object that is expected. The row gives just the
        // beginning of the message and leaves the cause after the colon open.
        QTest::newRow("bare array")
            << 200 << QByteArray("[]")
            << QStringLiteral("Erreur lors du chargement des pasteurs: Une erreur inattendue est "
                              "survenue lors de la récupération des fidèles: ");
    }

    void pastorFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.server().scriptNext(QStringLiteral("BN/liste_des_pasteurs.php"),
                                ScriptedReply::respond(status, body));
        Screen<national::ListePasteurs> s;
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("failure"));
        // Compared by its beginning, because of the row whose cause is left open.
        QVERIFY(s.page->body()->failureText().startsWith(text));
        QVERIFY(s.snackbar().startsWith(text));
        // Asked again, the stand-in has no pastor.
        s.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("empty"));
        QCOMPARE(s.page->body()->emptyText(), QStringLiteral("Aucun pasteur n'est enregistré."));
    }

    // Each way a national read can fail, as the page words it: the line, a status, a body that is not
    // JSON, a refusal with words (a number among them, where the page prints any value) or without.
    void readFailureWords_data()
    {
        // Names the page to open; it also picks the path to script and the place where the page
        // shows its failure.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QString churches = QStringLiteral(
            "Erreur: Une erreur inattendue est survenue lors de la récupération des églises: ");
        const QString pastors = QStringLiteral("Erreur lors du chargement des pasteurs: ");
        const QString pastorsUnexpected =
            pastors +
            QStringLiteral("Une erreur inattendue est survenue lors de la récupération des fidèles: ");
        const QString counts =
            QStringLiteral("Erreur: Exception: Erreur de connexion lors du chargement des églises: ");
        const QString search = QStringLiteral("Une erreur inattendue s'est produite: ");
        // Starts a row with the page already filled in and returns it, so each use goes on with
        // the remaining four columns, from `drop` to `text`. The row's name joins both words, as
        // in "pastors dropped".
        const auto row = [](const char* page, const char* name) -> QTestData& {
            return QTest::newRow((QByteArray(page) + ' ' + name).constData()) << QString::fromLatin1(page);
        };
        row("churches", "dropped")
            << true << 0 << QByteArray()
            << QStringLiteral(
                   "Erreur: Votre connexion est inactive. Impossible de récupérer la liste des églises.");
        row("churches", "not json") << false << 200 << QByteArray("<html>")
                                    << QStringLiteral(
                                           "Erreur: Réponse du serveur invalide pour la liste des églises.");
        // The message is the number 7 and not a text, and it is shown as its digits.
        row("churches", "refused in a number")
            << false << 200 << QByteArray(R"({"success":false,"message":7})")
            << churches + QStringLiteral("Exception: 7");
        row("churches", "refused without words")
            << false << 200 << QByteArray(R"({"success":false})")
            << churches + QStringLiteral("Exception: Aucune église trouvée ou format de réponse invalide.");
        row("pastors", "dropped")
            << true << 0 << QByteArray()
            << pastors + QStringLiteral(
                             "Votre connexion est inactive. Impossible de récupérer la liste des fidèles.");
        row("pastors", "not json") << false << 200 << QByteArray("<html>")
                                   << pastors + QStringLiteral(
                                                    "Réponse du serveur invalide pour la liste des fidèles.");
        row("pastors", "refused in a number")
            << false << 200 << QByteArray(R"({"success":false,"message":5})")
            << pastorsUnexpected + QStringLiteral("Exception: 5");
        row("pastors", "refused without words")
            << false << 200 << QByteArray(R"({"success":false})")
            << pastorsUnexpected +
                   QStringLiteral("Exception: Aucun fidèle trouvé ou format de réponse invalide.");
        // Takes the wording from the shared function, so the test follows that text and fixes the
        // lead-in alone.
        row("counts", "dropped") << true << 0 << QByteArray() << counts + core::lostConnectionText();
        row("counts", "status") << false << 500 << QByteArray("boom")
                                << counts + QStringLiteral(
                                                "Exception: Échec du chargement des églises: Statut 500, "
                                                "Corps: boom");
        row("counts", "refused in words")
            << false << 200 << QByteArray(R"({"success":false,"message":"Fermé"})")
            << counts + QStringLiteral("Exception: Fermé");
        row("search", "dropped")
            << true << 0 << QByteArray()
            << QStringLiteral("Impossible de se connecter au serveur. Vérifiez votre connexion internet.");
        row("search", "refused in words")
            << false << 200 << QByteArray(R"({"success":false,"message":"Non"})")
            << search + QStringLiteral("Non");
    }

    void readFailureWords()
    {
        QFETCH(QString, page);
        QFETCH(bool, drop);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env(true);
        env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        // One path per page; a name that is none of the first three means the member search.
        const QString route = page == QLatin1String("churches")  ? kEglises
                              : page == QLatin1String("pastors") ? QStringLiteral("BN/liste_des_pasteurs.php")
                              : page == QLatin1String("counts")
                                  ? QStringLiteral("BN/efectif_des_eglise_ppar_eglise.php")
                                  : QStringLiteral("rechercheFidele.php");
        env.server().scriptNext(route, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        if (page == QLatin1String("churches")) {
            Screen<national::ListeFidelesPageBN> s;
            // The churches' failure is read from the area of the picker, since the list below it
            // has a text of its own.
            QTRY_COMPARE(s.page->listState(), QStringLiteral("error"));
            QCOMPARE(s.page->churchArea(), text);
        } else if (page == QLatin1String("pastors")) {
            Screen<national::ListePasteurs> s;
            QTRY_COMPARE(s.page->body()->state(), QStringLiteral("failure"));
            QCOMPARE(s.page->body()->failureText(), text);
        } else if (page == QLatin1String("counts")) {
            Screen<national::EgliseListScreen> s;
            QTRY_VERIFY(!s.page->isLoading());
            QCOMPARE(s.page->errorText(), text);
        } else {
            // The search asks nothing until it is used, unlike the three pages above, which load
            // when they are opened. It therefore needs a typed name and a click.
            PageDriver s(new national::SearchFideleDialog);
            auto* search = qobject_cast<national::SearchPage*>(s.top());
            s.type(QStringLiteral("searchField"), QStringLiteral("a"));
            s.click(QStringLiteral("searchButton"));
            QTRY_VERIFY(!search->isLoading());
            QCOMPARE(search->errorMessage(), text);
        }
    }

    // --- searches ---

    void searchesEncodeTheName_data()
    {
        QTest::addColumn<bool>("pastor");
        QTest::newRow("members") << false;
        QTest::newRow("pastors") << true;
    }

    void searchesEncodeTheName()
    {
        QFETCH(bool, pastor);
        TestEnv env(true);
        const QString path =
            pastor ? QStringLiteral("recherchePasteur.php") : QStringLiteral("rechercheFidele.php");
        // The two dialogs are of different classes, so one side of the choice is cast to QWidget
        // to give both a common type.
        PageDriver s(pastor ? static_cast<QWidget*>(new national::SearchPasteurDialog)
                            : new national::SearchFideleDialog);
        auto* page = qobject_cast<national::SearchPage*>(s.top());
        // Blanks alone are no search.
        s.type(QStringLiteral("searchField"), QStringLiteral("   "));
        s.click(QStringLiteral("searchButton"));
        QCOMPARE(page->errorMessage(),
                 QStringLiteral("Veuillez saisir un nom ou un prénom pour la recherche."));
        // Checked at once: the refusal is made in the page and no request starts.
        QCOMPARE(env.requestCount(path), 0);
        s.find<QLineEdit>(QStringLiteral("searchField"))->clear();
        // A leading tab, a blank at the end, and characters with a meaning of their own in a
        // query: the space, "&" and "+".
        s.find<QLineEdit>(QStringLiteral("searchField"))->setText(QStringLiteral("\tÉlo d&a+b "));
        // Changing the text takes the earlier failure away before any new search is made.
        QVERIFY(!page->hasError());
        QCOMPARE(page->areaText(), pastor
                                       ? QStringLiteral("Aucun pasteur n'a ce nom dans la base de données.")
                                       : QStringLiteral("Aucun fidèle n'a ce nom dans la base de données."));
        // Return in the field starts the search in the same way as the button.
        QTest::keyClick(s.find<QLineEdit>(QStringLiteral("searchField")), Qt::Key_Return);
        QTRY_VERIFY(!page->isLoading());
        // The blanks at both ends are gone, the inner one is %20, "&" is %26 and "+" is %2B. Sent
        // as they are, "&" would begin a new parameter and "+" would be read as a blank.
        QCOMPARE(env.server().lastRequest(path)->rawQuery, QByteArray("nom=%C3%89lo%20d%26a%2Bb"));
        // Decoded again, the server sees the name that was typed, without the blanks around it.
        QCOMPARE(env.server().lastRequest(path)->queryValue(QStringLiteral("nom")).value_or(QString()),
                 QStringLiteral("Élo d&a+b"));
        // Nobody has that name: {"message":"no_data"} for members, [] for pastors, both an empty result.
        QVERIFY(page->results().isEmpty());
        QVERIFY(!page->hasError());
        QVERIFY(s.waitForSnackbar(pastor
                                      ? QStringLiteral("Aucun pasteur n'a ce nom dans la base de données.")
                                      : QStringLiteral("Aucun fidèle n'a ce nom dans la base de données.")));
    }

    // A read that timed out says so, never that the connection is idle or the server out of reach:
    // the line works, the server was slow to answer.
    void timedOutReadsSaySo()
    {
        {
            TestEnv env(true);
            env.signIn(kSion, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
            // The request is held back until the client gives up on it. Each block has its own
            // environment and page, so they are gone before the next one starts.
            env.holdUntilTimeOut(QStringLiteral("BN/liste_effectifs_culteBN.php"));
            Screen<national::ListeEffectifsScreenBN> s;
            QTRY_COMPARE_WITH_TIMEOUT(s.page->state(), QStringLiteral("error"), 10000);
            // The text stands alone here, as in the three blocks that follow; the pastors' page
            // puts its lead-in before it.
            QCOMPARE(s.page->errorMessage(), core::timedOutText());
        }
        {
            TestEnv env(true);
            env.holdUntilTimeOut(QStringLiteral("rechercheFidele.php"));
            PageDriver s(new national::SearchFideleDialog);
            auto* page = qobject_cast<national::SearchPage*>(s.top());
            s.type(QStringLiteral("searchField"), QStringLiteral("a"));
            s.click(QStringLiteral("searchButton"));
            QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 10000);
            QCOMPARE(page->errorMessage(), core::timedOutText());
        }
        {
            TestEnv env;
            env.holdUntilTimeOut(QStringLiteral("get_dashboard_data_YULMARO.php"));
            Screen<national::TableauDeBord> s(core::SessionChurch::named(QStringLiteral("Bureau")));
            QTRY_VERIFY_WITH_TIMEOUT(!s.page->isLoading(), 10000);
            QCOMPARE(s.page->errorMessage(), core::timedOutText());
        }
        {
            TestEnv env(true);
            env.holdUntilTimeOut(QStringLiteral("BN_YULMARO/efectif_des_jeunes_par_eglise.php"));
            Screen<national::EgliseListScreenJeunes> s;
            QTRY_COMPARE_WITH_TIMEOUT(s.page->shownState(), QStringLiteral("error"), 10000);
            QCOMPARE(s.page->errorText(), core::timedOutText());
        }
        {
            TestEnv env;
            env.holdUntilTimeOut(QStringLiteral("BN/liste_des_pasteurs.php"));
            Screen<national::ListePasteurs> s;
            QTRY_COMPARE_WITH_TIMEOUT(s.page->body()->state(), QStringLiteral("failure"), 10000);
            QCOMPARE(s.page->body()->failureText(),
                     QStringLiteral("Erreur lors du chargement des pasteurs: ") + core::timedOutText());
        }
    }

    void searchFindsAndFails_data()
    {
        QTest::addColumn<bool>("pastor");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("error");
        // `found` is 0 and `error` is empty: nobody has the name, which is a result and not a
        // failure.
        QTest::newRow("member no_data")
            << false << 200 << QByteArray(R"({"message":"no_data"})") << 0 << QString();
        // "no_data" is the believers' search's word for nobody; to the pastors' search it is an
        // answer that is not a list.
        QTest::newRow("pastor no_data")
            << true << 200 << QByteArray(R"({"message":"no_data"})") << 0
            << QStringLiteral("Une erreur inattendue s'est produite: Réponse du serveur invalide : "
                              "une liste était attendue.");
        // Blanks and a line break around and inside an empty list do not make it something else.
        QTest::newRow("pastor blank list") << true << 200 << QByteArray(" [ ]\n") << 0 << QString();
        QTest::newRow("member other object")
            << false << 200 << QByteArray(R"({"message":"x"})") << 0
            << QStringLiteral("Une erreur inattendue s'est produite: Exception: Réponse API inattendue: "
                              "{\"message\":\"x\"}");
        QTest::newRow("member empty body")
            << false << 200 << QByteArray() << 0
            << QStringLiteral("Données reçues du serveur mal formatées. Erreur JSON.");
        // The member search wants the id as a number and refuses "4" as text. The pastor search
        // accepts "12" in the last row.
        QTest::newRow("member id as text")
            << false << 200 << QByteArray(R"([{"id_fidele":"4","nom":"A"}])") << 0
            << QStringLiteral("Une erreur inattendue s'est produite: Réponse du serveur invalide : "
                              "identifiant non numérique.");
        QTest::newRow("pastor other object")
            << true << 200 << QByteArray(R"({"message":"x"})") << 0
            << QStringLiteral("Une erreur inattendue s'est produite: Réponse du serveur invalide : "
                              "une liste était attendue.");
        // The member search gives the status with its standard name, and the pastor search in the
        // next but one row adds the body to that.
        QTest::newRow("member status")
            << false << 500 << QByteArray("{}") << 0
            << QStringLiteral("Une erreur inattendue s'est produite: Exception: Erreur serveur: "
                              "500 - Internal Server Error");
        QTest::newRow("pastor status")
            << true << 404 << QByteArray("nope") << 0
            << QStringLiteral("Une erreur inattendue s'est produite: Exception: Erreur serveur: "
                              "404 - Not Found - Corps: nope");
        // The one row that finds somebody. Its null responsibility is what brings out the
        // replacement text checked below.
        QTest::newRow("pastor id as text")
            << true << 200 << QByteArray(R"([{"id_pasteur":"12","nom":"P","responsabilite":null}])") << 1
            << QString();
    }

    void searchFindsAndFails()
    {
        QFETCH(bool, pastor);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, found);
        QFETCH(QString, error);
        TestEnv env;
        const QString path =
            pastor ? QStringLiteral("recherchePasteur.php") : QStringLiteral("rechercheFidele.php");
        env.server().scriptNext(path, ScriptedReply::respond(status, body));
        PageDriver s(pastor ? static_cast<QWidget*>(new national::SearchPasteurDialog)
                            : new national::SearchFideleDialog);
        auto* page = qobject_cast<national::SearchPage*>(s.top());
        s.type(QStringLiteral("searchField"), QStringLiteral("a"));
        s.click(QStringLiteral("searchButton"));
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->errorMessage(), error);
        // Checked in the failing rows too: a failed search leaves no results behind.
        QCOMPARE(int(page->results().size()), found);
        if (!error.isEmpty()) {
            QVERIFY(s.waitForSnackbar(error));
            // A failed search is no empty result: the area under the failure says nobody was found.
            QCOMPARE(page->areaText(), QString());
        }
        // These values belong to the single row with a result: the id "12" read as a number and
        // the text that replaces the null.
        if (found) {
            QCOMPARE(page->results().first().id, 12);
            QCOMPARE(page->results().first().responsabilite, QStringLiteral("Non spécifiée"));
            QVERIFY(s.waitForSnackbar(QStringLiteral("1 pasteur(s) trouvé(s) pour : \"a\"")));
        }
    }

    // A pastor's long name, responsibility and church keep to one line on the result card, ended with "…"
    // inside the card at both window widths; the whole text stays the screen reader's.
    void pastorResultCutsLongLinesWithAnEllipsis_data()
    {
        // The rows are named after the width of the window; the number is what remains of it for
        // the page.
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 530;
        QTest::newRow("1400") << 1130;
    }

    void pastorResultCutsLongLinesWithAnEllipsis()
    {
        QFETCH(int, width);
        TestEnv env;
        // A long text with blanks, doubled below. It could wrap over several lines, so the test
        // shows that the card holds it to one and shortens it.
        const QString duty = QStringLiteral("Responsable régional de la formation des évangélistes, des "
                                            "anciens et des diacres des districts du nord et de l'ouest");
        const QString role = duty + QStringLiteral(", ") + duty;
        // A name of one long word, as a composed family name may be.
        const QString surname = QStringLiteral("Kouassi") + QString(70, QLatin1Char('N'));
        env.server().scriptNext(
            QStringLiteral("recherchePasteur.php"),
            ScriptedReply::respond(200, QStringLiteral(R"([{"id_pasteur":12,"nom":"%2",)"
                                                       R"("prenom":"Q","responsabilite":"%1",)"
                                                       R"("eglise_locale":"%1","telephone":"1"}])")
                                            .arg(role, surname)
                                            .toUtf8()));
        // The size is given to the driver at construction, so the card is laid out at this width
        // from the start.
        PageDriver s(new national::SearchPasteurDialog, QSize(width, 600));
        auto* page = qobject_cast<national::SearchPage*>(s.top());
        s.type(QStringLiteral("searchField"), QStringLiteral("P"));
        s.click(QStringLiteral("searchButton"));
        QTRY_VERIFY(!page->isLoading());
        // The results can be in before their cards are built, so the card itself is awaited after
        // the loading has ended.
        QTRY_VERIFY(s.find<QWidget>(QStringLiteral("resultCard")));
        PageDriver::settle();
        auto* card = s.find<QWidget>(QStringLiteral("resultCard"));
        QVERIFY2(labelsPastTheirCard(card).isEmpty(), qPrintable(labelsPastTheirCard(card).join(u'\n')));
        QVERIFY(textsCutWithoutEllipsis(card).isEmpty());
        // Both lines hold the same text, which is longer than either width allows, so both have to
        // be shortened at 800 and at 1400.
        for (const QString& name : {QStringLiteral("resultRole"), QStringLiteral("resultChurch")}) {
            auto* line = card->findChild<QLabel*>(name);
            QVERIFY2(line, qPrintable(name));
            QVERIFY2(line->text().endsWith(QChar(0x2026)), qPrintable(line->text()));
            QCOMPARE(line->accessibleName(), role);
        }
        // Whole where the card has room for it, else ended with "…".
        auto* name = card->findChild<QLabel*>(QStringLiteral("resultName"));
        QCOMPARE(name->accessibleName(), surname + QStringLiteral(" Q"));
        // In the narrow window the name cannot fit. In the wide one it may or may not, so nothing
        // is required there beyond the checks made above.
        if (width < 1000)
            QVERIFY2(name->text().endsWith(QChar(0x2026)), qPrintable(name->text()));
    }

    // While a search runs its button is disabled and shows a ring in place of its label.
    void searchButtonIsBusyWhileASearchRuns()
    {
        // Supplied by the data slot that follows this test.
        QFETCH(bool, pastor);
        TestEnv env;
        const QString path =
            pastor ? QStringLiteral("recherchePasteur.php") : QStringLiteral("rechercheFidele.php");
        // Holds the reply back, so the busy state lasts until the test lets go and does not depend
        // on how fast the server is.
        env.server().holdNext(path);
        PageDriver s(pastor ? static_cast<QWidget*>(new national::SearchPasteurDialog)
                            : new national::SearchFideleDialog);
        auto* button = s.find<core::ui::FilledButton>(QStringLiteral("searchButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Rechercher"));
        s.type(QStringLiteral("searchField"), QStringLiteral("a"));
        s.click(QStringLiteral("searchButton"));
        // The request has reached the server and is held there, so the search is known to be
        // running.
        QTRY_COMPARE(env.server().heldCount(path), 1);
        QVERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        QVERIFY(button->ring()->isVisible());
        // The visible label is gone while the ring turns, but the accessible name stays, so a
        // screen reader can still name the button.
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->accessibleName(), QStringLiteral("Rechercher"));
        // Lets the held reply go; from here the search ends in the ordinary way.
        QVERIFY(env.server().release(path));
        QTRY_VERIFY(!qobject_cast<national::SearchPage*>(s.top())->isLoading());
        QVERIFY(!button->isBusy());
        QVERIFY(!button->ring()->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Rechercher"));
    }
    // Uses the same two rows, members and pastors, as the encoding test, so a row added there runs
    // here too.
    void searchButtonIsBusyWhileASearchRuns_data() { searchesEncodeTheName_data(); }

    // --- the bureaus' members ---

    // In an 800x600 window (the page's room beside the menu and under the title bar), the last
    // member's delete button scrolls clear of "Ajouter Membre".
    void bureauListEndsClearOfItsAddButton()
    {
        TestEnv env(true);
        Screen<national::ListeMembresDuBureauBN> s;
        s.window()->resize(550, 545);
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        auto* column = s.find<core::ui::StaggeredColumn>(QStringLiteral("cardColumn"));
        // The cards move while they come in, so positions are compared after the movement has
        // ended.
        QTRY_VERIFY(!column->isPlaying());
        PageDriver::settle();
        QTRY_VERIFY(endsClearOf(s.find<QScrollArea>(QStringLiteral("cardScroll")),
                                s.find<QWidget>(QStringLiteral("addMembre"))));
    }

    void bureauListAndDeletion()
    {
        TestEnv env(true);
        Screen<national::ListeMembresDuBureauBN> s;
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("cards"));
        // Five members in the demo bureau. The number in the title is that of the members shown,
        // so it falls to 1 with the filter below.
        QCOMPARE(s.page->title(), QStringLiteral("Membres du Comité (5)"));
        QVERIFY(s.page->filtered().first().photo_path.size() > 0);
        s.find<QLineEdit>(QStringLiteral("filterField"))->setText(QStringLiteral("secrétaire"));
        QCOMPARE(s.page->title(), QStringLiteral("Membres du Comité (1)"));
        s.find<QLineEdit>(QStringLiteral("filterField"))->clear();

        // The first delete button found belongs to the president, as the text of the dialog
        // confirms.
        auto* remove = s.page->findChild<QToolButton*>(QStringLiteral("deleteMembre"));
        QTest::mouseClick(remove, Qt::LeftButton);
        auto* dialog = s.dialog();
        QVERIFY(dialog);
        // The question names the person and the post, so that a wrong card would be noticed before
        // anything is deleted.
        QStringList texts;
        for (auto* label : dialog->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Voulez-vous vraiment supprimer \"Révérend Joseph AMANI\" "
                                              "(Président National) ? Cette action est "
                                              "irréversible.")));
        QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        // The confirming button is picked by its text, as the dialog has other buttons as well.
        QPushButton* confirm = *std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) {
            return b->text() == QStringLiteral("Supprimer");
        });
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(s.waitForSnackbar(QStringLiteral("Membre supprimé avec succès.")));
        // The title drops by one once the snackbar has confirmed the deletion.
        QCOMPARE(s.page->title(), QStringLiteral("Membres du Comité (4)"));
        // The id goes into the query and nothing else does.
        QCOMPARE(env.server().lastRequest(QStringLiteral("BN/supprimeMembreBureauBN.php"))->rawQuery,
                 QByteArray("id=1"));
    }

    void bureauDeletionFailures_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // `success` is the text "true" and not the boolean, so the deletion does not count as
        // done. The reply has no message, and its absence is shown as "null".
        QTest::newRow("refused") << false << 200 << QByteArray(R"({"success":"true"})")
                                 << QStringLiteral("Erreur lors de la suppression du membre: null");
        QTest::newRow("not json") << false << 200 << QByteArray("ok")
                                  << QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
        QTest::newRow("status") << false << 500 << QByteArray("{}")
                                << QStringLiteral("Erreur de communication avec le serveur.");
        // A refusal's message is shown in any form it takes, a number as its digits.
        QTest::newRow("refused in a number") << false << 200 << QByteArray(R"({"success":false,"message":5})")
                                             << QStringLiteral("Erreur lors de la suppression du membre: 5");
        // The line broke once the delete had gone out: it may have been done.
        QTest::newRow("connection") << true << 0 << QByteArray() << core::droppedDeleteText();
    }

    void bureauDeletionFailures()
    {
        QFETCH(bool, drop);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        // The ids come as text here. "9" is read as 9, while "x" leaves the member without an id
        // but still in the list.
        env.server().scriptNext(
            QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php"),
            ScriptedReply::respond(200, R"([{"ID":"9","nom_prenom":"A","poste":"P","photo_path":"a.png"},
                                                             {"ID":"x","nom_prenom":"B","poste":"Q"}])"));
        Screen<national::ListeMembresDuBureauBN_YULMARO> s;
        QTRY_COMPARE(s.page->filtered().size(), 2);
        QCOMPARE(*s.page->filtered().first().id, 9);
        QVERIFY(!s.page->filtered().last().id);
        // A member without an id is never sent for deletion.
        const int before = env.requestsStarted();
        // Called directly with no id. The page answers with a message of its own and sends
        // nothing.
        s.page->supprimerMembre(std::nullopt);
        QCOMPARE(env.requestsStarted(), before);
        QVERIFY(
            s.waitForSnackbar(QStringLiteral("Impossible de supprimer ce membre car son ID est inconnu.")));
        env.server().scriptNext(QStringLiteral("BN_YULMARO/supprimeMembreBureauBN_YULMARO.php"),
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        // The number of list reads before the deletion, to tell afterwards whether the list was
        // read again.
        const int listReads =
            env.requestCount(QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php"));
        // Goes straight to the method, so no question has to be confirmed first.
        s.page->supprimerMembre(9);
        QVERIFY(s.waitForSnackbar(text));
        // A delete that may have been done has the list read again; any other leaves it as it was.
        if (drop) {
            QTRY_COMPARE(env.requestCount(QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php")),
                         listReads + 1);
            return;
        }
        // The member is still shown after a deletion that was refused.
        QCOMPARE(s.page->filtered().size(), 2);
    }

    void bureauCardsCutLongNamesAndPostsWithAnEllipsis_data()
    {
        // Chooses between the two bureaus, whose lists come from different paths and use different
        // keys for the id.
        QTest::addColumn<bool>("youth");
        QTest::addColumn<QSize>("size"); // the room beside the side menu
        QTest::newRow("association 800x600") << false << QSize(520, 544);
        QTest::newRow("youth 800x600") << true << QSize(520, 544);
        QTest::newRow("association 1400x900") << false << QSize(1120, 844);
    }

    // A bureau member's name and post holding an unbroken word longer than the card take two lines
    // each, the second ended with "…" inside the card, never cut mid-letter; the bin stays in the
    // window, and the screen reader keeps the whole name.
    void bureauCardsCutLongNamesAndPostsWithAnEllipsis()
    {
        QFETCH(bool, youth);
        QFETCH(QSize, size);
        // Two ordinary words, then 200 letters without a break: the first line can end at a blank,
        // and the second has to be shortened.
        const QString word = QStringLiteral("Frère Ismaël ") + QString(200, QLatin1Char('K'));
        TestEnv env;
        const QString route = youth ? QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php")
                                    : QStringLiteral("BN/liste_membre_bureau_BN.php");
        // With the wrong key the member would have no id and the card no delete button, which is
        // looked for at the end.
        const QString idKey = youth ? QStringLiteral("ID") : QStringLiteral("ID_BUREAU_ULMARO_NATIONAL");
        env.server().scriptNext(
            route,
            ScriptedReply::respond(
                200,
                QStringLiteral(R"([{"%1":5,"nom_prenom":"%2","poste":"%2"}])").arg(idKey, word).toUtf8()));
        // Held through the base class because the page type depends on the row.
        std::unique_ptr<PageDriver> s;
        if (youth)
            s = std::make_unique<Screen<national::ListeMembresDuBureauBN_YULMARO>>();
        else
            s = std::make_unique<Screen<national::ListeMembresDuBureauBN>>();
        s->window()->resize(size);
        QTRY_VERIFY(s->find<QWidget>(QStringLiteral("membreCard")));
        PageDriver::settle();
        QWidget* card = s->find<QWidget>(QStringLiteral("membreCard"));
        // The cards slide in from the side as the list first shows.
        QTRY_VERIFY2(labelsPastTheirCard(card).isEmpty(), qPrintable(labelsPastTheirCard(card).join(u'\n')));
        for (const QString& name : {QStringLiteral("membreName"), QStringLiteral("membrePost")}) {
            auto* label = card->findChild<QLabel*>(name);
            QVERIFY2(label, qPrintable(name));
            QCOMPARE(label->accessibleName(), word);
            QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
            // One line break in the text means two lines: the label gets its text already divided,
            // with the "…" at the end of the second.
            QCOMPARE(label->text().count(QLatin1Char('\n')), 1);
        }
        const QStringList past = labelsPastTheirCard(card);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        const QList<CutText> cut = textsCutWithoutEllipsis(card);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
        auto* remove = card->findChild<QToolButton*>(QStringLiteral("deleteMembre"));
        QVERIFY(remove);
        // The button's place is worked out in the coordinates of the window, since its own are
        // relative to the widget it sits in.
        const QRect at(remove->mapTo(s->window(), QPoint(0, 0)), remove->size());
        QVERIFY2(at.left() >= 0 && at.right() < s->window()->width(),
                 qPrintable(QStringLiteral("%1..%2").arg(at.left()).arg(at.right())));
    }

    // Only a member with a usable id shows the bin; an id that does not read is told in French.
    void bureauMembersWithoutIdOfferNoDelete()
    {
        TestEnv env;
        // Six forms of an id: the number 7 and the text "8" can be used; a missing key, null,
        // letters and a boolean cannot.
        env.server().scriptNext(QStringLiteral("BN/liste_membre_bureau_BN.php"),
                                ScriptedReply::respond(200, R"([
                {"ID_BUREAU_ULMARO_NATIONAL":7,"nom_prenom":"Sept","poste":"P"},
                {"nom_prenom":"Absent","poste":"P"},
                {"ID_BUREAU_ULMARO_NATIONAL":null,"nom_prenom":"Nul","poste":"P"},
                {"ID_BUREAU_ULMARO_NATIONAL":"abc","nom_prenom":"Lettres","poste":"P"},
                {"ID_BUREAU_ULMARO_NATIONAL":"8","nom_prenom":"Huit","poste":"P"},
                {"ID_BUREAU_ULMARO_NATIONAL":true,"nom_prenom":"Booléen","poste":"P"}])"));
        // Declared outside the callback, so that the page is still there after the capture and its
        // cards can be looked at.
        std::unique_ptr<Screen<national::ListeMembresDuBureauBN>> s;
        // The page is built and loaded inside the capture, because the lines about unreadable ids
        // are printed while the reply is being read.
        const QByteArray printed = printedBy([&] {
            s = std::make_unique<Screen<national::ListeMembresDuBureauBN>>();
            QTRY_COMPARE(s->page->body()->state(), QStringLiteral("cards"));
        });
        QStringList withBin;
        // Collects the names of the cards that have a delete button. The comparison with the full
        // list also shows that the other four have none.
        for (QWidget* card : s->page->body()->column()->cards()) {
            if (card->findChild<QToolButton*>(QStringLiteral("deleteMembre")))
                withBin += cardNames(card, QStringLiteral("membreName"));
        }
        QCOMPARE(withBin, (QStringList{QStringLiteral("Sept"), QStringLiteral("Huit")}));
        QVERIFY(
            printed.contains("Erreur de conversion de l'ID en int depuis String: abc - Réponse du serveur "
                             "invalide : identifiant non numérique."));
        QVERIFY(!printed.contains("Exception"));
    }

    // A failed load shows no count in the title (a "(0)" would read as a bureau without members).
    void bureauListFailureIsNoEmptyList()
    {
        TestEnv env;
        // An object is valid JSON, but a list of members is what is expected, so the load fails.
        env.server().scriptNext(QStringLiteral("BN/liste_membre_bureau_BN.php"),
                                ScriptedReply::respond(200, "{}"));
        Screen<national::ListeMembresDuBureauBN> s;
        const QString text =
            QStringLiteral("Erreur lors du chargement des membres: Exception: Erreur lors du décodage des "
                           "données du serveur.");
        QVERIFY(s.waitForSnackbar(text));
        QCOMPARE(s.page->body()->state(), QStringLiteral("failure"));
        // Without a number. After the successful retry below the same title ends in "(0)", which
        // then really means a bureau without members.
        QCOMPARE(s.page->title(), QStringLiteral("Membres du Comité"));
        QCOMPARE(s.find<QLabel>(QStringLiteral("pageTitle"))->text(), QStringLiteral("Membres du Comité"));
        s.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(s.page->body()->state(), QStringLiteral("empty"));
        QCOMPARE(s.page->body()->emptyText(),
                 QStringLiteral("Aucun membre du comité n'est enregistré pour le moment."));
        QCOMPARE(s.page->title(), QStringLiteral("Membres du Comité (0)"));
    }

    // A delete held past its time-out may have been done all the same: the page says so and reads the
    // list again, in both bureaus.
    void bureauDeletionTimedOut_data()
    {
        // Both paths are given in each row, as the two bureaus read and delete through different
        // ones.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QByteArray>("members");
        QTest::newRow("association")
            << QStringLiteral("BN/liste_membre_bureau_BN.php")
            << QStringLiteral("BN/supprimeMembreBureauBN.php")
            << QByteArray(R"([{"ID_BUREAU_ULMARO_NATIONAL":9,"nom_prenom":"A","poste":"P"}])");
        QTest::newRow("youth") << QStringLiteral("BN_YULMARO/liste_membre_bureau_BN_YULMARO.php")
                               << QStringLiteral("BN_YULMARO/supprimeMembreBureauBN_YULMARO.php")
                               << QByteArray(R"([{"ID":"9","nom_prenom":"A","poste":"P"}])");
    }

    void bureauDeletionTimedOut()
    {
        QFETCH(QString, list);
        QFETCH(QString, remove);
        QFETCH(QByteArray, members);
        TestEnv env;
        env.server().scriptNext(list, ScriptedReply::respond(200, members));
        // The page type is taken from the row's name, so the name "youth" has a meaning in the
        // test and is not just a label.
        const bool youth = QByteArray(QTest::currentDataTag()) == "youth";
        PageDriver s(youth ? static_cast<QWidget*>(new national::ListeMembresDuBureauBN_YULMARO)
                           : new national::ListeMembresDuBureauBN);
        auto* page = qobject_cast<national::ListeMembresDuBureau*>(s.top());
        QTRY_COMPARE(page->filtered().size(), 1);
        // All reads of the opening are over before they are counted, so a later rise can be put
        // down to the deletion.
        QVERIFY(env.waitUntilQuiet());
        const int reads = env.requestCount(list);
        env.holdUntilTimeOut(remove);
        page->supprimerMembre(9);
        QVERIFY(s.waitForSnackbar(core::timedOutDeleteText(), 10000));
        // The deletion is sent once and not repeated after the time-out, since the first may have
        // gone through.
        QCOMPARE(env.requestCount(remove), 1);
        QTRY_VERIFY(env.requestCount(list) > reads);
    }

    // The entry's app-bar button is named for what it draws and does: the association's cross closes
    // the form ("Fermer"), the youth's arrow goes back from it ("Retour"); either leaves it.
    void bureauEntryLeaveButtonIsNamedForWhatItDoes_data()
    {
        QTest::addColumn<bool>("youth");
        QTest::addColumn<QString>("name");
        QTest::newRow("association") << false << QStringLiteral("Fermer");
        QTest::newRow("youth") << true << QStringLiteral("Retour");
    }

    void bureauEntryLeaveButtonIsNamedForWhatItDoes()
    {
        QFETCH(bool, youth);
        QFETCH(QString, name);
        TestEnv env;
        env.signIn(QStringLiteral("Bureau"),
                   youth ? QStringLiteral("BN-YULMARO") : QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        PageDriver s(youth ? static_cast<QWidget*>(new national::ListeMembresDuBureauBN_YULMARO)
                           : new national::ListeMembresDuBureauBN);
        // The form is opened once the list has finished its own reading.
        QVERIFY(env.waitUntilQuiet());
        s.click(QStringLiteral("addMembre"));
        QTRY_VERIFY(s.find<national::SaisieMembreBureau>());
        auto* leave = s.find<QToolButton>(QStringLiteral("formBack"));
        QVERIFY(leave);
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(leave);
        QVERIFY(reader);
        // The tooltip and the accessible name have to agree, so users of a pointer and of a screen
        // reader are told the same.
        QCOMPARE(reader->text(QAccessible::Name), name);
        QCOMPARE(leave->toolTip(), name);
        // Goes through the button's own click, so its action is checked together with its name.
        leave->click();
        QTRY_VERIFY(!s.find<national::SaisieMembreBureau>());
    }

    // The save sends exactly the name, the post and the photo; the youth list thanks only after a save.
    void bureauMemberSave_data()
    {
        // Two rows are enough to try each bureau and both ways of saving, with and without a
        // photo.
        QTest::addColumn<bool>("youth");
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("association, photo") << false << true;
        QTest::newRow("youth, no photo") << true << false;
    }

    void bureauMemberSave()
    {
        QFETCH(bool, youth);
        QFETCH(bool, withPhoto);
        TestEnv env;
        env.signIn(QStringLiteral("Bureau"), QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("portrait.png"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A real, small PNG is written, because the server refuses a file that is not an image.
        file.write(pngBytes(8, Qt::blue));
        file.close();
        // Answers the photo panel with `nextPath` in place of a file dialog, which would stop the
        // test.
        ScopedImagePicker picker;
        PageDriver s(youth ? static_cast<QWidget*>(new national::ListeMembresDuBureauBN_YULMARO)
                           : new national::ListeMembresDuBureauBN);
        auto* list = qobject_cast<national::ListeMembresDuBureau*>(s.top());
        // The server starts without any member, so the one seen at the end has to come from this
        // save.
        QTRY_COMPARE(list->body()->state(), QStringLiteral("empty"));
        s.click(QStringLiteral("addMembre"));
        auto* form = s.find<national::SaisieMembreBureau>();
        QVERIFY(form);
        // Empty fields: both messages, nothing sent.
        const int before = env.requestsStarted();
        // The first of two attempts that must stay in the form: each field gets its own message,
        // and the snackbar tells of the whole.
        s.click(QStringLiteral("saveButton"));
        QCOMPARE(env.requestsStarted(), before);
        QCOMPARE(s.find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))->errorText(),
                 QStringLiteral("Veuillez entrer le nom et prénom"));
        QCOMPARE(s.find<core::ui::OutlinedField>(QStringLiteral("posteField"))->errorText(),
                 QStringLiteral("Veuillez entrer le poste occupé"));
        QVERIFY(s.waitForSnackbar(QStringLiteral("Veuillez remplir tous les champs.")));
        // Blanks alone are no name and no post either.
        s.find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))->setText(QStringLiteral("   "));
        s.find<core::ui::OutlinedField>(QStringLiteral("posteField"))->setText(QStringLiteral("\t "));
        s.click(QStringLiteral("saveButton"));
        QCOMPARE(env.requestsStarted(), before);
        QCOMPARE(s.find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))->errorText(),
                 QStringLiteral("Veuillez entrer le nom et prénom"));
        QCOMPARE(s.find<core::ui::OutlinedField>(QStringLiteral("posteField"))->errorText(),
                 QStringLiteral("Veuillez entrer le poste occupé"));
        if (withPhoto) {
            picker.nextPath = photo;
            s.click(QStringLiteral("photoPanel"));
            // The path appears in the form once the picker has answered, so it is awaited before
            // the form is saved.
            QTRY_COMPARE(form->photoPath(), photo);
        }
        // The blanks around the name are meant: the form ignores them when it decides whether the
        // field is empty, but sends the name exactly as it was typed.
        s.find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))
            ->setText(QStringLiteral(" Ama KOFFI "));
        s.find<core::ui::OutlinedField>(QStringLiteral("posteField"))->setText(QStringLiteral("Trésorière"));
        s.click(QStringLiteral("saveButton"));
        QTRY_VERIFY(s.find<QPushButton>(QStringLiteral("successOk")));
        // The two bureaus save to different paths, with the same field names.
        const QString path = youth ? QStringLiteral("BN_YULMARO/saisie_membre_bureau.php")
                                   : QStringLiteral("BN/saisie_membre_comite.php");
        const auto request = env.server().lastRequest(path);
        QVERIFY(request);
        QCOMPARE(formNames(*request), (QStringList{"nom_prenom", "poste"}));
        QCOMPARE(request->field(QStringLiteral("nom_prenom")), QStringLiteral(" Ama KOFFI "));
        // The parts include the file, so there are three with a photo and two without. No empty
        // part is sent for a missing one.
        QCOMPARE(request->parts.size(), withPhoto ? 3 : 2);
        if (withPhoto) {
            QCOMPARE(request->parts.last().name, QStringLiteral("photo"));
            // The file's own name is sent, without the folder it came from.
            QCOMPARE(request->parts.last().fileName, QStringLiteral("portrait.png"));
            QCOMPARE(request->parts.last().contentType, QStringLiteral("application/octet-stream"));
        }
        // The form closes after the success dialog is confirmed, and the list then shows the new
        // member.
        s.click(QStringLiteral("successOk"));
        QTRY_VERIFY(!s.find<national::SaisieMembreBureau>());
        QTRY_COMPARE(list->filtered().size(), 1);
        if (youth)
            QVERIFY(s.waitForSnackbar(QStringLiteral("Membre ajouté avec succès !")));
        if (withPhoto) {
            // Stored under a name of the stand-in's own, in the bureau's folder.
            const QString stored = list->filtered().first().photo_path;
            QVERIFY(stored.endsWith(QStringLiteral(".png")) && stored != QStringLiteral("portrait.png"));
        }
        // Leaving without saving brings no thanks and sends nothing.
        s.click(QStringLiteral("addMembre"));
        // Counted while the second form is open. Leaving it must not add a save, whatever the list
        // reads in the meantime.
        const int sent = env.requestCount(path);
        s.leave(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!s.find<national::SaisieMembreBureau>());
        QCOMPARE(env.requestCount(path), sent);
    }

    // A save counts only when the backend kept it, on both bureaus' entries: a reply that refuses
    // (`success` false, as a boolean or as text, or an `error`) is never thanked for, whatever its
    // status and its other words.
    void bureauMemberSaveReplies_data()
    {
        QTest::addColumn<bool>("youth");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("saved");
        // One kind of reply, written once and used for both bureaus; the fields are the columns
        // above without the first.
        struct Row {
            const char* name;
            bool drop;
            int status;
            QByteArray body;
            QString shown;
            bool saved;
        };
        // Two texts that several rows share: one for a JSON reply that gives no reason, one for a
        // body that is not JSON or is empty.
        const QString unknown = QStringLiteral("Une erreur est survenue lors de l'enregistrement.");
        const QString invalid = QStringLiteral("Réponse serveur invalide ou vide.");
        const QList<Row> rows{
            {"201 with message", false, 201, R"({"message":"Bien reçu"})", QStringLiteral("Bien reçu"), true},
            {"200 without message", false, 200, "{}",
             QStringLiteral("Membre du comité enregistré avec succès !"), true},
            {"success false", false, 200, R"({"success":false,"message":"Doublon"})",
             QStringLiteral("Doublon"), false},
            {"success the text false", false, 200, R"({"success":"false","message":"Membre enregistré"})",
             QStringLiteral("Membre enregistré"), false},
            {"an error alone", false, 200, R"({"error":"Nom déjà utilisé"})",
             QStringLiteral("Nom déjà utilisé"), false},
            {"an error beside success true", false, 201,
             R"({"success":true,"error":"Nom déjà utilisé","message":"Refusé : nom déjà utilisé"})",
             QStringLiteral("Refusé : nom déjà utilisé"), false},
            {"status error", false, 200, R"({"status":"error","message":"Refusé"})", QStringLiteral("Refusé"),
             false},
            {"200 not json", false, 200, "<html>", invalid, false},
            {"500 html", false, 500, "<html>", invalid, false},
            {"204", false, 204, QByteArray(), invalid, false},
            {"500 object", false, 500, "{}", unknown, false},
            // The line broke once the save had gone out: it may have been stored.
            {"connection", true, 0, QByteArray(), core::droppedWriteText(), false},
        };
        // Every reply is tried on both bureaus, which makes 24 rows. The prefix keeps their names
        // apart, as Qt Test needs to select one.
        for (const bool youth : {false, true}) {
            for (const Row& row : rows) {
                const QByteArray name =
                    (youth ? "youth bureau, " : "association bureau, ") + QByteArray(row.name);
                QTest::newRow(name.constData())
                    << youth << row.drop << row.status << row.body << row.shown << row.saved;
            }
        }
    }

    void bureauMemberSaveReplies()
    {
        QFETCH(bool, youth);
        QFETCH(bool, drop);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, saved);
        TestEnv env;
        env.signIn(QStringLiteral("Bureau"), QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        env.server().scriptNext(youth ? QStringLiteral("BN_YULMARO/saisie_membre_bureau.php")
                                      : QStringLiteral("BN/saisie_membre_comite.php"),
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        // Without a value until the form calls back. This tells "not called" from "called with
        // false". It is declared before the driver and so outlives the form that holds a reference
        // to it.
        std::optional<bool> closed;
        const auto onSuccess = [&closed](bool ok) { closed = ok; };
        PageDriver s(youth ? static_cast<QWidget*>(new national::SaisieMembreBureauBN_YULMARO(onSuccess))
                           : new national::SaisieMembreBureauBN(onSuccess));
        // Both fields are filled, so the form's own checks pass and the reply alone decides the
        // outcome.
        s.find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))->setText(QStringLiteral("A"));
        s.find<core::ui::OutlinedField>(QStringLiteral("posteField"))->setText(QStringLiteral("B"));
        s.click(QStringLiteral("saveButton"));
        if (saved) {
            QTRY_VERIFY(s.find<QPushButton>(QStringLiteral("successOk")));
            // The server's message has to appear in the dialog under the heading, or the general
            // success text when the reply has none.
            QStringList texts;
            for (auto* label : s.dialog()->findChildren<QLabel*>())
                texts.append(label->text());
            QVERIFY(texts.contains(QStringLiteral("Succès")));
            QVERIFY(texts.contains(shown));
            s.click(QStringLiteral("successOk"));
            // The callback is made with the confirmation of the dialog, and its value is true.
            QCOMPARE(closed, std::optional<bool>(true));
        } else {
            QVERIFY(s.waitForSnackbar(shown));
            // A save that did not succeed must not tell the list of a new member, so the callback
            // has not been called.
            QVERIFY(!closed);
            QVERIFY(!s.find<QPushButton>(QStringLiteral("successOk")));
            // The form keeps what was typed, ready for another try.
            QCOMPARE(s.find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))->text(),
                     QStringLiteral("A"));
            // Waits until the form has left its busy state, as a second try is possible only then.
            QTRY_VERIFY(!qobject_cast<national::SaisieMembreBureau*>(s.top())->isLoading());
        }
    }

    void standinRefusesABadPhotoAndStoresNothing()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Bureau"), QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        QTemporaryDir dir;
        const QString fake = dir.filePath(QStringLiteral("fake.png"));
        QFile file(fake);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image at all");
        file.close();
        core::BackendClient& backend = env.backend();
        std::optional<core::Reply> answer;
        // Sent past the form, straight through the client: a file whose name climbs out of its
        // folder and whose bytes are no image, though it is called .png.
        backend.postMultipart(QStringLiteral("BN/saisie_membre_comite.php"),
                              {{QStringLiteral("nom_prenom"), QStringLiteral("A")},
                               {QStringLiteral("poste"), QStringLiteral("B")}},
                              {{QStringLiteral("photo"), QStringLiteral("../../x.png"),
                                QStringLiteral("application/octet-stream"), QByteArray("not an image")}},
                              &backend, [&answer](const core::Reply& reply) { answer = reply; });
        QTRY_VERIFY(answer);
        // The default of true makes the check strict: a reply without `success`, or with something
        // other than a boolean there, would not pass as a refusal.
        QCOMPARE(QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("success")).toBool(true),
                 false);
        // Emptied before the second request, or the next wait would end at once on the first
        // reply.
        answer.reset();
        backend.get(backend.url(QStringLiteral("BN/liste_membre_bureau_BN.php")), &backend,
                    [&answer](const core::Reply& reply) { answer = reply; });
        QTRY_VERIFY(answer);
        // The refused save left nothing behind, not even a member without a photo.
        QCOMPARE(answer->body, QByteArray("[]"));
    }
};

// Creates the application object with widget support and runs the slots above. The include after
// it is needed because the class with Q_OBJECT is defined in this source file, so its generated
// code has to be compiled together with it.
QTEST_MAIN(NationalTest)
#include "tst_national.moc"
