/*
 * Exercises TestEnv, the fixture that gives a test a backend client, a session, settings and a
 * local server to talk to. Request cases script a reply for one address, send through
 * env.backend(), spin the event loop in waitForReply until the callback fires, then inspect either
 * the reply or what the server recorded. The application context and the settings are shared by
 * the whole process, so inner blocks end one environment before the checks, or the next
 * environment, that depend on its being gone.
 */
#include "core/AppContext.h"
#include "core/session/AppSettings.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

using core::Failure;
using core::Reply;
using standin::ScriptedReply;

// These let the types travel as columns of a data table. The macro has to stand outside any
// namespace, hence the qualified names.
Q_DECLARE_METATYPE(core::Failure)
Q_DECLARE_METATYPE(standin::ScriptedReply)

namespace {

// Turns a callback request into a blocking call: `issue` gets the context object and the callback
// to pass on. A reply that reports a failure still counts as a reply; nullopt means only that none
// came within 10 seconds.
std::optional<Reply> waitForReply(const std::function<void(QObject*, core::BackendClient::Callback)>& issue)
{
    std::optional<Reply> result;
    QObject context;
    issue(&context, [&](const Reply& reply) { result = reply; });
    // Waiting runs the event loop, which delivers the reply, and stops as soon as there is one;
    // 10000 ms is only the ceiling.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return std::nullopt;
    return result;
}

} // namespace

class TestTestEnv : public QObject {
    Q_OBJECT
private slots:
    void fillsAndEmptiesTheAppContext();
    void eachEnvironmentStartsEmpty();
    void settingsAreWrittenForTheTest();
    void requestsArriveAtTheStandinIntact();
    void multipartArrivesAtTheStandinIntact();
    void scriptedFailuresAreClassified_data();
    void scriptedFailuresAreClassified();
    void requestInFlightAtTheEndIsDropped();
    void everyDemoStartsAlike();
};

void TestTestEnv::fillsAndEmptiesTheAppContext()
{
    {
        TestEnv env;
        QCOMPARE(core::app().backend, &env.backend());
        QCOMPARE(core::app().session, &env.session());
        QCOMPARE(core::app().connectivity, &env.connectivity());
        QCOMPARE(env.connectivity().current(), QStringList{QStringLiteral("wifi")});
        QVERIFY(env.backend().rootAccepted());
        QCOMPARE(env.backend().root(), QUrl(env.server().rootUrl()));
        // Settings that follow this variable land in the environment's own directory, not in the
        // user's.
        QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), env.config().path());
    }
    // The block above has destroyed the environment, so these check what its destructor leaves
    // behind.
    QCOMPARE(core::app().backend, nullptr);
    QCOMPARE(core::app().session, nullptr);
    QCOMPARE(core::app().connectivity, nullptr);
}

void TestTestEnv::eachEnvironmentStartsEmpty()
{
    {
        TestEnv env;
        env.signIn(QStringLiteral("Église de Test"), QStringLiteral("ULMARO"), QStringLiteral("3"));
        env.writeSetting(QStringLiteral("announcements/defaultChurch"), QStringLiteral("Bethel"));
        // Shows that the sign-in really stored something; otherwise the empty values expected
        // below would prove nothing.
        QCOMPARE(env.session().value(core::SessionStore::kIdAdmin),
                 std::optional<QString>(QStringLiteral("3")));
    }
    TestEnv env;
    QCOMPARE(env.session().value(core::SessionStore::kNomEglise), std::nullopt);
    QCOMPARE(env.session().value(core::SessionStore::kIdAdmin), std::nullopt);
    QCOMPARE(core::AppSettings::defaultChurch(), QString());
}

void TestTestEnv::settingsAreWrittenForTheTest()
{
    TestEnv env;
    // Read once before the write, so that a value remembered from the first read would fail the
    // second check.
    QCOMPARE(core::AppSettings::accessToken(), QString());
    env.writeSetting(QStringLiteral("backend/accessToken"), QStringLiteral("jeton"));
    env.writeSetting(QStringLiteral("viewer/host"), QStringLiteral("https://lecteur.exemple.org"));
    QCOMPARE(core::AppSettings::accessToken(), QStringLiteral("jeton"));
    QCOMPARE(core::AppSettings::viewerHost(), QStringLiteral("https://lecteur.exemple.org"));
}

void TestTestEnv::requestsArriveAtTheStandinIntact()
{
    TestEnv env;
    // The values hold characters that have a meaning in a query, an accent and an empty value,
    // each of which careless encoding could lose or split.
    const core::Fields query{{"nom_eglise", "Église + & = # é"}, {"vide", ""}, {"id", "42"}};
    env.server().scriptNext(QStringLiteral("sonde.php"), ScriptedReply::respond(200, R"({"ok":true})"));
    const auto reply = waitForReply(
        [&](QObject* c, auto done) { env.backend().get(QStringLiteral("sonde.php"), query, c, done); });
    QVERIFY(reply && reply->answered());
    QCOMPARE(reply->body, QByteArray(R"({"ok":true})"));

    const auto request = env.waitForRequest(QStringLiteral("sonde.php"));
    QVERIFY(request);
    QCOMPARE(request->method, QStringLiteral("GET"));
    QCOMPARE(request->path, QStringLiteral("/taviro/sonde.php"));
    QCOMPARE(request->query, query);
    // The decoded pairs alone would not tell one encoding from another, so the text as sent is
    // compared too.
    QCOMPARE(request->rawQuery, core::formBody(query));

    // The names are out of alphabetical order, so sorting the fields on the way would show.
    const core::Fields fields{{"zeta", "a+b & c"}, {"alpha", "Éloi"}};
    env.server().scriptNext(QStringLiteral("sonde.php"), ScriptedReply::respond(200, "{}"));
    QVERIFY(waitForReply([&](QObject* c, auto done) {
        env.backend().postForm(QStringLiteral("sonde.php"), fields, c, done);
    }));
    // The GET above went to the same script; the method check below also tells that this is the
    // later request.
    const auto post = env.server().lastRequest(QStringLiteral("sonde.php"));
    QVERIFY(post);
    QCOMPARE(post->method, QStringLiteral("POST"));
    QCOMPARE(post->form, fields);
}

void TestTestEnv::multipartArrivesAtTheStandinIntact()
{
    TestEnv env;
    // The explicit length keeps the zero byte and what follows it, where a length found by strlen
    // would stop at 8. The 17 bytes are the 16 written plus the literal's closing zero. The line
    // break and dashes resemble a multipart boundary.
    const QByteArray binary("\x89PNG\r\n\x1A\n\0\r\n--x\r\n", 17);
    env.server().scriptNext(QStringLiteral("sonde.php"), ScriptedReply::respond(200, "{}"));
    QVERIFY(waitForReply([&](QObject* c, auto done) {
        env.backend().postMultipart(QStringLiteral("sonde.php"), {{"nom", "Église"}, {"note", "a&b"}},
                                    {{"photo", "été.png", "image/png", binary}}, c, done);
    }));
    const auto request = env.waitForRequest(QStringLiteral("sonde.php"));
    QVERIFY(request);
    const QList<QPair<QString, QString>> form{{"nom", "Église"}, {"note", "a&b"}};
    QCOMPARE(request->form, form);
    // Two text fields, then the file: checking the count first keeps the index 2 below in range.
    QCOMPARE(request->parts.size(), 3);
    QCOMPARE(request->parts[2].name, QStringLiteral("photo"));
    QCOMPARE(request->parts[2].fileName, QStringLiteral("été.png"));
    QCOMPARE(request->parts[2].contentType, QStringLiteral("image/png"));
    QCOMPARE(request->parts[2].content, binary);
}

void TestTestEnv::scriptedFailuresAreClassified_data()
{
    QTest::addColumn<ScriptedReply>("script");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("status");

    // An error status or a body that is not JSON is still an answer, so `failure` stays None; only
    // the dropped connection sets it. There -1 stands for having no status.
    QTest::newRow("500") << ScriptedReply::respond(500, "erreur", "text/plain") << Failure::None << 500;
    QTest::newRow("not JSON") << ScriptedReply::respond(200, "<html>", "text/html") << Failure::None << 200;
    QTest::newRow("dropped") << ScriptedReply::drop() << Failure::Connection << -1;
}

void TestTestEnv::scriptedFailuresAreClassified()
{
    QFETCH(ScriptedReply, script);
    QFETCH(Failure, failure);
    QFETCH(int, status);

    TestEnv env;
    env.server().scriptNext(QStringLiteral("sonde.php"), script);
    const auto reply = waitForReply(
        [&](QObject* c, auto done) { env.backend().get(QStringLiteral("sonde.php"), {}, c, done); });
    QVERIFY(reply);
    QCOMPARE(reply->failure, failure);
    QCOMPARE(reply->status.value_or(-1), status);
}

void TestTestEnv::requestInFlightAtTheEndIsDropped()
{
    bool called = false;
    // The context and the flag outlive the environment, so a callback that stays silent does so
    // because the environment went, not because its receiver did.
    QObject context;
    {
        TestEnv env;
        env.backend().get(QStringLiteral("sonde.php"), {}, &context, [&](const Reply&) { called = true; });
    }
    // Gives a late callback its chance to run before the flag is read.
    PageDriver::settle();
    QVERIFY(!called);
}

// The demo is seeded once and copied for the next environments: each starts from the same data and
// pictures, and what one changes stays out of the next.
void TestTestEnv::everyDemoStartsAlike()
{
    // Any failure gives an empty body, which the checks on the path and the picture then catch in
    // the first environment.
    const auto read = [](TestEnv& env, const QUrl& url) {
        const auto reply = waitForReply([&](QObject* c, auto done) { env.backend().get(url, c, done); });
        return reply && reply->answered() ? reply->body : QByteArray();
    };
    // The server's root address may differ between environments; writing ROOT/ in its place makes
    // the two lists comparable as text.
    const auto members = [&](TestEnv& env) {
        const core::Fields query{{"nom_eglise", "Église Locale de Sion"}, {"typeAdmin", "BN-ULMARO"}};
        return QString::fromUtf8(read(env, env.backend().url(QStringLiteral("BN/listeFidelesBN.php"), query)))
            .replace(env.server().rootUrl(), QStringLiteral("ROOT/"));
    };
    QString seeded;
    QString photoPath;
    QByteArray photo;
    {
        TestEnv env(true);
        seeded = members(env);
        // Captures the path without its prefix, so "ROOT/a/b.png" gives "a/b.png", which can be
        // put after the next server's root.
        photoPath = QRegularExpression(QStringLiteral("ROOT/([^\"]+\\.png)")).match(seeded).captured(1);
        QVERIFY2(!photoPath.isEmpty(), qPrintable(seeded));
        photo = read(env, QUrl(env.server().rootUrl() + photoPath));
        QVERIFY(!photo.isEmpty());
        // The change that must not reach the next environment: the same account is added again at
        // the end.
        QVERIFY(env.server().addAccount(QStringLiteral("essai"), QStringLiteral("essai2024"),
                                        QStringLiteral("Église Locale de Sion"), QStringLiteral("ULMARO")));
    }
    TestEnv env(true);
    QCOMPARE(members(env), seeded);
    QCOMPARE(read(env, QUrl(env.server().rootUrl() + photoPath)), photo);
    // An account the demo already holds is refused, which gives the acceptance of "essai" below
    // its meaning: that one was not carried over.
    QVERIFY(!env.server().addAccount(QStringLiteral("ulmaro"), QStringLiteral("ulmaro2024"),
                                     QStringLiteral("Église Locale de Bethel"), QStringLiteral("ULMARO")));
    QVERIFY(env.server().addAccount(QStringLiteral("essai"), QStringLiteral("essai2024"),
                                    QStringLiteral("Église Locale de Sion"), QStringLiteral("ULMARO")));
}

QTEST_MAIN(TestTestEnv)
#include "tst_testenv.moc"
