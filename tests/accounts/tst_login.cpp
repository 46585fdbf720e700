#include "accounts/ConnexionPage.h"
#include "accounts/InscriptionPage.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/ShellForAdminType.h"
#include "core/AppContext.h"

#include "core/session/SessionStore.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using standin::ScriptedReply;

namespace {

struct LoginScreen : PageDriver {
    // Holds only while the login page lives: a successful login deletes the page, and the helpers
    // that read through this pointer must not be called after that.
    accounts::ConnexionPage* page;

    // The base must build the window first, because top() then finds the login page on it; the
    // cast gives null for a page of another class.
    LoginScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new accounts::ConnexionPage)),
          page(qobject_cast<accounts::ConnexionPage*>(top()))
    {
        core::app().shellForAdminType = &app::shellForAdminType;
    }
    QLineEdit* identifiant() const
    {
        return page->findChild<core::ui::FilledTextField*>(QStringLiteral("identifiantField"))->edit();
    }
    QLineEdit* motDePasse() const
    {
        return page->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"))->edit();
    }
    QPushButton* button() const { return page->findChild<QPushButton*>(QStringLiteral("loginButton")); }
    // A hidden label gives a null string, so text left in it from earlier does not count.
    // isVisible() also needs visible parents, so the error can be read only while the page itself
    // is shown.
    QString error() const
    {
        auto* label = page->findChild<QLabel*>(QStringLiteral("errorLabel"));
        return label->isVisible() ? label->text() : QString();
    }
    // Sets the text directly instead of typing it, then clicks the button, so a disabled button
    // sends nothing. It returns before the reply is in, so callers must wait for the outcome.
    void login(const QString& id, const QString& password)
    {
        identifiant()->setText(id);
        motDePasse()->setText(password);
        QTest::mouseClick(button(), Qt::LeftButton);
    }
    // Null when no banner is laid. It is sought through the driver, not under the page, since it
    // spans the whole window.
    QWidget* banner() const { return find<QWidget>(QStringLiteral("offlineBanner")); }
};

} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // The request carries the trimmed fields in order, and nothing the user did not type.
    void sendsTrimmedFieldsInOrder()
    {
        TestEnv env;
        LoginScreen screen;
        // A refusal keeps the login page in place and gives a text to wait for; once it shows, the
        // request has reached the server.
        env.server().scriptNext(QStringLiteral("connexion.php"),
                                ScriptedReply::respond(200, R"({"success":false,"message":"Non"})"));
        screen.login(QStringLiteral("  pasteur.jean \t"), QStringLiteral(" mot de passe+&= "));
        QTRY_COMPARE(screen.error(), QStringLiteral("Non"));
        const auto request = env.server().lastRequest(QStringLiteral("connexion.php"));
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("login"), QStringLiteral("pasteur.jean")},
            {QStringLiteral("password"), QStringLiteral("mot de passe+&=")}};
        // Comparing the whole list pins the order of the fields and rules out an extra one.
        QCOMPARE(request->form, expected);
        QVERIFY(request->header(QStringLiteral("Content-Type"))
                    .startsWith(QStringLiteral("application/x-www-form-urlencoded")));
        QVERIFY(request->header(QStringLiteral("Authorization")).isEmpty());
        QVERIFY(request->header(QStringLiteral("Cookie")).isEmpty());
    }

    // Three spaces trim to nothing, and the page still sends the request instead of stopping it. A
    // null string equals an empty one in these comparisons, so the count of two is what shows that
    // both fields were sent.
    void emptyFieldsAreSentAsEmptyValues()
    {
        TestEnv env;
        LoginScreen screen;
        screen.login(QStringLiteral("   "), QString());
        QTRY_VERIFY(!screen.error().isEmpty());
        const auto request = env.server().lastRequest(QStringLiteral("connexion.php"));
        QVERIFY(request);
        QCOMPARE(request->field(QStringLiteral("login")), QString());
        QCOMPARE(request->field(QStringLiteral("password")), QString());
        QCOMPARE(request->form.size(), 2);
    }

    // Each row is one reply and the text it must produce. With drop set, the status and body are
    // not used.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        const QString failed = QStringLiteral("Connexion échouée. Vérifiez votre Internet.");
        // The body claims success in this row and the next, yet the status outranks it; even 201
        // is refused.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})") << false
                                    << QStringLiteral("Erreur serveur 500. Veuillez réessayer.");
        QTest::newRow("status 201") << 201 << QByteArray(R"({"success":true})") << false
                                    << QStringLiteral("Erreur serveur 201. Veuillez réessayer.");
        // The text "true" and, in the next row, the number 1 both count as refusals: success has
        // to be a JSON true.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true"})") << false
                                         << QStringLiteral("Erreur de connexion inconnue. Réessayez.");
        QTest::newRow("success as 1") << 200 << QByteArray(R"({"success":1,"message":"Compte bloqué"})")
                                      << false << QStringLiteral("Compte bloqué");
        QTest::newRow("message first") << 200 << QByteArray(R"({"success":false,"message":"M","error":"E"})")
                                       << false << QStringLiteral("M");
        QTest::newRow("error when message null")
            << 200 << QByteArray(R"({"success":false,"message":null,"error":"E"})") << false
            << QStringLiteral("E");
        // A refusal whose words are no text says nothing: the page's own text stands in.
        QTest::newRow("message not a text") << 200 << QByteArray(R"({"success":false,"message":42})") << false
                                            << QStringLiteral("Erreur de connexion inconnue. Réessayez.");
        QTest::newRow("blank message, error")
            << 200 << QByteArray(R"({"success":false,"message":"  ","error":"Compte bloqué"})") << false
            << QStringLiteral("Compte bloqué");
        QTest::newRow("body not JSON") << 200 << QByteArray("<html>Erreur</html>") << false << failed;
        QTest::newRow("body not an object") << 200 << QByteArray("[true]") << false << failed;
        QTest::newRow("church not a text")
            << 200 << QByteArray(R"({"success":true,"nom_eglise":3,"typeAdmin":"ULMARO"})") << false
            << failed;
        QTest::newRow("dropped connection") << 0 << QByteArray() << true << failed;
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        LoginScreen screen;
        env.server().scriptNext(QStringLiteral("connexion.php"),
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE(screen.error(), shown);
        QVERIFY(screen.button()->isEnabled());
        QCOMPARE(screen.button()->text(), QStringLiteral("Connexion"));
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
    }

    // The session values are stored in turn: one of the wrong type fails the login, those before it
    // are kept and those after it are not written.
    void valueOfTheWrongTypeStopsTheSessionThere_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("kept");
        // The church is stored, then typeAdmin fails because 5 is a number; id_admin comes after
        // it and so is not written, though 7 would do as an id.
        QTest::newRow("type") << QByteArray(
                                     R"({"success":true,"nom_eglise":"Bethel","typeAdmin":5,"id_admin":7})")
                              << QStringList{core::SessionStore::kNomEglise};
        // An object cannot serve as an id, while a bare number can: sessionValues() expects 12 to
        // be stored as "12".
        QTest::newRow("id")
            << QByteArray(R"({"success":true,"nom_eglise":"Bethel","typeAdmin":"ULMARO","id_admin":{"n":7}})")
            << QStringList{core::SessionStore::kNomEglise, core::SessionStore::kTypeAdmin};
    }

    void valueOfTheWrongTypeStopsTheSessionThere()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, kept);
        TestEnv env;
        LoginScreen screen;
        env.server().scriptNext(QStringLiteral("connexion.php"), ScriptedReply::respond(200, body));
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE(screen.error(), QStringLiteral("Connexion échouée. Vérifiez votre Internet."));
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
        for (const QString& key :
             {core::SessionStore::kNomEglise, core::SessionStore::kTypeAdmin, core::SessionStore::kIdAdmin})
            QCOMPARE(env.session().value(key).has_value(), kept.contains(key));
    }

    // The server stops once the screen is built, so the connection fails at the login itself and
    // not before it.
    void refusedPortIsAFailedConnection()
    {
        TestEnv env;
        LoginScreen screen;
        env.server().stop();
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE(screen.error(), QStringLiteral("Connexion échouée. Vérifiez votre Internet."));
    }

    // A backend root the program refuses sends nothing: the login says so from the start, naming the
    // address and the settings file, and says it again on a login instead of blaming the Internet.
    void refusedRootIsToldFromTheStart_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/taviro/");
        QTest::newRow("plain http to another host") << QStringLiteral("http://exemple.org/taviro/");
        QTest::newRow("garbage") << QStringLiteral("pas une adresse");
    }

    void refusedRootIsToldFromTheStart()
    {
        QFETCH(QString, root);
        TestEnv env;
        // ScopedBackend must come before the screen, which reports the refused root as soon as it
        // is built, and after the client, which is then destroyed last.
        core::BackendClient client{QUrl(root)};
        QVERIFY(!client.rootAccepted());
        ScopedBackend backend(client);
        LoginScreen screen;
        const QString told = screen.error();
        // Start and end are checked apart, which leaves the wording between them free. The address
        // is compared in the client's own form, since QUrl may not give back a text such as "pas
        // une adresse" as it was typed.
        QVERIFY2(told.startsWith(QStringLiteral("Adresse du serveur refusée : « ") +
                                 client.root().toString() + QStringLiteral(" ».")),
                 qPrintable(told));
        QVERIFY2(told.endsWith(QStringLiteral("Corrigez « backend/root » dans ") +
                               env.config().settingsFile() + QLatin1Char('.')),
                 qPrintable(told));
        QVERIFY(screen.button()->isEnabled());

        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        // The error is on screen already, so waiting for its text would pass at once; the end of
        // the busy state is what shows that the login is over.
        QTRY_VERIFY(!screen.page->isBusy());
        QCOMPARE(screen.error(), told);
        QCOMPARE(client.requestsStarted(), 0);
    }

    // A session file that cannot be written would turn a good login into an unknown administrator type.
    void sessionThatCannotBeWrittenIsSaid()
    {
        TestEnv env;
        // Must be done before the screen is built, for the warning is expected without any login.
        // A folder cannot be opened for writing as a file, even where permissions would allow it.
        QVERIFY(QDir().mkpath(env.config().sessionFile())); // a folder where the file should be
        LoginScreen screen;
        const QString told = QStringLiteral("La session n'a pas pu être enregistrée dans ") +
                             env.config().sessionFile() +
                             QStringLiteral(" : vérifiez que ce fichier et son dossier peuvent être écrits.");
        QCOMPARE(screen.error(), told);

        env.server().scriptNext(
            QStringLiteral("connexion.php"),
            ScriptedReply::respond(200, R"({"success":true,"nom_eglise":"Bethel","typeAdmin":"ULMARO"})"));
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        // Unlike with a refused root, the request does go out: the count shows it, and the idle
        // page shows that its reply was dealt with.
        QTRY_VERIFY(env.requestCount(QStringLiteral("connexion.php")) == 1 && !screen.page->isBusy());
        QCOMPARE(screen.error(), told);
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.page).isEmpty());
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
    }

    void dispatch_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shell");
        QTest::newRow("local church") << QStringLiteral("ULMARO") << QStringLiteral("DashboardScreen");
        QTest::newRow("youth") << QStringLiteral("YULMARO") << QStringLiteral("DashboardScreenYULMARO");
        QTest::newRow("national") << QStringLiteral("BN-ULMARO") << QStringLiteral("DashboardScreenBN");
        QTest::newRow("national youth")
            << QStringLiteral("BN-YULMARO") << QStringLiteral("DashboardScreenBN_YULMARO");
    }

    // A real account of each type, against the stand-in's own login.
    void dispatch()
    {
        QFETCH(QString, type);
        QFETCH(QString, shell);
        TestEnv env;
        QVERIFY(env.server().addAccount(QStringLiteral("admin"), QStringLiteral("s3cret"),
                                        QStringLiteral("Église de Bethel"), type));
        LoginScreen screen;
        // The account was added without these spaces, so the login succeeds only if both values
        // are trimmed.
        screen.login(QStringLiteral(" admin "), QStringLiteral("s3cret "));
        QTRY_COMPARE(screen.topName(), shell);
        QCOMPARE(screen.navigator()->depth(), 1);
        QCOMPARE(env.session().value(core::SessionStore::kNomEglise), QStringLiteral("Église de Bethel"));
        QCOMPARE(env.session().value(core::SessionStore::kTypeAdmin), type);
        QVERIFY(!env.session().value(core::SessionStore::kIdAdmin).value_or(QString()).isEmpty());
    }

    void wrongPasswordShowsTheServerMessage()
    {
        TestEnv env;
        QVERIFY(env.server().addAccount(QStringLiteral("admin"), QStringLiteral("s3cret"),
                                        QStringLiteral("Bethel"), QStringLiteral("ULMARO")));
        LoginScreen screen;
        screen.login(QStringLiteral("admin"), QStringLiteral("faux"));
        QTRY_VERIFY(!screen.error().isEmpty());
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
        QVERIFY(!env.session().value(core::SessionStore::kTypeAdmin));
    }

    // Covers a value sent as a number and one left out: id 12 is stored as the text "12", and the
    // absent church as an empty string. An empty string is still a value, so a key that was not
    // written would fail the last comparison.
    void sessionValues()
    {
        TestEnv env;
        LoginScreen screen;
        env.server().scriptNext(
            QStringLiteral("connexion.php"),
            ScriptedReply::respond(200, R"({"success":true,"typeAdmin":"ULMARO","id_admin":12})"));
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE(screen.topName(), QStringLiteral("DashboardScreen"));
        QCOMPARE(env.session().value(core::SessionStore::kIdAdmin), QStringLiteral("12"));
        QCOMPARE(env.session().value(core::SessionStore::kNomEglise), QString(QStringLiteral("")));
    }

    // The type is compared exactly: small letters are unknown, and the session stays written.
    void unknownTypeShowsTheDialog()
    {
        TestEnv env;
        LoginScreen screen;
        env.server().scriptNext(
            QStringLiteral("connexion.php"),
            ScriptedReply::respond(
                200, R"({"success":true,"nom_eglise":"Bethel","typeAdmin":"ulmaro","id_admin":"7"})"));
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE(core::ui::OverlayDialog::openDialogs(screen.page).size(), 1);
        auto* dialog = core::ui::OverlayDialog::openDialogs(screen.page).first();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
                 QStringLiteral("Erreur de connexion"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("alertMessage"))->text(),
                 QStringLiteral("Type d'administrateur inconnu. Contactez le support."));
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
        // The session is written even though no shell can be chosen, which is why type and id are
        // there while the login page stays on top.
        QCOMPARE(env.session().value(core::SessionStore::kTypeAdmin), QStringLiteral("ulmaro"));
        QCOMPARE(env.session().value(core::SessionStore::kIdAdmin), QStringLiteral("7"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("unknownTypeOk")), Qt::LeftButton);
        QTRY_VERIFY(core::ui::OverlayDialog::openDialogs(screen.page).isEmpty());
        QVERIFY(screen.button()->isEnabled());
    }

    // The first two checks do not wait, so the page must already be busy when the click returns.
    // The disabled button keeps a second click from sending another request.
    void busyWhileTheRequestRuns()
    {
        TestEnv env;
        LoginScreen screen;
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(screen.page->isBusy());
        QVERIFY(!screen.button()->isEnabled());
        QTRY_VERIFY(!screen.page->isBusy());
        QCOMPARE(env.server().requests().size(), 1);
    }

    // Follows one page through online, offline and back. The refusal at the start puts an error on
    // screen, so the end can show that a change of network leaves it alone.
    void offlineBanner()
    {
        TestEnv env;
        LoginScreen screen;
        QVERIFY(!screen.banner());
        QCOMPARE(screen.button()->text(), QStringLiteral("Connexion"));

        env.server().scriptNext(QStringLiteral("connexion.php"),
                                ScriptedReply::respond(200, R"({"success":false,"message":"Refusé"})"));
        screen.login(QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE(screen.error(), QStringLiteral("Refusé"));

        // Several kinds with "none" among them count as offline.
        env.connectivity().set({QStringLiteral("wifi"), QStringLiteral("none")});
        // No wait here: banner and button must follow the change at once. Only the banner's
        // removal, further down, is given time.
        QVERIFY(screen.banner());
        QCOMPARE(screen.banner()->findChild<QLabel*>(QStringLiteral("offlineText"))->text(),
                 QStringLiteral("Oups ! Votre connexion est inactive. Vérifiez votre réseau."));
        QCOMPARE(screen.banner()->y(), 0);
        QCOMPARE(screen.banner()->width(), screen.window()->width());
        QCOMPARE(screen.button()->text(), QStringLiteral("Hors ligne"));
        QVERIFY(!screen.button()->isEnabled());
        env.connectivity().set({QStringLiteral("none")});
        QCOMPARE(screen.window()->findChildren<QWidget*>(QStringLiteral("offlineBanner")).size(), 1);

        // The links still work while offline.
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("signupButton")),
                          Qt::LeftButton);
        QCOMPARE(screen.topName(), QStringLiteral("InscriptionPage"));
        screen.navigator()->pop();
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("forgotButton")),
                          Qt::LeftButton);
        QCOMPARE(screen.topName(), QStringLiteral("ForgotPasswordPage"));
        screen.navigator()->pop();

        // Back online: banner gone, button back, the error text kept.
        env.connectivity().set({QStringLiteral("ethernet")});
        QTRY_VERIFY(!screen.banner());
        QCOMPARE(screen.button()->text(), QStringLiteral("Connexion"));
        QVERIFY(screen.button()->isEnabled());
        QCOMPARE(screen.error(), QStringLiteral("Refusé"));
    }

    // The network is down before the page exists, so no change will announce it: the page has to
    // take up the current state when it is built.
    void offlineAtStart()
    {
        TestEnv env;
        env.connectivity().set({QStringLiteral("none")});
        LoginScreen screen;
        QVERIFY(screen.banner());
        QVERIFY(!screen.button()->isEnabled());
    }

    // Return and the keypad's Enter are different keys in Qt, so one is tried in each field. The
    // started count is checked besides the server's list, since a request still on its way would
    // not be in that list.
    void enterDoesNotLogIn()
    {
        TestEnv env;
        LoginScreen screen;
        screen.identifiant()->setText(QStringLiteral("a"));
        QTest::keyClick(screen.identifiant(), Qt::Key_Return);
        QTest::keyClick(screen.motDePasse(), Qt::Key_Enter);
        QCOMPARE(env.requestsStarted(), 0);
        QVERIFY(env.server().requests().isEmpty());
    }

    // The password starts hidden, and the second click must hide it again, so the button has to
    // toggle and not merely reveal.
    void passwordToggle()
    {
        TestEnv env;
        LoginScreen screen;
        auto* field = screen.page->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"));
        QCOMPARE(field->edit()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(field->trailingButton(), Qt::LeftButton);
        QCOMPARE(field->edit()->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(field->trailingButton(), Qt::LeftButton);
        QCOMPARE(field->edit()->echoMode(), QLineEdit::Password);
    }

    // However the login was reached, the shell is left alone on the stack: a login or sign-up page
    // kept beneath it would still watch the network and lay its offline banner over the shell.
    void shellLeavesNoLoginPageBeneath_data()
    {
        QTest::addColumn<bool>("signUpOpenedMeanwhile");
        QTest::newRow("sign-up, then its link back to the login") << false;
        QTest::newRow("sign-up opened while the login runs") << true;
    }

    void shellLeavesNoLoginPageBeneath()
    {
        QFETCH(bool, signUpOpenedMeanwhile);
        TestEnv env;
        QVERIFY(env.server().addAccount(QStringLiteral("admin"), QStringLiteral("s3cret"),
                                        QStringLiteral("Bethel"), QStringLiteral("ULMARO")));
        LoginScreen screen;
        // QPointer turns null when its widget is deleted, so the list can tell later which pages
        // are gone without touching freed memory.
        QList<QPointer<QWidget>> loginPages{screen.page};
        if (signUpOpenedMeanwhile) {
            // The hold must be set before the click, and it ends only once the sign-up page is on
            // top; the login then succeeds on a page that is no longer the top one.
            env.server().holdNext(QStringLiteral("connexion.php"));
            screen.login(QStringLiteral("admin"), QStringLiteral("s3cret"));
            QTRY_COMPARE(env.server().heldCount(QStringLiteral("connexion.php")), 1);
            screen.click(QStringLiteral("signupButton"));
            QCOMPARE(screen.topName(), QStringLiteral("InscriptionPage"));
            loginPages.append(screen.top());
            QVERIFY(env.server().release(QStringLiteral("connexion.php")));
        } else {
            screen.click(QStringLiteral("signupButton"));
            QCOMPARE(screen.topName(), QStringLiteral("InscriptionPage"));
            loginPages.append(screen.top());
            screen.click(QStringLiteral("loginLink"));
            QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
            // login() and button() work on screen.page, so it must be moved to the page the link
            // has brought up.
            screen.page = qobject_cast<accounts::ConnexionPage*>(screen.top());
            loginPages.append(screen.page);
            screen.login(QStringLiteral("admin"), QStringLiteral("s3cret"));
        }
        QTRY_COMPARE(screen.topName(), QStringLiteral("DashboardScreen"));
        // The checks below read once and do not retry, so pending work such as a deferred deletion
        // needs its turn first.
        PageDriver::settle();
        QCOMPARE(screen.navigator()->depth(), 1);
        for (const QPointer<QWidget>& page : loginPages)
            QVERIFY(!page);
        QVERIFY(screen.findAll<accounts::ConnexionPage>().isEmpty());
        QVERIFY(screen.findAll<accounts::InscriptionPage>().isEmpty());

        // The network drops under the shell: its app bar stays uncovered.
        env.connectivity().set({QStringLiteral("none")});
        PageDriver::settle();
        QVERIFY(!screen.banner());
        for (const QString& name : {QStringLiteral("appBarTitle"), QStringLiteral("appBarLogout")}) {
            auto* control = screen.find<QWidget>(name);
            QVERIFY2(control, qPrintable(name));
            // childAt() gives the topmost visible child at a point, so a banner over the app bar
            // would be returned in place of the control.
            const QPoint centre = control->mapTo(screen.window(), control->rect().center());
            QVERIFY2(screen.window()->childAt(centre) == control, qPrintable(name));
        }
    }

    // Tab goes through the eye to "Connexion", and each shows the focus ring on the way.
    void keyboardFocusShowsTheRing()
    {
        TestEnv env;
        LoginScreen screen;
        // A widget holds the keyboard focus only in the active window, so the test waits for that
        // before it sets any.
        QApplication::setActiveWindow(screen.window());
        QVERIFY(QTest::qWaitForWindowActive(screen.window()));
        // Starts with a mouse reason, so a ring seen later is owed to the Tab key.
        screen.identifiant()->setFocus(Qt::MouseFocusReason);
        QWidget* eye = screen.page->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"))
                           ->trailingButton();
        bool eyeRinged = false;
        // Ten steps at most, so a tab order that misses the button fails the checks instead of
        // looping forever. eyeRinged stays true once set, as the focus has left the eye by the end
        // of the loop.
        for (int i = 0; i < 10 && !screen.button()->hasFocus(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            eyeRinged = eyeRinged || (eye->hasFocus() && core::theme::hasKeyboardFocus(eye));
        }
        QVERIFY(eyeRinged);
        QVERIFY(screen.button()->hasFocus());
        QVERIFY(core::theme::hasKeyboardFocus(screen.button()));
        auto* ring = screen.button()->findChild<QWidget*>(QStringLiteral("focusRing"));
        QVERIFY(ring && ring->isVisible());
        QVERIFY(!eye->findChild<QWidget*>(QStringLiteral("focusRing"))->isVisible());
    }

    // The window starts wide enough for the wide layout. At 800 the page counts as narrow, and the
    // card then grows past the 400 it is held to when wide, so a smaller window gives a wider
    // card.
    void layoutFollowsTheWidth()
    {
        TestEnv env;
        LoginScreen screen;
        QTRY_VERIFY(screen.page->isWide());
        auto* card = screen.page->findChild<QWidget*>(QStringLiteral("loginCard"));
        QVERIFY(card->width() <= 400);
        screen.window()->resize(800, 700);
        QTRY_VERIFY(!screen.page->isWide());
        QTRY_VERIFY(card->width() > 400);
        QCOMPARE(screen.identifiant()->accessibleName(), QStringLiteral("Votre Identifiant"));
    }
};

// QTEST_MAIN creates the application before any test function runs, so qApp is ready in
// initTestCase(). The generated .moc has to follow the class, as a Q_OBJECT class declared in a
// .cpp needs it.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"
