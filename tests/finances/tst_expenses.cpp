/*
 * Runs the expense category page, the expense list and their entry forms in a real main window
 * against a local test server, then checks what is shown and the exact bodies sent. A page test
 * creates the TestEnv, usually signs a church in, stores records or scripts replies, and only then
 * builds the screen, since opening a page reads its list. A request with no scripted reply is
 * answered by the server from its stored records. Tests that expect nothing to be sent compare a
 * request count taken before the action with the count after it. The report test reads the printed
 * PDF back as text.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/Depense.h"
#include "finances/ListeDepensesScreen.h"
#include "finances/ListeTypeDepenseScreen.h"
#include "finances/SaisieDepenseScreen.h"
#include "finances/SaisieTypeDepenseScreen.h"
#include "youth/ListeDepensesScreenYULMARO.h"

#include "core/backend/BackendClient.h"
#include "core/format/DateText.h"
#include "core/ui/AmountField.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/DatePicker.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/RecyclingList.h"
#include "core/ui/Theme.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using standin::ScriptedReply;

namespace {

const QString kBethel = QStringLiteral("Église Locale de Bethel");
const QString kListeTypes = QStringLiteral("lister_type_depense.php");
const QString kAjouterType = QStringLiteral("ajouter_type_depense.php");
const QString kListeDepenses = QStringLiteral("lister_depenses.php");

// Stores a record through the stand-in's own endpoint, as another client would have.
void seed(TestEnv& env, const QString& path, const QByteArray& json)
{
    // The check inside the callback returns from the callback alone when it fails. "done" then
    // stays false, so a refused record also fails the wait below instead of letting the caller go
    // on as if it were stored.
    bool done = false;
    QObject context;
    env.backend().postJson(path, json, &context, [&](const core::Reply& reply) {
        QVERIFY2(reply.text().contains(QStringLiteral("\"success\":true")), qPrintable(reply.text()));
        done = true;
    });
    QTRY_VERIFY(done);
}

// The name is placed in the JSON without escaping, so it must not contain a quote or a backslash.
// Blanks and accents are fine.
void seedType(TestEnv& env, const QString& libelle)
{
    seed(env, QStringLiteral("ajouter_type_depense.php"),
         QStringLiteral(R"({"libelle":"%1","eglise_locale":"%2"})").arg(libelle, kBethel).toUtf8());
}

// The comment comes before the type in the body but after it in the parameters, hence the order of
// the arguments to arg(). The values are not escaped. Passing them in one arg() call keeps a "%1"
// inside a value from being replaced in its turn.
void seedDepense(TestEnv& env, const QString& montant, const QString& date, const QString& type,
                 const QString& comment = QString())
{
    seed(
        env, QStringLiteral("ajouter_depense.php"),
        QStringLiteral(
            R"({"eglise_locale":"%1","montant":"%2","date_depense":"%3","commentaire":"%4","type_depense":"%5"})")
            .arg(kBethel, montant, date, comment, type)
            .toUtf8());
}

// Turns a printed PDF into one line of text with the pdftotext program, which must be installed.
// simplified() makes line breaks and no-break spaces into single plain spaces, so expected texts
// are written as "12 500,50 FCFA" with ordinary ones. If the file cannot be opened or the program
// does not start, the result is empty and the text checks of the caller fail.
QString pdfText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    // Closing writes out what is still buffered, so the program started next reads the complete
    // document.
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Opens any page type in a main window and keeps a typed pointer to it. The base class builds the
// window first, so top() is valid when the member is set. The window holds the page, and the
// pointer is good only while this object lives.
template <typename Page> struct Screen : PageDriver {
    Page* page;
    Screen() : PageDriver(std::make_unique<app::MainWindow>(new Page)), page(qobject_cast<Page*>(top())) {}
};

struct TypesScreen : Screen<finances::ListeTypeDepenseScreen> {
    // Opens the entry form by the floating button, once the form has read the session church.
    bool openForm() const
    {
        click(QStringLiteral("addTypeFab"));
        // Waits with qWaitFor() and returns a bool because a failing QTRY_VERIFY here would leave
        // only this helper. The caller puts QVERIFY around openForm() and so stops the test
        // itself.
        if (!QTest::qWaitFor([&] { return find<finances::SaisieTypeDepenseScreen>() != nullptr; }))
            return false;
        PageDriver::settle();
        return true;
    }
    QStringList shown() const
    {
        // Sorted so that a test does not depend on the order of the cards. The sort goes by
        // character code, capitals before small letters and accents last: "LOYER mensuel",
        // "Loyer", "Électricité". Expected lists must be in that order too.
        QStringList names = texts(QStringLiteral("typeLibelle"));
        names.sort();
        return names;
    }
};

struct DepensesScreen : Screen<finances::ListeDepensesScreen> {};

} // namespace

class ExpensesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // A card shows an expense's day, whether the date comes alone or with a time; a date that names
    // no day, or none, shows "N/A".
    void expenseDayOnTheCard_data()
    {
        // The rows cover a day alone, a day whose time is dropped, a well-formed date that is not
        // in the calendar (30 February), a word and a missing key.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("day");
        QTest::newRow("a date alone") << QByteArray(R"({"dateDepense":"2024-03-05"})") << "05 mars 2024";
        QTest::newRow("a date and a time")
            << QByteArray(R"({"dateDepense":"2024-03-05 18:30:00"})") << "05 mars 2024";
        QTest::newRow("no such day") << QByteArray(R"({"dateDepense":"2024-02-30"})") << "N/A";
        QTest::newRow("not a date") << QByteArray(R"({"dateDepense":"hier"})") << "N/A";
        QTest::newRow("no date") << QByteArray("{}") << "N/A";
    }
    void expenseDayOnTheCard()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, day);
        // Goes through the JSON reading and the card's date function directly, so no window or
        // server is needed.
        QCOMPARE(
            finances::depenseCardDate(finances::Depense::fromJson(QJsonDocument::fromJson(json).object())),
            day);
    }

    // --- expense categories ---

    void categorySearch_data()
    {
        // An empty emptyText means that the row expects matches. The search ignores case and looks
        // inside the name: "LOYER M" finds "LOYER mensuel" but not "Loyer". It is not trimmed: "
        // loyer" finds nothing, since no stored name has a blank in front of that word.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("all") << QString() << QStringList{"LOYER mensuel", "Loyer", "Électricité"}
                             << QString();
        QTest::newRow("lower case") << "loyer" << QStringList{"LOYER mensuel", "Loyer"} << QString();
        QTest::newRow("upper case") << "LOYER M" << QStringList{"LOYER mensuel"} << QString();
        QTest::newRow("nothing") << "xyz" << QStringList{}
                                 << QStringLiteral("Aucun type de dépense trouvé pour \"xyz\".");
        QTest::newRow("spaces kept") << " loyer" << QStringList{}
                                     << QStringLiteral("Aucun type de dépense trouvé pour \" loyer\".");
    }

    void categorySearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QFETCH(QString, emptyText);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        for (const QString& name :
             {QStringLiteral("Loyer"), QStringLiteral("Électricité"), QStringLiteral("LOYER mensuel")})
            seedType(env, name);
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QCOMPARE(screen.page->typesDepense().size(), 3);
        // The result is compared straight after the text is set, so filtering has to happen at
        // once on the names already loaded, with no delay and no new request to wait for.
        screen.search()->setText(search);
        expected.sort();
        QCOMPARE(screen.shown(), expected);
        // A search without a match is not an empty list: the message quotes the search as typed,
        // the button offered for a list without categories stays hidden, and the floating button
        // remains.
        if (!emptyText.isEmpty()) {
            QCOMPARE(screen.empty(), emptyText);
            QVERIFY(screen.find<QPushButton>(QStringLiteral("ajouterTypeButton"))->isHidden());
            QVERIFY(screen.find<QPushButton>(QStringLiteral("addTypeFab"))->isVisible());
        }
    }

    void categoryWithoutNameShowsNa()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The record has an id but no name. "N/A" is only what the card displays, so searching for
        // "n" below must not find it.
        env.server().scriptNext(
            kListeTypes, ScriptedReply::respond(200, R"({"success":true,"types_depense":[{"id":7}]})"));
        TypesScreen screen;
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("N/A")});
        screen.search()->setText(QStringLiteral("n"));
        QCOMPARE(screen.shown(), QStringList{});
        // The id 7 goes as the text "7".
        screen.search()->clear();
        env.server().clearRequests();
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        // This path is not scripted, so the server answers from its records. Category 7 existed
        // only in the scripted list, hence the message that it cannot be found.
        const auto request = env.waitForRequest(QStringLiteral("supprimer_type_depense.php"));
        QVERIFY(request);
        QCOMPARE(request->body,
                 QStringLiteral(R"({"id_type_depense":"7","eglise_locale":"%1"})").arg(kBethel).toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Type de dépense introuvable.")));
    }

    void categoryEntryAndDelete()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QCOMPARE(screen.empty(), QStringLiteral("Aucun type de dépense enregistré."));

        // Blanks alone are refused before anything is sent.
        screen.click(QStringLiteral("addTypeFab"));
        QTRY_VERIFY(screen.find<finances::SaisieTypeDepenseScreen>());
        // Taken once the form is open, so the form's own opening cannot be counted as a request
        // sent by the refused save.
        const int before = env.requestsStarted();
        // Typed key by key, as a user would enter it. The three blanks reach the field, and it is
        // the check on saving that rejects them, both in the snackbar and under the field.
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->edit(),
                         QStringLiteral("   "));
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Veuillez saisir le libellé du type de dépense.")));
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->errorText(),
                 QStringLiteral("Le libellé ne peut pas être vide"));
        QCOMPARE(env.requestsStarted(), before);

        // The name goes as typed, blanks included; the dialog closes and the list reloads.
        screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))
            ->setText(QStringLiteral(" Sono "));
        screen.click(QStringLiteral("enregistrerButton"));
        const auto saved = env.waitForRequest(QStringLiteral("ajouter_type_depense.php"));
        QVERIFY(saved);
        QCOMPARE(saved->body,
                 QStringLiteral(R"({"libelle":" Sono ","eglise_locale":"%1"})").arg(kBethel).toUtf8());
        // The form has to be gone before the list is examined. The name then shows with its
        // blanks, which proves that neither the form nor the list trimmed it.
        QTRY_VERIFY(!screen.find<finances::SaisieTypeDepenseScreen>());
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral(" Sono ")});

        // Cancelling sends nothing; confirming deletes and reloads.
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.leave(QStringLiteral("annulerButton"));
        QTRY_VERIFY(!screen.dialog());
        // The dialog has closed by now, so a deletion wrongly sent by the cancel button would
        // already be counted.
        QCOMPARE(env.requestCount(QStringLiteral("supprimer_type_depense.php")), 0);
        PageDriver::settle();
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Type de dépense supprimé avec succès.")));
        QTRY_COMPARE(screen.shown(), QStringList{});
    }

    void categoryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // Four ways for a reading to fail: an error status, a "success" that is a number and not
        // true, a refusal with a message, and a body that is not JSON. A server message is shown
        // as it is, and without one the page uses its own general text.
        QTest::newRow("404") << 404 << QByteArray("{}") << QStringLiteral("Erreur serveur: 404");
        QTest::newRow("success 1") << 200 << QByteArray(R"({"success":1})")
                                   << QStringLiteral("Échec du chargement des types de dépense.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
                                 << QStringLiteral("Église inconnue");
        // Only the beginning of the text is given, because the parser's own description follows
        // it. That is why the checks compare with a prefix.
        QTest::newRow("not json") << 200 << QByteArray("oops")
                                  << QStringLiteral("Erreur réseau ou inattendue: ");
    }

    void categoryFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeTypes, ScriptedReply::respond(status, body));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QVERIFY2(screen.waitForSnackbarStartingWith(text), qPrintable(screen.snackbar()));
        // The failure stays on the page, with "Réessayer": it is no empty list.
        QVERIFY(screen.find<QLabel>(QStringLiteral("errorMessage"))->isVisible());
        QVERIFY2(screen.error().startsWith(text), qPrintable(screen.error()));
        QVERIFY(!screen.find<QLabel>(QStringLiteral("emptyMessage"))->isVisible());
        // Queued before the click so that the retry receives a good list. The single card expected
        // after it shows that the page leaves its error state by itself.
        env.server().scriptNext(kListeTypes,
                                ScriptedReply::respond(200, R"({"success":true,"types_depense":[{"id":1,)"
                                                            R"("libelle":"Loyer"}]})"));
        screen.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Loyer")});
    }

    // Only a category with an id can be deleted.
    void categoryWithoutIdOffersNoDelete()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // A null id, a missing id and an empty text all count as no id. Only D, with the number 4,
        // may have a bin.
        env.server().scriptNext(
            kListeTypes, ScriptedReply::respond(200, R"({"success":true,"types_depense":[)"
                                                     R"({"id":null,"libelle":"A"},{"libelle":"B"},)"
                                                     R"({"id":"","libelle":"C"},{"id":4,"libelle":"D"}]})"));
        TypesScreen screen;
        // The braces are wrapped in parentheses because the preprocessor would otherwise split the
        // macro's argument at their commas.
        QTRY_COMPARE(screen.shown(), (QStringList{QStringLiteral("A"), QStringLiteral("B"),
                                                  QStringLiteral("C"), QStringLiteral("D")}));
        const QList<QWidget*> bins = screen.findAll<QWidget>(QStringLiteral("supprimerType"));
        QCOMPARE(bins.size(), 1);
        // One bin alone would not show whose it is, so the test goes up to the bin's parent and
        // reads the name next to it.
        QCOMPARE(bins.first()->parentWidget()->findChild<QLabel*>(QStringLiteral("typeLibelle"))->text(),
                 QStringLiteral("D"));
    }

    void categoryWithoutChurch()
    {
        TestEnv env;
        TypesScreen screen;
        // With no church in the session the page warns and sends nothing. The usual text for an
        // empty list stays, without the error and retry used for a failed reading.
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter.")));
        QCOMPARE(env.requestCount(kListeTypes), 0);
        QCOMPARE(screen.empty(), QStringLiteral("Aucun type de dépense enregistré."));
    }

    // While the save runs the ring stands in the button's place and a second press sends nothing;
    // a refused save brings the button back with the text kept.
    void categorySaveSwapsButtonAndRing()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QVERIFY(screen.openForm());
        // The pointers are taken once and used to the end of the test, which holds because a
        // refused save keeps this same form open.
        auto* save = screen.find<QPushButton>(QStringLiteral("enregistrerButton"));
        auto* ring = screen.find<QWidget>(QStringLiteral("saveProgress"));
        QVERIFY(save->isVisible());
        QVERIFY(!ring->isVisible());

        // The first call sets what the answer will be and the second keeps it back until
        // release(). The test can so look at the form for as long as it needs while the save is
        // running.
        env.server().scriptNext(kAjouterType, ScriptedReply::respond(200, R"({"success":false})"));
        env.server().holdNext(kAjouterType);
        screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(QStringLiteral("Sono"));
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(env.waitForRequest(kAjouterType));
        QVERIFY(!save->isEnabled());
        // click() on a disabled button does nothing in Qt. The count of one request, checked after
        // settling, confirms that the second press sent nothing.
        save->click();
        QTRY_VERIFY(ring->isVisible() && !save->isVisible());
        QVERIFY(screen.find<finances::SaisieTypeDepenseScreen>()->isBusy());
        PageDriver::settle();
        QCOMPARE(env.requestCount(kAjouterType), 1);

        QVERIFY(env.server().release(kAjouterType));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Échec de l'ajout du type de dépense.")));
        QTRY_VERIFY(save->isVisible() && save->isEnabled() && !ring->isVisible());
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->text(),
                 QStringLiteral("Sono"));
    }

    // The add dialog takes the largest size its bounds and the window allow.
    void categoryDialogFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("dialog");
        // In a large window the dialog stops at 700 x 450. At 700 x 420 both sides give way,
        // leaving 80 px across (700 - 620) and 48 px down (420 - 372). The narrow window also
        // leaves 80 px across, but its dialog may be 640 px high, more than the 450 of the wide
        // one.
        QTest::newRow("wide") << QSize(1200, 800) << QSize(700, 450);
        QTest::newRow("wide, low") << QSize(700, 420) << QSize(620, 372);
        QTest::newRow("narrow") << QSize(500, 800) << QSize(420, 640);
    }

    void categoryDialogFollowsTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, dialog);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QVERIFY(screen.openForm());
        // The window is resized after the form has opened, so the dialog must follow a change and
        // not just take its size when it is shown.
        screen.window()->resize(window);
        QTRY_COMPARE(screen.find<finances::SaisieTypeDepenseScreen>()->size(), dialog);
    }

    // Above 600 px the list and the form use larger text; the form keeps what was typed when the
    // window crosses that width while it is open.
    void categoryPagesWidenWithTheWindow()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedType(env, QStringLiteral("Loyer"));
        TypesScreen screen;
        screen.window()->resize(500, 800);
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Loyer")});
        // Sizes from the narrow layout are kept as baselines. The test requires them to grow and
        // so does not depend on the exact sizes, apart from the 16 px that the field must exceed.
        const int narrowCard = screen.find<QLabel>(QStringLiteral("typeLibelle"))->font().pixelSize();
        QVERIFY(screen.openForm());
        auto* save = screen.find<QPushButton>(QStringLiteral("enregistrerButton"));
        const int narrowButton = save->font().pixelSize();
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->edit(),
                         QStringLiteral("Sono"));

        screen.window()->resize(1000, 800);
        // Waiting on the button's font shows that the wide layout has been applied before the
        // field and the card are examined. The pointer was taken in the narrow layout, so the
        // button must survive the change as the same object.
        QTRY_VERIFY(save->font().pixelSize() > narrowButton);
        auto* field = screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"));
        QCOMPARE(field->text(), QStringLiteral("Sono"));
        QVERIFY(field->edit()->font().pixelSize() > 16);
        QVERIFY(screen.find<QLabel>(QStringLiteral("typeLibelle"))->font().pixelSize() > narrowCard);
        env.server().clearRequests();
        // Saving shows that the text kept across the change of width is also what is sent, not
        // merely what is displayed.
        screen.click(QStringLiteral("enregistrerButton"));
        const auto saved = env.waitForRequest(kAjouterType);
        QVERIFY(saved);
        QCOMPARE(saved->body,
                 QStringLiteral(R"({"libelle":"Sono","eglise_locale":"%1"})").arg(kBethel).toUtf8());
    }

    // --- the expense form ---

    // The arrow before the title closes the form without saving what was filled in, and the list
    // does not reload.
    void expenseEntryBackClosesWithoutSaving()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedType(env, QStringLiteral("Loyer"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("addDepenseFab"));
        finances::SaisieDepenseScreen* form = nullptr;
        // The assignment is inside the macro so that the search is repeated until the form exists,
        // which leaves the pointer set for the lines that follow.
        QTRY_VERIFY((form = screen.find<finances::SaisieDepenseScreen>()) != nullptr);
        // The form is busy while it reads the categories. Waiting here keeps that request out of
        // the count taken before leaving.
        QTRY_VERIFY(!form->isBusy());
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->edit(),
                         QStringLiteral("2500"));
        auto* back = form->findChild<QToolButton*>(QStringLiteral("backButton"));
        QVERIFY(back);
        QCOMPARE(back->toolTip(), QStringLiteral("Retour"));
        const int sent = env.requestsStarted();
        screen.leave(QStringLiteral("backButton"));
        // An unchanged count covers both promises at once: no save was sent and the list behind
        // was not read again.
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(QStringLiteral("ajouter_depense.php")), 0);
        QTRY_VERIFY(!screen.find<finances::SaisieDepenseScreen>());
        QVERIFY(!screen.page->isLoading());
    }

    void expenseEntry()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedType(env, QStringLiteral("Loyer"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("addDepenseFab"));
        finances::SaisieDepenseScreen* form = nullptr;
        QTRY_VERIFY((form = screen.find<finances::SaisieDepenseScreen>()) != nullptr);
        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(form->typesDepense().size(), 1);
        const auto amount = screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"));

        // Saving the untouched form must mark both required fields in one go, not stop at the
        // first.
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        QCOMPARE(amount->errorText(), QStringLiteral("Veuillez entrer le montant de la dépense"));
        QCOMPARE(screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"))->errorText(),
                 QStringLiteral("Veuillez sélectionner un type de dépense"));
        // A lone comma can be typed, since it may begin the decimals, but it is not a number. The
        // error therefore changes from "missing" to "not valid".
        QTest::keyClicks(amount->edit(), QStringLiteral(","));
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        QCOMPARE(amount->errorText(), QStringLiteral("Veuillez entrer un nombre valide"));
        QCOMPARE(env.requestCount(QStringLiteral("ajouter_depense.php")), 0);

        amount->setText(QString());
        QTest::keyClicks(amount->edit(), QStringLiteral("2500,75"));
        // While typing, the field groups the thousands with a narrow no-break space and keeps the
        // comma. The body below has neither: "2500,75" is shown as "2 500,75" and sent as
        // "2500.75".
        QCOMPARE(amount->text(), QStringLiteral("2\u202F500,75"));
        auto* type = screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"));
        type->combo()->setCurrentIndex(type->combo()->findText(QStringLiteral("Loyer")));
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        const auto saved = env.waitForRequest(QStringLiteral("ajouter_depense.php"));
        QVERIFY(saved);
        QCOMPARE(
            saved->body,
            QStringLiteral(
                R"({"eglise_locale":"%1","montant":"2500.75","date_depense":"%2","commentaire":"","type_depense":"Loyer"})")
                .arg(kBethel, core::format::wireDate(QDate::currentDate()))
                .toUtf8());
        QTRY_VERIFY(!screen.find<finances::SaisieDepenseScreen>());
        // The list reloads with the expense, its centimes kept.
        QTRY_COMPARE(screen.page->depenses().size(), 1);
        // 2500.75 makes 250075 hundredths. The total is compared as money in whole hundredths, so
        // no rounding can hide a lost centime.
        QCOMPARE(screen.page->total(), core::format::Money::fromHundredths(250075));
    }

    // An amount that does not read stays as typed and is refused under the field, nothing sent: never
    // the digits left once the rest is dropped, never a third decimal cut off; a minus in front is
    // refused as a negative amount.
    void expenseAmountThatDoesNotReadIsNotSent_data()
    {
        // Dropping what does not read would turn these into other amounts: "1e9" into 19, "25-00"
        // into 2500, "2500,755" into 2500,75. The rows require a refusal instead.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const QString notANumber = QStringLiteral("Veuillez entrer un nombre valide");
        QTest::newRow("an exponent") << "1e9" << notANumber;
        QTest::newRow("a minus after") << "2500-" << notANumber;
        QTest::newRow("a minus inside") << "25-00" << notANumber;
        QTest::newRow("a third decimal") << "2500,755" << notANumber;
        QTest::newRow("a letter") << "25a00" << notANumber;
        QTest::newRow("a minus in front") << "-2500" << core::ui::belowZeroText();
    }
    void expenseAmountThatDoesNotReadIsNotSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedType(env, QStringLiteral("Loyer"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("addDepenseFab"));
        finances::SaisieDepenseScreen* form = nullptr;
        QTRY_VERIFY((form = screen.find<finances::SaisieDepenseScreen>()) != nullptr);
        QTRY_VERIFY(!form->isBusy());
        const auto amount = screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"));
        QTest::keyClicks(amount->edit(), typed);
        // The only stored category is chosen, so the amount is the one thing left that can stop
        // the save.
        screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"))->combo()->setCurrentIndex(0);
        const int started = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        QCOMPARE(amount->errorText(), refusal);
        // The field may have put its thousands separator into the text, so it is taken out before
        // the comparison. What remains must be what was typed, character for character.
        QCOMPARE(amount->text().remove(QChar(0x202F)), typed);
        // Gives a request that was wrongly started the time to appear before the counts are
        // compared.
        PageDriver::settle();
        QCOMPARE(env.requestsStarted(), started);
        QCOMPARE(env.requestCount(QStringLiteral("ajouter_depense.php")), 0);
    }

    void expenseEntryRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Montant refusé"})")
                                 << "Montant refusé";
        // "success" must be the JSON value true. The text "true" counts as a failure and, with no
        // message in the reply, brings up the form's own text.
        QTest::newRow("text true") << 200 << QByteArray(R"({"success":"true"})")
                                   << "Échec de l'ajout de la dépense.";
        QTest::newRow("500") << 500 << QByteArray("x") << "Erreur serveur";
    }

    void expenseEntryRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedType(env, QStringLiteral("Loyer"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("addDepenseFab"));
        finances::SaisieDepenseScreen* form = nullptr;
        QTRY_VERIFY((form = screen.find<finances::SaisieDepenseScreen>()) != nullptr);
        QTRY_VERIFY(!form->isBusy());
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->edit(),
                         QStringLiteral("150"));
        screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"))->combo()->setCurrentIndex(0);
        // One reply is scripted for the save path alone, so the categories read when the form
        // opened came from the server's records.
        env.server().scriptNext(QStringLiteral("ajouter_depense.php"), ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        QVERIFY(screen.waitForSnackbar(text));
        // The dialog stays open with what was typed.
        QTRY_VERIFY(!form->isBusy());
        // A refused save must not cost the user the input: the amount is still in the field and
        // the form is still open.
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(),
                 QStringLiteral("150"));
        QVERIFY(screen.find<finances::SaisieDepenseScreen>());
    }

    // An expense save that timed out may have been stored: the form says so and stays, and the list
    // behind is read again at once, so that what it shows can be checked; leaving the form reads it
    // once more.
    void timedOutExpenseSaveReadsTheListAgain_data()
    {
        // The same steps run for the two kinds of session, which differ in the page opened and in
        // the paths for the list, the categories and the save.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("save");
        QTest::newRow("local expenses")
            << QStringLiteral("ULMARO") << QStringLiteral("lister_depenses.php")
            << QStringLiteral("lister_type_depense.php") << QStringLiteral("ajouter_depense.php");
        QTest::newRow("youth expenses")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/lister_depensesYULMARO.php")
            << QStringLiteral("YULMARO/lister_type_depenseYULMARO.php")
            << QStringLiteral("YULMARO/ajouter_depenseYULMARO.php");
    }

    void timedOutExpenseSaveReadsTheListAgain()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, types);
        QFETCH(QString, save);
        TestEnv env;
        env.signIn(kBethel, admin, QStringLiteral("1"));
        // Both branches of ?: need a common type and the two page classes are different, so one of
        // them is cast to QWidget* explicitly.
        PageDriver screen(std::make_unique<app::MainWindow>(
            admin == QLatin1String("ULMARO") ? static_cast<QWidget*>(new finances::ListeDepensesScreen)
                                             : new youth::ListeDepensesScreenYULMARO));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        // The categories are scripted here rather than stored, so one reply serves both kinds of
        // session. It is queued after the list has finished reading and is taken when the form
        // opens.
        env.server().scriptNext(
            types,
            ScriptedReply::respond(200, R"({"success":true,"types_depense":[{"id":1,"libelle":"Loyer"}]})"));
        screen.click(QStringLiteral("addDepenseFab"));
        QTRY_VERIFY(screen.dialog());
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->edit(),
                         QStringLiteral("150"));
        screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"))->combo()->setCurrentIndex(0);
        // The baseline for the two later counts. If the list has been read once so far, the
        // time-out must bring it to 2 with the form still open, and closing the form to 3.
        const int listReads = env.requestCount(list);
        env.holdUntilTimeOut(save);
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        // A save that timed out is not sent again by itself, since the first one may have been
        // stored and a second would double the expense.
        QCOMPARE(env.requestCount(save), 1);
        QVERIFY(screen.dialog());
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
        // The reading caused by the time-out must be over before the form closes, so that the next
        // one is clearly due to the closing.
        QVERIFY(env.waitUntilQuiet());
        screen.dialog()->finish();
        QTRY_VERIFY(!screen.dialog());
        QTRY_COMPARE(env.requestCount(list), listReads + 2);
    }

    // --- the expense list ---

    void expenseListTotalsAndFilters()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // 12.75 + 1000.50 + 250 = 1263.25, or 126325 hundredths. The February record is the one
        // that drops out when the list starts on 1 March, which leaves 1250.50.
        seedDepense(env, QStringLiteral("12.75"), QStringLiteral("2024-02-28"), QStringLiteral("Eau"));
        seedDepense(env, QStringLiteral("1000.5"), QStringLiteral("2024-03-01"), QStringLiteral("Loyer"),
                    QStringLiteral("Mars"));
        seedDepense(env, QStringLiteral("250"), QStringLiteral("2024-03-10"), QStringLiteral("Transport"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.page->depenses().size(), 3);
        // The rows add up to the total shown: centimes are kept.
        core::format::Money sum;
        for (const finances::Depense& d : screen.page->depenses())
            sum += d.montant;
        QCOMPARE(sum, core::format::Money::fromHundredths(126325));
        QCOMPARE(screen.page->total(), sum);
        QCOMPARE(screen.total(), QStringLiteral("1\u202F263,25\u00A0F"));

        // A start date alone is sent alone.
        env.server().clearRequests();
        QVERIFY(screen.pickDate(QStringLiteral("dateDebutField"), QDate(2024, 3, 1)));
        auto request = env.waitForRequest(kListeDepenses);
        QVERIFY(request);
        // The body has no "date_fin" key at all when no end date is chosen. An empty value would
        // be a different request and would fail this exact comparison.
        QCOMPARE(request->body,
                 QStringLiteral(R"({"eglise_locale":"%1","date_debut":"2024-03-01"})").arg(kBethel).toUtf8());
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.page->depenses().size(), 2);
        QCOMPARE(screen.total(), QStringLiteral("1\u202F250,50\u00A0F"));
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("dateDebutField"))->text(),
                 QStringLiteral("01 mars 2024"));

        // The refresh clears both dates.
        env.server().clearRequests();
        screen.click(QStringLiteral("refreshAction"));
        request = env.waitForRequest(kListeDepenses);
        QVERIFY(request);
        QCOMPARE(request->body, QStringLiteral(R"({"eglise_locale":"%1"})").arg(kBethel).toUtf8());
        // Three records again and an empty date field show that the refresh removed the filter
        // both from the request and from the page.
        QTRY_COMPARE(screen.page->depenses().size(), 3);
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("dateDebutField"))->text(), QString());
    }

    void expenseListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("{}") << "Erreur serveur: 500";
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Pas de données"})")
                                 << "Pas de données";
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})") << "Aucune dépense trouvée.";
        // The list wants its amounts and its total as JSON numbers. A text such as "5" fails the
        // whole reading, even when the other values are sound.
        QTest::newRow("total as text")
            << 200 << QByteArray(R"({"success":true,"depenses":[],"total_depenses":"5"})")
            << "Erreur réseau ou inattendue: ";
        QTest::newRow("amount as text")
            << 200
            << QByteArray(
                   R"({"success":true,"depenses":[{"ID_DEPENSE":1,"montant":"5"}],"total_depenses":5})")
            << "Erreur réseau ou inattendue: ";
        // A wrong type in a field that is not an amount counts too: one such record makes the page
        // show the error and no rows.
        QTest::newRow("church as number")
            << 200 << QByteArray(R"({"success":true,"depenses":[{"ID_DEPENSE":1,"eglise_locale":3}]})")
            << "Erreur réseau ou inattendue: ";
    }

    void expenseListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeDepenses, ScriptedReply::respond(status, body));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        QVERIFY2(screen.error().startsWith(text), qPrintable(screen.error()));
        // A failed reading leaves no rows and a total of zero, so the page never shows figures
        // next to an error.
        QVERIFY(screen.page->depenses().isEmpty());
        QCOMPARE(screen.total(), QStringLiteral("0\u00A0F"));
    }

    void expenseListWithoutChurch()
    {
        TestEnv env;
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.error(), QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter."));
        QCOMPARE(env.requestCount(kListeDepenses), 0);
    }

    // Only an expense with an id offers its delete button; a click on a card where the button would
    // be sends nothing.
    void expenseWithoutIdOffersNoDelete()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Three forms of a missing id, namely no key, an empty text and null, come before the one
        // record that has an id. The total of 650 is the sum of the four amounts.
        env.server().scriptNext(
            kListeDepenses, ScriptedReply::respond(
                                200, R"({"success":true,"depenses":[{"montant":300},)"
                                     R"({"ID_DEPENSE":"","montant":200},{"ID_DEPENSE":null,"montant":100},)"
                                     R"({"ID_DEPENSE":9,"montant":50}],"total_depenses":650})"));
        DepensesScreen screen;
        QTRY_COMPARE(screen.page->depenses().size(), 4);
        // The list of buttons has one entry per visible card and holds null where a card has no
        // button, so the positions of cards and buttons agree.
        QTRY_COMPARE(screen.page->shownDeleteButtons().size(), 4);
        const QList<QToolButton*> buttons = screen.page->shownDeleteButtons();
        QCOMPARE(buttons.mid(0, 3), (QList<QToolButton*>{nullptr, nullptr, nullptr}));
        QVERIFY(buttons.at(3));
        const int before = env.requestsStarted();
        QWidget* first = screen.page->list()->visibleItems().first();
        // The fourth card's button gives the spot to click. The same point on the first card lies
        // where its button would be, so a click area without a visible button would be noticed.
        QTest::mouseClick(first, Qt::LeftButton, {}, buttons.at(3)->geometry().center());
        PageDriver::settle();
        QVERIFY(!screen.dialog());
        QCOMPARE(env.requestsStarted(), before);
    }

    // A card is as high as its text needs at the list's present width: narrowing the window makes
    // a long comment wrap onto more lines and its card taller, never over the next card.
    void expenseCardsFollowTheWidth()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedDepense(
            env, QStringLiteral("300"), QStringLiteral("2024-03-02"), QStringLiteral("Eau"),
            QStringLiteral("Réparation de la pompe du puits, achat des tuyaux et du ciment, transport "
                           "des matériaux depuis le marché central jusqu'au temple"));
        seedDepense(env, QStringLiteral("200"), QStringLiteral("2024-03-01"), QStringLiteral("Eau"));
        DepensesScreen screen;
        screen.window()->resize(1200, 800);
        QTRY_COMPARE(screen.page->depenses().size(), 2);
        // Gives the place of a card in the list, or an empty rectangle of height 0 if that card
        // does not exist yet. The waits below can then simply try again.
        const auto row = [&screen](int r) {
            const QList<QWidget*> cards = screen.page->list()->visibleItems();
            return r < cards.size() ? cards.at(r)->geometry() : QRect();
        };
        QTRY_VERIFY(row(1).height() > 0);
        // Measured after the second card has been laid out, so it is a settled height in the wide
        // window to compare the narrow one with.
        const int wideHeight = row(0).height();
        screen.window()->resize(500, 800);
        QTRY_VERIFY(row(0).height() > wideHeight);
        // The lower card has to move down as the upper one grows. A taller card alone could still
        // cover the next.
        QTRY_VERIFY(row(0).bottom() < row(1).top());
    }

    // A comment of one unbroken word, longer than the card is wide, wraps inside the word: nothing
    // of it is painted in the card's right margin, and the card is tall enough for its lines (the
    // next card starts below them).
    void anUnbrokenCommentStaysInItsCard_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("1400") << 1400;
    }
    void anUnbrokenCommentStaysInItsCard()
    {
        QFETCH(int, width);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // 300 letters without a blank leave no place to break between words, so the line can only
        // be broken inside the word.
        seedDepense(env, QStringLiteral("300"), QStringLiteral("2024-03-02"), QStringLiteral("Eau"),
                    QString(300, u'x'));
        seedDepense(env, QStringLiteral("200"), QStringLiteral("2024-03-01"), QStringLiteral("Eau"));
        DepensesScreen screen;
        screen.window()->resize(width, width == 800 ? 600 : 900);
        QTRY_COMPARE(screen.page->depenses().size(), 2);
        QTRY_COMPARE(screen.page->list()->visibleItems().size(), 2);
        PageDriver::settle();
        QWidget* card = screen.page->list()->visibleItems().at(0);
        QWidget* next = screen.page->list()->visibleItems().at(1);
        const QImage picture = card->grab().toImage();
        // The grabbed image is in device pixels while the widget's sizes are logical ones. At a
        // ratio of 2 the logical point 10 is pixel 20, so coordinates are multiplied before a
        // pixel is read.
        const qreal ratio = picture.devicePixelRatio();
        // Only the card's ground in its right margin, below its delete button and above its rounded foot.
        const QRgb white = picture.pixel(int((card->width() - 4) * ratio), int((card->height() / 2) * ratio));
        int painted = 0;
        // Looks at twelve columns, from 13 to 2 px before the right edge, and counts the pixels
        // that differ from the background. One letter reaching into the margin is enough to fail.
        for (int x = card->width() - 13; x < card->width() - 1; ++x)
            for (int y = 56; y < card->height() - 16; ++y)
                painted += picture.pixel(int(x * ratio), int(y * ratio)) != white ? 1 : 0;
        QCOMPARE(painted, 0);
        // Three lines at the least for 300 characters at either width.
        const int line = QFontMetrics(core::theme::font(core::theme::kPoppins, 14)).height();
        QVERIFY(next->y() > card->y() + 3 * line);
        // The second card has no comment, so the difference between the two heights comes from the
        // wrapped text. It is a second check beside the distance between the cards.
        QVERIFY(card->height() - next->height() >= 2 * line);
    }

    // Each card's delete button says what it does, Tab reaches it in the cards' order, and Space or
    // Return on it asks for the confirmation, whose button deletes that expense.
    void expenseDeleteByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }
    void expenseDeleteByKeyboard()
    {
        QFETCH(int, key);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedDepense(env, QStringLiteral("300"), QStringLiteral("2024-03-02"), QStringLiteral("Eau"));
        seedDepense(env, QStringLiteral("200"), QStringLiteral("2024-03-01"), QStringLiteral("Loyer"));
        DepensesScreen screen;
        QTRY_COMPARE(screen.page->depenses().size(), 2);
        QTRY_COMPARE(screen.page->shownDeleteButtons().size(), 2);
        const QList<QToolButton*> buttons = screen.page->shownDeleteButtons();
        for (QToolButton* button : buttons) {
            // Asks for what a screen reader would be told. The role and the name are needed
            // because the button may show no text of its own.
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
            QVERIFY(reader);
            QCOMPARE(reader->role(), QAccessible::Button);
            QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Supprimer la dépense"));
            QCOMPARE(button->toolTip(), QStringLiteral("Supprimer la dépense"));
        }
        // The name is the same on both buttons, so the description has to tell them apart. The
        // second card is the older expense, "Loyer".
        QVERIFY(buttons.at(1)->accessibleDescription().contains(QStringLiteral("Loyer")));
        // From the list, Tab goes to the first card's button, then to the second's.
        screen.page->list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(screen.page->list(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), buttons.at(0));
        QTest::keyClick(buttons.at(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), buttons.at(1));
        // Read before the deletion, because the list is reloaded afterwards and this position no
        // longer exists.
        const QString id = screen.page->depenses().at(1).ID_DEPENSE;
        QTest::keyClick(buttons.at(1), Qt::Key(key));
        QTRY_VERIFY(screen.dialog());
        // The key on the card's button only opens the question. Nothing may be sent until the
        // confirmation is pressed.
        QCOMPARE(env.requestCount(QStringLiteral("supprimer_depense.php")), 0);
        auto* confirm = screen.find<QAbstractButton>(QStringLiteral("supprimerButton"));
        QVERIFY(confirm);
        // Focus is set directly here, since the order of the buttons inside the dialog is not what
        // this test is about. The same key must then work on the confirmation as well.
        confirm->setFocus(Qt::TabFocusReason);
        QTest::keyClick(confirm, Qt::Key(key));
        const auto request = env.waitForRequest(QStringLiteral("supprimer_depense.php"));
        QVERIFY(request);
        QCOMPARE(request->body, QStringLiteral(R"({"id_depense":"%1"})").arg(id).toUtf8());
        QTRY_COMPARE(screen.page->depenses().size(), 1);
    }

    // A page of more than 600 px is laid out wide: both date fields side by side, each showing a long
    // date whole, and the print button in the filter band, whole and clear of them (under them when
    // the row is short). The room beside the side menus of an 800 px window (520 and 550 px) and less
    // stack the fields and move the print action to the app bar.
    void expenseListLayoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // 600 is the last narrow width and 601 the first wide one, so a limit moved by a single
        // pixel in either direction fails a row.
        for (const int width : {400, 520, 550, 600})
            QTest::newRow(qPrintable(QString::number(width))) << width << false;
        for (const int width : {601, 690, 800, 950, 1200})
            QTest::newRow(qPrintable(QString::number(width))) << width << true;
    }

    void expenseListLayoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        DepensesScreen screen;
        screen.window()->resize(width, 600);
        PageDriver::settle();
        // The rows speak of the page's width while the test sets the window's. This makes sure
        // that they are equal and that no side menu takes a part.
        QCOMPARE(screen.page->width(), width);
        // The widgets may have different parents, so their rectangles are brought into window
        // coordinates before they are compared or tested for overlap.
        const auto box = [](const QWidget* w) {
            return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        };
        auto* start = screen.find<core::ui::OutlinedField>(QStringLiteral("dateDebutField"));
        auto* end = screen.find<core::ui::OutlinedField>(QStringLiteral("dateFinField"));
        for (core::ui::OutlinedField* field : {start, end}) {
            // A long date and the text for "no date" must both fit. The width is checked with
            // sample texts, so the fields need not contain them.
            QVERIFY2(showsWhole(field->edit(), QStringLiteral("30 septembre 2026")),
                     qPrintable(field->objectName()));
            QVERIFY2(showsWhole(field->edit(), QStringLiteral("Toutes les dates")),
                     qPrintable(field->objectName()));
            QVERIFY(box(field).right() < width);
        }
        QVERIFY(!box(start).intersects(box(end)));
        // The tops are equal exactly when the fields stand side by side. Together with the check
        // for overlap this settles both layouts in one line.
        QCOMPARE(box(start).top() == box(end).top(), wide);
        auto* print = screen.find<QPushButton>(QStringLiteral("imprimerButton"));
        // The two ways to print exclude each other: the button in the wide layout, the app bar
        // action in the narrow one. One of them is visible at each width tested.
        QCOMPARE(print->isVisible(), wide);
        QCOMPARE(screen.find<QToolButton>(QStringLiteral("printAction"))->isVisible(), !wide);
        if (wide) {
            QVERIFY(showsWhole(print));
            QVERIFY(!box(print).intersects(box(start)) && !box(print).intersects(box(end)));
        }
    }

    // The question before a deletion names the expense it deletes as its card shows it, on the local
    // and the youth list alike.
    void expenseDeleteNamesItsExpense_data()
    {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("save");
        QTest::newRow("local") << QStringLiteral("ULMARO") << QStringLiteral("ajouter_depense.php");
        QTest::newRow("youth") << QStringLiteral("YULMARO")
                               << QStringLiteral("YULMARO/ajouter_depenseYULMARO.php");
    }

    void expenseDeleteNamesItsExpense()
    {
        QFETCH(QString, admin);
        QFETCH(QString, save);
        TestEnv env;
        env.signIn(kBethel, admin, QStringLiteral("1"));
        // Two expenses are stored so that a question naming the wrong one can be told from the
        // right one.
        seed(env, save,
             QStringLiteral(R"({"eglise_locale":"%1","montant":"300","date_depense":"2024-03-05",)"
                            R"("commentaire":"Toiture","type_depense":"Loyer"})")
                 .arg(kBethel)
                 .toUtf8());
        seed(env, save,
             QStringLiteral(R"({"eglise_locale":"%1","montant":"200","date_depense":"2024-03-01",)"
                            R"("commentaire":"","type_depense":"Eau"})")
                 .arg(kBethel)
                 .toUtf8());
        PageDriver screen(std::make_unique<app::MainWindow>(
            admin == QLatin1String("ULMARO") ? static_cast<QWidget*>(new finances::ListeDepensesScreen)
                                             : new youth::ListeDepensesScreenYULMARO));
        // Both list pages can be found as this shared type, so the rest of the test is the same
        // for local and youth expenses.
        auto* page = screen.find<shared::ExpenseListPage>();
        QTRY_COMPARE(page->depenses().size(), 2);
        QTRY_COMPARE(page->shownDeleteButtons().size(), 2);
        // The row is found by its type instead of being assumed, so the test does not rely on the
        // order of the list.
        const int row = page->depenses().at(0).typeDepense == QStringLiteral("Loyer") ? 0 : 1;
        QTest::mouseClick(page->shownDeleteButtons().at(row), Qt::LeftButton);
        QTRY_VERIFY(screen.dialog());
        // The texts of all labels in the dialog are collected first. A failed check can then print
        // everything the dialog said.
        QStringList said;
        for (const QLabel* label : screen.dialog()->findChildren<QLabel*>())
            said.append(label->text());
        QVERIFY2(said.contains(QStringLiteral("Type: Loyer")), qPrintable(said.join(QStringLiteral(" / "))));
        QVERIFY2(said.contains(QStringLiteral("Commentaire: Toiture")),
                 qPrintable(said.join(QStringLiteral(" / "))));
        QVERIFY2(said.contains(QStringLiteral("Date: 05 mars 2024")),
                 qPrintable(said.join(QStringLiteral(" / "))));
        QVERIFY(!said.contains(QStringLiteral("Type: Eau")));
        // The amount is formatted by the page's own function, so the question must show it in the
        // same way as the card.
        QVERIFY(said.contains(shared::ExpenseListPage::_formatMontant(page->depenses().at(row).montant)));
        screen.click(QStringLiteral("annulerButton"));
        QTRY_VERIFY(!screen.dialog());
    }

    void expenseDelete()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        seedDepense(env, QStringLiteral("300"), QStringLiteral("2024-03-01"), QStringLiteral("Eau"));
        DepensesScreen screen;
        QTRY_COMPARE(screen.page->depenses().size(), 1);
        const QString id = screen.page->depenses().first().ID_DEPENSE;
        // Used three times, each after the list or a dialog may have changed. It waits until the
        // first card has its button and asks for the list of buttons anew, so no pointer from an
        // earlier layout is used. It returns once the question is open.
        const auto clickDelete = [&] {
            QTRY_VERIFY(!screen.page->shownDeleteButtons().isEmpty() &&
                        screen.page->shownDeleteButtons().at(0));
            QTest::mouseClick(screen.page->shownDeleteButtons().at(0), Qt::LeftButton);
            QTRY_VERIFY(screen.dialog());
        };
        env.server().scriptNext(QStringLiteral("supprimer_depense.php"),
                                ScriptedReply::respond(200, R"({"success":false})"));
        clickDelete();
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Échec de la suppression.")));
        QTRY_VERIFY(!screen.dialog());
        // After a refusal the dialog closes but the expense must stay in the list, because nothing
        // was deleted.
        QCOMPARE(screen.page->depenses().size(), 1);

        env.server().scriptNext(QStringLiteral("supprimer_depense.php"), ScriptedReply::respond(503, "{}"));
        clickDelete();
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur serveur: 503")));
        QTRY_VERIFY(!screen.dialog());

        // The third attempt has no scripted reply, so the server really deletes the record. The
        // two failed attempts are cleared first so that the request examined next is this one.
        env.server().clearRequests();
        clickDelete();
        screen.click(QStringLiteral("supprimerButton"));
        const auto request = env.waitForRequest(QStringLiteral("supprimer_depense.php"));
        QVERIFY(request);
        QCOMPARE(request->body, QStringLiteral(R"({"id_depense":"%1"})").arg(id).toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Dépense supprimée avec succès.")));
        QTRY_VERIFY(screen.page->depenses().isEmpty() && !screen.page->isLoading());
    }

    void expenseReport()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Takes the place of the print dialog: it counts how often printing was asked for and
        // keeps the last document. It is created before the first screen so that both screens
        // print through it.
        ScopedPrinter printer;
        {
            DepensesScreen empty;
            QTRY_VERIFY(!empty.page->isLoading());
            empty.click(QStringLiteral("imprimerButton"));
            QVERIFY(empty.waitForSnackbar(QStringLiteral("Aucune dépense à imprimer.")));
            // With nothing to print, the page says so and never gets as far as the print dialog.
            QCOMPARE(printer.dialogs, 0);
        }
        seedDepense(env, QStringLiteral("12500.5"), QStringLiteral("2024-03-05"), QStringLiteral("Loyer"));
        seedDepense(env, QStringLiteral("100.25"), QStringLiteral("2024-03-06"), QStringLiteral("Eau"),
                    QStringLiteral("Facture"));
        // Sixty further rows make the report run over more than one page, so that the repeated
        // title and the page numbers can be checked. At 1 each they add 60 to the total.
        for (int i = 0; i < 60; ++i)
            seedDepense(env, QStringLiteral("1"), QStringLiteral("2024-02-01"), QStringLiteral("Divers"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // Only an end date is chosen, so the report has no start to print and writes "Début" in
        // its place.
        QVERIFY(screen.pickDate(QStringLiteral("dateFinField"), QDate(2024, 3, 31)));
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        const QString text = pdfText(printer.lastPdf);
        QVERIFY2(text.startsWith(QStringLiteral("Liste des Dépenses Période: Début - 31/03/2024")),
                 qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("Type Dépense Montant Date Commentaire")));
        QVERIFY2(text.contains(QStringLiteral("Loyer 12 500,50 FCFA 05/03/2024 -")),
                 qPrintable(text.left(600)));
        QVERIFY(text.contains(QStringLiteral("Eau 100,25 FCFA 06/03/2024 Facture")));
        // The rows show their centimes and the total is their exact sum: 12 500,50 + 100,25 + 60.
        QVERIFY2(text.contains(QStringLiteral("Total des Dépenses: 12 660,75 FCFA")),
                 qPrintable(text.right(200)));
        // Every page carries the title and its number out of the count.
        const int pages = int(text.count(QStringLiteral("Liste des Dépenses")));
        // The number of pages is derived from how often the title occurs. Requiring two keeps the
        // loop below from passing on a report of one page.
        QVERIFY(pages >= 2);
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(text.contains(QStringLiteral("Page %1 sur %2").arg(page).arg(pages)),
                     qPrintable(text.right(300)));
        // The period is counted against the pages as well, so it too must stand on each of them,
        // not only on the first.
        QCOMPARE(text.count(QStringLiteral("Période: Début - 31/03/2024")), pages);
    }
};

// Creates the application, runs the private slots and returns the result as the exit code. The moc
// output must be included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(ExpensesTest)
#include "tst_expenses.moc"
