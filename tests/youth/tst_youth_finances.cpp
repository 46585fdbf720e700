/*
 * Drives the youth expense, expense category and social case pages in a main window against a test
 * backend, and checks both the requests they send and what they then show. A page test builds a
 * TestEnv, signs a church in where the case needs one, seeds or scripts replies, and then opens
 * the page, which loads its list by itself; anything the first load must meet therefore has to be
 * in place before the screen object is built. Data gets in through post() and seedDepense(), or
 * through scripted replies when a test needs a malformed or refused answer. The Screen wrappers
 * add typed access to the page on top of PageDriver's clicking and lookup. Requests run
 * asynchronously, so the checks wait for a state or a recorded request instead of reading at once.
 */
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"
#include "youth/ListeDepensesScreenYULMARO.h"
#include "youth/ListeTypeDepenseScreenYULMARO.h"
#include "youth/SaisieCasSocialDialogYULMARO.h"
#include "youth/SaisieDepenseScreenYULMARO.h"
#include "youth/SaisieTypeDepenseScreenYULMARO.h"

#include "YouthFixture.h"

#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/DatePicker.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/Theme.h"
#include "shared/PageKit.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace youthtest;

namespace {

// These paths are also the keys under which the test server records, scripts, holds and counts
// requests, so each must match the path the page calls, letter for letter.
const QString kListeDepenses = QStringLiteral("YULMARO/lister_depensesYULMARO.php");
const QString kSupprimerDepense = QStringLiteral("YULMARO/supprimer_depenseYULMARO.php");
const QString kAjouterDepense = QStringLiteral("YULMARO/ajouter_depenseYULMARO.php");
const QString kListeTypes = QStringLiteral("YULMARO/lister_type_depenseYULMARO.php");
const QString kAjouterType = QStringLiteral("YULMARO/ajouter_type_depenseYULMARO.php");
const QString kSupprimerType = QStringLiteral("YULMARO/supprimer_type_depenseYULMARO.php");
const QString kListeCas = QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php");
const QString kSupprimeCas = QStringLiteral("YULMARO/supprimeCasSociauxYULMARO.php");
const QString kSaisieCas = QStringLiteral("YULMARO/saisie_cas_socialYULMARO.php");

// Posts through the stand-in's own endpoint, as another client would have; the reply's text.
QString post(TestEnv& env, const QString& path, const QByteArray& json)
{
    // The wait below keeps the event loop turning, which lets the asynchronous reply arrive while
    // callers see a plain blocking call.
    QString text;
    bool done = false;
    QObject context;
    // The callback copies the reply's text whatever its status, so callers judge success from the
    // JSON itself.
    env.backend().postJson(path, json, &context, [&](const core::Reply& reply) {
        text = reply.text();
        done = true;
    });
    // After five seconds without an answer the text is one that holds no success marker, so a
    // caller looking for "success":true fails and can print this as the reason.
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return QStringLiteral("no reply");
    return text;
}

// Stores one expense for kChurch before a page opens. The amount is text with a decimal point and
// the date is yyyy-MM-dd, the forms the endpoint takes. Values go into the JSON unescaped, so they
// must hold no quote or backslash.
void seedDepense(TestEnv& env, const QString& montant, const QString& date, const QString& type,
                 const QString& comment = QString())
{
    // The five-argument arg() fills every placeholder in one pass, so a percent sign inside a
    // value is not replaced again. The comment is %4 and the type %5, the reverse of the parameter
    // order.
    const QString text = post(
        env, kAjouterDepense,
        QStringLiteral(
            R"({"eglise_locale":"%1","montant":"%2","date_depense":"%3","commentaire":"%4","type_depense":"%5"})")
            .arg(kChurch, montant, date, comment, type)
            .toUtf8());
    // A failed check records the failure and returns from this helper only; the test that called
    // it goes on to its next line.
    QVERIFY2(text.contains(QStringLiteral("\"success\":true")), qPrintable(text));
}

// Puts a new Page inside a main window and keeps a typed pointer to it, so tests can read the
// page's own state beside the widgets PageDriver finds.
template <typename Page> struct Screen : PageDriver {
    Page* page;
    // The base is initialised before the member, so the window already holds the page when top()
    // is asked for it. The cast gives null if the top page is of another class.
    Screen() : PageDriver(std::make_unique<app::MainWindow>(new Page)), page(qobject_cast<Page*>(top())) {}
};

// Expense list page, reduced to the type labels of its records.
struct DepensesScreen : Screen<youth::ListeDepensesScreenYULMARO> {
    QStringList types() const
    {
        QStringList shown;
        // The page's order is kept, so a comparison with this list checks the sorting as well as
        // the filtering.
        for (const auto& d : page->depenses())
            shown.append(d.typeDepense);
        return shown;
    }
};

// Category list page together with the entry form it opens, whose label field is found through the
// same driver.
struct TypesScreen : Screen<youth::ListeTypeDepenseScreenYULMARO> {
    QStringList shown() const
    {
        // Reads the labels from the widgets on screen, not from the page's data, so a row that was
        // loaded but not drawn would be missed.
        QStringList names = texts(QStringLiteral("typeLibelle"));
        // Sorting frees the tests from the order of the rows; expected lists must be written in
        // sorted order, such as "Camp" before "Sono".
        names.sort();
        return names;
    }
    // Whether the empty view shows the grey Material icon of that name.
    bool emptyIconIs(const QString& name) const
    {
        // The icon is recognised by its pixels: the named icon is drawn again with the same size,
        // colour and scale, and the two images are compared.
        const QLabel* icon = find<QLabel>(QStringLiteral("emptyIcon"));
        // A hidden icon gives false whatever it holds. The pixmap's width is in device pixels, so
        // it is divided by the ratio to get the logical size: 128 pixels at ratio 2 ask for a
        // 64-pixel icon at ratio 2.
        return icon->isVisible() &&
               icon->pixmap().toImage() ==
                   core::theme::iconPixmap(name, icon->pixmap().width() / icon->pixmap().devicePixelRatio(),
                                           QColor(0xFFBDBDBD), icon->pixmap().devicePixelRatio())
                       .toImage();
    }
    // Opens the entry form from the floating button and returns it once it is ready for input, or
    // null if it does not appear in time; callers verify the result before they go on.
    youth::SaisieTypeDepenseScreenYULMARO* openForm() const
    {
        click(QStringLiteral("addTypeFab"));
        // The lambda assigns this on each poll, so it holds the form as soon as the wait succeeds.
        youth::SaisieTypeDepenseScreenYULMARO* form = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (form = find<youth::SaisieTypeDepenseScreenYULMARO>()) != nullptr; }))
            return nullptr;
        // The form reads the church once its first event turn has run.
        PageDriver::settle();
        return form;
    }
    // Looked up afresh at each call, since every opening of the form brings its own field.
    core::ui::OutlinedField* libelle() const
    {
        return find<core::ui::OutlinedField>(QStringLiteral("libelleField"));
    }
};

// Social case page, reduced to the names that pass its current date filter.
struct CasScreen : Screen<youth::ListeCasSocialDovuduzScreenYULMARO> {
    QStringList people() const
    {
        QStringList names;
        // filteredCases() follows the date bounds, while allCases() does not; the page's order is
        // kept for the comparison.
        for (const auto& cas : page->filteredCases())
            names.append(cas.personne_assistee);
        return names;
    }
};

} // namespace

// Each test builds its own TestEnv, so no stored data, scripted reply or request count passes from
// one to the next. Qt Test pairs a slot with the slot of the same name ending in _data and runs it
// once per row; column names and types there must match the QFETCH lines.
class YouthFinancesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the application-wide setup is in place
    // before any window is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- youth expenses ---

    // The youth pages speak to their own endpoints and tables: an expense saved through the youth
    // form reaches the youth list with its own id key, and the delete sends that id as text.
    void expenseRequests()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The category has to exist before the expense form opens, because the form fills its
        // choice box from the category list when it loads.
        QVERIFY(post(env, kAjouterType,
                     QStringLiteral(R"({"libelle":"Camp","eglise_locale":"%1"})").arg(kChurch).toUtf8())
                    .contains(QStringLiteral("\"success\":true")));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        auto request = env.server().lastRequest(kListeDepenses);
        // lastRequest() may have found nothing, so the result is checked before it is
        // dereferenced.
        QVERIFY(request);
        // The whole body is compared byte for byte: key order counts, and with no bound chosen no
        // date key may be sent.
        QCOMPARE(request->body, QStringLiteral(R"({"eglise_locale":"%1"})").arg(kChurch).toUtf8());

        screen.click(QStringLiteral("addDepenseFab"));
        youth::SaisieDepenseScreenYULMARO* form = nullptr;
        // The macro evaluates its expression again and again until it holds, so the assignment is
        // repeated and form ends up pointing at the form that was found.
        QTRY_VERIFY((form = screen.find<youth::SaisieDepenseScreenYULMARO>()) != nullptr);
        // The choice box can offer "Camp" only after the form's own category request has been
        // answered.
        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(env.server().lastRequest(kListeTypes)->body,
                 QStringLiteral(R"({"eglise_locale":"%1"})").arg(kChurch).toUtf8());
        // Real key events go through the field's input handling. The comma typed here is expected
        // as a point in the request: 12500,5 is sent as "12500.5".
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->edit(),
                         QStringLiteral("12500,5"));
        auto* type = screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"));
        // findText() gives -1 for a missing label, which would clear the choice, so a category
        // that failed to load shows up in the request check below.
        type->combo()->setCurrentIndex(type->combo()->findText(QStringLiteral("Camp")));
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        const auto saved = env.waitForRequest(kAjouterDepense);
        QVERIFY(saved);
        // The amount goes out as JSON text, the untouched date field stands for today, and the
        // unused comment is still sent as a key.
        QCOMPARE(
            saved->body,
            QStringLiteral(
                R"({"eglise_locale":"%1","montant":"12500.5","date_depense":"%2","commentaire":"","type_depense":"Camp"})")
                .arg(kChurch, core::format::wireDate(QDate::currentDate()))
                .toUtf8());
        // A successful save closes the form, and the list then loads again without any action by
        // the user.
        QTRY_VERIFY(!screen.find<youth::SaisieDepenseScreenYULMARO>());
        QTRY_COMPARE(screen.page->depenses().size(), 1);
        // The total groups thousands with a narrow no-break space, always shows two decimals here,
        // and puts a no-break space before the F: 12500.5 becomes 12 500,50 F.
        QCOMPARE(screen.total(), QStringLiteral("12\u202F500,50\u00A0F"));
        // The id is taken from the reloaded record so that the delete request can be checked
        // against the very value the server handed out.
        const QString id = screen.page->depenses().first().ID_DEPENSE;
        QVERIFY(!id.isEmpty());
        // The local church's list does not see the youth expense.
        QVERIFY(post(env, QStringLiteral("lister_depenses.php"),
                     QStringLiteral(R"({"eglise_locale":"%1"})").arg(kChurch).toUtf8())
                    .contains(QStringLiteral(R"("depenses":[])")));

        env.server().clearRequests();
        // A row without a usable id has a null entry in this list, so the first entry is checked
        // for both presence and value before it is clicked.
        QTRY_VERIFY(!screen.page->shownDeleteButtons().isEmpty() && screen.page->shownDeleteButtons().at(0));
        QTest::mouseClick(screen.page->shownDeleteButtons().at(0), Qt::LeftButton);
        // The click on the row only opens a confirmation; the request goes out after the dialog's
        // own button is pressed.
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        request = env.waitForRequest(kSupprimerDepense);
        QVERIFY(request);
        QCOMPARE(request->body, QStringLiteral(R"({"id_depense":"%1"})").arg(id).toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Dépense supprimée avec succès.")));
        // The list alone could be empty in the middle of a reload, so the end of loading is
        // required in the same check.
        QTRY_VERIFY(screen.page->depenses().isEmpty() && !screen.page->isLoading());
    }

    // The form's back arrow closes it without a result: the list does not reload. Its comment box
    // has 5 lines in a window wider than 600 px, 3 in a narrower one.
    void expenseFormBackArrowAndCommentLines()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        DepensesScreen screen;
        // The width is set before the form opens, so the form is laid out for the wide case from
        // the start.
        screen.window()->resize(1000, 700);
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("addDepenseFab"));
        youth::SaisieDepenseScreenYULMARO* form = nullptr;
        QTRY_VERIFY((form = screen.find<youth::SaisieDepenseScreenYULMARO>()) != nullptr);
        QTRY_VERIFY(!form->isBusy());
        PageDriver::settle();
        auto* comment = form->findChild<shared::TextAreaField*>(QStringLiteral("commentaireField"))->edit();
        const int line = QFontMetrics(comment->font()).lineSpacing();
        // The height is the text lines plus 20 pixels: with a line spacing of 17 that makes 105
        // here and 71 for the three-line box below.
        QCOMPARE(comment->height(), line * 5 + 20);
        // Counted while the form is open, so the first load of the list is already included and
        // only a reload caused by closing would change it.
        const int loads = env.requestCount(kListeDepenses);
        screen.leave(QStringLiteral("backButton"));
        QTRY_VERIFY(!screen.find<youth::SaisieDepenseScreenYULMARO>());
        // Lets pending events run, so that a reload wrongly started by the back arrow would have
        // time to be counted.
        PageDriver::settle();
        QCOMPARE(env.requestCount(kListeDepenses), loads);

        // Exactly 600 pixels is the edge case: the wide layout starts above it, so this width must
        // still give three lines.
        screen.window()->resize(600, 700);
        PageDriver::settle();
        screen.click(QStringLiteral("addDepenseFab"));
        QTRY_VERIFY((form = screen.find<youth::SaisieDepenseScreenYULMARO>()) != nullptr);
        QTRY_VERIFY(!form->isBusy());
        PageDriver::settle();
        // The earlier pointer belonged to the form that was closed, so the field is looked up
        // again in the new one.
        comment = form->findChild<shared::TextAreaField*>(QStringLiteral("commentaireField"))->edit();
        QCOMPARE(comment->height(), line * 3 + 20);
    }

    void expenseWithoutIdIsNotDeleted()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Scripted before the page exists, since the page asks for its list as soon as it is up.
        env.server().scriptNext(
            kListeDepenses,
            reply(200,
                  R"({"success":true,"depenses":[{"ID_DEPENSE":4,"montant":300}],"total_depenses":300})"));
        DepensesScreen screen;
        // The record itself is kept and listed; the missing id only takes away its delete button.
        QTRY_COMPARE(screen.page->depenses().size(), 1);
        // The youth records carry their id under another key: this one has none, and no delete.
        QTRY_COMPARE(screen.page->shownDeleteButtons(), QList<QToolButton*>{nullptr});
    }

    // Each row pairs a reply to the list request with the start of the message it must produce.
    // Only the start is given because some messages go on with details of the parse or of the
    // data.
    void expenseListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The body is valid JSON, so the message shows that the status is judged before the
        // content.
        QTest::newRow("500") << 500 << QByteArray("{}") << "Erreur serveur: 500";
        QTest::newRow("empty body") << 200 << QByteArray()
                                    << "Réponse vide du serveur. Aucune donnée de dépense.";
        QTest::newRow("not json") << 200 << QByteArray("<html>") << "Erreur de format JSON: ";
        // This body parses but is not an object, so it counts as bad data and not as a JSON format
        // error.
        QTest::newRow("array") << 200 << QByteArray("[]") << "Erreur lors du traitement des données: ";
        // Amounts are sent to the server as text but must come back as JSON numbers; one text
        // amount turns the whole list into a failure. The next row holds the total to the same
        // rule.
        QTest::newRow("amount as text")
            << 200 << QByteArray(R"({"success":true,"depenses":[{"idDepense":1,"montant":"250"}]})")
            << "Erreur lors du traitement des données: ";
        QTest::newRow("total as text")
            << 200 << QByteArray(R"({"success":true,"depenses":[],"total_depenses":"5"})")
            << "Erreur lors du traitement des données: ";
        // A refusal without a message falls back to the page's own sentence, while the next row
        // shows the server's message being used as it is.
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})") << "Aucune dépense trouvée.";
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
                                 << "Église inconnue";
    }

    void expenseListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListeDepenses, reply(status, body));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // view() names the one of the page's views that is showing; a failure must not look like
        // an empty list.
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        QVERIFY2(screen.error().startsWith(text), qPrintable(screen.error()));
        QVERIFY(screen.page->depenses().isEmpty());
        // After a failure the total is a plain zero, so no amount remains beside the error.
        QCOMPARE(screen.total(), QStringLiteral("0\u00A0F"));
        // The parser's sentence keeps its own full stop, and the page's does not double it.
        if (text.startsWith(QStringLiteral("Erreur de format JSON: ")))
            QCOMPARE(screen.error(), QStringLiteral("Erreur de format JSON: Réponse du serveur invalide : ce "
                                                    "n'est pas du JSON. Réponse: <html>"));
    }

    // Both bounds take in their own day; a start after the end lets nothing through.
    void expenseDateFilters_data()
    {
        // An invalid QDate means that the bound is left unset.
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no bound") << QDate() << QDate() << QStringList{"Mars 10", "Mars 1", "Février 28"};
        QTest::newRow("start day included")
            << QDate(2024, 3, 1) << QDate() << QStringList{"Mars 10", "Mars 1"};
        QTest::newRow("end day included")
            << QDate() << QDate(2024, 3, 1) << QStringList{"Mars 1", "Février 28"};
        QTest::newRow("one day") << QDate(2024, 2, 28) << QDate(2024, 2, 28) << QStringList{"Février 28"};
        // 2024 is a leap year, so 29 February is a real day between two seeded expenses; neither
        // the 28th nor the 1st may slip in.
        QTest::newRow("leap day between") << QDate(2024, 2, 29) << QDate(2024, 2, 29) << QStringList{};
        QTest::newRow("start after end") << QDate(2024, 3, 10) << QDate(2024, 3, 1) << QStringList{};
    }

    void expenseDateFilters()
    {
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QStringList, expected);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The expenses are seeded oldest first while the expected lists run newest first, so the
        // order cannot come from insertion. Each type label repeats its date, which lets types()
        // show which days passed.
        seedDepense(env, QStringLiteral("100"), QStringLiteral("2024-02-28"), QStringLiteral("Février 28"));
        seedDepense(env, QStringLiteral("200"), QStringLiteral("2024-03-01"), QStringLiteral("Mars 1"));
        seedDepense(env, QStringLiteral("300"), QStringLiteral("2024-03-10"), QStringLiteral("Mars 10"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // Each picked bound starts its own load, so the first has to finish before the second is
        // picked.
        if (debut.isValid()) {
            QVERIFY(screen.pickDate(QStringLiteral("dateDebutField"), debut));
            QTRY_VERIFY(!screen.page->isLoading());
        }
        if (fin.isValid()) {
            // With the record cleared, the wait below can be met only by the request that carries
            // the end date, not by an earlier load.
            env.server().clearRequests();
            QVERIFY(screen.pickDate(QStringLiteral("dateFinField"), fin));
            QVERIFY(env.waitForRequest(kListeDepenses));
            QTRY_VERIFY(!screen.page->isLoading());
        }
        const auto request = env.server().lastRequest(kListeDepenses);
        // An absent key reads as an empty string, which compares equal to QString(), so these two
        // checks also prove that an unset bound sends no value.
        QCOMPARE(jsonBody(*request).value(QStringLiteral("date_debut")).toString(),
                 debut.isValid() ? core::format::wireDate(debut) : QString());
        QCOMPARE(jsonBody(*request).value(QStringLiteral("date_fin")).toString(),
                 fin.isValid() ? core::format::wireDate(fin) : QString());
        // The page itself is checked last: the bounds were sent, and what came back is what it
        // holds.
        QCOMPARE(screen.types(), expected);
    }

    void expenseReport()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Must be alive before the print button is clicked, since the dialog count and the PDF
        // checked below are read from it.
        ScopedPrinter printer;
        // The two amounts carry different cents so the total has to add them: 12500.5 + 100.25 =
        // 12600.75, printed as 12 600,75.
        seedDepense(env, QStringLiteral("12500.5"), QStringLiteral("2024-03-05"), QStringLiteral("Camp"));
        seedDepense(env, QStringLiteral("100.25"), QStringLiteral("2024-03-06"), QStringLiteral("Sortie"),
                    QStringLiteral("Car"));
        DepensesScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // A start of 1 March keeps both expenses and changes the heading; the end left open is
        // printed as "Fin".
        QVERIFY(screen.pickDate(QStringLiteral("dateDebutField"), QDate(2024, 3, 1)));
        QTRY_VERIFY(!screen.page->isLoading());
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        const QString text = pdfText(printer.lastPdf);
        QVERIFY2(text.startsWith(QStringLiteral("Liste des Dépenses Période: 01/03/2024 - Fin")),
                 qPrintable(text.left(200)));
        // The trailing dash is what the report prints for an expense without a comment; the other
        // expense shows its own.
        QVERIFY2(text.contains(QStringLiteral("Camp 12 500,50 FCFA 05/03/2024 -")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Sortie 100,25 FCFA 06/03/2024 Car")));
        QVERIFY2(text.contains(QStringLiteral("Total des Dépenses: 12 600,75 FCFA")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Page 1 sur 1")));
    }

    // Replies to the save request and the snackbar each must raise.
    void expenseEntryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Montant refusé"})")
                                 << "Montant refusé";
        // The same unreadable body gives the server error under status 500 and the parse message
        // under status 200, so the status is judged first.
        QTest::newRow("500") << 500 << QByteArray("x") << "Erreur serveur";
        // The reader's words follow the page's lead: it never stops at its colon.
        QTest::newRow("not json")
            << 200 << QByteArray("x")
            << "Erreur lors de la communication avec l'API: Réponse du serveur invalide : ce "
               "n'est pas du JSON.";
    }

    void expenseEntryFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        post(env, kAjouterType,
             QStringLiteral(R"({"libelle":"Camp","eglise_locale":"%1"})").arg(kChurch).toUtf8());
        // The form is opened as the window's own page, without the list behind it, so the plain
        // driver is used and the form is looked up.
        PageDriver screen(std::make_unique<app::MainWindow>(new youth::SaisieDepenseScreenYULMARO));
        auto* form = screen.find<youth::SaisieDepenseScreenYULMARO>();
        QTRY_VERIFY(!form->isBusy());
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->edit(),
                         QStringLiteral("150"));
        // The category stored above is what gives the box an entry to select.
        screen.find<core::ui::ChoiceField>(QStringLiteral("typeDepenseField"))->combo()->setCurrentIndex(0);
        // Only the save is scripted; the form's category request goes to another path and has
        // already been answered.
        env.server().scriptNext(kAjouterDepense, reply(status, body));
        screen.click(QStringLiteral("enregistrerDepenseButton"));
        QVERIFY(screen.waitForSnackbar(text));
        QTRY_VERIFY(!form->isBusy());
        // The form stays usable after the failure and keeps the amount, so the user can try again
        // without typing it anew.
        QCOMPARE(screen.find<core::ui::OutlinedField>(QStringLiteral("montantField"))->text(),
                 QStringLiteral("150"));
    }

    void expenseEntryWithoutChurch()
    {
        // Nobody signs in here, so the form finds no church name.
        TestEnv env;
        PageDriver screen(std::make_unique<app::MainWindow>(new youth::SaisieDepenseScreenYULMARO));
        auto* form = screen.find<youth::SaisieDepenseScreenYULMARO>();
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Nom d'église locale non trouvé. Veuillez vous connecter.")));
        QTRY_VERIFY(!form->isBusy());
        // Without a church the form stops before asking for the categories, since that request has
        // to name one.
        QCOMPARE(env.requestCount(kListeTypes), 0);
    }

    // Bad input reaches the stand-in's youth endpoints as it would a real backend: a clean JSON
    // refusal, and nothing stored.
    void standinRefusesBadExpenses_data()
    {
        // Bodies sent straight to the endpoint, with a part of the refusal each must bring.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("refusal");
        // The endpoint takes only a point as decimal separator, which is why the form has to
        // convert a typed comma before it sends.
        QTest::newRow("amount with comma")
            << QByteArray(
                   R"({"eglise_locale":"E","montant":"12,5","date_depense":"2024-03-01","type_depense":"T"})")
            << "Le montant doit être";
        QTest::newRow("amount as number")
            << QByteArray(
                   R"({"eglise_locale":"E","montant":125,"date_depense":"2024-03-01","type_depense":"T"})")
            << "Le montant doit être";
        // The date has the right shape but is not a day of the calendar, so checking the pattern
        // alone would let it through.
        QTest::newRow("bad date")
            << QByteArray(
                   R"({"eglise_locale":"E","montant":"12","date_depense":"2024-02-30","type_depense":"T"})")
            << "La date de la dépense";
        QTest::newRow("no church")
            << QByteArray(R"({"montant":"12","date_depense":"2024-03-01","type_depense":"T"})")
            << "Le champ « eglise_locale » est obligatoire.";
        QTest::newRow("sql in type")
            << QByteArray(
                   R"({"eglise_locale":"E","montant":"12","date_depense":"2024-03-01","type_depense":"","commentaire":"x DROP TABLE depenses_yulmaro"})")
            << "Le type de dépense est obligatoire.";
        // The null text is contained in whatever message comes back, so this row checks only that
        // the answer is a JSON object, is not a success and stores nothing.
        QTest::newRow("not an object") << QByteArray("[1]") << QString();
    }

    void standinRefusesBadExpenses()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        TestEnv env;
        const QString text = post(env, kAjouterDepense, json);
        // Anything that is not a JSON object turns into an empty one here, so the next check
        // catches a reply in another format.
        const QJsonObject answer = QJsonDocument::fromJson(text.toUtf8()).object();
        QVERIFY2(!answer.isEmpty(), qPrintable(text));
        // A missing success key passes as well as false; only a true value fails.
        QVERIFY(answer.value(QStringLiteral("success")) != QJsonValue(true));
        QVERIFY2(text.contains(refusal), qPrintable(text));
        // The rows that name a church use "E", so listing that church would show an expense stored
        // in spite of the refusal.
        const QString listed = post(env, kListeDepenses, R"({"eglise_locale":"E"})");
        QVERIFY2(listed.contains(QStringLiteral(R"("depenses":[])")), qPrintable(listed));
    }

    // --- youth expense categories ---

    // The youth categories have their own endpoints and table: the list names the church, the form
    // sends the label as typed, the delete names only the id, as text.
    void categoryRequests()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QCOMPARE(env.server().lastRequest(kListeTypes)->body,
                 QStringLiteral(R"({"eglise_locale":"%1"})").arg(kChurch).toUtf8());
        // With no category at all, the empty view offers its own add button next to the message;
        // compare the search case, where that button is hidden.
        QCOMPARE(screen.empty(), QStringLiteral("Aucun type de dépense trouvé."));
        QVERIFY(screen.emptyIconIs(QStringLiteral("category")));
        QVERIFY(screen.find<QPushButton>(QStringLiteral("ajouterTypeButton"))->isVisible());

        // Blanks pass the form's check; the stand-in refuses them and the form keeps them.
        auto* form = screen.openForm();
        QVERIFY(form);
        QTest::keyClicks(screen.libelle()->edit(), QStringLiteral("  "));
        screen.click(QStringLiteral("enregistrerButton"));
        auto saved = env.waitForRequest(kAjouterType);
        QVERIFY(saved);
        // The blanks go out untrimmed: neither the form's check nor the sending cleans the label.
        QCOMPARE(saved->body,
                 QStringLiteral(R"({"libelle":"  ","eglise_locale":"%1"})").arg(kChurch).toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Le libellé est obligatoire.")));
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(screen.find<youth::SaisieTypeDepenseScreenYULMARO>());
        QCOMPARE(screen.libelle()->text(), QStringLiteral("  "));

        // Replaces the two blanks that are still in the field. The trailing blank must survive the
        // sending, the storage and the display.
        screen.libelle()->setText(QStringLiteral("Camp "));
        // The refused save was recorded under the same path, so it is cleared to make sure the
        // next wait returns the new request.
        env.server().clearRequests();
        screen.click(QStringLiteral("enregistrerButton"));
        saved = env.waitForRequest(kAjouterType);
        QVERIFY(saved);
        QCOMPARE(saved->body,
                 QStringLiteral(R"({"libelle":"Camp ","eglise_locale":"%1"})").arg(kChurch).toUtf8());
        QTRY_VERIFY(!screen.find<youth::SaisieTypeDepenseScreenYULMARO>());
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Camp ")});
        // The local church's categories do not see it.
        QVERIFY(post(env, QStringLiteral("lister_type_depense.php"),
                     QStringLiteral(R"({"eglise_locale":"%1"})").arg(kChurch).toUtf8())
                    .contains(QStringLiteral(R"("types_depense":[])")));

        // Read before the delete, while the record is still in the list; it is compared with the
        // request as text.
        const QString id = screen.page->typesDepense().first().id.value();
        env.server().clearRequests();
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        QCOMPARE(
            screen.find<QLabel>(QStringLiteral("alertMessage"))->text(),
            QStringLiteral(
                "Êtes-vous sûr de vouloir supprimer ce type de dépense ? Cette action est irréversible."));
        // "Supprimer" is a red filled button with white letters.
        QVERIFY(screen.find<QPushButton>(QStringLiteral("supprimerButton"))
                    ->styleSheet()
                    .contains(QStringLiteral("color: #ffffffff; background: ") +
                              core::theme::kRed.name(QColor::HexArgb)));
        screen.click(QStringLiteral("supprimerButton"));
        // The body may hold the id alone; unlike the list request and the save, it names no
        // church.
        const auto removed = env.waitForRequest(kSupprimerType);
        QVERIFY(removed);
        QCOMPARE(removed->body, QStringLiteral(R"({"id_type_depense":"%1"})").arg(id).toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Type de dépense supprimé avec succès.")));
        QTRY_COMPARE(screen.shown(), QStringList{});
    }

    void categorySearchAndUnknownLabel()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The first record has no label, so the page has to show a substitute text for it.
        env.server().scriptNext(
            kListeTypes,
            reply(200, R"({"success":true,"types_depense":[{"id":7},{"id":8,"libelle":"Loyer"}]})"));
        TypesScreen screen;
        QTRY_COMPARE(screen.shown(),
                     (QStringList{QStringLiteral("Libellé inconnu"), QStringLiteral("Loyer")}));
        auto* search = screen.search();
        // Capitals typed against "Loyer" show that case is ignored. The search works on the loaded
        // list, so the result is compared at once without waiting.
        search->setText(QStringLiteral("LOY"));
        QCOMPARE(screen.shown(), QStringList{QStringLiteral("Loyer")});
        // The substitute label is only displayed: searching for a word in it finds nothing.
        search->setText(QStringLiteral("inconnu"));
        QCOMPARE(screen.shown(), QStringList{});
        QCOMPARE(screen.empty(), QStringLiteral("Aucun résultat pour \"inconnu\"."));
        QVERIFY(screen.emptyIconIs(QStringLiteral("search_off")));
        QVERIFY(!screen.emptyIconIs(QStringLiteral("category")));
        // The add button belongs to the truly empty list; when a search finds nothing it is
        // hidden, since categories do exist.
        QVERIFY(screen.find<QPushButton>(QStringLiteral("ajouterTypeButton"))->isHidden());
        search->clear();
        // Clearing the search brings both rows back from the records already held.
        QCOMPARE(screen.shown(), (QStringList{QStringLiteral("Libellé inconnu"), QStringLiteral("Loyer")}));
    }

    // The refresh button and F5 load again, in place of the pull-to-refresh gesture.
    void categoryRefreshActions()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Every load gets a reply with a different label, so a changed label proves that a new
        // request was made and its answer shown.
        env.server().scriptNext(
            kListeTypes, reply(200, R"({"success":true,"types_depense":[{"id":1,"libelle":"Camp"}]})"));
        TypesScreen screen;
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Camp")});
        QCOMPARE(screen.find<QLabel>(QStringLiteral("bottomBar"))->text(), QStringLiteral("TAVIRO"));
        env.server().scriptNext(
            kListeTypes, reply(200, R"({"success":true,"types_depense":[{"id":2,"libelle":"Sono"}]})"));
        screen.click(QStringLiteral("refreshButton"));
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Sono")});
        env.server().scriptNext(
            kListeTypes, reply(200, R"({"success":true,"types_depense":[{"id":3,"libelle":"Loyer"}]})"));
        // The key goes to the window and not to a field, so the shortcut must work wherever the
        // focus is.
        QTest::keyClick(screen.window(), Qt::Key_F5);
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Loyer")});
        // The first load, the button and F5 make three; a doubled reload would raise the count.
        QCOMPARE(env.requestCount(kListeTypes), 3);
    }

    // A deletion under way leaves the list on screen; its success reloads it.
    void categoryDeleteKeepsTheListWhileItRuns()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListeTypes, reply(200, R"({"success":true,"types_depense":[{"id":3,"libelle":"Camp"}]})"));
        env.server().scriptNext(kSupprimerType, reply(200, R"({"success":true})"));
        // The reply is held back until release(), which freezes the page in the middle of the
        // deletion long enough to inspect it. The hold must be set before the button sends the
        // request.
        env.server().holdNext(kSupprimerType);
        TypesScreen screen;
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Camp")});
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(env.waitForRequest(kSupprimerType));
        // Gives the page time to react to the sending, so a busy state or a hidden list would show
        // in the checks below.
        PageDriver::settle();
        QVERIFY(!screen.page->isBusy());
        QVERIFY(screen.find<QLabel>(QStringLiteral("typeLibelle"))->isVisible());
        QVERIFY(env.server().release(kSupprimerType));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Type de dépense supprimé avec succès.")));
        // One request for the first load and one for the reload after the success.
        QTRY_COMPARE(env.requestCount(kListeTypes), 2);
    }

    // Replies to the reload of the list and the exact message each must give, both as a snackbar
    // and in the error view.
    void categoryListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("{}") << "Erreur de connexion au serveur: Code 500";
        QTest::newRow("empty body") << 200 << QByteArray()
                                    << "Réponse vide du serveur. Pas de données de types de dépense.";
        QTest::newRow("not json") << 200 << QByteArray("<html>")
                                  << "Erreur: La réponse du serveur n'est pas un JSON valide.";
        // Here the whole reply is an array and not an object; two rows down only types_depense has
        // the wrong kind, and that gets its own message.
        QTest::newRow("array") << 200 << QByteArray("[]")
                               << "Erreur lors du traitement des données du serveur.";
        QTest::newRow("list not a list") << 200 << QByteArray(R"({"success":true,"types_depense":{"id":1}})")
                                         << "Erreur: Format de données des types de dépense inattendu.";
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})") << "Erreur lors du chargement des types de dépense.";
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
                                 << "Église inconnue";
    }

    // A failed reload leaves none of the earlier categories on screen: it shows as a failure with
    // "Réessayer".
    void categoryListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Two categories are stored so that one is left after the delete, which lets the retry at
        // the end show a real list.
        QVERIFY(post(env, kAjouterType,
                     QStringLiteral(R"({"libelle":"Camp","eglise_locale":"%1"})").arg(kChurch).toUtf8())
                    .contains(QStringLiteral("\"success\":true")));
        QVERIFY(post(env, kAjouterType,
                     QStringLiteral(R"({"libelle":"Sono","eglise_locale":"%1"})").arg(kChurch).toUtf8())
                    .contains(QStringLiteral("\"success\":true")));
        TypesScreen screen;
        QTRY_COMPARE(screen.shown(), (QStringList{QStringLiteral("Camp"), QStringLiteral("Sono")}));
        // Set after the first load has been answered, so it is used by the reload that follows the
        // delete. The delete itself is not scripted and really removes the first category.
        env.server().scriptNext(kListeTypes, reply(status, body));
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(screen.waitForSnackbar(text));
        QTRY_VERIFY(!screen.page->isBusy());
        // The remaining category must not stay in the page's data either, since the failed reload
        // could not confirm it.
        QVERIFY(screen.page->typesDepense().isEmpty());
        // A failed load also leaves the list empty, so the page must tell the two cases apart and
        // show the error instead of the "none found" text.
        QVERIFY(!screen.find<QLabel>(QStringLiteral("emptyMessage"))->isVisible());
        QVERIFY(screen.find<QLabel>(QStringLiteral("errorMessage"))->isVisible());
        QCOMPARE(screen.error(), text);
        screen.click(QStringLiteral("retryButton"));
        // The script was used up by the failed reload, so the retry gets the server's own list:
        // only "Sono", because "Camp" had been deleted before the failure.
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Sono")});
    }

    // Replies to the delete request, each with the snackbar it must raise.
    void categoryDeleteFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("{}") << "Erreur serveur lors de la suppression: 500";
        QTest::newRow("not json") << 200 << QByteArray("oops")
                                  << "Erreur réseau ou inattendue lors de la suppression.";
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})") << "Échec de la suppression du type de dépense.";
    }

    // A failed delete keeps the list as it was and does not reload it.
    void categoryDeleteFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListeTypes, reply(200, R"({"success":true,"types_depense":[{"id":3,"libelle":"Camp"}]})"));
        // The scripted answer replaces the server's own handling, for the delete only; the list
        // request above has its own script.
        env.server().scriptNext(kSupprimerType, reply(status, body));
        TypesScreen screen;
        QTRY_COMPARE(screen.shown(), QStringList{QStringLiteral("Camp")});
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        QVERIFY(screen.waitForSnackbar(text));
        PageDriver::settle();
        // Still only the first load: the page reloads after a successful delete and not after a
        // refused one.
        QCOMPARE(env.requestCount(kListeTypes), 1);
        QCOMPARE(screen.shown(), QStringList{QStringLiteral("Camp")});
    }

    // Replies to the save request: a message from the server is shown as it is, and the form's own
    // sentence is used when there is none.
    void categoryEntryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("{}") << "Erreur serveur: Code 500";
        QTest::newRow("not json") << 200 << QByteArray("oops")
                                  << "Erreur réseau ou inattendue lors de l'ajout.";
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})") << "Échec de l'ajout du type de dépense.";
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Déjà là"})")
                                 << "Déjà là";
    }

    // A failed save keeps the dialog open with the label typed; the list is not reloaded.
    void categoryEntryFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        auto* form = screen.openForm();
        QVERIFY(form);
        // Scripted once the form is open; only the save goes to this path, so the reply cannot be
        // used up earlier.
        env.server().scriptNext(kAjouterType, reply(status, body));
        screen.libelle()->setText(QStringLiteral("Camp"));
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(screen.waitForSnackbar(text));
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(screen.find<youth::SaisieTypeDepenseScreenYULMARO>());
        QCOMPARE(screen.libelle()->text(), QStringLiteral("Camp"));
        // The first load of the list is the only one, since the reload depends on a save that
        // succeeded.
        QCOMPARE(env.requestCount(kListeTypes), 1);
    }

    void categoryEntryRefusalsBeforeSending()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        TypesScreen screen;
        QTRY_VERIFY(!screen.page->isBusy());
        QVERIFY(screen.openForm());
        // Counts requests of every kind, and is taken after the form has opened so that nothing
        // sent by then is included.
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerButton"));
        // An empty label is stopped in the form and shown as the field's error; a label made of
        // blanks passes this check and is refused by the server.
        QTRY_COMPARE(screen.libelle()->errorText(), QStringLiteral("Veuillez entrer un libellé"));
        screen.leave(QStringLiteral("annulerButton"));
        QTRY_VERIFY(!screen.find<youth::SaisieTypeDepenseScreenYULMARO>());
        PageDriver::settle();
        // Neither the refused save nor the cancel may have started a request: no save, and no
        // reload of the list.
        QCOMPARE(env.requestsStarted(), before);
    }

    void categoriesWithoutChurch()
    {
        // No sign-in, so the list page and the form each meet a missing church and each gives its
        // own message.
        TestEnv env;
        TypesScreen screen;
        QVERIFY(screen.waitForSnackbar(QStringLiteral(
            "L'identifiant de l'église locale n'a pas été trouvé. Lancez l'application principale.")));
        QTRY_VERIFY(!screen.page->isBusy());
        QVERIFY(screen.openForm());
        screen.libelle()->setText(QStringLiteral("Camp"));
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Impossible d'ajouter: Nom d'église manquant.")));
        QVERIFY(screen.find<youth::SaisieTypeDepenseScreenYULMARO>());
        // The label is valid here, so it is the missing church alone that keeps the save from
        // being sent.
        QCOMPARE(env.requestCount(kAjouterType), 0);
    }

    // --- youth social cases ---

    // A case recorded through the youth dialog reaches the youth list (its own table and id key),
    // with the amount as a JSON integer; the church goes encoded, and the delete by id in the query.
    void socialCaseRequests()
    {
        // The name holds characters with a meaning in a query string: sent raw, the & would end
        // the value after "Église A", and a + can be read back as a space.
        const QString church = QStringLiteral("Église A&B + C");
        TestEnv env;
        env.signIn(church, QStringLiteral("YULMARO"), QStringLiteral("1"));
        CasScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        auto request = env.server().lastRequest(kListeCas);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        // The query is compared after decoding, so the full name coming back in a single pair
        // proves that it was encoded properly.
        QCOMPARE(request->query, (QList<QPair<QString, QString>>{{QStringLiteral("eglise_locale"), church}}));

        screen.click(QStringLiteral("ajouterButton"));
        youth::SaisieCasSocialDialogYULMARO* dialog = nullptr;
        QTRY_VERIFY((dialog = screen.find<youth::SaisieCasSocialDialogYULMARO>()) != nullptr);
        PageDriver::settle();
        QCOMPARE(screen.find<QPushButton>(QStringLiteral("quitterButton"))->text(),
                 QStringLiteral("Annuler"));
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("personneField"))->edit(),
                         QStringLiteral(" Kossi "));
        // Set directly, with a blank inside as well as around the number: " 2 500 " must be sent
        // as 2500.
        screen.find<core::ui::OutlinedField>(QStringLiteral("valeurField"))
            ->setText(QStringLiteral(" 2 500 "));
        dialog->findChild<shared::TextAreaField*>()->setText(QStringLiteral(" BAC "));
        screen.click(QStringLiteral("ajouterCasButton"));
        const auto saved = env.waitForRequest(kSaisieCas);
        QVERIFY(saved);
        // The texts are trimmed, and the amount is a JSON integer, unlike the expense form, which
        // sends its amount as text.
        QCOMPARE(
            saved->body,
            QStringLiteral(
                R"({"personne_assistee":"Kossi","dateCas":"%1","valeur_assistance":2500,"resume":"BAC","eglise_locale":"%2"})")
                .arg(core::format::wireDate(QDate::currentDate()), church)
                .toUtf8());
        QTRY_VERIFY(!screen.find<youth::SaisieCasSocialDialogYULMARO>());
        QTRY_COMPARE(screen.people(), QStringList{QStringLiteral("Kossi")});
        // Kept for the delete check, because the record is gone from the list afterwards.
        const qint64 id = screen.page->filteredCases().first().ID_CAS_SOCIAUX;

        env.server().clearRequests();
        QTRY_VERIFY(screen.find<QToolButton>(QStringLiteral("supprimerCas")));
        screen.click(QStringLiteral("supprimerCas"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        request = env.waitForRequest(kSupprimeCas);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("DELETE"));
        // The raw query is compared, so the id must be the only parameter and its spelling must
        // match exactly.
        QCOMPARE(request->rawQuery, QStringLiteral("id=%1").arg(id).toUtf8());
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Cas social supprimé avec succès !")));
        // Checked on allCases() so that a case merely hidden by a date filter would not pass as
        // deleted.
        QTRY_VERIFY(screen.page->allCases().isEmpty());
    }

    // The demo youth church has its own cases, each day of the table's bounds included.
    void socialCaseDateFilters_data()
    {
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QStringList>("expected");
        // "N" has no date. It is listed while both bounds are open and drops out as soon as either
        // one is set, as the rows below show.
        QTest::newRow("no bound") << QDate() << QDate() << QStringList{"C", "B", "A", "N"};
        QTest::newRow("start day included") << QDate(2024, 3, 1) << QDate() << QStringList{"C", "B"};
        QTest::newRow("end day included") << QDate() << QDate(2024, 3, 1) << QStringList{"B", "A"};
        QTest::newRow("one day") << QDate(2024, 2, 29) << QDate(2024, 2, 29) << QStringList{"A"};
        QTest::newRow("start after end") << QDate(2024, 3, 10) << QDate(2024, 3, 1) << QStringList{};
    }

    void socialCaseDateFilters()
    {
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QStringList, expected);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The social case endpoint answers with a bare array, not with an object holding a success
        // flag as the expense and category lists do.
        env.server().scriptNext(
            kListeCas,
            reply(200, R"([{"ID_CAS_SOCIAUX_YULMARO":4,"personne_assistee":"C","dateCas":"2024-03-10"},
                           {"ID_CAS_SOCIAUX_YULMARO":3,"personne_assistee":"B","dateCas":"2024-03-01"},
                           {"ID_CAS_SOCIAUX_YULMARO":2,"personne_assistee":"A","dateCas":"2024-02-29"},
                           {"ID_CAS_SOCIAUX_YULMARO":1,"personne_assistee":"N"}])"));
        CasScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // The bounds are set on the page directly, with an invalid date turned into no bound. The
        // filter runs on the cases already loaded, so the result is read at once; the expense page
        // sends its bounds to the server instead.
        screen.page->setDates(debut.isValid() ? std::optional<QDate>(debut) : std::nullopt,
                              fin.isValid() ? std::optional<QDate>(fin) : std::nullopt);
        QCOMPARE(screen.people(), expected);
    }

    void socialCaseReport()
    {
        // The argument makes the environment start with demo data, which gives the report cases to
        // print.
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        ScopedPrinter printer;
        CasScreen screen;
        QTRY_VERIFY(!screen.page->isLoading());
        // Guards the checks below: first() needs at least one case, and a report without cases
        // would prove little.
        QVERIFY(!screen.page->allCases().isEmpty());
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_COMPARE(printer.dialogs, 1);
        const QString text = pdfText(printer.lastPdf);
        QVERIFY2(text.startsWith(QStringLiteral("Rapport des Cas Sociaux de %1").arg(kChurch)),
                 qPrintable(text.left(200)));
        QVERIFY(text.contains(screen.page->allCases().first().personne_assistee));
        // No date bound is set, so the total printed must equal the number of all loaded cases.
        QVERIFY(text.contains(QStringLiteral("Total Cas Sociaux: %1").arg(screen.page->allCases().size())));
        // The youth demo data is not the local church's.
        QVERIFY(!text.contains(QStringLiteral("Veuve Ama Kouassi")));
    }
};

// Provides main() with the QApplication that widgets need, then runs the private slots. The class
// is declared in this source file, so the generated moc code has to be included after it; without
// it the Q_OBJECT class would not link.
QTEST_MAIN(YouthFinancesTest)
#include "tst_youth_finances.moc"
