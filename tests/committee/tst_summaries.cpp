/*
 * Drives the worship summary pages the way a user would and checks what they show, send and print,
 * with a scripted server at the other end. A typical page test makes a TestEnv, signs a church in,
 * queues the replies it needs and only then builds a ResumesScreen, because building the screen
 * starts the first load. A queued reply answers the next request to its path, so it has to be in
 * place before the click that sends that request. After an action the test waits for settled(), a
 * request or a snackbar before it looks at the page. The record, the typed date parser and the
 * wheel picker are also tested without a page.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListeResumeCulte.h"
#include "committee/ModifierResumeCulte.h"
#include "committee/NouveauResumeCulte.h"
#include "committee/ResumeCulte.h"
#include "committee/ResumeField.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Errors.h"
#include "core/format/DateText.h"
#include "core/ui/DatePicker.h"

#include "core/ui/AlertCard.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using standin::ScriptedReply;

namespace {

// Signed in as the church and expected back whole, accent and blanks included, in the list query,
// the save form and the report's title.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// These paths serve both to queue replies and to look up the requests received. If one differed
// from what the page calls, its script would stay unused and the wait for its request would run
// out.
const QString kListe = QStringLiteral("listeResume_desCulteDovuduz.php");
const QString kSupprimer = QStringLiteral("supprimeResumeCulte.php");
const QString kEnregistrer = QStringLiteral("enregistrer_resume_culte.php");
const QString kModifier = QStringLiteral("modifierResumeCulte.php");

// Builds one record in the list's own spelling of the keys, such as passage_biliques, which the
// entry form sends as passages_bibliques. The texts go in unescaped, so a quote or backslash in an
// argument would break the JSON.
QByteArray summaryObject(int id, const QString& date, const QString& theme,
                         const QString& dirigeant = QStringLiteral("Frère Kossi"))
{
    // The id fills %1 on its own; the three-argument arg() then replaces %2, %3 and %4 in one
    // pass, so a percent sign inside one text is not taken for the place of the next. Its
    // arguments follow the markers, not the function's parameters: date, leader, theme.
    return QStringLiteral(R"({"ID_RESUME_CULTE":%1,"jour":"dimanche","date_culte":"%2","dirigeant":"%3",)"
                          R"("predicateur":"Pasteur Edem","passage_biliques":"Jean 14:27","theme":"%4",)"
                          R"("resumer":"Un résumé","eglise_locale":"Bethel"})")
        .arg(id)
        .arg(date, dirigeant, theme)
        .toUtf8();
}

// A driver for the list page in its own main window. It adds what the generic driver cannot know:
// when a load is over, the form fields by name and how to pick a day on the wheels.
struct ResumesScreen : PageDriver {
    // Borrowed from the window that the base class holds, so it must not be deleted here. It is
    // null if the page on top is of another type.
    committee::ListeResumeCulte* page;

    // The base is built before the member, so top() already has a page to return when `page` is
    // set.
    ResumesScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new committee::ListeResumeCulte)),
          page(qobject_cast<committee::ListeResumeCulte*>(top()))
    {
    }
    // Says that no load is running, not that the last one succeeded; a test that cares also checks
    // the view, the error or the rows. Waiting on it right after a click relies on the page
    // entering its loading state within that click.
    bool settled() const { return !page->isLoading(); }
    committee::ResumeField* field(const QString& name) const { return find<committee::ResumeField>(name); }
    // Turns the wheels that a click on `button` opens to `day` and confirms.
    void pickOnWheels(const QString& target, const QDate& day) const
    {
        auto* widget = find<QWidget>(target);
        // A failed check returns from this helper alone: the test is marked as failed, but the
        // calling slot goes on with its next line.
        QVERIFY2(widget, qPrintable(target));
        QTest::mouseClick(widget, Qt::LeftButton);
        core::ui::WheelDatePicker* picker = nullptr;
        // The picker is looked for from the window, as it is no child of the clicked button. The
        // assignment sits inside the condition so that the search is repeated on each try until
        // the picker exists.
        QTRY_VERIFY((picker = window()->findChild<core::ui::WheelDatePicker*>()) != nullptr);
        // setDate() holds the day within the picker's range, so a `day` outside it would be
        // confirmed as the nearest bound.
        picker->setDate(day);
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        // Waits until the picker is gone. Otherwise the next call could find this one still
        // closing and turn its wheels instead of the new one's.
        QTRY_VERIFY(window()->findChild<core::ui::WheelDatePicker*>() == nullptr);
    }
};

// Gets the text by saving the PDF and running pdftotext on it, where "-" sends the result to
// standard output. The program has to be on the PATH. When it cannot run or the file cannot be
// opened the result is empty, so a caller should find an expected text first, before it checks
// that another one is absent.
QString pdfText(const QByteArray& pdf)
{
    // Removes itself and the PDF on return, by which time the output has been read.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing flushes the bytes to disk, which must happen before the other program opens the
    // file.
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    process.waitForFinished(20000);
    // Wrapped lines are joined: a long title may break anywhere.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot ending in _data
// fills a table for the slot of the same name without the suffix, which then runs once for each
// row. The class has no fields, so no test depends on what another left behind.
class SummariesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the application is prepared by the time a widget is
    // built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record ---

    void readsRecords()
    {
        // Text that does not parse to an object gives an empty one, which decodes like "{}"; a
        // slip in a test's JSON would therefore look like missing fields.
        const auto read = [](const QByteArray& json) {
            return committee::ResumeCulte::fromJson(QJsonDocument::fromJson(json).object());
        };
        // The id may come as a number or as digits in a string. Other text leaves it unset without
        // refusing the record, and a card without an id then offers no edit or delete.
        QCOMPARE(read(R"({"ID_RESUME_CULTE":12})").ID_RESUME_CULTE, qint64(12));
        QCOMPARE(read(R"({"ID_RESUME_CULTE":"12"})").ID_RESUME_CULTE, qint64(12));
        QVERIFY(!read(R"({"ID_RESUME_CULTE":"x"})").ID_RESUME_CULTE);
        // Missing texts decode as "N/A", whereas the id and the day are optionals that stay empty.
        // dateText() bridges the two for display.
        const committee::ResumeCulte bare = read("{}");
        QCOMPARE(bare.jour, QStringLiteral("N/A"));
        QCOMPARE(bare.resumer, QStringLiteral("N/A"));
        // A missing or unreadable day stays unknown: it is never taken as today.
        QVERIFY(!bare.date_culte);
        QVERIFY(!read(R"({"date_culte":"10/03/2024"})").date_culte);
        QCOMPARE(bare.dateText(), QStringLiteral("N/A"));
        // The time of day is dropped. The range filter depends on it: a service at 18:30 on the
        // last day still counts as that day.
        QCOMPARE(*read(R"({"date_culte":"2024-03-10 09:30:00"})").date_culte, QDate(2024, 3, 10));
        // Unlike the id, a text field is not converted from a number or a boolean: the record is
        // refused with DecodeError. On the page, one such record makes the whole load fail.
        for (const QByteArray& json :
             {QByteArray(R"({"theme":5})"), QByteArray(R"({"eglise_locale":true})")}) {
            bool refused = false;
            try {
                read(json);
            } catch (const core::DecodeError&) {
                refused = true;
            }
            QVERIFY2(refused, json.constData());
        }
    }

    // --- loading ---

    void loadsTheChurchSummariesAndCounts()
    {
        // With `true` the server answers from a set of records of its own, 52 of them for this
        // church. The counts of 52 and 51 in these tests depend on that set.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("resumesScroll"));
        QCOMPARE(screen.page->filteredResumes().size(), 52);
        QCOMPARE(screen.total(), QStringLiteral("Total : 52 résumés"));
        const auto request = env.server().lastRequest(kListe);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        QCOMPARE(request->queryValue(QStringLiteral("nom_eglise")).value_or(QString()), kBethel);
        // With no day picked the parameter has to be absent, not sent empty.
        QVERIFY(!request->queryValue(QStringLiteral("date_debut")));

        // The search looks at the leader, preacher, theme, summary and passages, in any case.
        screen.type(QStringLiteral("searchField"), QStringLiteral("PAIX"));
        // The fields are joined with a bar so that a match cannot arise across two of them: a
        // leader ending in "pa" before a preacher starting with "ix" would otherwise read as
        // "paix".
        for (const committee::ResumeCulte& r : screen.page->filteredResumes())
            QVERIFY(QStringList({r.dirigeant, r.predicateur, r.theme, r.resumer, r.passage_biliques})
                        .join(u'|')
                        .contains(QStringLiteral("paix"), Qt::CaseInsensitive));
        // The loop above also passes when there are no rows, so at least one match is required
        // here.
        QVERIFY(!screen.page->filteredResumes().isEmpty());
        QCOMPARE(screen.total(),
                 QStringLiteral("Total : %1 résumés").arg(screen.page->filteredResumes().size()));
        // The rows are still loaded and merely filtered out, so the empty view speaks of the
        // criteria. When the server has no rows at all, the page shows a different text, which the
        // next test checks.
        screen.type(QStringLiteral("searchField"), QStringLiteral("zzz"));
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(),
                 QStringLiteral("Aucun résumé de culte trouvé pour les critères sélectionnés."));
    }

    void emptyReplyShowsTheNoCriteriaText()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        // The total keeps its plural whatever the number: "0 résumés" here, "1 résumés" in the
        // printed report.
        QCOMPARE(screen.total(), QStringLiteral("Total : 0 résumés"));
        QCOMPARE(screen.empty(), QStringLiteral("Aucun résumé de culte n'est enregistré pour le moment.\n"
                                                "Cliquez sur \"Ajouter un Résumé\" pour commencer."));
    }

    void missingChurchSendsNothing_data()
    {
        QTest::addColumn<QString>("church");
        // A null QString means no sign-in at all: the test looks at isNull() and skips signIn()
        // for that row. The other rows do sign in, with a church name the page must not accept.
        QTest::newRow("absent") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("placeholder") << QStringLiteral("Non spécifié");
    }
    void missingChurchSendsNothing()
    {
        QFETCH(QString, church);
        TestEnv env;
        if (!church.isNull())
            env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ResumesScreen screen;
        // No load gets under way here, so settled() alone could be true before the page has shown
        // anything. The test waits for the error view first.
        QTRY_COMPARE(screen.view(), QStringLiteral("errorView"));
        QVERIFY(screen.settled());
        QCOMPARE(screen.error(), QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter."));
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Nom de l'église non trouvé. Veuillez vous reconnecter.")));
        // Counts requests to any path. Zero shows that the page stopped on the session's data
        // alone, rather than being turned away by the server.
        QCOMPARE(env.requestsStarted(), 0);
    }

    void loadFailuresAreWorded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A row with `drop` cuts the connection instead of answering; its status and body are not
        // used.
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("text");
        // The expected texts share this head. A bad status or an undecodable body adds the second,
        // longer frame; a lost connection adds just "Exception: ", and a refusal that brings its
        // own words adds nothing.
        const QString head = QStringLiteral("Erreur lors du chargement des résumés: ");
        const QString unexpected =
            QStringLiteral("Exception: Une erreur inattendue est survenue: Exception: ");
        QTest::newRow("status") << 500 << QByteArray("[]") << false
                                << head + unexpected +
                                       QStringLiteral("Impossible de récupérer les résumés de culte depuis "
                                                      "l'API. Statut: 500");
        QTest::newRow("not json") << 200 << QByteArray("<html>") << false
                                  << head + unexpected +
                                         QStringLiteral("Erreur lors du décodage des données du serveur.");
        // This is valid JSON and no refusal, but still an object where an array is due, so it is
        // reported in the same words as a body that is not JSON.
        QTest::newRow("not a list") << 200 << QByteArray(R"({"success":true})") << false
                                    << head + unexpected +
                                           QStringLiteral("Erreur lors du décodage des données du serveur.");
        // One record with a bad field spoils the load: the page shows an error and no rows, not
        // the part that could be read.
        QTest::newRow("text of another type")
            << 200 << QByteArray(R"([{"ID_RESUME_CULTE":1,"theme":4}])") << false
            << head + unexpected + QStringLiteral("Erreur lors du décodage des données du serveur.");
        QTest::newRow("connection") << 0 << QByteArray() << true
                                    << head + QStringLiteral("Exception: Votre connexion est inactive");
        // A refusal in place of the list is told in its own words, and one that says none as no list.
        QTest::newRow("refused in words")
            << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})") << false
            << head + QStringLiteral("Église inconnue");
        // Without a `message`, the `error` key supplies the words.
        QTest::newRow("refused with an error") << 200 << QByteArray(R"({"success":false,"error":"Non"})")
                                               << false << head + QStringLiteral("Non");
        QTest::newRow("refused saying nothing")
            << 200 << QByteArray(R"({"success":false})") << false
            << head + unexpected + QStringLiteral("Erreur lors du décodage des données du serveur.");
    }
    void loadFailuresAreWorded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The first load succeeds with an empty list, so the failure below comes on a refresh and
        // has an earlier view to replace.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));

        env.server().scriptNext(kListe, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("actualiserButton"));
        // The message is still empty from the first load, so this wait ends only once the failure
        // has been handled. The longer limit leaves time for a dropped connection to be noticed.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.page->errorMessage().isEmpty(), 5000);
        // A failed load never leaves the earlier list on screen as if it were current.
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), text);
        QVERIFY(screen.page->filteredResumes().isEmpty());
        // The same wording has to appear twice, in the error view and in the snackbar.
        QVERIFY(screen.waitForSnackbar(text));

        // "Réessayer" loads again.
        env.server().scriptNext(kListe,
                                ScriptedReply::respond(200, "[" + summaryObject(2, "2024-03-17", "B") + "]"));
        screen.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("resumesScroll"));
    }

    // A load that timed out says so, in the page's own frame of an error.
    void timedOutLoadIsWordedAsAnError()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Set up before the screen is built, because it is the very first load that must run out
        // of time.
        env.holdUntilTimeOut(kListe);
        ResumesScreen screen;
        QTRY_VERIFY_WITH_TIMEOUT(!screen.page->errorMessage().isEmpty(), 10000);
        // A timeout gets the short "Exception: " frame, like a lost connection, and not the longer
        // one for unexpected errors.
        QCOMPARE(screen.error(),
                 QStringLiteral("Erreur lors du chargement des résumés: Exception: ") + core::timedOutText());
    }

    void dateRangeIsSentAndKeptByDay()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The reply holds days on both sides of the range and one of unknown day: only the days from
        // the start to the end, both included, are shown.
        const QByteArray reply =
            "[" + summaryObject(1, "2024-03-09", "A") + "," + summaryObject(2, "2024-03-10", "B") + "," +
            summaryObject(3, "2024-03-17 18:30:00", "C") + "," + summaryObject(4, "2024-03-18", "D") +
            R"(,{"ID_RESUME_CULTE":5,"theme":"E"}])";
        // The server gives the same five records whatever range it is asked for. What is left out
        // further down is therefore the page's own filtering.
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        // Each of the four picks starts a load, so each has its reply queued beforehand and is
        // waited for before the next one. A pick made too early would leave two loads competing
        // for the replies.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, reply));
        screen.pickOnWheels(QStringLiteral("dateFinButton"), QDate(2024, 3, 17));
        QTRY_VERIFY(screen.settled());
        env.server().scriptNext(kListe, ScriptedReply::respond(200, reply));
        // A start after the end moves the end to it; picking the end back keeps the start.
        screen.pickOnWheels(QStringLiteral("dateDebutButton"), QDate(2024, 3, 20));
        // The end was 17 March and the new start is 20 March, so the end is moved along and both
        // bounds fall on the 20th.
        QCOMPARE(screen.page->endDate(), QDate(2024, 3, 20));
        QTRY_VERIFY(screen.settled());
        env.server().scriptNext(kListe, ScriptedReply::respond(200, reply));
        screen.pickOnWheels(QStringLiteral("dateDebutButton"), QDate(2024, 3, 10));
        QTRY_VERIFY(screen.settled());
        env.server().scriptNext(kListe, ScriptedReply::respond(200, reply));
        screen.pickOnWheels(QStringLiteral("dateFinButton"), QDate(2024, 3, 17));
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.page->startDate(), QDate(2024, 3, 10));
        // This is the request of the fourth pick, the one sent with the final range from 10 to 17
        // March.
        const auto request = env.server().lastRequest(kListe);
        // The bounds are sent as year-month-day, while the button shows the same day as
        // 10/03/2024.
        QCOMPARE(request->queryValue(QStringLiteral("date_debut")).value_or(QString()),
                 QStringLiteral("2024-03-10"));
        QCOMPARE(request->queryValue(QStringLiteral("date_fin")).value_or(QString()),
                 QStringLiteral("2024-03-17"));
        QStringList themes;
        for (const committee::ResumeCulte& r : screen.page->filteredResumes())
            themes.append(r.theme);
        // Of the five records, the 9th and the 18th lie outside the range, the 10th and the 17th
        // at 18:30 are inside it, and the one without a day is left out while a range is set.
        QCOMPARE(themes, QStringList({"B", "C"}));
        QCOMPARE(screen.find<QPushButton>(QStringLiteral("dateDebutButton"))->text(),
                 QStringLiteral("10/03/2024"));

        // Clearing the range loads again without bounds and hides the clear button.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, reply));
        screen.click(QStringLiteral("clearDatesButton"));
        QTRY_VERIFY(screen.settled());
        QVERIFY(!screen.find<QToolButton>(QStringLiteral("clearDatesButton"))->isVisible());
        const auto cleared = env.server().lastRequest(kListe);
        QVERIFY(!cleared->queryValue(QStringLiteral("date_debut")));
        QVERIFY(!cleared->queryValue(QStringLiteral("date_fin")));
        // Without bounds the record of unknown day is shown again, so the five records are back.
        QCOMPARE(screen.page->filteredResumes().size(), 5);
    }

    // From the page's narrowest width (beside the shell's side menu) up, the search shows its whole
    // hint and every header button its whole label, dates picked and the clear button shown.
    void headerShowsWhole_data()
    {
        QTest::addColumn<int>("width");
        // Each width becomes a row named after its number, so a failure names the width at which
        // the header was cut.
        for (const int width : {550, 800, 950, 1200})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void headerShowsWhole()
    {
        QFETCH(int, width);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ResumesScreen screen;
        screen.window()->resize(width, 700);
        QTRY_VERIFY(screen.settled());
        // Both bounds are picked so that the header is at its fullest: two written dates on the
        // buttons and the clear button taking its own room.
        screen.pickOnWheels(QStringLiteral("dateDebutButton"), QDate(2024, 11, 10));
        QTRY_VERIFY(screen.settled());
        screen.pickOnWheels(QStringLiteral("dateFinButton"), QDate(2024, 11, 28));
        QTRY_VERIFY(screen.settled());
        // Qt lays widgets out through posted events, so nothing is measured until these have been
        // handled.
        PageDriver::settle();
        auto* search = screen.find<QLineEdit>(QStringLiteral("searchField"));
        QVERIFY(showsWhole(search, search->placeholderText()));
        // Just the header's own buttons are gathered; one nested in another widget, such as an
        // input field, would not belong in this list.
        const QList<QAbstractButton*> buttons =
            screen.find<QWidget>(QStringLiteral("resumesHeader"))
                ->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        // The fixed count keeps the loop below from passing because buttons were not found. A
        // button added to the header has to be counted here.
        QCOMPARE(buttons.size(), 5);
        for (const QAbstractButton* button : buttons)
            QVERIFY2(button->isVisible() && showsWhole(button), qPrintable(button->objectName()));
        // The empty range's labels too.
        screen.click(QStringLiteral("clearDatesButton"));
        QTRY_VERIFY(screen.settled());
        PageDriver::settle();
        // The pointers gathered earlier are used again, so the page must hide the clear button,
        // not delete it. Hidden buttons are passed over, as they have no text on screen to cut.
        for (const QAbstractButton* button : buttons)
            QVERIFY2(button->isHidden() || showsWhole(button), qPrintable(button->objectName()));
    }

    // --- deletion ---

    void deletesAfterConfirmation()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        QTRY_COMPARE(screen.page->filteredResumes().size(), 52);
        // A copy, because the reload after the deletion replaces the list it comes from.
        const committee::ResumeCulte first = screen.page->filteredResumes().first();
        // The first delete button is taken to belong to the first record; the sentence in the
        // alert, which quotes that record's day and theme, then proves it.
        screen.click(QStringLiteral("supprimerResume"));
        auto* alert = qobject_cast<core::ui::AlertCard*>(screen.dialog()->content());
        QVERIFY(alert);
        // The sentence is looked for among the alert's labels by its full text, so the test does
        // not depend on which label carries it.
        bool worded = false;
        for (QLabel* label : alert->findChildren<QLabel*>())
            worded = worded || label->text() ==
                                   QStringLiteral("Voulez-vous vraiment supprimer le résumé du culte du ") +
                                       first.dateText() + QStringLiteral(" sur le thème \"") + first.theme +
                                       QStringLiteral("\" ? Cette action est irréversible.");
        QVERIFY(worded);
        // The last button is the one that confirms.
        QTest::mouseClick(alert->buttons().last(), Qt::LeftButton);
        const auto request = env.waitForRequest(kSupprimer);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("DELETE"));
        // The id travels in the query string and the body stays empty. The optional can be
        // dereferenced because a card has a delete button only if its record has an id.
        QCOMPARE(request->rawQuery, QByteArray("id=") + QByteArray::number(*first.ID_RESUME_CULTE));
        QVERIFY(request->body.isEmpty());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Résumé supprimé avec succès.")));
        // The list is loaded again after the deletion, independently of the snackbar, so the new
        // count is waited for: 52 - 1 = 51.
        QTRY_COMPARE(screen.page->filteredResumes().size(), 51);
    }

    void deleteFailuresAreWorded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // With neither a message nor an error in the reply, the page puts its own words after the
        // usual head.
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Erreur lors de la suppression : Réponse API inattendue.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Non"})")
                                 << QStringLiteral("Erreur lors de la suppression : Non");
        // A `message` that is no text says nothing: the error, else the page's text, stands in.
        QTest::newRow("refused, message a number")
            << 200 << QByteArray(R"({"success":false,"message":5})")
            << QStringLiteral("Erreur lors de la suppression : Réponse API inattendue.");
        QTest::newRow("refused, message a number, error")
            << 200 << QByteArray(R"({"success":false,"message":5,"error":"Non"})")
            << QStringLiteral("Erreur lors de la suppression : Non");
        // A bad status has a sentence of its own, which names the code and leaves out the head
        // used for refusals.
        QTest::newRow("status") << 500 << QByteArray("{}")
                                << QStringLiteral("Impossible de se connecter au serveur. Code: 500");
    }
    void deleteFailuresAreWorded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + summaryObject(7, "2024-03-10", "Paix") + "]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("supprimerResume"));
        auto* alert = qobject_cast<core::ui::AlertCard*>(screen.dialog()->content());
        env.server().scriptNext(kSupprimer, ScriptedReply::respond(status, body));
        // Taken before the click, so that a reload caused by the failed deletion would show as a
        // higher number.
        const int loads = env.requestCount(kListe);
        QTest::mouseClick(alert->buttons().last(), Qt::LeftButton);
        // The snackbar marks the end of the deletion attempt. The count of loads says nothing
        // before that.
        QVERIFY(screen.waitForSnackbar(text));
        // Only a confirmed deletion reloads.
        QCOMPARE(env.requestCount(kListe), loads);
        QCOMPARE(screen.page->filteredResumes().size(), 1);
    }

    void summaryWithoutIdOffersNoDeleteOrEdit()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The record has a day and a theme but no id, so it can be shown but not addressed on the
        // server.
        env.server().scriptNext(kListe,
                                ScriptedReply::respond(200, R"([{"date_culte":"2024-03-10","theme":"T"}])"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        // The card has to be there first; without it, the two missing buttons would prove nothing.
        QCOMPARE(screen.page->filteredResumes().size(), 1);
        QVERIFY(!screen.find<QToolButton>(QStringLiteral("supprimerResume")));
        QVERIFY(!screen.find<QToolButton>(QStringLiteral("modifierResume")));
    }

    void longSummaryIsCutAtFiveLines()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // 28 characters repeated 80 times make 2240, far more than five lines can hold at the
        // width measured below.
        const QString longText = QStringLiteral("Que la paix soit avec vous. ").repeated(80);
        env.server().scriptNext(kListe, ScriptedReply::respond(200, QStringLiteral(R"([{"ID_RESUME_CULTE":1,)"
                                                                                   R"("resumer":"%1"},)"
                                                                                   R"({"ID_RESUME_CULTE":2,)"
                                                                                   R"("resumer":"Court"}])")
                                                                        .arg(longText)
                                                                        .toUtf8()));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        const QList<QWidget*> texts = screen.findAll<QWidget>(QStringLiteral("cardResume"));
        QCOMPARE(texts.size(), 2);
        const int line = texts.first()->fontMetrics().lineSpacing();
        // heightForWidth() asks for the height at a given width, so the result does not depend on
        // the window. Exact multiples of the line spacing also show that the text widget adds no
        // margin of its own; extra padding there would fail both checks.
        QCOMPARE(texts.first()->heightForWidth(500), 5 * line);
        QCOMPARE(texts.last()->heightForWidth(500), line);
    }

    // An unbroken word longer than the card (an address, a reference) wraps inside the word, in the
    // four lines and in the summary: nothing runs past the card's edge or is cut mid-letter, at the
    // room beside the menu of an 800 px window and of a 1400 px one.
    void longWordsWrapInsideTheirCard_data()
    {
        // The sizes are those of the page, not of the window each row is named after. They are 250
        // less in width and 56 less in height: 800 - 250 = 550 and 600 - 56 = 544, and likewise
        // 1150 and 844 for the larger one.
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(550, 544);
        QTest::newRow("1400x900") << QSize(1150, 844);
    }

    void longWordsWrapInsideTheirCard()
    {
        QFETCH(QSize, size);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The 300 letters in a row offer no place to wrap, and "m" is a wide letter, so the word
        // is longer than a line at both sizes.
        const QString word = QStringLiteral("https://exemple.org/") + QString(300, QLatin1Char('m'));
        // arg() replaces each %1 it finds, so a single call puts the word in all six places, the
        // summary among them.
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, QStringLiteral(R"([{"ID_RESUME_CULTE":1,)"
                                                               R"("date_culte":"2024-03-10",)"
                                                               R"("theme":"%1","dirigeant":"%1",)"
                                                               R"("predicateur":"%1","jour":"%1",)"
                                                               R"("passage_biliques":"%1",)"
                                                               R"("resumer":"Voir %1 fin"}])")
                                                    .arg(word)
                                                    .toUtf8()));
        ResumesScreen screen;
        screen.window()->resize(size);
        QTRY_VERIFY(screen.settled());
        // The card is measured only after the resize and the new rows have been laid out.
        PageDriver::settle();
        auto* card = screen.find<QWidget>(QStringLiteral("resumeCard"));
        QVERIFY(card);
        QVERIFY2(labelsPastTheirCard(card).isEmpty(), qPrintable(labelsPastTheirCard(card).join(u'\n')));
        QVERIFY(textsCutWithoutEllipsis(card).isEmpty());
        auto* summary = card->findChild<QWidget*>(QStringLiteral("cardResume"));
        QVERIFY(summary);
        // The summary may sit in nested widgets, so its corner is first mapped to the card's
        // coordinates. QRect::right() is the last pixel inside the rectangle, hence strictly less
        // than the width.
        const QRect inCard(summary->mapTo(card, QPoint(0, 0)), summary->size());
        QVERIFY(inCard.right() < card->width());
        // The word takes several lines of its own, between "Voir" and "fin", five at most.
        const QFontMetrics metrics(summary->font());
        // The height is a whole number of line spacings, so the division gives the number of
        // lines: at a spacing of 17, a height of 85 means 5.
        const int lines = summary->heightForWidth(summary->width()) / metrics.lineSpacing();
        QVERIFY2(lines >= 4 && lines <= 5, qPrintable(QString::number(lines)));
    }

    // A card tells which service it is when clicked; its details button does the same from the
    // keyboard, on a card without an id too (which offers no edit or delete).
    void aCardTellsItsServiceByClickOrKeyboard()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, R"([{"date_culte":"2024-03-10",)"
                                                                    R"("resumer":"Un"}])"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        PageDriver::settle();
        // The record has no id, so this card is one of those without a delete button, and its
        // details button still has to work.
        QVERIFY(!screen.find<QAbstractButton>(QStringLiteral("supprimerResume")));
        auto* details = screen.find<QAbstractButton>(QStringLiteral("detailsResume"));
        QVERIFY(details);
        QCOMPARE(details->accessibleName(), QStringLiteral("Détails du culte"));
        // The button must be reachable with the Tab key; setFocus() alone would not show that.
        QVERIFY(details->focusPolicy() & Qt::TabFocus);
        details->setFocus(Qt::TabFocusReason);
        QTest::keyClick(details, Qt::Key_Return);
        QVERIFY(screen.waitForSnackbarStartingWith(QStringLiteral("Détails du culte du ")));
        // Kept so that the click further down can be held to exactly the same sentence.
        const QString told = screen.snackbar();
        QVERIFY(told.contains(QStringLiteral("2024")));
        // Hidden before the click, or the second wait would be met by the first message still on
        // screen.
        screen.snackbars()->hideCurrent();
        // A position is given because the click would otherwise land in the middle of the card.
        QTest::mouseClick(screen.find<QWidget>(QStringLiteral("resumeCard")), Qt::LeftButton, {},
                          QPoint(30, 30));
        QVERIFY(screen.waitForSnackbar(told));
    }

    // Two services of one day: a screen reader tells each card's actions apart from the other's by
    // what the service was, not by its day alone.
    void actionsOfTwoServicesOfOneDayReadApart()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe,
            ScriptedReply::respond(200, R"([{"ID_RESUME_CULTE":1,"date_culte":"2024-03-10",)"
                                        R"("theme":"La foi","predicateur":"Paul","resumer":"Un"},)"
                                        R"({"ID_RESUME_CULTE":2,"date_culte":"2024-03-10",)"
                                        R"("theme":"Espérance","predicateur":"Ruth","resumer":"Deux"}])"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        PageDriver::settle();
        // The three actions are checked one by one, since each button carries its own texts for
        // the reader.
        for (const QString& action : {QStringLiteral("detailsResume"), QStringLiteral("modifierResume"),
                                      QStringLiteral("supprimerResume")}) {
            const QList<QAbstractButton*> buttons = screen.findAll<QAbstractButton>(action);
            QCOMPARE(buttons.size(), 2);
            QStringList said;
            for (QAbstractButton* button : buttons) {
                // Asked through the accessibility interface, as a screen reader does, so texts
                // that a widget supplies by itself count as well.
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
                QVERIFY(reader);
                // Name and description are judged together, because either one may carry what
                // tells the services apart. The day has to be in both cards' texts, yet something
                // besides the day must make them differ.
                said.append(reader->text(QAccessible::Name) + QStringLiteral(" | ") +
                            reader->text(QAccessible::Description));
                QVERIFY2(said.last().contains(QStringLiteral("10/03/2024")), qPrintable(said.last()));
            }
            QVERIFY2(said.first() != said.last(), qPrintable(said.first()));
        }
    }

    // The summary's own line breaks show on its card, as in the form and the report.
    void summaryCardKeepsItsLines()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // In a raw string literal \n stays a backslash and a letter, so it is the JSON parser that
        // turns it into a line break.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, R"([{"ID_RESUME_CULTE":1,)"
                                                                    R"("resumer":"Ligne une\nLigne deux"},)"
                                                                    R"({"ID_RESUME_CULTE":2,)"
                                                                    R"("resumer":"Un\r\nDeux\n\nQuatre"}])"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        const QList<QWidget*> texts = screen.findAll<QWidget>(QStringLiteral("cardResume"));
        QCOMPARE(texts.size(), 2);
        const int line = texts.first()->fontMetrics().lineSpacing();
        // In the second text the \r\n counts as one break and the empty line keeps its height:
        // "Un", "Deux", a blank line and "Quatre" make four lines, against two for the first.
        QList<int> heights{texts.at(0)->heightForWidth(500), texts.at(1)->heightForWidth(500)};
        // Sorted, so the check does not depend on the order in which the cards are found.
        std::sort(heights.begin(), heights.end());
        QCOMPARE(heights, (QList<int>{2 * line, 4 * line}));
    }

    // --- the stand-in ---

    void standinRefusesBadSummaries_data()
    {
        // Here the test server itself is under test. The page tests rely on it to turn bad forms
        // away; if it took them, a page sending a wrong key or day could still appear to work.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("withTheme");
        QTest::addColumn<int>("status");
        // Except for the missing theme, these are refused with status 200 and `success` false, so
        // a caller has to read the body and not just the status. A theme of two blanks is present
        // but refused; a theme left out altogether gives 400.
        QTest::newRow("save, impossible day") << kEnregistrer << "2024-02-31"
                                              << "T" << true << 200;
        QTest::newRow("save, day as shown") << kEnregistrer << "10/03/2024"
                                            << "T" << true << 200;
        QTest::newRow("save, blank theme") << kEnregistrer << "2024-03-10"
                                           << "  " << true << 200;
        QTest::newRow("save, no theme") << kEnregistrer << "2024-03-10"
                                        << "" << false << 400;
        QTest::newRow("change, impossible day") << kModifier << "2024-13-01"
                                                << "T" << true << 200;
    }
    void standinRefusesBadSummaries()
    {
        QFETCH(QString, path);
        QFETCH(QString, date);
        QFETCH(QString, theme);
        QFETCH(bool, withTheme);
        QFETCH(int, status);
        TestEnv env(true);
        // Saving and changing take different keys. A save carries jour, passages_bibliques, resume
        // and nom_eglise; a change carries id, passage_biliques and resumer.
        const bool save = path == kEnregistrer;
        core::Fields fields;
        if (!save)
            fields.append({QStringLiteral("id"), QStringLiteral("1")});
        if (save)
            fields.append({QStringLiteral("jour"), QStringLiteral("dimanche")});
        fields.append({QStringLiteral("date_culte"), date});
        // The leader "X" is a marker: the loop at the end looks for it in the stored rows, which
        // shows whether a refused form got through after all.
        for (const char* key : {"dirigeant", "predicateur"})
            fields.append({QString::fromLatin1(key), QStringLiteral("X")});
        fields.append({save ? QStringLiteral("passages_bibliques") : QStringLiteral("passage_biliques"),
                       QStringLiteral("Jean 1")});
        // Leaving the key out is a different case from sending it blank, hence a column of its
        // own.
        if (withTheme)
            fields.append({QStringLiteral("theme"), theme});
        fields.append({save ? QStringLiteral("resume") : QStringLiteral("resumer"), QStringLiteral("R")});
        if (save)
            fields.append({QStringLiteral("nom_eglise"), kBethel});
        std::optional<core::Reply> reply;
        // The reply arrives later from the event loop, which QTRY_VERIFY keeps running. The
        // optional stays empty until then, so "no reply yet" cannot be mistaken for an empty one.
        env.backend().postForm(path, fields, &env.backend(), [&](const core::Reply& r) { reply = r; });
        QTRY_VERIFY(reply.has_value());
        QCOMPARE(reply->status.value_or(0), status);
        const QJsonObject answer = QJsonDocument::fromJson(reply->body).object();
        QCOMPARE(answer.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(answer.value(QStringLiteral("message")).isString());

        // Nothing was stored or changed.
        std::optional<core::Reply> list;
        // The list is fetched straight from the server, without a page that could filter the rows.
        env.backend().get(kListe, {{QStringLiteral("nom_eglise"), kBethel}}, &env.backend(),
                          [&](const core::Reply& r) { list = r; });
        QTRY_VERIFY(list.has_value());
        const QJsonArray rows = QJsonDocument::fromJson(list->body).array();
        // The count rules out an added row; the search for "X" below rules out a changed one.
        QCOMPARE(rows.size(), 52);
        for (const QJsonValue& row : rows)
            QVERIFY(row.toObject().value(QStringLiteral("dirigeant")).toString() != QStringLiteral("X"));
    }

    // --- the wheel picker and the typed date ---

    void parsesTypedDatesStrictly_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid QDate() marks a text that must be refused. The test turns the parser's empty
        // optional into the same value, so one comparison covers both outcomes.
        QTest::addColumn<QDate>("day");
        QTest::newRow("plain") << QStringLiteral("07/01/2024") << QDate(2024, 1, 7);
        QTest::newRow("leap day") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
        // A day that does not exist is refused and not carried over: 29/02/2023 must not become 1
        // March.
        QTest::newRow("no leap day") << QStringLiteral("29/02/2023") << QDate();
        QTest::newRow("no such day") << QStringLiteral("31/02/2024") << QDate();
        QTest::newRow("day zero") << QStringLiteral("00/01/2024") << QDate();
        QTest::newRow("month 13") << QStringLiteral("01/13/2024") << QDate();
        // Exactly two digits for day and month and four for the year are required; shorter forms
        // are refused even when the day they mean is clear.
        QTest::newRow("single digits") << QStringLiteral("7/1/2024") << QDate();
        QTest::newRow("two-digit year") << QStringLiteral("07/01/24") << QDate();
        QTest::newRow("text after the year") << QStringLiteral("07/01/2024x") << QDate();
        QTest::newRow("blank after the year") << QStringLiteral("07/01/2024 ") << QDate();
        QTest::newRow("dashes") << QStringLiteral("07-01-2024") << QDate();
        QTest::newRow("iso") << QStringLiteral("2024-01-07") << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void parsesTypedDatesStrictly()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        const std::optional<QDate> parsed = core::format::parseFrenchDate(text);
        QCOMPARE(parsed.value_or(QDate()), day);
    }

    void wheelPickerSpeaksFrench()
    {
        const QStringList days{"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
        // 4 March 2024 was a Monday, so adding 0 to 6 days runs through the week from "lundi" to
        // "dimanche".
        for (int i = 0; i < 7; ++i)
            QCOMPARE(core::format::frenchWeekday(QDate(2024, 3, 4).addDays(i)), days.at(i));

        core::ui::DatePickerOptions options;
        options.wheel = true;
        // The range starts on the first day of a year but ends in mid-June, so the last year
        // offers fewer months than the others.
        options.firstDate = QDate(2000, 1, 1);
        options.lastDate = QDate(2025, 6, 15);
        options.initialDate = QDate(2024, 3, 10);
        core::ui::WheelDatePicker picker(options);
        QCOMPARE(picker.headerText(), QStringLiteral("dimanche 10 mars 2024"));
        // The values a wheel offers; the blank rows around them only let the ends reach the middle row.
        const auto offered = [](const QListWidget* wheel) {
            QStringList values;
            for (int row = 0; row < wheel->count(); ++row) {
                // The blank rows are told apart by not being enabled, not by their text.
                if (wheel->item(row)->flags() & Qt::ItemIsEnabled)
                    values.append(wheel->item(row)->text());
            }
            return values;
        };
        QCOMPARE(offered(picker.monthWheel()),
                 QStringList({"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août",
                              "septembre", "octobre", "novembre", "décembre"}));
        QCOMPARE(offered(picker.yearWheel()).constFirst(), QStringLiteral("2000"));
        QCOMPARE(offered(picker.yearWheel()).constLast(), QStringLiteral("2025"));
        // The wheels start on the initial date, so the month wheel already rests on March.
        QCOMPARE(picker.monthWheel()->currentItem()->text(), QStringLiteral("mars"));

        // Turning the month wheel keeps the day inside the new month; the range holds at both ends.
        picker.setDate(QDate(2024, 1, 31));
        // Changing the current item has the same effect as turning the wheel: the picker takes the
        // new month and adjusts the day.
        picker.monthWheel()->setCurrentItem(
            picker.monthWheel()->findItems(QStringLiteral("février"), Qt::MatchExactly).constFirst());
        // February has no 31st, so the day is cut to the last one, the 29th in 2024. Carrying the
        // two extra days over would have given 2 March.
        QCOMPARE(picker.selectedDate(), QDate(2024, 2, 29));
        QCOMPARE(picker.headerText(), QStringLiteral("jeudi 29 février 2024"));
        // A day before the range becomes the first day itself, 1 January 2000, and does not keep
        // its own day and month as 5 May 2000 would. The upper end works alike: 2030 becomes 15
        // June 2025.
        picker.setDate(QDate(1999, 5, 5));
        QCOMPARE(picker.selectedDate(), QDate(2000, 1, 1));
        picker.setDate(QDate(2030, 1, 1));
        QCOMPARE(picker.selectedDate(), QDate(2025, 6, 15));
        QCOMPARE(offered(picker.monthWheel()).size(), 6); // janvier to juin of the last year

        // Scrolling the last year into the middle row and letting the wheel rest chooses it.
        picker.show();
        // Back to 2024, so that the 2025 expected below can come from nothing but the scrolling.
        picker.setDate(QDate(2024, 3, 10));
        QListWidget* years = picker.yearWheel();
        // The scroll bar is moved without touching the current item. The picker chooses the year
        // on its own once the wheel is at rest, so the result is waited for.
        years->verticalScrollBar()->setValue(years->verticalScrollBar()->maximum());
        QTRY_COMPARE(picker.selectedDate().year(), 2025);
        QCOMPARE(years->currentItem()->text(), QStringLiteral("2025"));
        // The chosen year must also be the one seen in the middle. For the last year that works
        // because of the blank rows below it.
        QCOMPARE(years->itemAt(years->viewport()->rect().center()), years->currentItem());
    }

    // --- the entry form ---

    // In the smallest window the program is used in, the entry and change forms fit whole, their
    // title bar and close button in sight; their fields scroll.
    void formsFitTheSmallestWindow()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // One record with an id is needed, since the change form is opened from a card.
        env.server().scriptNext(kListe,
                                ScriptedReply::respond(200, "[" + summaryObject(1, "2024-03-10", "A") + "]"));
        ResumesScreen screen;
        screen.window()->resize(800, 600);
        QTRY_VERIFY(screen.settled());
        QTRY_COMPARE(screen.page->filteredResumes().size(), 1);
        for (const QString& opener : {QStringLiteral("ajouterButton"), QStringLiteral("modifierResume")}) {
            screen.click(opener);
            QVERIFY(screen.dialog());
            PageDriver::settle();
            QWidget* form = screen.dialog()->content();
            // The form's own position is relative to its parent, so it is mapped to the window
            // before the test asks whether the window contains it whole.
            const QRect onWindow(form->mapTo(screen.window(), QPoint(0, 0)), form->size());
            QVERIFY2(screen.window()->rect().contains(onWindow), qPrintable(opener));
            // The first form must be gone before the second is opened, or dialog() could return
            // the old one.
            screen.leave(QStringLiteral("fermerButton"));
            QTRY_VERIFY(!screen.dialog());
        }
    }

    void savesNewSummaryWithItsOwnKeys()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Only the first load is scripted. The save and the reload after it are answered by the
        // server's own store, so the single row at the end shows that the summary was stored.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        QVERIFY(screen.find<committee::NouveauResumeCulte>());

        // Nothing typed: each field says so, and nothing is sent.
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerButton"));
        QCOMPARE(screen.field(QStringLiteral("dateField"))->errorText(),
                 QStringLiteral("Veuillez saisir la date du culte."));
        QCOMPARE(screen.field(QStringLiteral("dirigeantField"))->errorText(),
                 QStringLiteral("Ce champ est essentiel."));
        // This text has the right shape but names no real day. It gets the message about the
        // format, not the one about a missing date.
        screen.field(QStringLiteral("dateField"))->setText(QStringLiteral("31/02/2024"));
        screen.click(QStringLiteral("enregistrerButton"));
        QCOMPARE(screen.field(QStringLiteral("dateField"))->errorText(),
                 QStringLiteral("Format de date invalide (JJ/MM/AAAA)."));
        QCOMPARE(env.requestsStarted(), before);

        screen.field(QStringLiteral("dateField"))->setText(QStringLiteral("07/01/2024"));
        // Typing sets the form's date just as picking does; no confirmation is needed in between.
        QCOMPARE(screen.find<committee::NouveauResumeCulte>()->selectedDate(), QDate(2024, 1, 7));
        // The blanks around the name are sent as typed; the expected form below has them too.
        screen.field(QStringLiteral("dirigeantField"))->setText(QStringLiteral("  Frère Kossi "));
        screen.field(QStringLiteral("predicateurField"))->setText(QStringLiteral("Pasteur Edem"));
        screen.field(QStringLiteral("passageField"))->setText(QStringLiteral("Jean 3:16"));
        // An "&" that was not encoded would end the field early, leaving the theme as "Amour ".
        screen.field(QStringLiteral("themeField"))->setText(QStringLiteral("Amour & grâce"));
        screen.field(QStringLiteral("resumeField"))->setText(QStringLiteral("Dieu a tant aimé le monde."));
        screen.click(QStringLiteral("enregistrerButton"));
        const auto request = env.waitForRequest(kEnregistrer);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        // Keys, values and order are all compared, so a field added to the form has to be added
        // here. `jour` is typed nowhere: 7 January 2024 is a Sunday, and the form derives
        // "dimanche" from the date.
        const QList<QPair<QString, QString>> expected{
            {"jour", "dimanche"},
            {"date_culte", "2024-01-07"},
            {"dirigeant", "  Frère Kossi "},
            {"predicateur", "Pasteur Edem"},
            {"passages_bibliques", "Jean 3:16"},
            {"theme", "Amour & grâce"},
            {"resume", "Dieu a tant aimé le monde."},
            {"nom_eglise", kBethel},
        };
        QCOMPARE(request->form, expected);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Résumé de culte ajouté avec succès!")));
        // A successful save closes the form, after which the list loads again to show the new row.
        QVERIFY(!screen.find<committee::NouveauResumeCulte>());
        QTRY_COMPARE(screen.page->filteredResumes().size(), 1);
        QCOMPARE(screen.page->filteredResumes().first().jour, QStringLiteral("dimanche"));
    }

    void entryFormRefusalsKeepTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The accent matters: "avec succes" does not pass for the wording of success, so the save
        // is reported as failed with the server's own message.
        QTest::newRow("no accent") << 200 << QByteArray(R"({"message":"Enregistré avec succes"})")
                                   << QStringLiteral(
                                          "Erreur lors de l'enregistrement : Enregistré avec succes");
        // `success` true is not enough for this form; without a message the save counts as failed.
        QTest::newRow("no message") << 200 << QByteArray(R"({"success":true})")
                                    << QStringLiteral(
                                           "Erreur lors de l'enregistrement : Réponse API inattendue.");
        // A reply that says it failed is a failure, whatever its message reads like.
        QTest::newRow("success false")
            << 200 << QByteArray(R"({"success":false,"message":"Refusé, pas avec succès"})")
            << QStringLiteral("Erreur lors de l'enregistrement : Refusé, pas avec succès");
        // The `error` key makes the save a failure, yet the text shown is the `message`.
        QTest::newRow("an error beside the message")
            << 200 << QByteArray(R"({"error":"Date en double","message":"Résumé enregistré avec succès"})")
            << QStringLiteral("Erreur lors de l'enregistrement : Résumé enregistré avec succès");
        // 201 is a success in HTTP, but this form treats it like any other unexpected status and
        // ignores the good message in the body.
        QTest::newRow("201") << 201 << QByteArray(R"({"message":"Résumé enregistré avec succès"})")
                             << QStringLiteral("Impossible de se connecter au serveur. Code: 201");
        QTest::newRow("refused saying nothing")
            << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Erreur lors de l'enregistrement : Réponse API inattendue.");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>")
                                  << QStringLiteral("Une erreur inattendue est survenue: Réponse du serveur "
                                                    "invalide : ce n'est pas du JSON.");
        // In this table status 0 means that the connection is dropped; there is no separate column
        // for it.
        QTest::newRow("dropped") << 0 << QByteArray() << core::droppedWriteText();
    }
    void entryFormRefusalsKeepTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        // A day picked on the wheels lands in the field as dd/MM/yyyy.
        screen.pickOnWheels(QStringLiteral("dateFieldEdit"), QDate(2024, 3, 10));
        QCOMPARE(screen.field(QStringLiteral("dateField"))->text(), QStringLiteral("10/03/2024"));
        // The fields checked on saving are filled, so the form is really sent and the refusal
        // comes from the server.
        for (const char* name :
             {"dirigeantField", "predicateurField", "passageField", "themeField", "resumeField"})
            screen.field(QString::fromLatin1(name))->setText(QStringLiteral("x"));
        env.server().scriptNext(kEnregistrer,
                                status == 0 ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(screen.waitForSnackbar(text));
        // The form stays open with its texts, so the user can try again without typing them anew.
        QVERIFY(screen.find<committee::NouveauResumeCulte>());
        QCOMPARE(screen.field(QStringLiteral("themeField"))->text(), QStringLiteral("x"));
        // The busy state may end a little after the snackbar appears, so it is waited for. A form
        // that stayed busy could not be sent again.
        QTRY_VERIFY(!screen.find<committee::NouveauResumeCulte>()->isBusy());
    }

    void entryFormWithoutChurchCannotSave()
    {
        TestEnv env;
        // A user is signed in, but with no church name; the form cannot save without one, as it is
        // sent with the summary.
        env.signIn(QString(), QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The form is opened as a page of its own, because without a church the list page would
        // already stop at its error view.
        PageDriver driver(new committee::NouveauResumeCulte);
        auto* save = driver.find<QPushButton>(QStringLiteral("enregistrerButton"));
        // The button itself gives the reason it is disabled; the snackbar adds what to do about
        // it.
        QTRY_COMPARE(save->text(), QStringLiteral("Nom église manquant"));
        QVERIFY(!save->isEnabled());
        QVERIFY(driver.waitForSnackbar(QStringLiteral(
            "Nom de l'église non disponible. Veuillez vérifier votre connexion ou vous reconnecter.")));
    }

    // --- the modification form ---

    void modifiesWithTheListKeys()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + summaryObject(9, "2023-03-05", "Paix") + "]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("modifierResume"));
        QVERIFY(screen.find<committee::ModifierResumeCulte>());
        QCOMPARE(screen.field(QStringLiteral("dateField"))->text(), QStringLiteral("05/03/2023"));
        // In this form the date changes through the picker alone, which has its own typing mode.
        // In the entry form the same field takes typed text.
        QVERIFY(screen.field(QStringLiteral("dateField"))->lineEdit()->isReadOnly());

        // An emptied field stops the save before anything is sent.
        screen.field(QStringLiteral("dirigeantField"))->setText(QString());
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("validerButton"));
        QCOMPARE(screen.field(QStringLiteral("dirigeantField"))->errorText(),
                 QStringLiteral("Veuillez entrer le nom du dirigeant"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Veuillez remplir tous les champs obligatoires.")));
        // The check of the fields comes before the network: neither the change nor another load
        // was started.
        QCOMPARE(env.requestsStarted(), before);

        screen.field(QStringLiteral("dirigeantField"))->setText(QStringLiteral(" Sœur Afi "));
        // Here `success` true is enough, whereas the entry form reports the same body as a failure
        // for lack of a message.
        env.server().scriptNext(kModifier, ScriptedReply::respond(200, R"({"success":true})"));
        screen.click(QStringLiteral("validerButton"));
        const auto request = env.waitForRequest(kModifier);
        QVERIFY(request);
        // The change uses the keys of the list, passage_biliques and resumer, and sends neither
        // the weekday nor the church. Fields left untouched go out with the values they were
        // loaded with, and the day returns to year-month-day form.
        const QList<QPair<QString, QString>> expected{
            {"id", "9"},
            {"date_culte", "2023-03-05"},
            {"dirigeant", " Sœur Afi "},
            {"predicateur", "Pasteur Edem"},
            {"passage_biliques", "Jean 14:27"},
            {"theme", "Paix"},
            {"resumer", "Un résumé"},
        };
        QCOMPARE(request->form, expected);
        // Only "OK" of the success dialog closes the form, with true.
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("successOk")));
        QVERIFY(screen.find<committee::ModifierResumeCulte>());
        screen.click(QStringLiteral("successOk"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Résumé de culte modifié avec succès!")));
        QTRY_VERIFY(!screen.find<committee::ModifierResumeCulte>());
    }

    void modificationDateCanBeTypedInThePicker()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + summaryObject(9, "2023-03-05", "Paix") + "]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("modifierResume"));
        // The field is read-only, so a click on it opens the picker instead of starting to type.
        QTest::mouseClick(screen.field(QStringLiteral("dateField"))->lineEdit(), Qt::LeftButton);
        // The change form opens a DatePicker, which has a typing mode; the list and the entry form
        // open a WheelDatePicker.
        core::ui::DatePicker* picker = nullptr;
        QTRY_VERIFY((picker = screen.window()->findChild<core::ui::DatePicker*>()) != nullptr);
        // The picker starts on the record's own day, not on today.
        QCOMPARE(picker->selectedDate(), QDate(2023, 3, 5));
        QCOMPARE(picker->okButton()->text(), QStringLiteral("Confirmer"));

        QTest::mouseClick(picker->entryModeToggle(), Qt::LeftButton);
        QVERIFY(picker->isTypingMode());
        QCOMPARE(picker->entryField()->label(), QStringLiteral("Date du culte"));
        QCOMPARE(picker->entryField()->text(), QStringLiteral("05/03/2023"));
        // The first two are not valid typed dates: one names no real day, the other lacks its
        // leading zeros. The last two are real days outside the picker's range, so they get the
        // other message.
        const QList<QPair<QString, QString>> refused{{"31/02/2024", "Format non valide."},
                                                     {"7/1/2024", "Format non valide."},
                                                     {"02/01/2101", "Hors de portée."},
                                                     {"31/12/1999", "Hors de portée."}};
        // A refused text leaves the picker open and the form's date as it was, which is why the
        // same picker serves for each round.
        for (const auto& [typed, error] : refused) {
            picker->entryField()->setText(typed);
            QTest::mouseClick(picker->okButton(), Qt::LeftButton);
            QCOMPARE(picker->entryField()->errorText(), error);
            QCOMPARE(screen.field(QStringLiteral("dateField"))->text(), QStringLiteral("05/03/2023"));
        }
        picker->entryField()->setText(QStringLiteral("07/01/2024"));
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen.window()->findChild<core::ui::DatePicker*>());
        QCOMPARE(screen.field(QStringLiteral("dateField"))->text(), QStringLiteral("07/01/2024"));
    }

    void wheelPickerRisesFromTheBottom()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        QTest::mouseClick(screen.field(QStringLiteral("dateField"))->lineEdit(), Qt::LeftButton);
        core::ui::WheelDatePicker* picker = nullptr;
        QTRY_VERIFY((picker = screen.window()->findChild<core::ui::WheelDatePicker*>()) != nullptr);
        // Mapped to the window, because the picker's own coordinates say nothing about where it
        // stands in it.
        const QRect onWindow(picker->mapTo(screen.window(), QPoint(0, 0)), picker->size());
        // Both values are the last pixel row inside their rectangle, so equality means that the
        // picker touches the window's lower edge without running past it.
        QCOMPARE(onWindow.bottom(), screen.window()->rect().bottom());
        QCOMPARE(onWindow.width(), screen.window()->width());
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen.window()->findChild<core::ui::WheelDatePicker*>());
        // Cancelling leaves the field empty: the day the wheels stood on is not taken over.
        QCOMPARE(screen.field(QStringLiteral("dateField"))->text(), QString());
    }

    void modificationFailuresAreWorded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("drop");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Non"})")
                                 << QStringLiteral("Erreur lors de la mise à jour: Non") << false;
        QTest::newRow("refused saying nothing")
            << 200 << QByteArray(R"({"success":false})")
            << QStringLiteral("Erreur lors de la mise à jour: Réponse API inattendue.") << false;
        QTest::newRow("status") << 500 << QByteArray("{}")
                                << QStringLiteral("Erreur de connexion au serveur. Statut: 500") << false;
        QTest::newRow("not JSON")
            << 200 << QByteArray("<html>")
            << QStringLiteral("Erreur inattendue: Réponse du serveur invalide : ce n'est pas du JSON.")
            << false;
        // The same shared text as in the entry form, with no head of the page's own in front of
        // it.
        QTest::newRow("dropped") << 0 << QByteArray() << core::droppedWriteText() << true;
    }
    void modificationFailuresAreWorded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(bool, drop);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, "[" + summaryObject(9, "2023-03-05", "Paix") + "]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("modifierResume"));
        env.server().scriptNext(kModifier,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        // The loaded record already fills the required fields, so the form is sent as it stands.
        screen.click(QStringLiteral("validerButton"));
        QVERIFY(screen.waitForSnackbar(text));
        auto* form = screen.find<committee::ModifierResumeCulte>();
        // A failed change leaves the form open, and it must become usable again.
        QVERIFY(form);
        QTRY_VERIFY(!form->isBusy());
    }

    void summaryWithoutDateMustBeGivenOne()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // This record has an id, so it can be changed, but no day for the form to start from.
        env.server().scriptNext(kListe,
                                ScriptedReply::respond(200, R"([{"ID_RESUME_CULTE":4,"theme":"T"}])"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("modifierResume"));
        // An unknown day leaves the field blank; neither "N/A" nor today's date is put in its
        // place.
        QCOMPARE(screen.field(QStringLiteral("dateField"))->text(), QString());
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("validerButton"));
        // Without a day the form refuses to save, so a change cannot send an empty or invented
        // date.
        QCOMPARE(screen.field(QStringLiteral("dateField"))->errorText(),
                 QStringLiteral("Veuillez sélectionner une date"));
        QCOMPARE(env.requestsStarted(), before);
    }

    // --- the report ---

    void printsTheShownSummaries()
    {
        // Declared first so that it is in place before the page exists and is destroyed after it.
        // It counts the print dialogs and keeps the last PDF.
        ScopedPrinter printer;
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe,
            ScriptedReply::respond(200, "[" + summaryObject(1, "2024-03-17", "La paix du Christ") + "," +
                                            summaryObject(2, "2024-03-10", "Le bon berger") + "]"));
        ResumesScreen screen;
        QTRY_VERIFY(screen.settled());
        // The search leaves one of the two loaded rows, so the report shows whether printing
        // follows the filter or the whole list.
        screen.type(QStringLiteral("searchField"), QStringLiteral("paix"));
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        // The PDF is read once the page has finished its work, not as soon as the dialog is
        // counted.
        QTRY_VERIFY(!screen.page->isBusy());
        const QString text = pdfText(printer.lastPdf);
        QVERIFY2(text.contains(QStringLiteral("Liste des Résumés de Culte - ") + kBethel), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("La paix du Christ")));
        // These checks for absent texts come after the title has been found, so they cannot pass
        // merely because no text came out of the PDF.
        QVERIFY(!text.contains(QStringLiteral("Le bon berger")));
        QVERIFY(!text.contains(QStringLiteral("Période")));
        QVERIFY(text.contains(QStringLiteral("Total: 1 résumés")));

        // Only an end bound: the start reads as 01/01/2000.
        env.server().scriptNext(
            kListe,
            ScriptedReply::respond(200, "[" + summaryObject(1, "2024-03-17", "La paix du Christ") + "]"));
        screen.pickOnWheels(QStringLiteral("dateFinButton"), QDate(2024, 12, 31));
        QTRY_VERIFY(screen.settled());
        // The search for "paix" is still in force and the date range now applies as well; the row
        // satisfies both.
        QCOMPARE(screen.page->filteredResumes().size(), 1);
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 2);
        QTRY_VERIFY(!screen.page->isBusy());
        QVERIFY(pdfText(printer.lastPdf).contains(QStringLiteral("Période: 01/01/2000 - 31/12/2024")));

        // Nothing shown: nothing printed.
        screen.type(QStringLiteral("searchField"), QStringLiteral("zzz"));
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Aucun résumé de culte à imprimer.")));
        // Still two: the third click ended in the snackbar and opened no dialog.
        QCOMPARE(printer.dialogs, 2);
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SummariesTest)
#include "tst_summaries.moc"
