/*
 * Tests password recovery from the login screen's forgot link to a login with the new password,
 * both through the pages and by posting straight to the test server. Page tests build a TestEnv,
 * then a Screen on top of it, and script the server's next reply before the click that sends the
 * request. Tables of rows pin the field rules and the dialog shown for each kind of reply. The
 * last group scripts nothing and lets the server issue, check and use up real codes, so there an
 * account must exist before a code is requested for it.
 */
#include "accounts/ConnexionPage.h"
#include "accounts/ForgotPasswordPage.h"
#include "accounts/ResetPasswordPage.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/ShellForAdminType.h"
#include "core/AppContext.h"
#include "core/ui/OutlinedField.h"

#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "support/AccountsWindow.h"
#include "support/PageDriver.h"
#include "support/ReplyWait.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

using standin::ScriptedReply;

namespace {

const QString kRequest = QStringLiteral("recuperation_mot_de_passe/request_password_reset.php");
const QString kReset = QStringLiteral("recuperation_mot_de_passe/reset_password.php");
const QString kEmail = QStringLiteral("paul@exemple.org");

// Drives the window for the page tests. Its checks use QtTest macros, which on failure return from
// the helper alone, so the calling test runs on after a failed helper.
struct Screen : AccountsWindow {

    // The login screen, with the forgot page opened from its link.
    Screen() : AccountsWindow(new accounts::ConnexionPage)
    {
        // Set before any login is tried: recoverThenLogIn ends on the dashboard, which needs a
        // shell to be chosen for the account.
        core::app().shellForAdminType = &app::shellForAdminType;
        QTest::mouseClick(top()->findChild<QPushButton*>(QStringLiteral("forgotButton")), Qt::LeftButton);
    }
    // The submit slot shows its button (index 0) or the progress ring (index 1).
    bool submitShown() const { return top()->findChild<QStackedWidget*>()->currentIndex() == 0; }

    // Gives an empty string when no dialog is open. The error dialog's label is tried first, then
    // the success one, so an open dialog must carry one of these two labels.
    QString dialogTitle() const
    {
        if (!dialog())
            return {};
        if (auto* label = dialog()->findChild<QLabel*>(QStringLiteral("alertTitle")))
            return label->text();
        return dialog()->findChild<QLabel*>(QStringLiteral("successTitle"))->text();
    }
    void pressDialogButton(const QString& name) const
    {
        // The pointer is kept to tell this dialog from a later one: the wait below ends when no
        // dialog is left or when another has taken its place.
        auto* d = dialog();
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton*>(name), Qt::LeftButton);
        QTRY_VERIFY(!dialog() || dialog() != d);
    }

    // The forgot page accepted `email` (a scripted success) and the reset page is on top.
    void reachResetPage(TestEnv& env, const QString& email) const
    {
        // Scripted before the click, so the page gets this success whether or not the address has
        // an account. Tests that come through here therefore hold no real code.
        env.server().scriptNext(kRequest,
                                ScriptedReply::respond(200, R"({"success":true,"message":"Envoyé"})"));
        set(QStringLiteral("emailField"), email);
        click(QStringLiteral("sendCodeButton"));
        QTRY_VERIFY(dialog());
        pressDialogButton(QStringLiteral("successOk"));
        // The page changes only after the dialog has closed, hence a wait and not a plain
        // comparison.
        QTRY_COMPARE(topName(), QStringLiteral("ResetPasswordPage"));
    }
    void fillReset(const QString& code, const QString& password, const QString& confirmation) const
    {
        set(QStringLiteral("codeField"), code);
        set(QStringLiteral("newPasswordField"), password);
        set(QStringLiteral("confirmationField"), confirmation);
    }
    // setText replaces the whole content of both fields, so this can be called again after a
    // refused login, as recoverThenLogIn does.
    void logIn(const QString& login, const QString& password) const
    {
        top()
            ->findChild<core::ui::FilledTextField*>(QStringLiteral("identifiantField"))
            ->edit()
            ->setText(login);
        top()
            ->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"))
            ->edit()
            ->setText(password);
        QTest::mouseClick(top()->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
    }
};

// Only the JSON boolean true counts. The text "true", a missing key or a body that is not JSON all
// give false, because value() then yields something that differs from QJsonValue(true).
bool succeeded(const core::Reply& reply)
{
    return QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("success")) == QJsonValue(true);
}

// An account with an address, made the way the sign-up makes it.
void createAccount(TestEnv& env, const QString& login, const QString& email, const QString& password)
{
    // The three values go into the JSON as they are, without escaping, so they must hold no quotes
    // or backslashes. The three-argument arg() fills all places in one pass, so a value containing
    // "%2" would not be replaced again.
    const core::Reply reply =
        postAndWait(env, QStringLiteral("finaliser_inscription.php"),
                    QStringLiteral(R"({"login":"%1","email":"%2","password":"%3","nom_eglise":"Sion",)"
                                   R"("nombre_de_fidele":3,"contact":"01","localisation":"Cocody"})")
                        .arg(login, email, password)
                        .toUtf8());
    // The status is optional, so the expected value is wrapped to give QCOMPARE the same type on
    // both sides. A reply without a status fails here too.
    QCOMPARE(reply.status, std::optional<int>(201));
}

// Builds the body for tests that post directly, past the page and its trimming. The code travels
// under the key "token", and as in createAccount the values are not escaped.
QByteArray resetBody(const QString& email, const QString& code, const QString& password)
{
    return QStringLiteral(R"({"email":"%1","token":"%2","password":"%3"})")
        .arg(email, code, password)
        .toUtf8();
}

} // namespace

// QtTest runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. Every test builds its own TestEnv inside its body, so accounts, codes and
// scripted replies are set up anew for each row.
class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, when QTEST_MAIN has already created the application object
    // that qApp points to.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // ---- the forgot page ----

    void addressRule_data()
    {
        QTest::addColumn<QString>("typed");
        // An empty error marks an address the page must accept; addressRule picks its branch from
        // it.
        QTest::addColumn<QString>("error");
        const QString invalid = QStringLiteral("Veuillez entrer un email valide.");
        QTest::newRow("empty") << QString() << QStringLiteral("Veuillez entrer une adresse email.");
        QTest::newRow("no at") << QStringLiteral("paul.exemple.org") << invalid;
        QTest::newRow("nothing before at") << QStringLiteral("@exemple.org") << invalid;
        QTest::newRow("no point after at") << QStringLiteral("paul@exemple") << invalid;
        QTest::newRow("two at") << QStringLiteral("paul@@exemple.org") << invalid;
        QTest::newRow("words after") << QStringLiteral("paul@exemple.org et la suite") << QString();
        QTest::newRow("blanks around") << QStringLiteral("  paul@exemple.org  ") << QString();
    }

    void addressRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        TestEnv env;
        Screen screen;
        // A refusal is scripted so that accepted rows end in a dialog on the same page. Rejected
        // rows leave this reply unused.
        env.server().scriptNext(kRequest, ScriptedReply::respond(200, R"({"success":false,"message":"Vu"})"));
        screen.set(QStringLiteral("emailField"), typed);
        // Taken just before the click, so the later comparison counts only requests the click
        // itself started.
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("sendCodeButton"));
        // Read straight after the click without waiting: the field is checked before anything is
        // sent.
        QCOMPARE(screen.error(QStringLiteral("emailField")), error);
        if (error.isEmpty()) {
            // Sent as typed, blanks and all.
            const auto request = env.waitForRequest(kRequest);
            QVERIFY(request);
            QCOMPARE(request->header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
            QCOMPARE(
                request->body,
                QJsonDocument(QJsonObject{{QStringLiteral("email"), typed}}).toJson(QJsonDocument::Compact));
            QTRY_VERIFY(screen.dialog());
        } else {
            // Checked from both ends: the program started no request and the server saw none.
            QCOMPARE(env.requestsStarted(), started);
            QVERIFY(env.server().requests().isEmpty());
        }
    }

    void forgotFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        // When true, the dialog must start with the given text and go on after it. The rest is the
        // detail of the error, which is not pinned here.
        QTest::addColumn<bool>("prefixOnly");
        const QString connection = QStringLiteral("Erreur de connexion : ");
        // The status is 404, yet the server's own message is shown: a readable JSON body counts
        // for more than the status.
        QTest::newRow("refused with message")
            << 404 << QByteArray(R"({"success":false,"message":"Adresse inconnue"})") << false
            << QStringLiteral("Adresse inconnue") << false;
        QTest::newRow("refused without message") << 200 << QByteArray(R"({"success":false})") << false
                                                 << QStringLiteral("Une erreur est survenue.") << false;
        // "true" as text is not the boolean true, so this reply is a refusal and its message "M"
        // appears in the error dialog.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","message":"M"})") << false
                                         << QStringLiteral("M") << false;
        QTest::newRow("html page 200")
            << 200 << QByteArray("<html>Erreur</html>") << false << connection << true;
        QTest::newRow("html page 500")
            << 500 << QByteArray("<html>Erreur</html>") << false << connection << true;
        QTest::newRow("empty body") << 200 << QByteArray() << false << connection << true;
        // In a refusal, a message of the wrong type is treated like an unreadable reply. In a
        // success it is replaced by the default text, see the last row of forgotSuccess_data.
        QTest::newRow("message as number")
            << 200 << QByteArray(R"({"success":false,"message":4})") << false << connection << true;
        // The status and body of this row are not used, because drop selects ScriptedReply::drop()
        // instead.
        QTest::newRow("dropped connection") << 0 << QByteArray() << true << connection << true;
    }

    void forgotFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        QFETCH(bool, prefixOnly);
        TestEnv env;
        Screen screen;
        env.server().scriptNext(kRequest,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.set(QStringLiteral("emailField"), kEmail);
        screen.click(QStringLiteral("sendCodeButton"));
        // Looked at before any wait, while the request is still under way: the progress ring must
        // have replaced the button.
        QVERIFY(!screen.submitShown());
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.dialogTitle(), QStringLiteral("Erreur"));
        const QString message = screen.dialogMessage();
        if (prefixOnly)
            QVERIFY2(message.startsWith(shown) && message.size() > shown.size(), qPrintable(message));
        else
            QCOMPARE(message, shown);
        // The button is back while the error dialog is still open, not only once it is closed.
        QVERIFY(screen.submitShown());
        screen.pressDialogButton(QStringLiteral("errorDialogOk"));
        QCOMPARE(screen.topName(), QStringLiteral("ForgotPasswordPage"));
        // The address survives the failure, so the user can send it again without typing it.
        QCOMPARE(screen.field(QStringLiteral("emailField"))->text(), kEmail);
    }

    // A success is a success even when the reply has no message, and however its dialog is closed.
    void forgotSuccess_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("closeOutside");
        QTest::newRow("with message, OK") << QByteArray(R"({"success":true,"message":"Code envoyé"})")
                                          << QStringLiteral("Code envoyé") << false;
        QTest::newRow("with message, outside") << QByteArray(R"({"success":true,"message":"Code envoyé"})")
                                               << QStringLiteral("Code envoyé") << true;
        QTest::newRow("no message") << QByteArray(R"({"success":true})")
                                    << QStringLiteral("Un code de réinitialisation vous a été envoyé.")
                                    << false;
        QTest::newRow("message not a text")
            << QByteArray(R"({"success":true,"message":1})")
            << QStringLiteral("Un code de réinitialisation vous a été envoyé.") << false;
    }

    void forgotSuccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, closeOutside);
        TestEnv env;
        Screen screen;
        // Sent with status 500 on purpose: "success":true in the body is enough, whatever the
        // status says.
        env.server().scriptNext(kRequest, ScriptedReply::respond(500, body));
        screen.set(QStringLiteral("emailField"), QStringLiteral(" paul@exemple.org "));
        screen.click(QStringLiteral("sendCodeButton"));
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.dialogTitle(), QStringLiteral("Succès"));
        QCOMPARE(screen.dialogMessage(), shown);
        // The reset page waits for the dialog to close.
        PageDriver::settle();
        QCOMPARE(screen.topName(), QStringLiteral("ForgotPasswordPage"));
        if (closeOutside) {
            // The point is counted from the dialog widget's own top left corner, which lies
            // outside the box with the text. This dialog closes on such a click; the final success
            // dialog in recoverThenLogIn does not.
            QTest::mouseClick(screen.dialog(), Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY(!screen.dialog());
        } else {
            screen.pressDialogButton(QStringLiteral("successOk"));
        }
        QTRY_COMPARE(screen.topName(), QStringLiteral("ResetPasswordPage"));
        // The cast needs no check, since the line above has just confirmed which page is on top.
        // The blanks must reach the reset page, because it sends this address again with the code.
        QCOMPARE(qobject_cast<accounts::ResetPasswordPage*>(screen.top())->email(),
                 QStringLiteral(" paul@exemple.org "));
    }

    // ---- the reset page ----

    void resetValidation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors"); // code, password, confirmation
        // Stands for "no error" in the lists below; resetValidation takes a row as valid when all
        // three entries are empty.
        const QString ok;
        const QString tooShort = QStringLiteral("Le mot de passe doit contenir au moins 6 caractères.");
        const QString mismatch = QStringLiteral("Les mots de passe ne correspondent pas.");
        // The code and the password are reported by the same click. The confirmation has no error,
        // since an empty confirmation equals an empty password.
        QTest::newRow("all empty") << QString() << QString() << QString()
                                   << QStringList{
                                          QStringLiteral("Veuillez entrer le code de réinitialisation."),
                                          tooShort, ok};
        // This row and the next sit on either side of the limit: five characters are refused, six
        // are accepted.
        QTest::newRow("five characters") << QStringLiteral("123456") << QStringLiteral("abcde")
                                         << QStringLiteral("abcde") << QStringList{ok, tooShort, ok};
        QTest::newRow("six characters") << QStringLiteral("123456") << QStringLiteral("abcdef")
                                        << QStringLiteral("abcdef") << QStringList{ok, ok, ok};
        // Trimmed before it is sent, like every password of the program.
        QTest::newRow("blanks do not count") << QStringLiteral("123456") << QStringLiteral("  abcde ")
                                             << QStringLiteral("  abcde ") << QStringList{ok, tooShort, ok};
        QTest::newRow("case differs") << QStringLiteral("123456") << QStringLiteral("abcdef")
                                      << QStringLiteral("Abcdef") << QStringList{ok, ok, mismatch};
        QTest::newRow("confirmation empty") << QStringLiteral("123456") << QStringLiteral("abcdef")
                                            << QString() << QStringList{ok, ok, mismatch};
    }

    void resetValidation()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        TestEnv env;
        Screen screen;
        screen.reachResetPage(env, kEmail);
        // Only the "six characters" row gets as far as using this reply; its message "Vu" then
        // proves that the request was sent.
        env.server().scriptNext(kReset, ScriptedReply::respond(200, R"({"success":false,"message":"Vu"})"));
        screen.fillReset(code, password, confirmation);
        // Reaching this page has already cost a request, so the count is compared with this value
        // and not with zero.
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("resetButton"));
        QCOMPARE(screen.error(QStringLiteral("codeField")), errors.at(0));
        QCOMPARE(screen.error(QStringLiteral("newPasswordField")), errors.at(1));
        QCOMPARE(screen.error(QStringLiteral("confirmationField")), errors.at(2));
        const bool valid =
            std::all_of(errors.cbegin(), errors.cend(), [](const QString& e) { return e.isEmpty(); });
        if (valid) {
            QTRY_COMPARE(screen.dialogMessage(), QStringLiteral("Vu"));
        } else {
            QCOMPARE(env.requestsStarted(), started);
            // The request list cannot be expected empty as in addressRule, because the forgot
            // page's request is in it. Only the reset path is asked for.
            QVERIFY(!env.server().lastRequest(kReset));
        }
    }

    // The address as the forgot page had it, the code as typed, the password trimmed.
    void resetSendsTheRequest()
    {
        TestEnv env;
        Screen screen;
        screen.reachResetPage(env, QStringLiteral(" paul@exemple.org "));
        env.server().scriptNext(kReset, ScriptedReply::respond(200, R"({"success":false,"message":"Non"})"));
        screen.fillReset(QStringLiteral(" 12 34 "), QStringLiteral(" nouveau1 "),
                         QStringLiteral(" nouveau1 "));
        screen.click(QStringLiteral("resetButton"));
        const auto request = env.waitForRequest(kReset);
        QVERIFY(request);
        QCOMPARE(request->header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Compared byte for byte, so the key order counts: email, token, password. A QJsonObject
        // writes its keys sorted and would put "password" before "token", which would fail here.
        QCOMPARE(request->body,
                 QByteArray(R"({"email":" paul@exemple.org ","token":" 12 34 ","password":"nouveau1"})"));
    }

    void resetFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("prefixOnly");
        const QString connection = QStringLiteral("Erreur de connexion : ");
        QTest::newRow("refused with message")
            << 400 << QByteArray(R"({"success":false,"message":"Code expiré"})") << false
            << QStringLiteral("Code expiré") << false;
        QTest::newRow("refused without message") << 200 << QByteArray(R"({"success":false})") << false
                                                 << QStringLiteral("Une erreur est survenue.") << false;
        QTest::newRow("html page") << 500 << QByteArray("<html></html>") << false << connection << true;
        // An object in place of the message text ends as a connection error, like the number in
        // forgotFailures_data.
        QTest::newRow("message as object")
            << 200 << QByteArray(R"({"success":false,"message":{}})") << false << connection << true;
        QTest::newRow("dropped connection") << 0 << QByteArray() << true << connection << true;
    }

    void resetFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        QFETCH(bool, prefixOnly);
        TestEnv env;
        Screen screen;
        screen.reachResetPage(env, kEmail);
        env.server().scriptNext(kReset, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.fillReset(QStringLiteral("123456"), QStringLiteral("nouveau1"), QStringLiteral("nouveau1"));
        screen.click(QStringLiteral("resetButton"));
        // Same order as in forgotFailures: the ring is checked before the wait, the returned
        // button while the dialog is still open.
        QVERIFY(!screen.submitShown());
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.dialogTitle(), QStringLiteral("Erreur"));
        const QString message = screen.dialogMessage();
        if (prefixOnly)
            QVERIFY2(message.startsWith(shown) && message.size() > shown.size(), qPrintable(message));
        else
            QCOMPARE(message, shown);
        QVERIFY(screen.submitShown());
        QCOMPARE(screen.topName(), QStringLiteral("ResetPasswordPage"));
        // The code typed stays in its field after a failure and can be sent again.
        QCOMPARE(screen.field(QStringLiteral("codeField"))->text(), QStringLiteral("123456"));
    }

    void backToTheForgotPage()
    {
        TestEnv env;
        Screen screen;
        screen.reachResetPage(env, kEmail);
        // Going back must show the forgot page as it was left, with its address, and with its
        // button usable again after the request already made.
        PageDriver::leave(screen.top()->findChild<QAbstractButton*>(QStringLiteral("backButton")));
        QCOMPARE(screen.topName(), QStringLiteral("ForgotPasswordPage"));
        QCOMPARE(screen.field(QStringLiteral("emailField"))->text(), kEmail);
        QVERIFY(screen.submitShown());
        QVERIFY(screen.top()->findChild<QAbstractButton*>(QStringLiteral("sendCodeButton"))->isEnabled());
    }

    // ---- end to end, against the stand-in ----

    void recoverThenLogIn()
    {
        TestEnv env;
        // The account must come first: the server issues no code for an address it does not know,
        // as unknownAddress shows.
        createAccount(env, QStringLiteral("paul"), kEmail, QStringLiteral("ancien1"));
        Screen screen;
        screen.set(QStringLiteral("emailField"), kEmail);
        screen.click(QStringLiteral("sendCodeButton"));
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.dialogTitle(), QStringLiteral("Succès"));
        screen.pressDialogButton(QStringLiteral("successOk"));
        QTRY_COMPARE(screen.topName(), QStringLiteral("ResetPasswordPage"));

        // No reply is scripted in this test, so the server has made a real code, and it is read
        // from the server directly.
        const std::optional<QString> code = env.server().lastResetCode(kEmail);
        QVERIFY(code);
        QCOMPARE(code->size(), 6);
        screen.fillReset(*code, QStringLiteral("nouveau2024"), QStringLiteral("nouveau2024"));
        screen.click(QStringLiteral("resetButton"));
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.dialogTitle(), QStringLiteral("Succès !"));
        // Only "OK" closes it, and it leads back to the first screen.
        QTest::mouseClick(screen.dialog(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(screen.dialog());
        screen.pressDialogButton(QStringLiteral("successDialogOk"));
        // Depth 1 means that the forgot and reset pages have both left the stack, not merely that
        // the login page is on top of them.
        QTRY_COMPARE(screen.nav()->depth(), 1);
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));

        screen.logIn(QStringLiteral("paul"), QStringLiteral("ancien1"));
        // The old password must now be refused. Waiting for the error text makes sure the first
        // login has been answered before the second one starts.
        QTRY_VERIFY(!qobject_cast<accounts::ConnexionPage*>(screen.top())->errorText().isEmpty());
        QCOMPARE(screen.topName(), QStringLiteral("ConnexionPage"));
        screen.logIn(QStringLiteral("paul"), QStringLiteral("nouveau2024"));
        QTRY_COMPARE(screen.topName(), QStringLiteral("DashboardScreen"));
    }

    void codeServesOnce()
    {
        TestEnv env;
        createAccount(env, QStringLiteral("paul"), kEmail, QStringLiteral("ancien1"));
        QVERIFY(succeeded(postAndWait(env, kRequest, R"({"email":"Paul@Exemple.org "})")));
        const std::optional<QString> code = env.server().lastResetCode(kEmail);
        QVERIFY(code);
        // Always differs from the real code: if that is "000000" the wrong one is "111111",
        // otherwise it is "000000".
        const QString wrong =
            *code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        const core::Reply refused =
            postAndWait(env, kReset, resetBody(kEmail, wrong, QStringLiteral("nouveau1")));
        QVERIFY(!succeeded(refused));
        QVERIFY(!QJsonDocument::fromJson(refused.body)
                     .object()
                     .value(QStringLiteral("message"))
                     .toString()
                     .isEmpty());
        // The right code still works after one wrong try, so a single mistake does not use it up.
        QVERIFY(succeeded(postAndWait(env, kReset, resetBody(kEmail, *code, QStringLiteral("nouveau1")))));
        // Used once: the same code no longer changes anything.
        QVERIFY(!succeeded(postAndWait(env, kReset, resetBody(kEmail, *code, QStringLiteral("troisieme3")))));
        // A code for another address does not serve either.
        createAccount(env, QStringLiteral("marc"), QStringLiteral("marc@exemple.org"),
                      QStringLiteral("marc123"));
        QVERIFY(succeeded(postAndWait(env, kRequest, R"({"email":"marc@exemple.org"})")));
        const std::optional<QString> marcCode =
            env.server().lastResetCode(QStringLiteral("marc@exemple.org"));
        QVERIFY(marcCode);
        // Marc's code is valid and unused at this point, so the refusal comes from pairing it with
        // Paul's address.
        QVERIFY(
            !succeeded(postAndWait(env, kReset, resetBody(kEmail, *marcCode, QStringLiteral("volee123")))));
    }

    void wrongTriesAreLimited()
    {
        TestEnv env;
        createAccount(env, QStringLiteral("paul"), kEmail, QStringLiteral("ancien1"));
        QVERIFY(succeeded(postAndWait(env, kRequest, R"({"email":"paul@exemple.org"})")));
        const QString code = env.server().lastResetCode(kEmail).value_or(QString());
        QVERIFY(!code.isEmpty());
        for (int i = 0; i < 5; ++i) {
            // Gives five different wrong codes, from code + 1 to code + 5, padded to six digits.
            // The modulo wraps past the end: for 999998 they are 999999, 000000, 000001, 000002
            // and 000003, never the code itself.
            const QString wrong =
                QStringLiteral("%1").arg((code.toInt() + 1 + i) % 1000000, 6, 10, QLatin1Char('0'));
            QVERIFY(
                !succeeded(postAndWait(env, kReset, resetBody(kEmail, wrong, QStringLiteral("nouveau1")))));
        }
        // After five wrong tries even the right code is refused, whereas codeServesOnce shows it
        // accepted after one.
        QVERIFY(!succeeded(postAndWait(env, kReset, resetBody(kEmail, code, QStringLiteral("nouveau1")))));
    }

    void expiredCodeIsRefused()
    {
        standin::Options options;
        // With a lifetime of zero the code has expired by the time it is used, so the test needs
        // no waiting. The options go in through the constructor, before any code is made.
        options.resetCodeLifetimeSeconds = 0;
        TestEnv env(options);
        createAccount(env, QStringLiteral("paul"), kEmail, QStringLiteral("ancien1"));
        QVERIFY(succeeded(postAndWait(env, kRequest, R"({"email":"paul@exemple.org"})")));
        const std::optional<QString> code = env.server().lastResetCode(kEmail);
        QVERIFY(code);
        QVERIFY(!succeeded(postAndWait(env, kReset, resetBody(kEmail, *code, QStringLiteral("nouveau1")))));
    }

    // The answer does not tell whether an address is registered; no code goes out for an unknown one.
    void unknownAddress()
    {
        TestEnv env;
        const core::Reply reply = postAndWait(env, kRequest, R"({"email":"personne@exemple.org"})");
        QVERIFY(succeeded(reply));
        QVERIFY(!env.server().lastResetCode(QStringLiteral("personne@exemple.org")));
        // Text that is not an address at all is refused openly; only a well-formed unknown address
        // gets the same success as a registered one.
        QVERIFY(!succeeded(postAndWait(env, kRequest, R"({"email":"pas une adresse"})")));
    }
};

// Supplies main(), which creates the application and runs the slots. The .moc include below is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
