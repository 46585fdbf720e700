/*
 * Drives the two-step sign-up of a church account through real widgets and checks what the user
 * sees and what reaches the server. A test builds a TestEnv, then a Screen, which is a window with
 * the login page at the bottom and the page under test pushed over it. It scripts a reply for an
 * endpoint, fills the form, clicks, and compares dialogs, field errors, recorded requests and
 * navigation depth. TestEnv is declared before Screen so that the window is destroyed while the
 * server and session still exist. Replies arrive through the event loop, so their results are
 * awaited with QTRY macros, whereas local validation is read straight after the click. The last
 * tests script nothing and let the test server's own endpoints answer.
 */
#include "accounts/AjouterEglisePage.h"
#include "accounts/ConditionsUtilisationDialog.h"
#include "accounts/ConnexionPage.h"
#include "accounts/InscriptionPage.h"
#include "accounts/InscriptionRules.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/ShellForAdminType.h"
#include "core/AppContext.h"
#include "core/ui/OutlinedField.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/Outcome.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "support/AccountsWindow.h"
#include "support/PageDriver.h"
#include "support/ReplyWait.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using standin::ScriptedReply;

namespace {

// The endpoint names serve twice: as the key a reply is scripted under and as the key the recorded
// request is looked up by, so both uses must stay identical.
const QString kStep1 = QStringLiteral("creation_compte_dovuduz.php");
const QString kStep2 = QStringLiteral("finaliser_inscription.php");
// The text churchName() gives when the step 1 reply has no church or a null one. The client must
// never register it, and the server refuses it too, as standinRefuses checks.
const QString kNoChurch = QStringLiteral("Nom d'église non disponible");

// The window as the sign-up finds it: the login screen, and the page under test pushed over it.
struct Screen : AccountsWindow {
    // A QPointer, so it turns null once the page is deleted. Tests use it to tell the first login
    // page from a new one of the same class.
    QPointer<accounts::ConnexionPage> login;

    // The default argument is evaluated at each construction, so each Screen gets a fresh sign-up
    // page. The base class is initialised before the login member, so top() already returns the
    // login page there; after the push it returns the page under test, and the depth is 2.
    explicit Screen(QWidget* page = new accounts::InscriptionPage)
        : AccountsWindow(new accounts::ConnexionPage), login(qobject_cast<accounts::ConnexionPage*>(top()))
    {
        // Tells the application how to pick the shell for an administrator type. signUpThenLogIn
        // goes on from the login page to the dashboard, so this is set before any page is used.
        core::app().shellForAdminType = &app::shellForAdminType;
        nav()->push(page);
    }

    // Step 1.
    void fillStep1(const QString& login, const QString& email, const QString& password,
                   const QString& confirmation, bool terms = true) const
    {
        set(QStringLiteral("loginField"), login);
        set(QStringLiteral("emailField"), email);
        set(QStringLiteral("passwordField"), password);
        set(QStringLiteral("confirmationField"), confirmation);
        // Sets the box directly instead of clicking it, so the result does not depend on its
        // earlier state. The lookup starts from top(), so the sign-up page must be the one on top.
        top()->findChild<QCheckBox*>(QStringLiteral("termsCheck"))->setChecked(terms);
    }
    // Looked up afresh at each call because the page on top changes during a test; a stored
    // pointer could outlive its page.
    QAbstractButton* nextButton() const
    {
        return top()->findChild<QAbstractButton*>(QStringLiteral("nextStepButton"));
    }

    // Step 2.
    void fillStep2(const QString& contact, const QString& localisation, const QString& count) const
    {
        set(QStringLiteral("contactField"), contact);
        set(QStringLiteral("localisationField"), localisation);
        set(QStringLiteral("nombreFidelesField"), count);
    }

    // Presses the OK of whichever dialog is open and waits for it to go. A QVERIFY that fails here
    // returns from this helper only: the test is marked as failed, but its next lines still run.
    void closeDialog() const
    {
        auto* d = dialog();
        QVERIFY(d);
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("errorDialogOk"));
        // The two dialogs name their button differently, so the success name is tried when the
        // error one is not found.
        if (!ok)
            ok = d->findChild<QPushButton*>(QStringLiteral("successDialogOk"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        // Waits for the closing instead of expecting it at once. A different dialog opened in its
        // place also ends the wait; d is only compared as an address here, since it may already be
        // deleted.
        QTRY_VERIFY(!dialog() || dialog() != d);
    }
};

// A body that is not JSON, or is JSON but no object, gives an empty object. Values read from it
// then come out undefined, and comparisons with expected text fail instead of crashing.
QJsonObject jsonOf(const standin::RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name without that ending then runs once for each row, reading the
// columns by name with QFETCH.
class SignupTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before any other test, so the application is prepared before
    // the first widget is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // Why a request of the account pages got no answer, after their "Erreur de connexion" lead-in.
    void failuresBelowAnAnswer_data()
    {
        // The enum travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<QString>("words");
        const QString line = QStringLiteral("le serveur est injoignable ou la connexion a été interrompue.");
        QTest::newRow("line") << int(core::Failure::Connection) << QStringLiteral("coupure") << false << line;
        // The timeout flag and its own error text change nothing: a timeout reads the same as a
        // cut line, and neither error text is shown.
        QTest::newRow("timed out") << int(core::Failure::Connection) << core::timedOutText() << true << line;
        // Here the error text does matter: it is put in parentheses after the sentence, so "TLS"
        // ends up as "(TLS)".
        QTest::newRow("exchange") << int(core::Failure::Protocol) << QStringLiteral("TLS") << false
                                  << QStringLiteral("l'échange avec le serveur a échoué (TLS).");
        // A refused address already comes with a full sentence, which is passed on unchanged with
        // nothing around it.
        QTest::newRow("address refused")
            << int(core::Failure::Refused) << core::refusedRootText() << false << core::refusedRootText();
        QTest::newRow("other") << int(core::Failure::Other) << QStringLiteral("trop grand") << false
                               << QStringLiteral("erreur inattendue (trop grand).");
        // Without an error text the parentheses go as well, so the sentence never ends in "()".
        QTest::newRow("other, no words")
            << int(core::Failure::Other) << QString() << false << QStringLiteral("erreur inattendue.");
    }
    // Fills a core::Problem by hand and calls the wording function directly; no window or server
    // takes part.
    void failuresBelowAnAnswer()
    {
        QFETCH(int, failure);
        QFETCH(QString, errorText);
        QFETCH(bool, timedOut);
        QFETCH(QString, words);
        core::Problem problem;
        problem.failure = core::Failure(failure);
        problem.errorText = errorText;
        problem.timedOut = timedOut;
        QCOMPARE(accounts::describeFailure(problem), words);
    }

    // ---- step 1 ----

    void stepOneSendsTrimmedJsonInOrder()
    {
        TestEnv env;
        Screen screen;
        // The reply is scripted before the click, so it is ready when the request arrives. A
        // refusal is enough here, since only the request is checked.
        env.server().scriptNext(kStep1, ScriptedReply::respond(200, R"({"success":false,"error":"Non"})"));
        // Blanks and a tab surround the values, so "  jean " must be sent as "jean" and "
        // secret+&1 " as "secret+&1". The plus and ampersand would be altered by form encoding but
        // must pass unchanged through JSON.
        screen.fillStep1(QStringLiteral("  jean "), QStringLiteral(" jean@exemple.org\t"),
                         QStringLiteral(" secret+&1 "), QStringLiteral(" secret+&1 "));
        screen.click(QStringLiteral("nextStepButton"));
        // Waiting for the refusal to show ensures that the exchange is over before the recorded
        // request is read.
        QTRY_COMPARE(screen.dialogMessage(), QStringLiteral("Non"));
        const auto request = env.server().lastRequest(kStep1);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        QCOMPARE(request->header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Compared as raw bytes and not as parsed JSON, which also fixes the key order and the
        // compact form. It shows too that the confirmation is not sent.
        QCOMPARE(request->body,
                 QByteArray(R"({"login":"jean","email":"jean@exemple.org","password":"secret+&1"})"));
        // No account exists yet at this step, so the request must carry no credentials header.
        QVERIFY(request->header(QStringLiteral("Authorization")).isEmpty());
    }

    // Each row gives the four typed values and the four messages expected under their fields, in
    // the same order. An empty message means the field passes, and a row with four empty ones is
    // expected to be sent.
    void stepOneValidation_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors"); // login, email, password, confirmation
        // Left empty on purpose: it stands for "no message under this field" in the lists below.
        const QString ok;
        const QString pw = QStringLiteral("secret1");
        const QString mail = QStringLiteral("jean@exemple.org");
        const QString invalidMail = QStringLiteral("Veuillez entrer une adresse email valide");
        const QString tooShort = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères");
        QTest::newRow("all empty") << QString() << QString() << QString() << QString()
                                   << QStringList{QStringLiteral("Veuillez entrer un login"),
                                                  QStringLiteral("Veuillez entrer un email"),
                                                  QStringLiteral("Veuillez entrer un mot de passe"),
                                                  QStringLiteral("Veuillez confirmer votre mot de passe")};
        // A login of blanks would be sent empty: it counts as empty.
        QTest::newRow("blank login") << QStringLiteral("   ") << mail << pw << pw
                                     << QStringList{QStringLiteral("Veuillez entrer un login"), ok, ok, ok};
        // The next four rows each break one part of the address: something other than blanks
        // before the at sign, a point after it, and something after that point.
        QTest::newRow("nothing before at") << QStringLiteral("jean") << QStringLiteral("@exemple.org") << pw
                                           << pw << QStringList{ok, invalidMail, ok, ok};
        QTest::newRow("only blanks before at") << QStringLiteral("jean") << QStringLiteral("  @exemple.org")
                                               << pw << pw << QStringList{ok, invalidMail, ok, ok};
        QTest::newRow("no point after at") << QStringLiteral("jean") << QStringLiteral("jean@exemple") << pw
                                           << pw << QStringList{ok, invalidMail, ok, ok};
        QTest::newRow("nothing after point") << QStringLiteral("jean") << QStringLiteral("jean@exemple.")
                                             << pw << pw << QStringList{ok, invalidMail, ok, ok};
        // Accepted although more text follows: the address rule looks for a valid start and does
        // not demand that the whole input match.
        QTest::newRow("text after the address") << QStringLiteral("jean") << QStringLiteral("a@b.c d@e") << pw
                                                << pw << QStringList{ok, ok, ok, ok};
        // After trimming nothing is left, so this gets the message for a missing address and not
        // the one for an invalid address.
        QTest::newRow("blank email") << QStringLiteral("jean") << QStringLiteral("   ") << pw << pw
                                     << QStringList{ok, QStringLiteral("Veuillez entrer un email"), ok, ok};
        // This row and the next one fix the limit: five characters are refused and six are
        // accepted. The confirmation matches in both, so the length is the only thing tested.
        QTest::newRow("five characters") << QStringLiteral("jean") << mail << QStringLiteral("abcde")
                                         << QStringLiteral("abcde") << QStringList{ok, ok, tooShort, ok};
        QTest::newRow("six characters") << QStringLiteral("jean") << mail << QStringLiteral("abcdef")
                                        << QStringLiteral("abcdef") << QStringList{ok, ok, ok, ok};
        // The blanks around a password are not sent, so they do not count.
        QTest::newRow("blanks do not count")
            << QStringLiteral("jean") << mail << QStringLiteral("  abcde  ") << QStringLiteral("  abcde  ")
            << QStringList{ok, ok, tooShort, ok};
        QTest::newRow("confirmation differs")
            << QStringLiteral("jean") << mail << pw << QStringLiteral("secret2")
            << QStringList{ok, ok, ok, QStringLiteral("Les mots de passe ne correspondent pas")};
        // Only the case of the first letter differs, so the comparison of the two passwords must
        // be case-sensitive.
        QTest::newRow("confirmation case")
            << QStringLiteral("jean") << mail << pw << QStringLiteral("Secret1")
            << QStringList{ok, ok, ok, QStringLiteral("Les mots de passe ne correspondent pas")};
    }

    // Checks the messages under the four fields, then whether a request left. The valid rows prove
    // the sending through the scripted refusal, whose text "Vu" can only show if the server
    // answered.
    void stepOneValidation()
    {
        QFETCH(QString, login);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        TestEnv env;
        Screen screen;
        // Scripted for the invalid rows as well, where it must stay unused.
        env.server().scriptNext(kStep1, ScriptedReply::respond(200, R"({"success":false,"error":"Vu"})"));
        screen.fillStep1(login, email, password, confirmation);
        // Counted before the click, so the comparison below sees only requests that the click
        // itself starts.
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("nextStepButton"));
        // Read without waiting: validation runs inside the click. All four are compared, so a
        // wrong value in one field must not put a message under another.
        QCOMPARE(screen.error(QStringLiteral("loginField")), errors.at(0));
        QCOMPARE(screen.error(QStringLiteral("emailField")), errors.at(1));
        QCOMPARE(screen.error(QStringLiteral("passwordField")), errors.at(2));
        QCOMPARE(screen.error(QStringLiteral("confirmationField")), errors.at(3));
        const bool valid =
            std::all_of(errors.cbegin(), errors.cend(), [](const QString& e) { return e.isEmpty(); });
        if (valid) {
            QTRY_COMPARE(screen.dialogMessage(), QStringLiteral("Vu"));
        } else {
            // Two views are checked: the client has started nothing, and the server has received
            // nothing. The first would also catch a request still on its way, which the server
            // could not know about yet.
            QCOMPARE(env.requestsStarted(), started);
            QVERIFY(!env.server().lastRequest(kStep1));
        }
    }

    // All four fields are valid and the box is left unticked, so the terms are the only reason
    // left to refuse. The dialog must come without any request.
    void termsMustBeAccepted()
    {
        TestEnv env;
        Screen screen;
        screen.fillStep1(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                         QStringLiteral("secret1"), QStringLiteral("secret1"), false);
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("nextStepButton"));
        QCOMPARE(screen.dialogMessage(),
                 QStringLiteral("Veuillez accepter les termes d'utilisation pour créer un compte."));
        QCOMPARE(screen.dialog()->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
                 QStringLiteral("Erreur"));
        QCOMPARE(env.requestsStarted(), started);
        QVERIFY(env.server().requests().isEmpty());
        // A click outside closes it, and the form is as it was.
        QTest::mouseClick(screen.dialog(), Qt::LeftButton, {}, QPoint(5, 5));
        // Unlike the success dialog in stepTwoReplies, this one may be dismissed by a click beside
        // it.
        QTRY_VERIFY(!screen.dialog());
        QCOMPARE(screen.field(QStringLiteral("loginField"))->text(), QStringLiteral("jean"));
    }

    // The shown column is the full message, or only its beginning when prefixOnly is true, because
    // the rest is a detail such as a parser or network text. Status and body have no effect in a
    // row with drop set.
    void stepOneFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("prefixOnly");
        const QString format = QStringLiteral("Erreur de format de la réponse du serveur : ");
        const QString connection = QStringLiteral("Erreur de connexion au serveur : ");
        const QString fallback = QStringLiteral("Une erreur est survenue lors de l'inscription.");
        const QString empty = QStringLiteral("Réponse du serveur vide.");
        // An empty body is reported in the same words for 200 and 500, so in step 1 it is the body
        // and not the status that counts.
        QTest::newRow("empty body 200") << 200 << QByteArray() << false << empty << false;
        QTest::newRow("empty body 500") << 500 << QByteArray() << false << empty << false;
        QTest::newRow("refused with error")
            << 200 << QByteArray(R"({"success":false,"error":"Ce login est déjà utilisé."})") << false
            << QStringLiteral("Ce login est déjà utilisé.") << false;
        QTest::newRow("refused without error")
            << 200 << QByteArray(R"({"success":false})") << false << fallback << false;
        // Only the JSON value true is a success. The text "true" here and the number 1 in the next
        // row are both treated as refusals.
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true"})") << false << fallback << false;
        QTest::newRow("success as 1")
            << 200 << QByteArray(R"({"success":1,"error":"E"})") << false << QStringLiteral("E") << false;
        // The body cannot be parsed, so the format wording is used. The parser's own text follows
        // it and is not fixed by the test.
        QTest::newRow("not JSON") << 500 << QByteArray("<html>Erreur</html>") << false << format << true;
        // This is valid JSON but no object, and it takes the connection wording instead of the
        // format one.
        QTest::newRow("an array") << 200 << QByteArray("[true]") << false << connection << true;
        // A refusal whose words are no text says nothing: the page's own text stands in.
        QTest::newRow("error as number")
            << 200 << QByteArray(R"({"success":false,"error":5})") << false << fallback << false;
        QTest::newRow("message as number")
            << 200 << QByteArray(R"({"success":false,"message":5})") << false << fallback << false;
        QTest::newRow("message as number, error")
            << 200 << QByteArray(R"({"success":false,"message":5,"error":"Ce login est déjà utilisé."})")
            << false << QStringLiteral("Ce login est déjà utilisé.") << false;
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"success":false,"message":"Adresse déjà inscrite."})") << false
            << QStringLiteral("Adresse déjà inscrite.") << false;
        // Success is announced, but the church name has the wrong type. The page must report an
        // error and stay, not go on to step 2 with a made-up name.
        QTest::newRow("church as number")
            << 200 << QByteArray(R"({"success":true,"eglise":5})") << false << connection << true;
        // The status 0 is only a filler: the test scripts a cut connection for this row and never
        // sends it.
        QTest::newRow("dropped connection") << 0 << QByteArray() << true << connection << true;
    }

    // After each kind of failure the message must match, and the form must remain usable with its
    // contents, its ticked box and an enabled button.
    void stepOneFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        QFETCH(bool, prefixOnly);
        TestEnv env;
        Screen screen;
        env.server().scriptNext(kStep1, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.fillStep1(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                         QStringLiteral("secret1"), QStringLiteral("secret1"));
        screen.click(QStringLiteral("nextStepButton"));
        // Waits for any dialog first and compares afterwards, so a wrong message fails with its
        // actual text instead of running into a timeout.
        QTRY_VERIFY(screen.dialog());
        const QString message = screen.dialogMessage();
        // The size check demands that something follows the prefix, so a message that stops after
        // "serveur : " fails.
        if (prefixOnly)
            QVERIFY2(message.startsWith(shown) && message.size() > shown.size(), qPrintable(message));
        else
            QCOMPARE(message, shown);
        // The form keeps what was typed, and can be sent again.
        QCOMPARE(screen.topName(), QStringLiteral("InscriptionPage"));
        QCOMPARE(screen.field(QStringLiteral("loginField"))->text(), QStringLiteral("jean"));
        QCOMPARE(screen.field(QStringLiteral("passwordField"))->text(), QStringLiteral("secret1"));
        QVERIFY(screen.top()->findChild<QCheckBox*>(QStringLiteral("termsCheck"))->isChecked());
        QVERIFY(screen.nextButton()->isEnabled());
    }

    // Rows that must lead to step 2, with the church name the next page has to hold.
    void stepOneSuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("church");
        QTest::newRow("church named") << 200 << QByteArray(R"({"success":true,"eglise":"Église de Sion"})")
                                      << QStringLiteral("Église de Sion");
        // The body decides, whatever the status.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true,"eglise":"Sion"})")
                                    << QStringLiteral("Sion");
        // A missing key and an explicit null are treated alike: both open step 2 with the
        // placeholder, unlike a church of the wrong type, which stepOneFailures expects to be an
        // error.
        QTest::newRow("no church") << 200 << QByteArray(R"({"success":true})") << kNoChurch;
        QTest::newRow("null church") << 200 << QByteArray(R"({"success":true,"eglise":null})") << kNoChurch;
    }

    // Step 2 gets the account data as sent; coming back shows an empty, unticked form.
    void stepOneSuccess()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, church);
        TestEnv env;
        Screen screen;
        env.server().scriptNext(kStep1, ScriptedReply::respond(status, body));
        // Typed with blanks around the values, so that the step 2 request below shows whether the
        // trimmed values were handed over.
        screen.fillStep1(QStringLiteral(" jean "), QStringLiteral("jean@exemple.org "),
                         QStringLiteral(" secret1 "), QStringLiteral(" secret1 "));
        screen.click(QStringLiteral("nextStepButton"));
        QTRY_COMPARE(screen.topName(), QStringLiteral("AjouterEglisePage"));
        auto* step2 = qobject_cast<accounts::AjouterEglisePage*>(screen.top());
        QCOMPARE(step2->churchName(), church);
        // Login, sign-up and step 2 are stacked: step 2 is pushed over the sign-up page and does
        // not replace it, which is why going back can return to it.
        QCOMPARE(screen.nav()->depth(), 3);

        // Scripted for the placeholder rows too, so that a request sent by mistake would be
        // answered and recorded. A 201 with an empty body counts as a success.
        env.server().scriptNext(kStep2, ScriptedReply::respond(201, QByteArray()));
        screen.fillStep2(QStringLiteral("0102"), QStringLiteral("Cocody"), QStringLiteral("40"));
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("validerButton"));
        // The rows part here. With the placeholder, step 2 refuses locally and the test goes on to
        // check the way back; with a real name, the request is inspected and the test ends.
        if (church == kNoChurch) {
            // The placeholder is never registered as a church.
            QCOMPARE(screen.dialogMessage(),
                     QStringLiteral("Le nom de l'église n'a pas été communiqué par le "
                                    "serveur. Veuillez recommencer l'inscription."));
            QCOMPARE(env.requestsStarted(), started);
            QVERIFY(!env.server().lastRequest(kStep2));
            screen.closeDialog();
        } else {
            const auto request = env.waitForRequest(kStep2);
            QVERIFY(request);
            const QJsonObject sent = jsonOf(*request);
            QCOMPARE(sent.value(QStringLiteral("login")).toString(), QStringLiteral("jean"));
            QCOMPARE(sent.value(QStringLiteral("email")).toString(), QStringLiteral("jean@exemple.org"));
            QCOMPARE(sent.value(QStringLiteral("password")).toString(), QStringLiteral("secret1"));
            QCOMPARE(sent.value(QStringLiteral("nom_eglise")).toString(), church);
            // Both waits let the reply be handled completely before the window is destroyed. The
            // return then skips the way back, since the success dialog now covers the page.
            QTRY_VERIFY(screen.dialog());
            QTRY_VERIFY(!step2->isBusy());
            return;
        }

        // Going back reaches the same sign-up page, still in the stack, and it must have been
        // cleared.
        PageDriver::leave(screen.top()->findChild<QAbstractButton*>(QStringLiteral("retourButton")));
        QTRY_COMPARE(screen.topName(), QStringLiteral("InscriptionPage"));
        for (const QString& name : {QStringLiteral("loginField"), QStringLiteral("emailField"),
                                    QStringLiteral("passwordField"), QStringLiteral("confirmationField")})
            QCOMPARE(screen.field(name)->text(), QString());
        QVERIFY(!screen.top()->findChild<QCheckBox*>(QStringLiteral("termsCheck"))->isChecked());
        QVERIFY(screen.nextButton()->isEnabled());
    }

    // Follows the busy state from the click to the reply: set at once, with the button disabled,
    // then released with its label restored.
    void busyWhileTheRequestRuns()
    {
        TestEnv env;
        Screen screen;
        env.server().scriptNext(kStep1, ScriptedReply::respond(200, R"({"success":false,"error":"Non"})"));
        screen.fillStep1(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                         QStringLiteral("secret1"), QStringLiteral("secret1"));
        screen.click(QStringLiteral("nextStepButton"));
        auto* page = qobject_cast<accounts::InscriptionPage*>(screen.top());
        // Checked right after the click without waiting, because the page must lock itself before
        // control returns to the event loop. Otherwise a fast second press could start another
        // request.
        QVERIFY(page->isBusy());
        QVERIFY(!screen.nextButton()->isEnabled());
        // A second press sends nothing more.
        screen.click(QStringLiteral("nextStepButton"));
        QTRY_VERIFY(!page->isBusy());
        // Counted once the page is idle again, by which time the first request has been received
        // and answered.
        QCOMPARE(env.server().requests().size(), 1);
        QVERIFY(screen.nextButton()->isEnabled());
        // The label has to be back to its usual text after the reply, since a refused form can be
        // sent again.
        QCOMPARE(screen.nextButton()->text(), QStringLiteral("Etape Suivante"));
    }

    // A reply that comes after the page has gone shows nothing.
    void replyAfterLeavingIsDropped()
    {
        TestEnv env;
        Screen screen;
        screen.fillStep1(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                         QStringLiteral("secret1"), QStringLiteral("secret1"));
        env.server().scriptNext(kStep1, ScriptedReply::respond(200, R"({"success":false,"error":"Non"})"));
        // The spy must be connected before the click, or it could miss the signal it waits for.
        QSignalSpy answered(&env.backend(), &core::BackendClient::requestEnded);
        screen.click(QStringLiteral("nextStepButton"));
        // Leaves while the request is still out, so the answer finds its page gone.
        PageDriver::leave(screen.top()->findChild<QAbstractButton*>(QStringLiteral("backButton")));
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
        // The refusal comes back to a page that is gone.
        QTRY_COMPARE(answered.count(), 1);
        // The signal shows that the request has ended, and this lets remaining work run before the
        // checks. Without both steps, "no dialog" could simply mean that the reply had not come
        // yet.
        PageDriver::settle();
        QVERIFY(!screen.dialog());
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
    }

    // Covers the two ways from the sign-up page to a login page. Each block has its own Screen, so
    // both start at depth 2.
    void navigation()
    {
        TestEnv env;
        {
            Screen screen;
            PageDriver::leave(screen.top()->findChild<QAbstractButton*>(QStringLiteral("backButton")));
            QCOMPARE(screen.nav()->depth(), 1);
            // Compares the pages themselves and not their names: going back must uncover the first
            // login page, not build another one.
            QCOMPARE(screen.top(), screen.login.data());
        }
        {
            // "Se connecter" puts a new login screen in place of the sign-up, over the first one.
            Screen screen;
            screen.click(QStringLiteral("loginLink"));
            // The depth stays 2 because the sign-up page is replaced. The new page has the same
            // class name as the first, so only the pointer comparison below tells them apart.
            QCOMPARE(screen.nav()->depth(), 2);
            QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
            QVERIFY(screen.top() != screen.login.data());
        }
    }

    // Both fields start hidden and are shown by a click on their toggle. Then only the first is
    // hidden again, and the second must remain readable, which shows that they share no state.
    void passwordEyes()
    {
        TestEnv env;
        Screen screen;
        for (const QString& name : {QStringLiteral("passwordField"), QStringLiteral("confirmationField")}) {
            core::ui::OutlinedField* field = screen.field(name);
            QCOMPARE(field->edit()->echoMode(), QLineEdit::Password);
            QTest::mouseClick(field->visibilityToggle(), Qt::LeftButton);
            QCOMPARE(field->edit()->echoMode(), QLineEdit::Normal);
        }
        // Each eye is its own.
        QTest::mouseClick(screen.field(QStringLiteral("passwordField"))->visibilityToggle(), Qt::LeftButton);
        QCOMPARE(screen.field(QStringLiteral("passwordField"))->edit()->echoMode(), QLineEdit::Password);
        QCOMPARE(screen.field(QStringLiteral("confirmationField"))->edit()->echoMode(), QLineEdit::Normal);
    }

    // Opens the terms from the sign-up form and checks the title, the headings in order and the
    // dividers, then closes the dialog.
    void termsOfUseDialog()
    {
        TestEnv env;
        Screen screen;
        screen.click(QStringLiteral("termsLink"));
        auto* dialog = screen.dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("termsTitle"))->text(),
                 QStringLiteral("Termes d'utilisation"));
        QStringList headings;
        // The labels of a kind share one object name, so findChildren collects them all. Comparing
        // whole lists also catches a missing, added or reordered heading.
        for (auto* label : dialog->findChildren<QLabel*>(QStringLiteral("termsArticleHeading")))
            headings.append(label->text());
        const QStringList expected{
            QStringLiteral("ARTICLE 1 : INTRODUCTION :"),
            QStringLiteral("ARTICLE 2 : OBJET ET CHAMP D’APPLICATION DES CONDITIONS D’UTILISATION :"),
            QStringLiteral("ARTICLE 3 : PRÉSENTATION GÉNÉRALE DU SERVICE :"),
            QStringLiteral("ARTICLE 4 : CRÉATION D’UN COMPTE TAVIRO ADMINISTRATEUR :"),
            QStringLiteral("ARTICLE 5 : OBLIGATIONS DE TAVIRO :"),
            QStringLiteral("ARTICLE 6 : LIMITATION DE RESPONSABILITÉS :"),
            QStringLiteral("ARTICLE 7 : DURÉE :"),
            QStringLiteral("ARTICLE 8 : PROPRIÉTÉ INTELLECTUELLE ET INDUSTRIELLE :"),
            QStringLiteral("ARTICLE 9 : POLITIQUE DE CONFIDENTIALITÉ ET DONNÉES PERSONNELLES :"),
            QStringLiteral("ARTICLE 10 : ANNULATION ET INEFFICACITÉ DES CLAUSES :"),
        };
        QCOMPARE(headings, expected);
        QStringList subHeadings;
        for (auto* label : dialog->findChildren<QLabel*>(QStringLiteral("termsSubHeading")))
            subHeadings.append(label->text());
        QCOMPARE(subHeadings,
                 (QStringList{
                     QStringLiteral("3.1 Objet du Service"), QStringLiteral("3.2 Fonctionnement du Service"),
                     QStringLiteral("9.1 Généralités"), QStringLiteral("9.2 Obligations de TAVIRO"),
                     QStringLiteral("9.3 Nature des informations collectées"),
                     QStringLiteral("9.4 Droit d'accès et de rectification des données personnelles")}));
        // Ten articles have nine gaps between them, so adding an article changes this number as
        // well as the list of headings.
        QCOMPARE(dialog->findChildren<QFrame*>(QStringLiteral("termsDivider")).size(), 9);
        // Article 4 names the fields of this form and where a forgotten password is reset.
        QString article4;
        // The list is counted from zero, so index 3 is article 4. Its blocks are joined into one
        // string so that a word is found wherever it stands in the article.
        for (const accounts::TermsBlock& block : accounts::termsOfUseArticles().at(3).blocks)
            article4 += block.lines.join(QLatin1Char('\n'));
        for (const QString& word :
             {QStringLiteral("login"), QStringLiteral("adresse email"), QStringLiteral("mot de passe"),
              QStringLiteral("confirmation"), QStringLiteral("écran de connexion")})
            QVERIFY2(article4.contains(word), qPrintable(word));

        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("termsClose")), Qt::LeftButton);
        QTRY_VERIFY(!screen.dialog());
        // Reading the terms is not accepting them: closing the dialog must leave the box unticked.
        QVERIFY(!screen.top()->findChild<QCheckBox*>(QStringLiteral("termsCheck"))->isChecked());
    }

    // ---- step 2 ----

    void stepTwoSendsTheRequest()
    {
        // Step 2 is pushed directly over the login page, with the values step 1 would hand over
        // passed to its constructor, so no step 1 request is needed.
        TestEnv env;
        Screen screen(
            new accounts::AjouterEglisePage(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                                            QStringLiteral("secret1"), QStringLiteral("Église de Sion")));
        env.server().scriptNext(kStep2, ScriptedReply::respond(201, R"({"success":true})"));
        // Contact and location go as typed, blanks included.
        screen.fillStep2(QStringLiteral(" +225 01 02 "), QStringLiteral("   "), QStringLiteral(" 12 "));
        screen.click(QStringLiteral("validerButton"));
        const auto request = env.waitForRequest(kStep2);
        QVERIFY(request);
        QCOMPARE(request->header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Fixes the exact bytes: " 12 " becomes the number 12, while the contact keeps its blanks
        // and a location of three blanks counts as filled in. The accented name is sent as UTF-8
        // and not as an escape sequence.
        QCOMPARE(request->body,
                 QStringLiteral(R"({"login":"jean","email":"jean@exemple.org","password":"secret1",)"
                                R"("nom_eglise":"Église de Sion","nombre_de_fidele":12,)"
                                R"("contact":" +225 01 02 ","localisation":"   "})")
                     .toUtf8());
        // Lets the reply be handled before the window and the server are torn down.
        QTRY_VERIFY(screen.dialog());
    }

    // Typed texts with the number that must be sent. Since -1 marks a refusal, a typed negative
    // number is expected to be refused and never to be sent.
    void memberCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent"); // -1: refused under the field
        QTest::newRow("plain") << QStringLiteral("12") << 12;
        QTest::newRow("blanks around") << QStringLiteral("  7 ") << 7;
        // A leading plus is accepted and disappears: "+30" is sent as 30.
        QTest::newRow("plus sign") << QStringLiteral("+30") << 30;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("a word") << QStringLiteral("douze") << -1;
        QTest::newRow("decimal") << QStringLiteral("12.5") << -1;
        // Refused although its value is whole: anything other than a plain integer is turned down,
        // so a group separator as in "1 200" is refused too.
        QTest::newRow("decimal comma") << QStringLiteral("12,0") << -1;
        QTest::newRow("grouped") << QStringLiteral("1 200") << -1;
        // Blanks get the message under the field. A field left truly empty gets the dialog about
        // missing fields instead, as stepTwoEmptyFields shows.
        QTest::newRow("blanks only") << QStringLiteral("   ") << -1;
        QTest::newRow("negative") << QStringLiteral("-4") << -1;
        // Twenty digits exceed even a 64-bit integer, so the conversion fails and the input is
        // refused rather than cut down to some other number.
        QTest::newRow("too large") << QStringLiteral("99999999999999999999") << -1;
    }

    // A refused count must leave its message, send nothing and keep the text exactly as typed; an
    // accepted one must arrive as a JSON number.
    void memberCount()
    {
        QFETCH(QString, typed);
        QFETCH(int, sent);
        TestEnv env;
        Screen screen(new accounts::AjouterEglisePage(QStringLiteral("jean"),
                                                      QStringLiteral("jean@exemple.org"),
                                                      QStringLiteral("secret1"), QStringLiteral("Sion")));
        env.server().scriptNext(kStep2, ScriptedReply::respond(201, QByteArray()));
        screen.fillStep2(QStringLiteral("0102"), QStringLiteral("Cocody"), typed);
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("validerButton"));
        if (sent < 0) {
            QCOMPARE(screen.error(QStringLiteral("nombreFidelesField")),
                     QStringLiteral("Veuillez entrer un nombre entier de fidèles."));
            QCOMPARE(env.requestsStarted(), started);
            QVERIFY(!env.server().lastRequest(kStep2));
            QCOMPARE(screen.field(QStringLiteral("nombreFidelesField"))->text(), typed);
            return;
        }
        QCOMPARE(screen.error(QStringLiteral("nombreFidelesField")), QString());
        const auto request = env.waitForRequest(kStep2);
        QVERIFY(request);
        const QJsonValue count = jsonOf(*request).value(QStringLiteral("nombre_de_fidele"));
        // Checked before the value is read, because toInteger() gives 0 for a value that is no
        // number, and the row "zero" would then pass for the wrong reason.
        QVERIFY(count.isDouble());
        QCOMPARE(count.toInteger(), sent);
        // Looks at the raw body as well: a quote directly after the colon would mean that the
        // count was sent as text.
        QVERIFY(!request->body.contains("nombre_de_fidele\":\""));
        QTRY_VERIFY(screen.dialog());
    }

    // One row with everything empty, then one for each field left empty alone, so each of the
    // three checks is exercised by itself.
    void stepTwoEmptyFields_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("localisation");
        QTest::addColumn<QString>("count");
        QTest::newRow("all empty") << QString() << QString() << QString();
        QTest::newRow("no contact") << QString() << QStringLiteral("Cocody") << QStringLiteral("3");
        QTest::newRow("no location") << QStringLiteral("01") << QString() << QStringLiteral("3");
        QTest::newRow("no count") << QStringLiteral("01") << QStringLiteral("Cocody") << QString();
    }

    void stepTwoEmptyFields()
    {
        QFETCH(QString, contact);
        QFETCH(QString, localisation);
        QFETCH(QString, count);
        TestEnv env;
        Screen screen(new accounts::AjouterEglisePage(QStringLiteral("jean"),
                                                      QStringLiteral("jean@exemple.org"),
                                                      QStringLiteral("secret1"), QStringLiteral("Sion")));
        screen.fillStep2(contact, localisation, count);
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("validerButton"));
        // The same dialog appears whichever field is missing, and it names all three. It is read
        // right after the click, since no server is asked.
        QCOMPARE(
            screen.dialogMessage(),
            QStringLiteral("Veuillez remplir tous les champs (nombre de fidèles, contact, localisation)."));
        QCOMPARE(env.requestsStarted(), started);
        QVERIFY(env.server().requests().isEmpty());
    }

    // In step 2 both status and body count: a 2xx reply is a success unless its body reports a
    // refusal, and any other status is a failure. An empty shown column stands for the success
    // dialog; otherwise prefixOnly works as in stepOneFailures.
    void stepTwoReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // empty: the success dialog
        QTest::addColumn<bool>("prefixOnly");
        const QString format = QStringLiteral("Erreur de format de la réponse du serveur : ");
        const QString connection = QStringLiteral("Erreur de connexion au serveur : ");
        const QString fallback = QStringLiteral("Une erreur est survenue lors de la finalisation.");
        // The body is not JSON, yet the account counts as created: with a 2xx status, unreadable
        // content is no failure.
        QTest::newRow("201, body ignored")
            << 201 << QByteArray("<html>ok</html>") << false << QString() << false;
        QTest::newRow("200 empty") << 200 << QByteArray() << false << QString() << false;
        // The upper end of the 2xx range. The row with 300 below is the first value outside it and
        // is treated as a failure.
        QTest::newRow("299") << 299 << QByteArray(R"({"message":"ok"})") << false << QString() << false;
        // A 2xx reply that reports a refusal is not shown as a success.
        QTest::newRow("201 refusing") << 201 << QByteArray(R"({"success":false,"error":"Compte existant"})")
                                      << false << QStringLiteral("Compte existant") << false;
        // An error text alone marks a refusal here, even though there is no success key.
        QTest::newRow("200 error only")
            << 200 << QByteArray(R"({"error":"Refusé"})") << false << QStringLiteral("Refusé") << false;
        // Its words are its message, else its error, else the page's text.
        QTest::newRow("200 refused with a message")
            << 200 << QByteArray(R"({"success":false,"message":"Église déjà inscrite","error":"E1"})")
            << false << QStringLiteral("Église déjà inscrite") << false;
        QTest::newRow("200 refused with a boolean error")
            << 200 << QByteArray(R"({"success":false,"error":true})") << false << fallback << false;
        QTest::newRow("300 with error")
            << 300 << QByteArray(R"({"error":"Déplacé"})") << false << QStringLiteral("Déplacé") << false;
        QTest::newRow("400 null error")
            << 400 << QByteArray(R"({"error":null})") << false << fallback << false;
        QTest::newRow("400 no error")
            << 400 << QByteArray(R"({"success":false})") << false << fallback << false;
        // For an empty failure the status is written into the message. Step 1 uses a fixed text
        // without the status for the same situation.
        QTest::newRow("404 empty") << 404 << QByteArray() << false
                                   << QStringLiteral("Erreur de connexion au serveur (404): Réponse vide.")
                                   << false;
        QTest::newRow("500 html") << 500 << QByteArray("<html>Erreur</html>") << false << format << true;
        QTest::newRow("400 error as number")
            << 400 << QByteArray(R"({"error":3})") << false << fallback << false;
        // A refusal whose message is no text says nothing: its error, else the page's text, stands in.
        QTest::newRow("200 message as number")
            << 200 << QByteArray(R"({"success":false,"message":3})") << false << fallback << false;
        QTest::newRow("200 message as list, error")
            << 200 << QByteArray(R"({"success":false,"message":[3],"error":"Église déjà inscrite"})") << false
            << QStringLiteral("Église déjà inscrite") << false;
        QTest::newRow("400 message") << 400 << QByteArray(R"({"message":"Église déjà inscrite","error":"E"})")
                                     << false << QStringLiteral("Église déjà inscrite") << false;
        // As in step 1, JSON that is no object takes the connection wording, not the format one.
        QTest::newRow("400 array") << 400 << QByteArray("[]") << false << connection << true;
        QTest::newRow("dropped connection") << 0 << QByteArray() << true << connection << true;
    }

    // Sends a valid step 2 form, waits for the outcome, then checks either the success dialog or
    // the error message together with the form kept behind it.
    void stepTwoReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        QFETCH(bool, prefixOnly);
        TestEnv env;
        auto* page =
            new accounts::AjouterEglisePage(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                                            QStringLiteral("secret1"), QStringLiteral("Sion"));
        Screen screen(page);
        env.server().scriptNext(kStep2, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.fillStep2(QStringLiteral("0102"), QStringLiteral("Cocody"), QStringLiteral("40"));
        screen.click(QStringLiteral("validerButton"));
        QVERIFY(page->isBusy());
        // The dialog and the end of the busy state are awaited separately, so the test does not
        // depend on which of them comes first.
        QTRY_VERIFY(screen.dialog());
        QTRY_VERIFY(!page->isBusy());
        const QString message = screen.dialogMessage();
        // The success dialog must ignore a click beside it. Its OK is what leads back to the login
        // page, as successLeavesANewLoginScreenAlone checks.
        if (shown.isEmpty()) {
            QVERIFY(screen.dialog()->findChild<QWidget*>(QStringLiteral("successDialog")));
            QCOMPARE(message,
                     QStringLiteral("Votre compte a été créé avec succès. Vous pouvez maintenant vous "
                                    "connecter."));
            // Only its "OK" closes it.
            QTest::mouseClick(screen.dialog(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(screen.dialog());
            return;
        }
        if (prefixOnly)
            QVERIFY2(message.startsWith(shown) && message.size() > shown.size(), qPrintable(message));
        else
            QCOMPARE(message, shown);
        // After a failure the typed values are still there and the button is visible again, so the
        // user can retry.
        QCOMPARE(screen.field(QStringLiteral("contactField"))->text(), QStringLiteral("0102"));
        QCOMPARE(screen.field(QStringLiteral("nombreFidelesField"))->text(), QStringLiteral("40"));
        QVERIFY(screen.top()->findChild<QAbstractButton*>(QStringLiteral("validerButton"))->isVisible());
    }

    // An empty church name is refused like the placeholder. All fields are valid, so the check on
    // the name is the one that is reached.
    void emptyChurchIsNotSent()
    {
        TestEnv env;
        Screen screen(new accounts::AjouterEglisePage(QStringLiteral("jean"),
                                                      QStringLiteral("jean@exemple.org"),
                                                      QStringLiteral("secret1"), QString()));
        screen.fillStep2(QStringLiteral("0102"), QStringLiteral("Cocody"), QStringLiteral("40"));
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("validerButton"));
        QVERIFY(
            screen.dialogMessage().startsWith(QStringLiteral("Le nom de l'église n'a pas été communiqué")));
        QCOMPARE(env.requestsStarted(), started);
        QVERIFY(env.server().requests().isEmpty());
    }

    // The step-2 checks in their order: empty fields first (a dialog, and a count error of an
    // earlier try goes), then the count under its field, then the church handed over; the first
    // that fails is the only one shown, and nothing typed is lost.
    void stepTwoCheckOrder_data()
    {
        // Each row breaks up to two checks at once, and the expected columns name the one that
        // must win. An empty dialog column means that no dialog opens, an empty countError that
        // the field carries no message.
        QTest::addColumn<QString>("church");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("countError");
        const QString fill =
            QStringLiteral("Veuillez remplir tous les champs (nombre de fidèles, contact, localisation).");
        const QString whole = QStringLiteral("Veuillez entrer un nombre entier de fidèles.");
        const QString noChurch = QStringLiteral("Le nom de l'église n'a pas été communiqué par le serveur. "
                                                "Veuillez recommencer l'inscription.");
        // The contact is empty and "douze" is no number. The empty field wins, so the dialog shows
        // and the count gets no message.
        QTest::newRow("empty field before a bad count") << "Sion"
                                                        << ""
                                                        << "douze" << fill << "";
        QTest::newRow("empty field before no church") << ""
                                                      << ""
                                                      << "3" << fill << "";
        // The placeholder church is wrong as well, but the count is checked before it, so only the
        // message under the field appears.
        QTest::newRow("bad count before no church") << kNoChurch << "01"
                                                    << "douze"
                                                    << "" << whole;
        // A church name made only of blanks counts as missing, like an empty one.
        QTest::newRow("no church once the fields pass") << "  "
                                                        << "01"
                                                        << "3" << noChurch << "";
    }
    // Submits twice on the same page: first with the count 1.5 to leave a message under the field,
    // then with the values of the row, to see whether that message goes or is set again.
    void stepTwoCheckOrder()
    {
        QFETCH(QString, church);
        QFETCH(QString, contact);
        QFETCH(QString, count);
        QFETCH(QString, dialog);
        QFETCH(QString, countError);
        TestEnv env;
        Screen screen(new accounts::AjouterEglisePage(
            QStringLiteral("jean"), QStringLiteral("jean@exemple.org"), QStringLiteral("secret1"), church));
        // An earlier try left its message under the count.
        screen.fillStep2(QStringLiteral("01"), QStringLiteral("Cocody"), QStringLiteral("1.5"));
        screen.click(QStringLiteral("validerButton"));
        // Confirms the starting state. Without it, the later check for an empty message could pass
        // because there had never been one. It also holds for rows without a church, as the count
        // is checked first.
        QCOMPARE(screen.error(QStringLiteral("nombreFidelesField")),
                 QStringLiteral("Veuillez entrer un nombre entier de fidèles."));

        screen.fillStep2(contact, QStringLiteral("Cocody"), count);
        screen.click(QStringLiteral("validerButton"));
        // For the row that expects only a count error, the empty text here proves that no dialog
        // was opened.
        QCOMPARE(screen.dialogMessage(), dialog);
        QCOMPARE(screen.error(QStringLiteral("nombreFidelesField")), countError);
        QCOMPARE(screen.field(QStringLiteral("contactField"))->text(), contact);
        QCOMPARE(screen.field(QStringLiteral("nombreFidelesField"))->text(), count);
        QVERIFY(env.server().requests().isEmpty());
    }

    // After a successful sign-up the whole stack is replaced by a single fresh login page, not
    // merely taken back to the first one.
    void successLeavesANewLoginScreenAlone()
    {
        TestEnv env;
        Screen screen;
        // Step 2 goes over the sign-up page, as in real use, so three pages are stacked before the
        // OK is pressed.
        screen.nav()->push(
            new accounts::AjouterEglisePage(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                                            QStringLiteral("secret1"), QStringLiteral("Sion")));
        env.server().scriptNext(kStep2, ScriptedReply::respond(201, QByteArray()));
        screen.fillStep2(QStringLiteral("0102"), QStringLiteral("Cocody"), QStringLiteral("40"));
        screen.click(QStringLiteral("validerButton"));
        QTRY_VERIFY(screen.dialog());
        screen.closeDialog();
        QTRY_COMPARE(screen.nav()->depth(), 1);
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
        // The page name alone cannot tell the old login page from a new one. This pointer turns
        // null only when the first page is deleted, and it is awaited because the deletion may
        // come later than the change of page.
        QTRY_VERIFY(!screen.login);
    }

    // ---- end to end, against the stand-in's own endpoints ----

    void signUpThenLogIn()
    {
        // Nothing is scripted, so the server handles both steps and the login itself, and the
        // account has to be really stored for the login to work.
        TestEnv env;
        Screen screen;
        screen.fillStep1(QStringLiteral("pasteur.paul"), QStringLiteral("paul@exemple.org"),
                         QStringLiteral("Sion2024!"), QStringLiteral("Sion2024!"));
        screen.click(QStringLiteral("nextStepButton"));
        QTRY_COMPARE(screen.topName(), QStringLiteral("AjouterEglisePage"));
        // The name is chosen by the server, so it is kept here and compared with the session after
        // the login instead of being written into the test.
        const QString church = qobject_cast<accounts::AjouterEglisePage*>(screen.top())->churchName();
        QVERIFY(!church.isEmpty() && church != kNoChurch);
        screen.fillStep2(QStringLiteral("+225 01 02 03 04 05"), QStringLiteral("Cocody Angré"),
                         QStringLiteral("85"));
        screen.click(QStringLiteral("validerButton"));
        QTRY_VERIFY(screen.dialog() && screen.dialog()->findChild<QWidget*>(QStringLiteral("successDialog")));
        screen.closeDialog();
        QTRY_COMPARE(screen.nav()->depth(), 1);
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));

        // Fetched only now, since the login page on top is a new one and the first has been
        // replaced.
        auto* login = screen.top();
        // The login page uses FilledTextField, whereas the sign-up fields are OutlinedField, so
        // the text is set on the inner edit directly.
        login->findChild<core::ui::FilledTextField*>(QStringLiteral("identifiantField"))
            ->edit()
            ->setText(QStringLiteral("pasteur.paul"));
        login->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"))
            ->edit()
            ->setText(QStringLiteral("Sion2024!"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
        QTRY_COMPARE(screen.topName(), QStringLiteral("DashboardScreen"));
        // Closes the circle: the church named in step 1 and sent back in step 2 is the one the
        // login puts into the session.
        QCOMPARE(env.session().value(core::SessionStore::kNomEglise), church);
        QCOMPARE(env.session().value(core::SessionStore::kTypeAdmin), QStringLiteral("ULMARO"));
    }

    void loginAlreadyTaken()
    {
        TestEnv env;
        // The account is created on the server beforehand, and nothing is scripted, so the refusal
        // comes from the server's own check of the login.
        QVERIFY(env.server().addAccount(QStringLiteral("jean"), QStringLiteral("secret1"),
                                        QStringLiteral("Sion"), QStringLiteral("ULMARO")));
        Screen screen;
        screen.fillStep1(QStringLiteral("jean"), QStringLiteral("jean@exemple.org"),
                         QStringLiteral("secret1"), QStringLiteral("secret1"));
        screen.click(QStringLiteral("nextStepButton"));
        QTRY_COMPARE(screen.dialogMessage(), QStringLiteral("Ce login est déjà utilisé."));
        QCOMPARE(screen.topName(), QStringLiteral("InscriptionPage"));
    }

    // The stand-in refuses what the client would never send, and stores nothing then.
    void standinRefuses_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Shared beginning of most bodies. Each row built on it is meant to have a single defect,
        // so that a refusal can be traced to that defect.
        const QByteArray ok = R"("login":"marc","email":"marc@exemple.org","password":"secret1",)";
        QTest::newRow("placeholder church") << QByteArray("{" + ok +
                                                          "\"nom_eglise\":\"Nom d'église non disponible\","
                                                          R"("nombre_de_fidele":3,"contact":"01",)"
                                                          R"("localisation":"Cocody"})");
        QTest::newRow("negative count") << QByteArray("{" + ok +
                                                      R"("nom_eglise":"Sion","nombre_de_fidele":-3,)"
                                                      R"("contact":"01","localisation":"Cocody"})");
        QTest::newRow("count as text") << QByteArray("{" + ok +
                                                     R"("nom_eglise":"Sion","nombre_de_fidele":"3",)"
                                                     R"("contact":"01","localisation":"Cocody"})");
        QTest::newRow("short password")
            << QByteArray(R"({"login":"marc","email":"marc@exemple.org",)"
                          R"("password":"abc","nom_eglise":"Sion","nombre_de_fidele":3,)"
                          R"("contact":"01","localisation":"Cocody"})");
        QTest::newRow("email taken") << QByteArray(
            R"({"login":"marc","email":"JEAN@exemple.org",)"
            R"("password":"secret1","nom_eglise":"Sion","nombre_de_fidele":3,)"
            R"("contact":"01","localisation":"Cocody"})");
        QTest::newRow("missing location") << QByteArray("{" + ok +
                                                        R"("nom_eglise":"Sion","nombre_de_fidele":3,)"
                                                        R"("contact":"01"})");
        QTest::newRow("not JSON") << QByteArray("login=marc");
    }

    // Posts directly through the backend client, bypassing the pages, because their own checks
    // would stop these bodies before sending.
    void standinRefuses()
    {
        QFETCH(QByteArray, body);
        TestEnv env;
        // An account whose address the "email taken" row reuses.
        const core::Reply first = postAndWait(
            env, kStep2,
            R"({"login":"jean","email":"jean@exemple.org","password":"secret1","nom_eglise":"Sion",)"
            R"("nombre_de_fidele":3,"contact":"01","localisation":"Cocody"})");
        // Proves that a complete body is accepted, so the refusal of a similar one below is due to
        // its defect and not to the endpoint.
        QCOMPARE(first.status, std::optional<int>(201));

        const core::Reply reply = postAndWait(env, kStep2, body);
        // The status is optional and empty when no answer came, so it is checked before it is read
        // on the next line.
        QVERIFY(reply.status);
        QVERIFY(*reply.status >= 400);
        const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
        // Demands the JSON value false itself; a missing key gives an undefined value, which is
        // not equal to it.
        QCOMPARE(object.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(!object.value(QStringLiteral("error")).toString().isEmpty());
        // Nothing was created: "marc" cannot log in.
        const core::Reply login = [&] {
            // The callback writes into this local variable by reference, so the wait below must
            // stay in the same scope, keeping the variable and the context object alive while the
            // reply is pending.
            std::optional<core::Reply> result;
            QObject context;
            env.backend().postForm(QStringLiteral("connexion.php"),
                                   {{QStringLiteral("login"), QStringLiteral("marc")},
                                    {QStringLiteral("password"), QStringLiteral("secret1")}},
                                   &context, [&](const core::Reply& r) { result = r; });
            // Waits at most five seconds while the event loop keeps running, which the reply needs
            // in order to be delivered.
            if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
                return core::Reply{}; // no answer: not the refusal the check wants
            return *result;
        }();
        QCOMPARE(QJsonDocument::fromJson(login.body).object().value(QStringLiteral("success")),
                 QJsonValue(false));
    }
};

// Supplies main() with a QApplication, so qApp is valid in initTestCase and widgets can be built.
// The moc output is included below because the class with Q_OBJECT is defined in this source and
// not in a header.
QTEST_MAIN(SignupTest)
#include "tst_signup.moc"
