/*
 * Tests the social-case feature at three levels: decoding and filtering records with plain
 * function calls, driving the list screen and its dialogs through their widgets, and reading the
 * printed report back as text. A widget test creates its TestEnv first, usually signs in a church
 * and seeds cases through the save script, and only then builds the screen, which loads its list
 * unasked and takes the church from the session. Replies the backend would not give by itself are
 * scripted just before the click that sends the request. Environment and screen are locals,
 * declared in that order, so the screen is destroyed before the environment it talks to.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/CasSocial.h"
#include "finances/CasSocialReport.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "finances/SaisieCasSocialDialog.h"

#include "core/backend/Errors.h"
#include "core/format/DateText.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Timing.h"
#include "finances/DepenseKit.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using core::format::Money;
using standin::ScriptedReply;

namespace {

// The accented capital and the spaces matter: listSearchDatesAndFooter expects this name in the
// query as %C3%89glise+Locale+de+Bethel, that is UTF-8 percent-encoding with plus signs for
// spaces.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
const QString kListe = QStringLiteral("liste_cas_sociaux.php");
const QString kSupprime = QStringLiteral("supprimeCasSociaux.php");

// Stores one case through the script the entry dialog also posts to, and returns once the reply
// has come, so cases are stored in the order of the calls. The texts go into the JSON unescaped: a
// quote or a backslash in `person` or `summary` would break the body. A failed check ends only
// this helper, not the test that called it.
void seedCase(TestEnv& env, const QString& person, const QString& date, int value, const QString& summary)
{
    bool done = false;
    QObject context;
    // Each arg() call fills the lowest markers still left in the whole text: %1 and %2 together,
    // then %3, then %4 and %5. A person's name that itself held "%3" would therefore be filled in
    // by the second call.
    const QByteArray json =
        QStringLiteral(
            R"({"personne_assistee":"%1","dateCas":"%2","valeur_assistance":%3,"resume":"%4","eglise_locale":"%5"})")
            .arg(person, date)
            .arg(value)
            .arg(summary, kBethel)
            .toUtf8();
    env.backend().postJson(
        QStringLiteral("saisie_cas_social.php"), json, &context, [&](const core::Reply& reply) {
            // A failed check returns from the lambda alone and leaves `done` false, so the wait
            // below runs out and fails too. The text is matched exactly: a reply with a space
            // after the colon would not pass.
            QVERIFY2(reply.text().contains(QStringLiteral("\"success\":true")), qPrintable(reply.text()));
            done = true;
        });
    QTRY_VERIFY(done);
}

// Text that does not parse becomes an empty object, which fromJson then refuses with a
// core::DecodeError because it has no ID_CAS_SOCIAUX.
finances::CasSocial casOf(const char* json)
{
    return finances::CasSocial::fromJson(QJsonDocument::fromJson(json).object());
}

// Writes the PDF to a temporary file and has the external pdftotext program print its text to
// standard output, so that program must be on the path. simplified() turns every line break and
// run of blanks, no-break spaces included, into one plain space; this is why report() can expect
// table cells and headings as one running line. If the file cannot be opened or the program does
// not start, the result is empty and the caller's text checks fail.
QString pdfText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing flushes what is still buffered; without it the other process could read an
    // incomplete file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Holds a main window with the list screen as its page. The base is built before `page`, so top()
// can already be asked for the page. The window is handed to the base, and `page` is only a plain
// pointer into it; it is null if the top page is of another type.
struct CasScreen : PageDriver {
    finances::ListeCasSocialDovuduzScreen* page;
    CasScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new finances::ListeCasSocialDovuduzScreen)),
          page(qobject_cast<finances::ListeCasSocialDovuduzScreen*>(top()))
    {
    }
    // Names of the cases that pass the current search and dates, in the page's own order, so
    // comparing the list checks the order as well as the content.
    QStringList people() const
    {
        QStringList names;
        for (const finances::CasSocial& cas : page->filteredCases())
            names.append(cas.personne_assistee);
        return names;
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot with the same name plus _data is not a test: it
// fills a table, and the test runs once for each of its rows.
class SocialTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test, so the application is prepared before a
    // window is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // Amounts are expected in hundredths: 250 is 25000 and 150.5 is 15050. An empty `day` means
    // that dateCas must be unset.
    void record_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("day");
        // An id and a value sent as text are read like numbers, and the blanks around the summary
        // are dropped.
        QTest::newRow("id as text, value as text")
            << QByteArray(
                   R"({"ID_CAS_SOCIAUX":"12","valeur_assistance":"250","personne_assistee":"Ama","dateCas":"2024-03-10","resume_assistance":"  Aide  "})")
            << qint64(12) << qint64(25000) << "Ama"
            << "Aide"
            << "10/03/2024";
        // Only the id and the value are sent, so the row also fixes the fallbacks: "Inconnu" for
        // the person, a full sentence for the summary, and no day.
        QTest::newRow("a whole real is that integer")
            << QByteArray(R"({"ID_CAS_SOCIAUX":3,"valeur_assistance":250.0})") << qint64(3) << qint64(25000)
            << "Inconnu"
            << "Aucun résumé disponible."
            << "";
        QTest::newRow("decimals are kept") << QByteArray(R"({"ID_CAS_SOCIAUX":3,"valeur_assistance":150.5})")
                                           << qint64(3) << qint64(15050) << "Inconnu"
                                           << "Aucun résumé disponible."
                                           << "";
        // The space keeps "2 500" from being read as a number, and the result is 0, not 2 or 2500.
        // Neither this value nor the unreadable day "hier" makes the decoding fail, unlike a bad
        // id.
        QTest::newRow("grouped text reads 0")
            << QByteArray(R"({"ID_CAS_SOCIAUX":3,"valeur_assistance":"2 500","dateCas":"hier"})") << qint64(3)
            << qint64(0) << "Inconnu"
            << "Aucun résumé disponible."
            << "";
        QTest::newRow("date and time")
            << QByteArray(R"({"ID_CAS_SOCIAUX":4,"dateCas":"2024-03-10 18:30:00"})") << qint64(4) << qint64(0)
            << "Inconnu"
            << "Aucun résumé disponible."
            << "10/03/2024";
    }

    void record()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(qint64, hundredths);
        QFETCH(QString, person);
        QFETCH(QString, summary);
        QFETCH(QString, day);
        const finances::CasSocial cas = casOf(json.constData());
        QCOMPARE(cas.ID_CAS_SOCIAUX, id);
        // Comparing whole hundredths keeps the check exact, with no rounding of a real number in
        // between.
        QCOMPARE(cas.valeur_assistance.hundredths(), hundredths);
        QCOMPARE(cas.personne_assistee, person);
        QCOMPARE(cas.resume_assistance, summary);
        // A missing or unreadable day stays unknown, never "now".
        QCOMPARE(cas.dateCas ? core::format::frenchDate(*cas.dateCas) : QString(), day);
    }

    // The id has no fallback, whereas a missing person, summary, value or day has one. A missing
    // key and a null share one message; a text that is no integer is quoted in its own.
    void recordIdFailures()
    {
        for (const auto& [json, message] :
             {std::pair{R"({"valeur_assistance":1})",
                        "Clé ID_CAS_SOCIAUX manquante ou nulle dans les données JSON."},
              std::pair{R"({"ID_CAS_SOCIAUX":null})",
                        "Clé ID_CAS_SOCIAUX manquante ou nulle dans les données JSON."},
              std::pair{R"({"ID_CAS_SOCIAUX":"abc"})",
                        "ID_CAS_SOCIAUX \"abc\" n'est pas un entier valide."}}) {
            try {
                casOf(json);
                // Reached only when the record decoded without throwing; it ends the test and
                // prints the JSON that should have been refused.
                QFAIL(json);
            } catch (const core::DecodeError& error) {
                QCOMPARE(error.description(), QString::fromUtf8(message));
            }
        }
    }

    // An invalid QDate means that the bound is not set. The cases built in filter() are A on 10
    // March, B on 10 March at 23:59, C on 9 March, D without a day and E on 11 March, and both
    // bounds are inclusive.
    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QStringList>("expected");
        const QDate day(2024, 3, 10);
        QTest::newRow("no filter") << QString() << QDate() << QDate() << QStringList{"A", "B", "C", "D", "E"};
        // B passes although its time is 23:59, so days are compared and not moments. D has no day
        // and drops out as soon as either bound is set, as the next two rows show as well.
        QTest::newRow("one day: any time that day") << QString() << day << day << QStringList{"A", "B"};
        QTest::newRow("from the day") << QString() << day << QDate() << QStringList{"A", "B", "E"};
        QTest::newRow("up to the day before") << QString() << QDate() << day.addDays(-1) << QStringList{"C"};
        // Bounds in the wrong order are neither swapped nor refused; they simply let nothing
        // through.
        QTest::newRow("start after end") << QString() << day << day.addDays(-1) << QStringList{};
        QTest::newRow("search trimmed, any case")
            << QStringLiteral("  LOYER ") << QDate() << QDate() << QStringList{"A", "D"};
        // Case is ignored but accents are not: "ecolage" misses "Écolage", while "ÉCOLAGE" in the
        // next row finds it.
        QTest::newRow("no accent folding")
            << QStringLiteral("ecolage") << QDate() << QDate() << QStringList{};
        QTest::newRow("accented") << QStringLiteral("ÉCOLAGE") << QDate() << QDate() << QStringList{"C"};
        // E was sent without a summary, so what matches is the sentence put in its place when it
        // was decoded.
        QTest::newRow("default summary searched")
            << QStringLiteral("aucun") << QDate() << QDate() << QStringList{"E"};
    }

    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QStringList, expected);
        const QList<finances::CasSocial> cases{
            casOf(
                R"({"ID_CAS_SOCIAUX":1,"personne_assistee":"A","dateCas":"2024-03-10","resume_assistance":"Loyer payé"})"),
            casOf(
                R"({"ID_CAS_SOCIAUX":2,"personne_assistee":"B","dateCas":"2024-03-10T23:59:00","resume_assistance":"Vivres reçues"})"),
            casOf(
                R"({"ID_CAS_SOCIAUX":3,"personne_assistee":"C","dateCas":"2024-03-09T10:00:00","resume_assistance":"Écolage"})"),
            casOf(R"({"ID_CAS_SOCIAUX":4,"personne_assistee":"D","resume_assistance":"Le loyer"})"),
            casOf(R"({"ID_CAS_SOCIAUX":5,"personne_assistee":"E","dateCas":"2024-03-11"})")};
        QStringList passing;
        // The table can only hold plain dates, so an invalid one becomes nullopt here, which is
        // how filterCasSociaux is told that a bound is open.
        for (const finances::CasSocial& cas :
             finances::filterCasSociaux(cases, search, debut.isValid() ? std::optional(debut) : std::nullopt,
                                        fin.isValid() ? std::optional(fin) : std::nullopt))
            passing.append(cas.personne_assistee);
        QCOMPARE(passing, expected);
    }

    // The limit is 50 characters including the dots: 50 stay as they are, while 51 become the
    // first 47 plus "...", which is 50 again.
    void shortSummary()
    {
        const QString fifty(50, u'x');
        QCOMPARE(finances::shortResume(fifty), fifty);
        QCOMPARE(finances::shortResume(fifty + u'y'), QString(47, u'x') + QStringLiteral("..."));
    }

    void listSearchDatesAndFooter()
    {
        // Set before the screen exists. The interval is short but not zero, because the check
        // right after typing relies on the search not having been applied yet.
        core::ui::ScopedInterval debounce(core::ui::Interval::SearchDebounce, 80);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedCase(env, QStringLiteral("Veuve Ama"), QStringLiteral("2024-03-10"), 15000,
                 QStringLiteral("Loyer du mois"));
        seedCase(env, QStringLiteral("Frère Kodjo"), QStringLiteral("2024-03-02"), 2500,
                 QStringLiteral("Vivres"));
        seedCase(env, QStringLiteral("Famille Dossou"), QStringLiteral("2024-02-20"), 100000,
                 QStringLiteral("Aide médicale"));
        CasScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        const auto request = env.waitForRequest(kListe);
        QCOMPARE(request->rawQuery, QByteArray("eglise_locale=%C3%89glise+Locale+de+Bethel"));
        // The cases were seeded in this order, which is also the latest day first.
        QCOMPARE(screen.people(), (QStringList{"Veuve Ama", "Frère Kodjo", "Famille Dossou"}));
        QCOMPARE(screen.find<QLabel>(QStringLiteral("countLabel"))->text(),
                 QStringLiteral("Nombre de cas sociaux: 3"));
        // 15000 + 2500 + 100000 = 117500. The thousands are parted by a narrow no-break space
        // (U+202F) and the currency by a no-break space (U+00A0); plain spaces would not match.
        QCOMPARE(screen.total(), QStringLiteral("Montant Total des Assistances: 117\u202F500\u00A0FCFA"));
        QVERIFY(screen.find<QToolButton>(QStringLiteral("clearFiltersButton"))->isHidden());

        // Typing waits for the debounce, then filters once.
        screen.type(QStringLiteral("searchField"), QStringLiteral("aide"));
        QCOMPARE(screen.page->filteredCases().size(), 3);
        QTRY_COMPARE(screen.people(), QStringList{QStringLiteral("Famille Dossou")});
        QVERIFY(screen.find<QToolButton>(QStringLiteral("clearFiltersButton"))->isVisible());

        screen.search()->clear();
        // The check follows with no wait, so setting dates must filter at once and with the search
        // field as it now stands. Were "aide" still applied, the list would be empty, since its
        // only match is dated 20 February.
        screen.page->setDates(QDate(2024, 3, 1), QDate(2024, 3, 10));
        QCOMPARE(screen.people(), (QStringList{"Veuve Ama", "Frère Kodjo"}));
        QCOMPARE(screen.find<QLineEdit>(QStringLiteral("dateDebutField"))->text(),
                 QStringLiteral("01/03/2024"));
        // The case of 10 March counts although it lies on the end bound: 15000 + 2500 = 17500.
        QCOMPARE(screen.total(), QStringLiteral("Montant Total des Assistances: 17\u202F500\u00A0FCFA"));
        screen.click(QStringLiteral("clearFiltersButton"));
        QCOMPARE(screen.page->filteredCases().size(), 3);
        QCOMPARE(screen.find<QLineEdit>(QStringLiteral("dateDebutField"))->text(), QString());

        // Nothing passes: the empty view without a footer.
        screen.page->setDates(QDate(2030, 1, 1), std::nullopt);
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QVERIFY(screen.find<QWidget>(QStringLiteral("casFooter"))->isHidden());
    }

    // Nobody signs in, so the session has no church. The page must say so without asking the
    // server, which the request count of 0 proves.
    void listWithoutChurch()
    {
        TestEnv env;
        CasScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.error(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        QCOMPARE(env.requestCount(kListe), 0);
    }

    // Takes one dialog through blank input, three refusals and a save that succeeds. The fields
    // are filled once and kept through the refusals, so the last request also shows that a refusal
    // loses nothing that was entered.
    void entryDialog()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        CasScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("ajouterButton"));
        finances::SaisieCasSocialDialog* dialog = nullptr;
        // The macro evaluates its expression again until it is true, so the assignment inside it
        // leaves `dialog` pointing at the dialog once that has appeared.
        QTRY_VERIFY((dialog = screen.find<finances::SaisieCasSocialDialog>()) != nullptr);
        PageDriver::settle(); // the dialog reads the session church
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("dateField"))->text(),
                 core::format::frenchDate(QDate::currentDate()));
        auto* valeur = screen.find<core::ui::OutlinedField>(QStringLiteral("valeurField"));
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("personneField"))->edit(),
                         QStringLiteral(" Ama "));
        dialog->findChild<finances::TextAreaField*>()->setText(QStringLiteral(" Vivres "));
        // A name or a summary of blanks only is no name or summary: nothing is sent.
        auto* personne = screen.find<core::ui::OutlinedField>(QStringLiteral("personneField"));
        auto* resume = dialog->findChild<finances::TextAreaField*>();
        personne->setText(QStringLiteral("   "));
        resume->setText(QStringLiteral(" \n\t "));
        valeur->setText(QStringLiteral("150"));
        screen.click(QStringLiteral("ajouterCasButton"));
        QCOMPARE(personne->errorText(), QStringLiteral("Veuillez entrer le nom de la personne assistée."));
        QCOMPARE(resume->errorText(), QStringLiteral("Veuillez entrer un résumé."));
        QCOMPARE(env.requestCount(QStringLiteral("saisie_cas_social.php")), 0);
        personne->setText(QStringLiteral(" Ama "));
        resume->setText(QStringLiteral(" Vivres "));

        // Refusals keep the dialog open and say why, inline and in a snackbar.
        valeur->setText(QStringLiteral(" 150 "));
        // "success" must be the boolean true; the text "true" counts as a refusal. A 500 shows its
        // status and body, and a body that is not JSON is reported as a connection error. Only the
        // start of each message is compared, so words may follow the last one's colon.
        const struct {
            int status;
            QByteArray body;
            QString text;
        } refusals[] = {{200, R"({"success":"true"})", QStringLiteral("Erreur inconnue du serveur.")},
                        {500, "Internal Error", QStringLiteral("Erreur serveur: 500. Internal Error")},
                        {200, "oops", QStringLiteral("Erreur de connexion: ")}};
        for (const auto& refusal : refusals) {
            // The reply has to be queued before the click, since the click sends the request.
            env.server().scriptNext(QStringLiteral("saisie_cas_social.php"),
                                    ScriptedReply::respond(refusal.status, refusal.body));
            screen.click(QStringLiteral("ajouterCasButton"));
            QTRY_VERIFY(!dialog->isBusy());
            QTRY_VERIFY2(dialog->message().startsWith(refusal.text), qPrintable(dialog->message()));
            QVERIFY(screen.find<finances::SaisieCasSocialDialog>());
        }

        // Forgets the refused posts and the first list read. waitForRequest can then find only the
        // coming save, and the count of 1 at the end can only be the reload.
        env.server().clearRequests();
        env.server().scriptNext(QStringLiteral("saisie_cas_social.php"),
                                ScriptedReply::respond(201, R"({"success":true})"));
        screen.click(QStringLiteral("ajouterCasButton"));
        const auto saved = env.waitForRequest(QStringLiteral("saisie_cas_social.php"));
        QVERIFY(saved);
        // The body is compared byte for byte, so the order of the keys counts too. The blanks
        // around " Ama " and " Vivres " are gone, and " 150 " has become a number.
        QCOMPARE(
            saved->body,
            QStringLiteral(
                R"({"personne_assistee":"Ama","dateCas":"%1","valeur_assistance":150,"resume":"Vivres","eglise_locale":"%2"})")
                .arg(core::format::wireDate(QDate::currentDate()), kBethel)
                .toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Cas social enregistré avec succès !")));
        QTRY_VERIFY(!screen.find<finances::SaisieCasSocialDialog>());
        // The list reloads through the callback.
        QTRY_COMPARE(env.requestCount(kListe), 1);
    }

    // Among these rows a delete counts as done only when the reply has a message key, even a null
    // one, with no error beside it and no false success. The other rows must show a reason and
    // leave the list unread.
    void deleteReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("message null")
            << 200 << QByteArray(R"({"message":null})") << "Cas social supprimé avec succès !" << true;
        QTest::newRow("message but success false") << 200 << QByteArray(R"({"message":"ok","success":false})")
                                                   << "Erreur lors de la suppression: ok" << false;
        QTest::newRow("neither message nor error")
            << 200 << QByteArray(R"({"success":false})")
            << "Erreur lors de la suppression: Une erreur est survenue (pas de clé message ou error)."
            << false;
        // A refusal's words are its message, else its error; an error that is no text says nothing.
        QTest::newRow("message and error")
            << 200 << QByteArray(R"({"message":"Cas déjà clos","error":"Refusé"})")
            << "Erreur lors de la suppression: Cas déjà clos" << false;
        QTest::newRow("boolean error") << 200 << QByteArray(R"({"message":"Cas déjà clos","error":true})")
                                       << "Erreur lors de la suppression: Cas déjà clos" << false;
        QTest::newRow("boolean error alone")
            << 200 << QByteArray(R"({"error":true})")
            << "Erreur lors de la suppression: Une erreur est survenue (pas de clé message ou error)."
            << false;
        QTest::newRow("error only") << 200 << QByteArray(R"({"error":"Introuvable"})")
                                    << "Erreur lors de la suppression: Introuvable" << false;
        QTest::newRow("400 empty") << 400 << QByteArray("{}") << "Erreur: ID du cas social non valide."
                                   << false;
        QTest::newRow("500") << 500 << QByteArray("{}") << "Erreur serveur (500) lors de la suppression."
                             << false;
        // The expected text stops at the colon because the test compares only how the snackbar
        // begins; what follows may vary.
        QTest::newRow("not json") << 200 << QByteArray("<html>")
                                  << "Erreur réseau ou de traitement lors de la suppression: " << false;
    }

    // Sends one delete through the bin and its question, with the reply taken from the row, and
    // checks the request, the text shown and whether the list was read again.
    void deleteReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, reloads);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedCase(env, QStringLiteral("Ama"), QStringLiteral("2024-03-10"), 1000, QStringLiteral("Vivres"));
        CasScreen screen;
        QTRY_COMPARE(screen.page->filteredCases().size(), 1);
        const qint64 id = screen.page->filteredCases().first().ID_CAS_SOCIAUX;
        QTRY_VERIFY(screen.find<QToolButton>(QStringLiteral("supprimerCas")));
        env.server().scriptNext(kSupprime, ScriptedReply::respond(status, body));
        env.server().clearRequests();
        screen.click(QStringLiteral("supprimerCas"));
        QTRY_VERIFY(screen.dialog());
        // Counted once the question is open and before it is confirmed, so neither the first load
        // nor the seeding is in the difference.
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("supprimerButton"));
        const auto request = env.waitForRequest(kSupprime);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("DELETE"));
        // The id travels in the query of the DELETE, and it must be the one the list gave for this
        // case.
        QCOMPARE(request->rawQuery, QStringLiteral("id=%1").arg(id).toUtf8());
        QVERIFY2(screen.waitForSnackbarStartingWith(text), qPrintable(screen.snackbar()));
        QTRY_VERIFY(!screen.dialog());
        // The delete, and the reload when the reply said it was done.
        QCOMPARE(env.requestsStarted() - before, reloads ? 2 : 1);
    }

    // No reply is scripted here, so the test backend carries out the delete itself. allCases() is
    // checked, not filteredCases(), to show that the case is gone from the loaded data and not
    // just filtered out.
    void deleteForReal()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedCase(env, QStringLiteral("Ama"), QStringLiteral("2024-03-10"), 1000, QStringLiteral("Vivres"));
        CasScreen screen;
        QTRY_COMPARE(screen.page->filteredCases().size(), 1);
        QTRY_VERIFY(screen.find<QToolButton>(QStringLiteral("supprimerCas")));
        screen.click(QStringLiteral("supprimerCas"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Cas social supprimé avec succès !")));
        QTRY_VERIFY(screen.page->allCases().isEmpty());
    }

    // The table comes in with a fade after every load, and once it is in nothing of it is drawn
    // through an effect: an effect left on the card kept the headings and page bar of the table from
    // repainting after a reload.
    void theTableKeepsNoEffectOnceIn()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedCase(env, QStringLiteral("Ama"), QStringLiteral("2024-03-10"), 1000, QStringLiteral("Vivres"));
        seedCase(env, QStringLiteral("Kodjo"), QStringLiteral("2024-03-12"), 2000, QStringLiteral("Loyer"));
        CasScreen screen;
        QTRY_COMPARE(screen.page->filteredCases().size(), 2);
        auto* card = screen.find<QWidget>(QStringLiteral("casTableCard"));
        // Waits for the first fade to end, so that the check after the delete is about the reload.
        // The same `card` pointer serves both times, so the test also counts on the card outliving
        // a reload.
        QTRY_VERIFY(!card->graphicsEffect());
        screen.click(QStringLiteral("supprimerCas"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        // Either bin may have been pressed; the test needs only one case fewer and the reload that
        // follows.
        QTRY_COMPARE(screen.page->allCases().size(), 1);
        QTRY_VERIFY(!card->graphicsEffect());
        QVERIFY(card->isVisible());
        QVERIFY(screen.page->table()->footer()->isVisible());
    }

    // A summary shown cut in its cell is a button over the cell: a click, or Space from Tab, shows it
    // whole, and a screen reader is told it.
    void summaryShowsWholeByKeyboardAndClick()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        const QString longSummary = QStringLiteral(
            "Achat de fournitures scolaires pour les trois enfants de la famille, uniformes et cantine");
        seedCase(env, QStringLiteral("Veuve Ama"), QStringLiteral("2024-03-10"), 15000, longSummary);
        CasScreen screen;
        QTRY_COMPARE(screen.page->filteredCases().size(), 1);
        QAbstractButton* summary = nullptr;
        QTRY_VERIFY((summary = screen.find<QAbstractButton>(QStringLiteral("resumeCas"))) != nullptr);
        QTRY_VERIFY(summary->isVisible());
        QCOMPARE(summary->accessibleName(), QStringLiteral("Résumé"));
        // The whole summary, then the row it belongs to, as every row action names its row.
        QCOMPARE(summary->accessibleDescription(), longSummary + QStringLiteral(", Veuve Ama, 10/03/2024"));
        // Without Tab focus the keyboard could not reach the button, and the Space key sent below
        // would prove little, since the test sets the focus itself.
        QVERIFY(summary->focusPolicy() & Qt::TabFocus);
        summary->setFocus(Qt::TabFocusReason);
        QTest::keyClick(summary, Qt::Key_Space);
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.find<QLabel>(QStringLiteral("summaryText"))->text(), longSummary);
        // The first dialog must be gone before the click is tried, or the later check would find
        // it and pass without a new one.
        screen.leave(QStringLiteral("fermerButton"));
        QTRY_VERIFY(!screen.dialog());
        // The button covers the cell: a click on the cell's text is the button's.
        auto* view = screen.find<QTableView>(QStringLiteral("paginatedTableView"));
        // Column 3 is the summary, after person, day and value. The point tested lies a quarter of
        // the width left of the centre: in a cell 200 wide, about 50 from its left edge, where the
        // text is.
        const QRect cell = view->visualRect(view->model()->index(0, 3));
        QCOMPARE(view->viewport()->childAt(cell.center() + QPoint(-cell.width() / 4, 0)), summary);
        QTest::mouseClick(summary, Qt::LeftButton);
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(screen.find<QLabel>(QStringLiteral("summaryText"))->text(), longSummary);
    }

    void report()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Must exist before the print button is clicked: it counts the print dialogs and keeps the
        // last PDF for the checks below.
        ScopedPrinter printer;
        const QString longSummary =
            QStringLiteral("Achat de fournitures scolaires pour les trois enfants de la famille");
        seedCase(env, QStringLiteral("Veuve Ama"), QStringLiteral("2024-03-10"), 15000, longSummary);
        // Forty small cases bring the list to 41 and the total to 15000 + 40 × 1000 = 55000, and
        // make the table long enough to need a second page.
        for (int i = 0; i < 40; ++i)
            seedCase(env, QStringLiteral("Frère %1").arg(i), QStringLiteral("2024-02-01"), 1000,
                     QStringLiteral("Aide"));
        CasScreen screen;
        QTRY_COMPARE(screen.page->filteredCases().size(), 41);
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Le PDF a été généré et ouvert pour impression.")));
        const QString text = pdfText(printer.lastPdf);
        QVERIFY2(text.startsWith(
                     QStringLiteral("Rapport des Cas Sociaux de Église Locale de Bethel Date du rapport: ") +
                     core::format::frenchDate(QDate::currentDate())),
                 qPrintable(text.left(200)));
        QVERIFY(!text.contains(QStringLiteral("Filtres appliqués")));
        QVERIFY(
            text.contains(QStringLiteral("Personne Assistée Date du Cas Valeur Assistance (FCFA) Résumé")));
        // This summary is 67 characters long, over the limit of shortResume, so the report must
        // print it whole and not in its cut form.
        QVERIFY2(text.contains(QStringLiteral("Veuve Ama 10/03/2024 15 000 ") + longSummary),
                 qPrintable(text.left(800)));
        QVERIFY(text.contains(
            QStringLiteral("Total Cas Sociaux: 41 Montant Total des Assistances: 55 000 FCFA")));

        // The filters line names what is set, in order.
        finances::CasSocialReportFilters filters;
        filters.search = QStringLiteral("aide");
        filters.debut = QDate(2024, 3, 1);
        filters.fin = QDate(2024, 3, 31);
        QCOMPARE(
            finances::casSocialFiltersLine(filters),
            QStringLiteral("Filtres appliqués: Recherche: \"aide\", Début: 01/03/2024, Fin: 31/03/2024"));
        // A filter that is not set leaves no label and no stray comma: with only the end left, the
        // line goes straight to "Fin".
        filters.search.clear();
        filters.debut.reset();
        QCOMPARE(finances::casSocialFiltersLine(filters),
                 QStringLiteral("Filtres appliqués: Fin: 31/03/2024"));
        const core::pdf::Report layout =
            finances::buildCasSocialReport(screen.page->filteredCases(), filters);
        QCOMPARE(layout.orientation, QPageLayout::Landscape);
        QVERIFY(layout.pageCount() >= 2);

        // Nothing passes the filters: nothing printed.
        screen.page->setDates(QDate(2030, 1, 1), std::nullopt);
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucun cas social à imprimer.")));
        // Still 1 from the first print: an empty list must stop before the print dialog opens.
        QCOMPARE(printer.dialogs, 1);
    }
};

// Supplies main() with a QApplication. The class is declared in a .cpp file, so the moc output has
// to be included below it for its slots to be known.
QTEST_MAIN(SocialTest)
#include "tst_social.moc"
