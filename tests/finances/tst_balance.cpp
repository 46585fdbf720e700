/*
 * Runs the general balance page inside a real main window against a local test server and checks
 * its cards, its net balance and the requests it sends. A test creates the TestEnv, usually signs
 * a church in, queues or stores what the server will answer, and only then builds the BilanScreen,
 * because opening the page starts the reading. Four requests to one path make up a reading, so the
 * scripted replies are told apart by the action in the body. The tests then wait on the page's
 * totals(), isLoading() or error view before they compare any text.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/BilanGeneralTabbedScreen.h"

#include "core/ui/Timing.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using standin::ScriptedReply;

namespace {

const QString kBethel = QStringLiteral("Église Locale de Bethel");
// The four figures are asked of this one path, so counting its requests gives 4 for one reading
// and 8 after a second.
const QString kBilan = QStringLiteral("bilan_api.php");
// The order matters: the index here selects the reply in scriptFigures(), is the "failing" value
// of eachCallFailingInTurn(), and leads from there to the cards. The first action fills two cards,
// the others one each.
const char* const kActions[] = {"total_dimes_offrandes", "total_collectes_speciales", "total_dons",
                                "total_depenses"};

// Gives the bytes by which a reply recognises its request, for example "action":"total_dons" with
// its quotes. The closing quote keeps one action from matching a longer name that begins the same
// way.
QByteArray actionTag(const char* action)
{
    return QByteArray("\"action\":\"") + action + '"';
}

// The replies of a period with tithes 10000, offerings 5000, collections 2000, donations 3000 and
// expenses 25000, each taken only by the request of its own action.
void scriptFigures(TestEnv& env, int failing = -1, const ScriptedReply& failure = {})
{
    // Offerings and donations come as text and the others as numbers, so the tests built on these
    // figures cover both forms. The net balance they give is 10000 + 5000 + 2000 + 3000 - 25000 =
    // -5000.
    const QByteArray replies[] = {R"({"success":true,"data":{"total_dimes":10000,"total_offrandes":"5000"}})",
                                  R"({"success":true,"data":{"total_montant":2000}})",
                                  R"({"success":true,"data":{"total_montant":"3000"}})",
                                  R"({"success":true,"data":{"total_montant":25000}})"};
    // With the default of -1 no index is equal to failing and the four good replies are queued.
    // With failing = 2 the failure takes the donations' place and also their action tag, so the
    // three other calls still succeed.
    for (int i = 0; i < 4; ++i)
        env.server().scriptNext(kBilan, (i == failing ? failure : ScriptedReply::respond(200, replies[i]))
                                            .matching(actionTag(kActions[i])));
}

// Stores an expense through the entry endpoint. The values are put into the JSON as they are, so
// an argument must not hold a quote or a backslash. This request has a path of its own and leaves
// the counts taken on kBilan unchanged.
void seedDepense(TestEnv& env, const QString& montant, const QString& date)
{
    bool done = false;
    QObject context;
    env.backend().postJson(
        QStringLiteral("ajouter_depense.php"),
        QStringLiteral(
            R"({"eglise_locale":"%1","montant":"%2","date_depense":"%3","commentaire":"","type_depense":"Loyer"})")
            .arg(kBethel, montant, date)
            .toUtf8(),
        &context, [&](const core::Reply&) { done = true; });
    // The callback writes to a local variable, so the helper runs the event loop until the reply
    // is in. The record is then there before the caller opens or reopens the page.
    QTRY_VERIFY(done);
}

// The window is built in the base class, which C++ initialises before the member, so top() can
// already be asked for the page. The cast gives null if another kind of page is on top.
struct BilanScreen : PageDriver {
    finances::BilanGeneralTabbedScreen* page;
    BilanScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new finances::BilanGeneralTabbedScreen)),
          page(qobject_cast<finances::BilanGeneralTabbedScreen*>(top()))
    {
    }
    // Finds a card by its "label" property and reads one of its texts: the amount by default, or
    // "cardReason" for the explanation of a failure. A missing part gives an empty string and a
    // missing card gives "<no card>", so a failed comparison shows which of the two happened.
    QString card(const QString& label, const QString& part = QStringLiteral("cardAmount")) const
    {
        for (QFrame* card : findAll<QFrame>(QStringLiteral("bilanCard"))) {
            if (card->property("label").toString() == label) {
                auto* text = card->findChild<QLabel*>(part);
                return text ? text->text() : QString();
            }
        }
        return QStringLiteral("<no card>");
    }
    QString solde() const { return find<QLabel>(QStringLiteral("soldeAmount"))->text(); }
    QString soldeText() const { return find<QLabel>(QStringLiteral("soldeText"))->text(); }
};

} // namespace

class BalanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void figuresAndNetBalance()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        scriptFigures(env);
        BilanScreen screen;
        // The cards are compared below without any further wait, so this also requires that they
        // are filled in by the time totals() has a value.
        QTRY_VERIFY(screen.page->totals().has_value());
        // The expected text has a narrow no-break space (U+202F) between the thousands and a
        // no-break space (U+00A0) before the F. Ordinary spaces would look the same in the failure
        // output but would not compare equal.
        QCOMPARE(screen.card(QStringLiteral("Dîmes")), QStringLiteral("10\u202F000\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Offrandes")), QStringLiteral("5\u202F000\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Collectes Spéciales")), QStringLiteral("2\u202F000\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Dons")), QStringLiteral("3\u202F000\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Dépenses")), QStringLiteral("25\u202F000\u00A0F"));
        QCOMPARE(screen.solde(), QStringLiteral("-5\u202F000\u00A0F"));
        QCOMPARE(screen.soldeText(), QStringLiteral("Votre solde net est négatif."));

        // The four requests, keys in order, dates of the current month.
        const QList<standin::RecordedRequest> requests = env.server().requests();
        // Only the bodies sent to the balance path are kept, and they are looked up with
        // contains(), so the order in which the four requests arrive is left free while the key
        // order inside each body is fixed.
        QStringList bodies;
        for (const auto& request : requests)
            if (request.path.endsWith(kBilan))
                bodies.append(QString::fromUtf8(request.body));
        QCOMPARE(bodies.size(), 4);
        const QDate today = QDate::currentDate();
        // The default period runs from the first of the month to today: on 17 May 2024 the bodies
        // would carry 2024-05-01 and 2024-05-17.
        for (const char* action : kActions)
            QVERIFY(bodies.contains(
                QStringLiteral(R"({"eglise_locale":"%1","action":"%2","date_debut":"%3","date_fin":"%4"})")
                    .arg(kBethel, QLatin1String(action),
                         QDate(today.year(), today.month(), 1).toString(Qt::ISODate),
                         today.toString(Qt::ISODate))));
        QVERIFY(screen.find<QPushButton>(QStringLiteral("effacerButton"))->isVisible());

        // "Effacer": every request then names the church and the action alone.
        env.server().clearRequests();
        // The first reading used up its four replies, so the one started by the click needs a new
        // set.
        scriptFigures(env);
        screen.click(QStringLiteral("effacerButton"));
        // Both conditions are needed: isLoading() can still be false before the new reading has
        // begun, and four recorded requests do not yet mean that their replies have been handled.
        QTRY_VERIFY(!screen.page->isLoading() && env.requestCount(kBilan) == 4);
        for (const auto& request : env.server().requests())
            QVERIFY2(!request.body.contains("date_"), request.body.constData());
        QVERIFY(screen.find<QPushButton>(QStringLiteral("effacerButton"))->isHidden());
    }

    // The balance is read again each time it is opened: records entered meanwhile count. The period it
    // opened on runs to the moment it is opened again; one the user chose stays as chosen.
    void readAgainEachTimeItIsOpened()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        BilanScreen screen;
        QTRY_VERIFY(screen.page->totals().has_value());
        // The count taken next is the baseline for the rest of the test, so no request of the
        // first reading may still be on its way.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(screen.page->totals()->totalDepenses.amount, core::format::Money());
        const int reads = env.requestCount(kBilan);
        QCOMPARE(reads, 4);
        seedDepense(env, QStringLiteral("700"), QDate::currentDate().toString(Qt::ISODate));
        screen.page->hide();
        PageDriver::settle();
        // Hiding must not read anything. The settling before this line gives a request wrongly
        // started by hide() the time to show up in the count.
        QCOMPARE(env.requestCount(kBilan), reads);
        screen.page->show();
        QTRY_VERIFY(!screen.page->isLoading() && env.requestCount(kBilan) == reads + 4);
        QTRY_COMPARE(screen.page->totals()->totalDepenses.amount, core::format::Money::fromUnits(700));
        QCOMPARE(screen.page->startDate()->date(),
                 QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));

        const QDateTime march(QDate(2024, 3, 1), QTime(0, 0));
        // 1 March plus 30 days is 31 March, the end date expected in the bodies below.
        screen.page->setPeriod(march, march.addDays(30));
        QTRY_VERIFY(!screen.page->isLoading());
        QVERIFY(env.waitUntilQuiet());
        env.server().clearRequests();
        screen.page->hide();
        screen.page->show();
        QTRY_VERIFY(!screen.page->isLoading() && env.requestCount(kBilan) == 4);
        for (const auto& request : env.server().requests())
            QVERIFY2(request.body.contains(R"("date_debut":"2024-03-01","date_fin":"2024-03-31")"),
                     request.body.constData());
        QCOMPARE(screen.page->startDate(), march);
    }

    void computedFromStoredExpenses()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Nothing is scripted here, so the server computes the total from these records. Two fall
        // in March, one of them on the last day of the period, and the third comes one day after
        // it: 12000.50 + 0.25 = 12000.75, or 1200075 hundredths.
        seedDepense(env, QStringLiteral("12000.5"), QStringLiteral("2024-03-05"));
        seedDepense(env, QStringLiteral("0.25"), QStringLiteral("2024-03-31"));
        seedDepense(env, QStringLiteral("500"), QStringLiteral("2024-04-01"));
        BilanScreen screen;
        QTRY_VERIFY(screen.page->totals().has_value());
        screen.page->setPeriod(QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                               QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.page->totals()->totalDepenses.amount, core::format::Money::fromHundredths(1200075));
        QCOMPARE(screen.card(QStringLiteral("Dépenses")), QStringLiteral("12\u202F000,75\u00A0F"));
        // There is no income in the period, so the net balance is the expenses with their sign
        // turned.
        QCOMPARE(*screen.page->soldeNet(), core::format::Money::fromHundredths(-1200075));
        QCOMPARE(screen.card(QStringLiteral("Dîmes")), QStringLiteral("0\u00A0F"));
    }

    void eachCallFailingInTurn_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("kind");
        // Four actions by two kinds of failure give eight rows, named for instance "total_dons
        // refused".
        for (int i = 0; i < 4; ++i)
            for (const char* kind : {"status", "refused"})
                QTest::addRow("%s %s", kActions[i], kind) << i << QString::fromLatin1(kind);
    }

    void eachCallFailingInTurn()
    {
        QFETCH(int, failing);
        QFETCH(QString, kind);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The two kinds fail at different levels: a status of 500, or a status of 200 whose body
        // refuses with a message. The first is explained by the status code, the second by the
        // server's own message.
        const ScriptedReply failure =
            kind == u"status"
                ? ScriptedReply::respond(500, "{}")
                : ScriptedReply::respond(200, R"({"success":false,"message":"Période fermée"})");
        const QString reason = kind == u"status" ? QStringLiteral("Indisponible : erreur serveur (500)")
                                                 : QStringLiteral("Indisponible : Période fermée");
        scriptFigures(env, failing, failure);
        BilanScreen screen;
        // totals() gets a value although one call failed: the failure is confined to its cards and
        // the page does not go to its error view.
        QTRY_VERIFY_WITH_TIMEOUT(screen.page->totals().has_value(), 10000);
        // The order follows kActions, with the two figures of the first call in front, because
        // failedCards below holds positions in this list. With failing = 3, position 4 is the
        // expenses card.
        const QList<QPair<QString, QString>> cards{
            {QStringLiteral("Dîmes"), QStringLiteral("10\u202F000\u00A0F")},
            {QStringLiteral("Offrandes"), QStringLiteral("5\u202F000\u00A0F")},
            {QStringLiteral("Collectes Spéciales"), QStringLiteral("2\u202F000\u00A0F")},
            {QStringLiteral("Dons"), QStringLiteral("3\u202F000\u00A0F")},
            {QStringLiteral("Dépenses"), QStringLiteral("25\u202F000\u00A0F")}};
        // Cards of the failed action: 0 and 1 belong to the tithes call, then one card per call.
        const QList<int> failedCards = failing == 0 ? QList<int>{0, 1} : QList<int>{failing + 1};
        for (int c = 0; c < cards.size(); ++c) {
            if (failedCards.contains(c)) {
                QCOMPARE(screen.card(cards[c].first), QStringLiteral("Indisponible"));
                QCOMPARE(screen.card(cards[c].first, QStringLiteral("cardReason")), reason);
                // The card is as high as its texts need: the reason keeps its last line whole.
                PageDriver::settle();
                for (QFrame* card : screen.findAll<QFrame>(QStringLiteral("bilanCard"))) {
                    if (card->property("label").toString() == cards[c].first)
                        QVERIFY(card->height() >= card->heightForWidth(card->width()));
                }
            } else {
                QCOMPARE(screen.card(cards[c].first), cards[c].second);
            }
        }
        // No net balance from a missing figure.
        QVERIFY(!screen.page->soldeNet());
        QCOMPARE(screen.solde(), QStringLiteral("—"));
        QCOMPARE(screen.soldeText(),
                 QStringLiteral("Solde net indisponible : un des totaux n'a pas pu être obtenu."));
    }

    // The four calls share one time-out, so it is shortened only while no reply can come: every reply
    // is held, and each call ends by its time-out alone.
    void timedOutCallsShowUnavailable()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        for (int i = 0; i < 4; ++i)
            env.server().holdNext(kBilan);
        // Declared before the screen, so it is destroyed after it and the shortened time-out of
        // 300 ms holds as long as the page exists.
        core::ui::ScopedInterval timeout(core::ui::Interval::BalanceTimeout, 300);
        BilanScreen screen;
        QTRY_VERIFY_WITH_TIMEOUT(screen.page->totals().has_value(), 10000);
        for (const char* label : {"Dîmes", "Offrandes", "Collectes Spéciales", "Dons", "Dépenses"}) {
            QCOMPARE(screen.card(QString::fromUtf8(label)), QStringLiteral("Indisponible"));
            QCOMPARE(screen.card(QString::fromUtf8(label), QStringLiteral("cardReason")),
                     QStringLiteral("Indisponible : délai d'attente dépassé"));
        }
        QVERIFY(!screen.page->soldeNet());
        QCOMPARE(screen.solde(), QStringLiteral("—"));
    }

    void contractFaults_data()
    {
        // These replies break the agreed form, unlike a refusal or an error status, and one of
        // them is enough to put the whole page on its error view.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("success 1") << QByteArray(R"({"success":1,"data":{}})")
                                   << "Réponse invalide du serveur : « success » n'est pas un booléen.";
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":{}})")
                                         << "Réponse invalide du serveur : « success » n'est pas un booléen.";
        QTest::newRow("no data") << QByteArray(R"({"success":true})")
                                 << "Réponse invalide du serveur : « data » manque à la réponse.";
        QTest::newRow("array") << QByteArray("[]")
                               << "Réponse invalide du serveur : la réponse n'est pas un objet JSON.";
    }

    void contractFaults()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Index 2 gives the faulty body to the donations call while the three others are answered
        // normally.
        scriptFigures(env, 2, ScriptedReply::respond(200, body));
        BilanScreen screen;
        QTRY_COMPARE(screen.error(), text);
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        // The net balance keeps its last value.
        QCOMPARE(screen.solde(), QStringLiteral("0\u00A0F"));
        QCOMPARE(screen.soldeText(), QStringLiteral("Votre solde net est positif."));
        scriptFigures(env);
        screen.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(screen.page->totals().has_value());
        QCOMPARE(screen.solde(), QStringLiteral("-5\u202F000\u00A0F"));
    }

    void amountsReadByValue()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The amounts are read by value whatever their form: "150.00" gives 150, the number 1.5e2
        // gives 150 and null gives 0. "150,5" gives 0, since a decimal comma is not read in a
        // reply.
        env.server().scriptNext(
            kBilan, ScriptedReply::respond(
                        200, R"({"success":true,"data":{"total_dimes":"150.00","total_offrandes":"150,5"}})")
                        .matching(actionTag(kActions[0])));
        env.server().scriptNext(
            kBilan, ScriptedReply::respond(200, R"({"success":true,"data":{"total_montant":1.5e2}})")
                        .matching(actionTag(kActions[1])));
        env.server().scriptNext(
            kBilan, ScriptedReply::respond(200, R"({"success":true,"data":{"total_montant":null}})")
                        .matching(actionTag(kActions[2])));
        env.server().scriptNext(
            kBilan, ScriptedReply::respond(200, R"({"success":true,"data":{"total_montant":300}})")
                        .matching(actionTag(kActions[3])));
        BilanScreen screen;
        QTRY_VERIFY(screen.page->totals().has_value());
        QCOMPARE(screen.card(QStringLiteral("Dîmes")), QStringLiteral("150\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Offrandes")), QStringLiteral("0\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Collectes Spéciales")), QStringLiteral("150\u00A0F"));
        QCOMPARE(screen.card(QStringLiteral("Dons")), QStringLiteral("0\u00A0F"));
        // 150 + 150 - 300: zero counts as positive.
        QCOMPARE(screen.solde(), QStringLiteral("0\u00A0F"));
        QCOMPARE(screen.soldeText(), QStringLiteral("Votre solde net est positif."));
    }

    void withoutChurch()
    {
        // No one is signed in, so there is no church name to send. The opening and the retry
        // button report this with different texts, and neither reaches the server. The second text
        // is compared without waiting because it is set during the click.
        TestEnv env;
        BilanScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), QStringLiteral("Nom d'église non trouvé."));
        screen.click(QStringLiteral("retryButton"));
        QCOMPARE(screen.error(), QStringLiteral("Exception: Nom d'église manquant."));
        QCOMPARE(env.requestCount(kBilan), 0);
    }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// a source file, so the output of moc for it has to be included after it.
QTEST_MAIN(BalanceTest)
#include "tst_balance.moc"
