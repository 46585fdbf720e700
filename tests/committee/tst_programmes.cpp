/*
 * Drives the worship-programme list page, its entry form and its delete call against a scripted
 * server, and checks both the requests that leave and the French texts that appear. A typical test
 * creates a TestEnv, signs in to a church, scripts the server's replies, then builds a
 * ProgrammesScreen, whose page starts loading as it is constructed. Replies and holds for the
 * first load must therefore be set before the screen exists. The test then waits for settled(),
 * acts through buttons found by object name, and compares the view, the snackbar or the recorded
 * requests. Request counts include that first load unless the test clears them.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListeProgrammesCultePage.h"
#include "committee/NouveauProgrammeDeCulte.h"
#include "committee/ProgrammeCulteApi.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Errors.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using committee::ListeProgrammesCultePage;
using standin::ScriptedReply;

namespace {

// Used both for signing in and as the default church of programme(). The page keeps rows whose
// church equals the signed-in one, so the two must stay identical or the cards vanish from the
// list tests.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
const QString kListe = QStringLiteral("afficheProgrammeCulte.php");
// The spelling with a single m in "Programe" is the name the deletion requests are matched by.
// Changing it here would leave waitForRequest() without its request.
const QString kSupprimer = QStringLiteral("supprimeProgrameCulte.php");
const QString kEnregistrer = QStringLiteral("enregistrer.php");

// Builds one JSON row with a fixed day and time, which the deletion dialog test quotes word for
// word. The values go in unescaped, so a quote or backslash in libelle or church would make the
// row invalid JSON.
QByteArray programme(int id, const QString& libelle, const QString& church = kBethel)
{
    // Each arg() fills the lowest marker left: libelle takes %1, id takes %2, church takes %3, so
    // the calls must keep this order. The id stands outside quotes and reaches the page as a JSON
    // number.
    return QStringLiteral(R"({"jour":"Dimanche","libelle":"%1","heure":"09h00 - 11h00","ID_programme":%2,)"
                          R"("eglise_locale":"%3"})")
        .arg(libelle)
        .arg(id)
        .arg(church)
        .toUtf8();
}

// Puts the list page inside a real main window and adds the lookups the tests share. Building one
// is enough to start the first load.
struct ProgrammesScreen : PageDriver {
    // Borrowed from the window, which must outlive each use of it. It would be null if the top
    // page were of another type.
    ListeProgrammesCultePage* page;

    // The base is built first, so the window already holds the page when top() is asked for it.
    ProgrammesScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new ListeProgrammesCultePage)),
          page(qobject_cast<ListeProgrammesCultePage*>(top()))
    {
    }
    // True once the page has left both waiting states, whatever the outcome: a shown list, an
    // error and a missing church all count. Tests therefore check the view or the state after
    // waiting for it.
    bool settled() const
    {
        return page->loadState() != ListeProgrammesCultePage::LoadState::ReadingChurch &&
               page->loadState() != ListeProgrammesCultePage::LoadState::Loading;
    }
    // Gives the object name of what the content area shows, which the tests compare with
    // "programmesList", "emptyView" or "errorView".
    QString view() const { return shownIn(QStringLiteral("programmesContent")); }
    // Counts cards that would be seen if the window were shown, so the result does not depend on
    // the window being on screen. Cards inside a hidden view are left out.
    QList<QWidget*> cards() const
    {
        QList<QWidget*> shown;
        for (QWidget* card : findAll<QWidget>(QStringLiteral("programmeCard")))
            if (card->isVisibleTo(window()))
                shown.append(card);
        return shown;
    }
    // The click must come first, because the form is then looked up by object name among what the
    // window holds.
    committee::NouveauProgrammeDeCulte* openForm() const
    {
        click(QStringLiteral("ajouterProgrammeButton"));
        auto* form = find<committee::NouveauProgrammeDeCulte>(QStringLiteral("NouveauProgrammeDeCulte"));
        return form;
    }
    // Replaces the text of the three fields exactly as given, blanks included. The form must not
    // be null and must hold fields with these object names, as the lookups are used directly.
    static void fill(committee::NouveauProgrammeDeCulte* form, const QString& jour, const QString& libelle,
                     const QString& heure)
    {
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("jourField"))->setText(jour);
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("libelleField"))->setText(libelle);
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureField"))->setText(heure);
    }
    static QString fieldText(committee::NouveauProgrammeDeCulte* form, const QString& name)
    {
        return form->findChild<core::ui::FilledTextField*>(name)->text();
    }
};

} // namespace

// Qt Test runs each private slot as a test and calls it once per row when a slot of the same name
// ending in _data exists. The class has no fields: each test that needs a server builds its own
// TestEnv, so no test relies on what another one scripted or stored.
class ProgrammesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, on the application object that QTEST_MAIN creates.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record ---

    void readsRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id"); // "-" for none
        QTest::addColumn<QString>("jour");
        QTest::newRow("number id") << QByteArray(R"({"ID_programme":7,"jour":"Lundi"})")
                                   << QStringLiteral("7") << QStringLiteral("Lundi");
        // JSON does not tell 15 from 15.0, so a whole number written as a real must give the text
        // "15" and not "15.0".
        QTest::newRow("whole real id")
            << QByteArray(R"({"ID_programme":15.0})") << QStringLiteral("15") << QStringLiteral("-");
        // A null day is read as absent. That differs from a day of a wrong type, which
        // aTextKeyOfAnotherTypeFailsTheRecord expects to be refused.
        QTest::newRow("text id") << QByteArray(R"({"ID_programme":"12","jour":null})") << QStringLiteral("12")
                                 << QStringLiteral("-");
        // An id that is not a number is no id: the programme offers no edit or delete.
        QTest::newRow("letters for an id") << QByteArray(R"({"ID_programme":"a1","jour":null})")
                                           << QStringLiteral("-") << QStringLiteral("-");
        QTest::newRow("null id") << QByteArray(R"({"ID_programme":null})") << QStringLiteral("-")
                                 << QStringLiteral("-");
        QTest::newRow("no id") << QByteArray(R"({})") << QStringLiteral("-") << QStringLiteral("-");
    }

    void readsRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, jour);
        const auto p = committee::ProgrammeCulte::fromJson(QJsonDocument::fromJson(json).object());
        // The dash stands for an empty optional, so one text column can expect either a value or
        // none. A record that really held "-" would look absent here.
        QCOMPARE(p.id.value_or(QStringLiteral("-")), id);
        QCOMPARE(p.jour.value_or(QStringLiteral("-")), jour);
    }

    void aTextKeyOfAnotherTypeFailsTheRecord()
    {
        // Each object holds a single key. Absent keys are accepted, as the "no id" row above shows
        // with {}, so the exception can only come from the wrong type of that key.
        for (const char* json :
             {R"({"jour":1})", R"({"libelle":true})", R"({"heure":[]})", R"({"eglise_locale":2})"})
            QVERIFY_THROWS_EXCEPTION(core::DecodeError, committee::ProgrammeCulte::fromJson(
                                                            QJsonDocument::fromJson(json).object()));
    }

    // --- loading ---

    void demoDataShowsOneCardPerProgramme()
    {
        // With true the server has programmes of its own, so no reply is scripted. The ten
        // expected below are also the base of saveSendsTheFieldsAsTypedInOrder, which expects
        // eleven after one save; a change to the demo data touches both tests.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("programmesList"));
        QCOMPARE(screen.page->programmes().size(), 10);
        QCOMPARE(screen.cards().size(), 10);
    }

    void loadSendsTheChurchEncodedAndKeepsOnlyItsProgrammes()
    {
        // Chosen for its characters: an accented letter, spaces, a plus and an ampersand each need
        // encoding. A bare plus would be read back as a space, and a bare ampersand would end the
        // value.
        const QString church = QStringLiteral("Église A+B & C");
        TestEnv env;
        env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Three rows, one of another church written in another case: two cards.
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + programme(1, QStringLiteral("Culte"), church) + "," +
                                                    programme(2, QStringLiteral("Autre"), church.toLower()) +
                                                    "," + R"({"libelle":"Prière","eglise_locale":")" +
                                                    church.toUtf8() + R"("})" + "]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        const auto request = env.server().lastRequest(kListe);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        // Traced: "É" is the UTF-8 bytes C3 89 and gives %C3%89, a space gives "+", the plus gives
        // %2B and the ampersand gives %26.
        QCOMPARE(request->rawQuery, QByteArray("nom_eglise=%C3%89glise+A%2BB+%26+C"));
        QCOMPARE(screen.page->programmes().size(), 2);
        QCOMPARE(screen.cards().size(), 2);
        // The missing day and time show their placeholders; a card without an id offers no deletion.
        QWidget* second = screen.cards().at(1);
        QCOMPARE(second->findChild<QLabel*>(QStringLiteral("jourText"))->text(),
                 QStringLiteral("Jour non spécifié"));
        QCOMPARE(second->findChild<QLabel*>(QStringLiteral("heureText"))->text(),
                 QStringLiteral("Heure non spécifiée"));
        QVERIFY(!second->findChild<QToolButton*>(QStringLiteral("supprimerProgramme")));
        // The first card does have an id. Finding its button shows that the name searched for is
        // right, so the absence checked just above means something.
        QVERIFY(screen.cards().at(0)->findChild<QToolButton*>(QStringLiteral("supprimerProgramme")));
    }

    // A day, a label and a time each holding an unbroken word longer than the card break inside the
    // card: nothing runs past its edge or is cut mid-letter, and the delete stays in the window, at
    // the room beside the menu of an 800 px window and of a 1400 px one.
    void longWordsBreakInsideTheirCard_data()
    {
        QTest::addColumn<QSize>("size");
        // The row name is the whole window and the size is what remains beside the menu: 800 - 520
        // and 1400 - 1120 both leave out 280 px of width, 600 - 544 and 900 - 844 both leave out
        // 56 px of height.
        QTest::newRow("800x600") << QSize(520, 544);
        QTest::newRow("1400x900") << QSize(1120, 844);
    }

    void longWordsBreakInsideTheirCard()
    {
        QFETCH(QSize, size);
        // 205 letters with no space or hyphen, so a line can only break inside the word.
        const QString word = QStringLiteral("Culte") + QString(200, QLatin1Char('e'));
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The two-argument arg() replaces all three %1 in one pass, so day, label and time each
        // get the long word. The label also has "Le " in front, which adds an ordinary break
        // before the word.
        env.server().scriptNext(
            kListe,
            ScriptedReply::respond(200, QStringLiteral(R"([{"jour":"%1","libelle":"Le %1","heure":"%1",)"
                                                       R"("ID_programme":1,"eglise_locale":"%2"}])")
                                            .arg(word, kBethel)
                                            .toUtf8()));
        ProgrammesScreen screen;
        screen.window()->resize(size);
        QTRY_VERIFY(screen.settled());
        // The geometry is measured from here on, so pending layout work after the resize and the
        // arrival of the card has to be done first.
        PageDriver::settle();
        QCOMPARE(screen.cards().size(), 1);
        QWidget* card = screen.cards().first();
        // The label must still hold the full text, so the word may not be made to fit by
        // shortening it or by putting extra characters into it.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("libelleText"))->text(),
                 QStringLiteral("Le ") + word);
        const QStringList past = labelsPastTheirCard(card);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        const QList<CutText> cut = textsCutWithoutEllipsis(card);
        // The message can be evaluated even when the check passes, so first() is kept away from an
        // empty list.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
        auto* remove = card->findChild<QToolButton*>(QStringLiteral("supprimerProgramme"));
        QVERIFY(remove);
        const QRect inWindow(remove->mapTo(screen.window(), QPoint(0, 0)), remove->size());
        // QRect::right() is the last pixel inside the rectangle, hence the strict comparison: in a
        // window 520 px wide, a button 40 px wide at 480 ends at 519 and still fits.
        QVERIFY2(inWindow.left() >= 0 && inWindow.right() < screen.window()->width(),
                 qPrintable(QStringLiteral("%1..%2").arg(inWindow.left()).arg(inWindow.right())));
        QVERIFY(!cutBy(remove));
    }

    void emptyReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << QByteArray("[]");
        // The server does answer with a programme here, but the page filters it out. The user must
        // see the same text as for an empty list, not an empty list view.
        QTest::newRow("other churches only")
            << "[" + programme(3, QStringLiteral("X"), QStringLiteral("Siloé")) + "]";
    }

    void emptyReplies()
    {
        QFETCH(QByteArray, body);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, body));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(), QStringLiteral("Aucun programme de culte disponible pour cette église."));
    }

    void noChurchSendsNothingAndSaysWhy_data()
    {
        // When false, nobody signs in at all and the church column is not used.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("church");
        QTest::newRow("absent") << false << QString();
        QTest::newRow("empty") << true << QString();
        // This text counts as no church, just like an empty name, and must not be sent to the
        // server as if it were one.
        QTest::newRow("placeholder") << true << QStringLiteral("Non spécifié");
    }

    void noChurchSendsNothingAndSaysWhy()
    {
        QFETCH(bool, present);
        QFETCH(QString, church);
        TestEnv env;
        if (present)
            env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.page->loadState(), ListeProgrammesCultePage::LoadState::NoChurch);
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(), QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter."));
        // Counts requests of any kind, not just those for the list. No reply is scripted because
        // none should be asked for.
        QCOMPARE(env.requestsStarted(), 0);
    }

    void loadFailures_data()
    {
        // Status and body have no effect in a row where drop is true.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // a prefix when it ends with ": "
        // The body is a valid empty list, so this row shows that the status is judged before the
        // body: a 500 must not pass for a church without programmes.
        QTest::newRow("status 500") << 500 << QByteArray("[]") << false
                                    << QStringLiteral(
                                           "Une erreur inattendue est survenue: Exception: Erreur lors du "
                                           "chargement des programmes (code: 500)");
        QTest::newRow("html page") << 200 << QByteArray("<html><body>Erreur</body></html>") << false
                                   << QStringLiteral("Données reçues invalides. Veuillez réessayer.");
        QTest::newRow("object, not a list") << 200 << QByteArray(R"({"success":true})") << false
                                            << QStringLiteral("Une erreur inattendue est survenue: ");
        // The row belongs to another church and would have been filtered out, yet the load fails.
        // One malformed record refuses the whole list instead of being skipped.
        QTest::newRow("day as a number") << 200 << QByteArray(R"([{"jour":3,"eglise_locale":"x"}])") << false
                                         << QStringLiteral("Une erreur inattendue est survenue: ");
        QTest::newRow("lost connection")
            << 0 << QByteArray() << true << QStringLiteral("Votre connexion est inactive");
        // A refusal in place of the list says its words, or that it gave none, or that its words
        // could not be read: never a lead that stops at its colon.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
                                 << false << QStringLiteral("Église inconnue");
        QTest::newRow("refused without words") << 200 << QByteArray(R"({"success":false})") << false
                                               << QStringLiteral("Une erreur inconnue est survenue.");
        QTest::newRow("refused in unreadable words")
            << 200 << QByteArray(R"({"success":false,"message":12})") << false
            << QStringLiteral("Réponse du serveur invalide : ");
    }

    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        // A lead ending in ": " must be followed by some detail, whose wording is left open. The
        // other texts have to match completely.
        if (shown.endsWith(QStringLiteral(": ")))
            QVERIFY2(screen.error().startsWith(shown) && screen.error().size() > shown.size(),
                     qPrintable(screen.error()));
        else
            QCOMPARE(screen.error(), shown);
        // Guards against wrapping a failure twice, which would read like "...survenue: Exception:
        // Une erreur...".
        QVERIFY(!screen.page->failureText().contains(QStringLiteral("Exception: Une")));

        // "Réessayer" loads again; this time the list answers.
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + programme(4, QStringLiteral("Culte")) + "]"));
        screen.click(QStringLiteral("retryButton"));
        // Waits on the view because settled() is also true in the failed state that the click
        // starts from.
        QTRY_COMPARE(screen.view(), QStringLiteral("programmesList"));
        QCOMPARE(screen.cards().size(), 1);
    }

    // Two loads overlap and the older one answers last. Its reply holds a programme and the newer
    // one is empty, so a stale reply that got through would show as a card.
    void onlyTheLatestLoadIsShown()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Must come before the screen is built, since building it sends the load to be held.
        env.server().holdNext(kListe);
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + programme(1, QStringLiteral("Ancien")) + "]"));
        ProgrammesScreen screen;
        // The first load has to reach the server before the refresh starts, so that the held reply
        // belongs to the older of the two.
        QVERIFY(env.waitForRequest(kListe));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        screen.page->refreshProgrammes();
        QTRY_COMPARE(screen.view(), QStringLiteral("emptyView"));
        QVERIFY(env.server().release(kListe));
        // The checks below expect that nothing changes. Without waiting for the released reply to
        // arrive and be handled, they would pass before it had any chance to do harm.
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QVERIFY(screen.page->programmes().isEmpty());
    }

    // --- deletion ---

    void deleteSendsTheIdAndReloads()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + programme(15, QStringLiteral("Culte")) + "]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.cards().at(0)->findChild<QToolButton*>(QStringLiteral("supprimerProgramme"))->click();
        QVERIFY(screen.dialog());
        const QLabel* message = nullptr;
        // The message is found by how it starts, so the exact comparison below can report a
        // difference in the rest of the text.
        for (QLabel* label : screen.dialog()->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Voulez-vous")))
                message = label;
        QVERIFY(message);
        // Put together from the label, day and time of the row that programme() built.
        QCOMPARE(message->text(),
                 QStringLiteral(
                     "Voulez-vous vraiment supprimer le programme \"Culte\" du Dimanche à 09h00 - 11h00?"));

        // Both replies must be in place before the confirmation, because the deletion starts with
        // that click and the reload follows it without another step from the test.
        env.server().scriptNext(kSupprimer,
                                ScriptedReply::respond(200, R"({"success":true,"message":"Supprimé"})"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        // Forgets the opening load, so the single list request counted at the end is the reload.
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        const auto request = env.waitForRequest(kSupprimer);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("DELETE"));
        QCOMPARE(request->rawQuery, QByteArray("id=15"));
        // The id travels in the query alone.
        QVERIFY(request->body.isEmpty());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Programme supprimé avec succès.")));
        QTRY_COMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(env.requestCount(kListe), 1);
    }

    // An id is one query value, whatever it holds.
    void deleteEncodesTheId()
    {
        // Calls the API directly, without a screen, because such an id cannot come from a record:
        // fromJson() drops ids that are not numbers.
        TestEnv env;
        QObject context;
        committee::programmes::deleteProgramme(QStringLiteral("7 & x=1#"), &context,
                                               [](const core::Outcome<shared::ActionReply>&) {});
        const auto request = env.waitForRequest(kSupprimer);
        QVERIFY(request);
        // Unencoded, "&" would start a second parameter and "#" would end the query. Here the
        // space becomes "+", "&" becomes %26, "=" becomes %3D and "#" becomes %23, so one
        // parameter arrives.
        QCOMPARE(request->rawQuery, QByteArray("id=7+%26+x%3D1%23"));
        QCOMPARE(request->query.size(), 1);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Programme utilisé"})")
                                 << false << QStringLiteral("Erreur du serveur : Programme utilisé");
        // The text "true" is not the JSON value true, so this reply counts as a refusal and its
        // message is shown.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","message":"Non"})")
                                         << false << QStringLiteral("Erreur du serveur : Non");
        // The status wins over the body: a 500 is a failure even when the body claims success.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})") << false
                                    << QStringLiteral("Erreur HTTP lors de la suppression (code: 500).");
        QTest::newRow("not JSON") << 200 << QByteArray("OK") << false
                                  << QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
        // Valid JSON of the wrong shape gets the same text as a body that is no JSON at all.
        QTest::newRow("a list") << 200 << QByteArray("[]") << false
                                << QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
        // The line broke once the delete had gone out: it may have been done.
        QTest::newRow("lost connection") << 0 << QByteArray() << true << core::droppedDeleteText();
    }

    void deleteFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + programme(15, QStringLiteral("Culte")) + "]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.cards().at(0)->findChild<QToolButton*>(QStringLiteral("supprimerProgramme"))->click();
        env.server().scriptNext(kSupprimer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("confirmerSuppression"));
        QVERIFY2(screen.waitForSnackbar(shown), qPrintable(screen.snackbar()));
        // A delete that may have been done has the list read again; otherwise the list stays as it
        // was, and is not asked again.
        if (drop) {
            // The opening load plus the new reading. It goes out after the failure, hence the
            // wait. No reply is scripted for it, so the test ends here without looking at what the
            // list then shows.
            QTRY_COMPARE(env.requestCount(kListe), 2);
            return;
        }
        QCOMPARE(screen.view(), QStringLiteral("programmesList"));
        QCOMPARE(screen.cards().size(), 1);
        QCOMPARE(env.requestCount(kListe), 1);
    }

    // --- the stand-in ---

    void standinRefusesBadInputAndStoresNothing()
    {
        // Talks to the test server itself, without a page, so that a request the page builds
        // wrongly is refused in the other tests instead of being accepted quietly. The empty list
        // read at the end proves that no refused programme was kept.
        TestEnv env;
        QObject context;
        // Turns a call that answers through a callback into one that returns its reply. The wait
        // keeps the event loop running, which lets the reply arrive while the test stands still.
        const auto send = [&](auto&& request) {
            std::optional<core::Reply> answer;
            request([&answer](const core::Reply& reply) { answer = reply; });
            // A reply that never comes gives no status, which the checks below refuse.
            if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000))
                return core::Reply{};
            return *answer;
        };
        core::BackendClient& backend = env.backend();
        const auto post = [&](const core::Fields& fields) {
            return send([&](auto done) { backend.postForm(kEnregistrer, fields, &context, done); });
        };
        // A complete set that is not itself posted. Each case below starts from it and spoils one
        // field, so a refusal can be laid to that field.
        const core::Fields good{{QStringLiteral("jour"), QStringLiteral("Lundi")},
                                {QStringLiteral("libelle"), QStringLiteral("Prière")},
                                {QStringLiteral("heure"), QStringLiteral("18h")},
                                {QStringLiteral("nom_eglise"), kBethel}};
        // Two posts for each of the four fields, first without it and then with it blank: eight
        // refusals in all.
        for (int missing = 0; missing < good.size(); ++missing) {
            core::Fields fields = good;
            fields.removeAt(missing);
            const core::Reply reply = post(fields);
            QCOMPARE(reply.status, 400);
            QCOMPARE(QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("success")),
                     QJsonValue(false));
            fields = good;
            // The entry form lets blanks through, as emptyFieldsSendNothing shows, so refusing
            // them is left to the server.
            fields[missing].second = QStringLiteral("  ");
            const QJsonObject blank = QJsonDocument::fromJson(post(fields).body).object();
            QCOMPARE(blank.value(QStringLiteral("success")), QJsonValue(false));
            QVERIFY(blank.value(QStringLiteral("message")).isString());
        }
        // The value starts with a digit on purpose: reading a number up to the first other
        // character would take it for id 1. The whole text has to be a number.
        const core::Reply badId = send([&](auto done) {
            backend.deleteResource(
                backend.url(kSupprimer, {{QStringLiteral("id"), QStringLiteral("1 OR 1=1")}}), &context,
                done);
        });
        QCOMPARE(badId.status, 400);
        // A list request that names no church is an error, not a request for the programmes of
        // every church.
        QCOMPARE(send([&](auto done) { backend.get(kListe, {}, &context, done); }).status, 400);
        const core::Reply list = send([&](auto done) {
            backend.get(kListe, {{QStringLiteral("nom_eglise"), kBethel}}, &context, done);
        });
        QCOMPARE(list.status, 200);
        QCOMPARE(list.body, QByteArray("[]"));
    }

    // --- the entry form ---

    void saveSendsTheFieldsAsTypedInOrder()
    {
        // Runs on the demo data so that the server really stores the programme. The reload can
        // then bring it back, which a scripted reply would not prove.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* form = screen.openForm();
        QVERIFY(form);
        // The blanks around the label and the "&" inside it must survive the trip: no trimming,
        // and no split into two fields.
        ProgrammesScreen::fill(form, QStringLiteral("Dimanche"), QStringLiteral(" Culte & louange "),
                               QStringLiteral("09h00 - 11h00"));
        env.server().clearRequests();
        screen.click(QStringLiteral("enregistrerButton"));
        const auto request = env.waitForRequest(kEnregistrer);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        // A list of pairs and not a map, because the order of the fields is part of what is
        // compared.
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("jour"), QStringLiteral("Dimanche")},
            {QStringLiteral("libelle"), QStringLiteral(" Culte & louange ")},
            {QStringLiteral("heure"), QStringLiteral("09h00 - 11h00")},
            {QStringLiteral("nom_eglise"), kBethel},
        };
        QCOMPARE(request->form, expected);
        // The stand-in stored it: the dialog closes, the list reloads with it and says so.
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Programme ajouté avec succès!")));
        // The ten demo programmes plus the new one, which the server puts last.
        QTRY_COMPARE(screen.page->programmes().size(), 11);
        QVERIFY(!screen.dialog());
        QCOMPARE(screen.page->programmes().last().libelle.value_or(QString()),
                 QStringLiteral(" Culte & louange "));
    }

    // Status 200 with a `message` is a save, whatever its text, unless the reply says it failed.
    void saveReplyRule_data()
    {
        // The status and body columns are ignored when drop is true. The saved column selects
        // which half of the checks at the end of saveReplyRule() applies.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("shown"); // a prefix when it ends with ": "
        const QString unexpected =
            QStringLiteral("Erreur lors de l'enregistrement : Réponse API inattendue.");
        // The text shown is the form's own; the server's message only decides that the save
        // succeeded.
        QTest::newRow("message") << 200 << QByteArray(R"({"message":"Programme enregistré"})") << false
                                 << true << QStringLiteral("Programme enregistré avec succès ! 🎉");
        QTest::newRow("message of any text")
            << 200 << QByteArray(R"({"message":"Erreur ?"})") << false << true
            << QStringLiteral("Programme enregistré avec succès ! 🎉");
        QTest::newRow("success true") << 200 << QByteArray(R"({"success":true,"message":"ok"})") << false
                                      << true << QStringLiteral("Programme enregistré avec succès ! 🎉");
        QTest::newRow("success false")
            << 200 << QByteArray(R"({"success":false,"message":"Doublon"})") << false << false
            << QStringLiteral("Erreur lors de l'enregistrement : Doublon");
        // A refusal's words are its message first, its error only when it has no message.
        QTest::newRow("error beside message")
            << 200 << QByteArray(R"({"message":"Requête reçue","error":"Base indisponible"})") << false
            << false << QStringLiteral("Erreur lors de l'enregistrement : Requête reçue");
        QTest::newRow("success false, no words")
            << 200 << QByteArray(R"({"success":false})") << false << false << unexpected;
        QTest::newRow("empty object") << 200 << QByteArray("{}") << false << false << unexpected;
        // A null message counts as no message, so the reply falls under the unexpected ones.
        QTest::newRow("null message")
            << 200 << QByteArray(R"({"message":null})") << false << false << unexpected;
        // The object inside the list has a message, but the reply is not unwrapped: only an object
        // at the top level can report a save.
        QTest::newRow("a list") << 200 << QByteArray(R"([{"message":"x"}])") << false << false
                                << QStringLiteral("Une erreur est survenue: ");
        QTest::newRow("not JSON") << 200 << QByteArray("<br>Fatal error") << false << false
                                  << QStringLiteral("Erreur de format des données: ");
        QTest::newRow("status 500") << 500 << QByteArray(R"({"message":"ok"})") << false << false
                                    << QStringLiteral("Impossible de se connecter au serveur. Code: 500");
        // The line broke once the save had gone out: it may have been stored.
        QTest::newRow("lost connection") << 0 << QByteArray() << true << false << core::droppedWriteText();
    }

    void saveReplyRule()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(bool, saved);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* form = screen.openForm();
        ProgrammesScreen::fill(form, QStringLiteral("Mardi"), QStringLiteral("Étude"), QStringLiteral("18h"));
        env.server().scriptNext(kEnregistrer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        // Meant for the reload after a successful save. In the failing rows it stays unused, and
        // the request count at the end confirms that.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        // Becomes null when the form is destroyed, while the plain form pointer would be left
        // dangling. After the save is sent, form may be used only once alive has been found set.
        QPointer<committee::NouveauProgrammeDeCulte> alive(form);
        screen.click(QStringLiteral("enregistrerButton"));
        // A saved form closes and is gone.
        QTRY_VERIFY(!alive || !alive->isBusy());
        // Same prefix rule as in loadFailures(): a lead ending in ": " needs detail after it, any
        // other text must match exactly.
        const auto matches = [&] {
            const QString text = screen.snackbar();
            return shown.endsWith(QStringLiteral(": ")) ? text.startsWith(shown) && text.size() > shown.size()
                                                        : text == shown;
        };
        QTRY_VERIFY2(matches(), qPrintable(screen.snackbar()));
        if (saved) {
            QTRY_VERIFY(!screen.dialog());
            // A successful save shows two messages in turn. The first was matched above; this one
            // comes with the closing of the form and the reload.
            QVERIFY(screen.waitForSnackbar(QStringLiteral("Programme ajouté avec succès!")));
            QTRY_COMPARE(env.requestCount(kListe), 2); // the reload travels on its own connection
        } else {
            // The form stays open with what was typed, and the list is not asked again.
            QVERIFY(alive && screen.dialog());
            QCOMPARE(ProgrammesScreen::fieldText(form, QStringLiteral("libelleField")),
                     QStringLiteral("Étude"));
            // The button must be usable again so that the same entry can be sent once more.
            QVERIFY(form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"))->isEnabled());
            QCOMPARE(env.requestCount(kListe), 1);
        }
    }

    void aSaveUnderWayCannotBeSentTwice()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* form = screen.openForm();
        ProgrammesScreen::fill(form, QStringLiteral("Jeudi"), QStringLiteral("Prière"),
                               QStringLiteral("18h"));
        // Holding the reply keeps the save under way long enough to observe the busy form. It must
        // be set before the click that sends the request.
        env.server().holdNext(kEnregistrer);
        auto* save = form->findChild<QPushButton*>(QStringLiteral("enregistrerButton"));
        save->click();
        QVERIFY(env.waitForRequest(kEnregistrer));
        QVERIFY(form->isBusy());
        QVERIFY(!save->isEnabled());
        // Qt ignores click() on a disabled button, so this second attempt must not produce a
        // request.
        save->click();
        QVERIFY(env.server().release(kEnregistrer));
        QTRY_VERIFY(!screen.dialog());
        // Counted after the form has closed, when a second save would have been recorded as well.
        QCOMPARE(env.requestCount(kEnregistrer), 1);
    }

    void emptyFieldsSendNothing()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* form = screen.openForm();
        // One field of each kind: filled, empty and blank. Only the empty one may be reported.
        ProgrammesScreen::fill(form, QStringLiteral("Jeudi"), QString(), QStringLiteral("  "));
        // The opening load has already been counted, so the comparison is with this number and not
        // with zero.
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerButton"));
        QCOMPARE(env.requestsStarted(), before);
        const QString essentiel = QStringLiteral("Ce champ est essentiel pour le programme.");
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("jourField"))->errorText(),
                 QString());
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("libelleField"))->errorText(),
                 essentiel);
        // Blanks are a value the form sends as typed.
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureField"))->errorText(),
                 QString());
    }

    void formWithoutChurchAsksForALogin_data()
    {
        // Nobody signed in, or signed in with an empty church name: the form must treat both
        // alike.
        QTest::addColumn<bool>("present");
        QTest::newRow("absent") << false;
        QTest::newRow("empty") << true;
    }

    void formWithoutChurchAsksForALogin()
    {
        QFETCH(bool, present);
        TestEnv env;
        if (present)
            env.signIn(QString(), QStringLiteral("ULMARO"), QStringLiteral("1"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        // The form can be opened although the list has no church to load. The lack of one is
        // reported when saving.
        auto* form = screen.openForm();
        ProgrammesScreen::fill(form, QStringLiteral("Jeudi"), QStringLiteral("Prière"),
                               QStringLiteral("18h"));
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Veuillez vous connecter pour enregistrer un programme.")));
        // Zero for the whole test: neither the opening load nor the save may go out without a
        // church.
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(screen.dialog());
    }

    void closingTheFormChangesNothing()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ProgrammesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.openForm();
        screen.leave(QStringLiteral("fermerButton"));
        // Gives a late message or reload the chance to appear before the checks that there is
        // none.
        PageDriver::settle();
        QVERIFY(!screen.dialog());
        QCOMPARE(screen.snackbar(), QString());
        // The opening load alone: closing without saving must not read the list again.
        QCOMPARE(env.requestCount(kListe), 1);
    }
};

// Creates the application and runs the test class. The .moc include after it is needed because a
// class with Q_OBJECT is defined in a source file; it must come after the class, whose definition
// it relies on.
QTEST_MAIN(ProgrammesTest)
#include "tst_programmes.moc"
