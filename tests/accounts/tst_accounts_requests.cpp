/*
 * Checks the exact requests the account calls send. For most calls, a table entry pairs a callable
 * with the path and the body or form expected from it; the data function makes a row of each
 * entry, and the test hands the entry to verifySentRequest(). The statistics call stands apart,
 * since one call makes two GET requests, and it is checked against the raw query.
 */
#include "accounts/AccountsApi.h"

#include "support/SentRequests.h"
#include "support/TestEnv.h"

#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Built once on first use and returned by reference, so the index put in a row by the data
// function still names the same entry when the test runs.
const QList<SentRequest>& sentRequests()
{
    namespace api = accounts::api;
    // An entry expects either a JSON body or a form: JSON entries leave the last member empty,
    // form entries leave the body before it empty.
    static const QList<SentRequest> requests{
        {"login",
         QStringLiteral("connexion.php"),
         [](QWidget* page) {
             // The +, & and = have a meaning of their own in form encoding, so this password comes
             // through whole only if the values are escaped.
             api::login(QStringLiteral("pasteur.jean"), QStringLiteral("mot de passe+&= é"), page,
                        [](const auto&) {});
         },
         {},
         {{QStringLiteral("login"), QStringLiteral("pasteur.jean")},
          {QStringLiteral("password"), QStringLiteral("mot de passe+&= é")}}},
        {"login, empty fields",
         QStringLiteral("connexion.php"),
         [](QWidget* page) { api::login(QString(), QString(), page, [](const auto&) {}); },
         {},
         {{QStringLiteral("login"), QString()}, {QStringLiteral("password"), QString()}}},
        {"sign-up",
         QStringLiteral("creation_compte_dovuduz.php"),
         [](QWidget* page) {
             api::createAccount(page,
                                {.login = QStringLiteral("pasteur.jean"),
                                 .email = QStringLiteral("jean@exemple.ci"),
                                 .password = QStringLiteral("s3cret \"é\"")},
                                [](const auto&) {});
         },
         "{\"login\":\"pasteur.jean\",\"email\":\"jean@exemple.ci\",\"password\":\"s3cret \\\"é\\\"\"}",
         {}},
        {"church creation",
         QStringLiteral("finaliser_inscription.php"),
         [](QWidget* page) {
             // A church size of 120 goes out as a bare JSON number, and the null localisation as
             // "" instead of null or a dropped field.
             api::createChurch(page,
                               {.account = {.login = QStringLiteral("pasteur.jean"),
                                            .email = QStringLiteral("jean@exemple.ci"),
                                            .password = QStringLiteral("s3cret")},
                                .nomEglise = QStringLiteral("Église de Bethel"),
                                .nombreDeFideles = 120,
                                .contact = QStringLiteral("+225 07 00 00 00"),
                                .localisation = QString()},
                               [](const auto&) {});
         },
         "{\"login\":\"pasteur.jean\",\"email\":\"jean@exemple.ci\",\"password\":\"s3cret\",\"nom_eglise\":"
         "\"Église de Bethel\",\"nombre_de_fidele\":120,\"contact\":\"+225 07 00 00 "
         "00\",\"localisation\":\"\"}",
         {}},
        {"password reset request",
         QStringLiteral("recuperation_mot_de_passe/request_password_reset.php"),
         [](QWidget* page) {
             api::requestPasswordReset(page, QStringLiteral("ama\"o'k@exemple.ci"), [](const auto&) {});
         },
         "{\"email\":\"ama\\\"o'k@exemple.ci\"}",
         {}},
        {"password reset",
         QStringLiteral("recuperation_mot_de_passe/reset_password.php"),
         [](QWidget* page) {
             api::resetPassword(page, QStringLiteral("ama@exemple.ci"), QStringLiteral("ab12"),
                                QStringLiteral("nouveau é/\\"), [](const auto&) {});
         },
         "{\"email\":\"ama@exemple.ci\",\"token\":\"ab12\",\"password\":\"nouveau é/\\\\\"}",
         {}},
    };
    return requests;
}

} // namespace

class AccountsRequestsTest : public QObject {
    Q_OBJECT
private slots:
    // What each account call puts on the wire: the path, the field names and their order, the encoding.
    void requestsOnTheWire_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < sentRequests().size(); ++i)
            QTest::newRow(sentRequests().at(i).name) << i;
    }

    void requestsOnTheWire()
    {
        QFETCH(int, index);
        verifySentRequest(sentRequests().at(index));
    }

    // The statistics page asks both its scripts for the church named, in the query.
    void statisticsOnTheWire()
    {
        TestEnv env;
        QWidget page;
        accounts::api::fetchStatistics(
            QStringLiteral("Église de Bethel & Co"), &page, [] { return true; }, [](const auto&) {});
        for (const QString& path : {QStringLiteral("tableau_de_bord.php"), QStringLiteral("decompte.php")}) {
            const auto request = env.waitForRequest(path);
            QVERIFY(request);
            QCOMPARE(request->method, QStringLiteral("GET"));
            // É is two UTF-8 bytes, so %C3%89; spaces become %20, and a bare & would end the
            // value, so it must be %26.
            QCOMPARE(request->rawQuery, QByteArray("church_name=%C3%89glise%20de%20Bethel%20%26%20Co"));
            QVERIFY(request->body.isEmpty());
        }
    }
};

QTEST_MAIN(AccountsRequestsTest)
#include "tst_accounts_requests.moc"
