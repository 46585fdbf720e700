/*
 * Drives the cell list and its entry form in a real main window against a scripted server, and
 * checks the JSON form of a cell record by itself. A screen test creates its TestEnv first, then
 * the CellulesScreen, waits for settled(), acts through clicks or typing, and compares the visible
 * text, the snackbar and the requests received. A scripted reply serves the next request to its
 * script, so it has to be queued before the action that sends that request. TestEnv(true) starts
 * with twelve cells, while a plain TestEnv answers the list with none.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "members/ApiCellule.h"
#include "members/Cellule.h"
#include "members/ListeCellulesDovuduzScreen.h"
#include "members/SaisieDesCellulesPage.h"

#include "core/ui/AlertCard.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/SnackbarHost.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using standin::ScriptedReply;
using State = members::ListeCellulesDovuduzScreen::LoadState;

namespace {

const QString kBethel = QStringLiteral("Église Locale de Bethel");
const QString kLister = QStringLiteral("lister_cellules.php");
const QString kSupprimer = QStringLiteral("supprimer_cellule.php");
const QString kEnregistrer = QStringLiteral("enregistrer_cellule.php");
// The screen wraps a load error twice, and this is the text of both wrappings. loadFailures adds
// the part that belongs to its row.
const QString kPrefix =
    QStringLiteral("Erreur de chargement des données: Exception: Erreur de connexion lors du "
                   "chargement des cellules: ");

QByteArray cellsReply(int count)
{
    QByteArrayList objects;
    for (int i = 1; i <= count; ++i)
        objects.append(
            QStringLiteral(R"({"ID_CELLULE_QUARTIER":%1,"nom_cellule":"Cellule %1","responsable":"R %1",)"
                           R"("quartier":"Q","jour":"Lundi","horaire":"18h","eglise_locale":"Bethel"})")
                .arg(i)
                .toUtf8());
    return R"({"success":true,"data":[)" + objects.join(',') + "]}";
}

// Wraps the list screen in a window and gives the tests short names for what they look at. The
// base class is built first and takes the window, which is why page can be read from top() in the
// initializer list. The helpers read the live widgets at the moment of the call, so a test has to
// wait for settled() before it trusts their answers.
struct CellulesScreen : PageDriver {
    members::ListeCellulesDovuduzScreen* page;

    explicit CellulesScreen(const QString& church = kBethel)
        : PageDriver(std::make_unique<app::MainWindow>(
              new members::ListeCellulesDovuduzScreen(core::SessionChurch::named(church)))),
          page(qobject_cast<members::ListeCellulesDovuduzScreen*>(top()))
    {
    }
    core::ui::PaginatedTable* table() const
    {
        return find<core::ui::PaginatedTable>(QStringLiteral("cellulesTable"));
    }
    QString view() const { return shownIn(QStringLiteral("cellulesContent")); }
    // Dereferences the label it finds, so the tests check that view() is "failureView" before
    // calling this.
    QString failure() const { return find<QLabel>(QStringLiteral("failureMessage"))->text(); }
    // A failed load counts as settled too. A test that needs a good load has to check view() or
    // the names as well.
    bool settled() const { return page->loadState() != State::Waiting; }
    QStringList names() const
    {
        QStringList result;
        for (const members::Cellule& c : page->cellules())
            result.append(c.nom_cellule);
        return result;
    }
    // Column 5 holds the delete button. The row counts through the whole list and not the page on
    // show: the twelfth cell is row 11 even when it is the second row of page two.
    QWidget* deleteButton(int row) const { return table()->cellWidget(row, 5); }
    // Null while another page is on top, so the tests also use it to ask whether the form is open.
    members::SaisieDesCellulesPage* form() const
    {
        return qobject_cast<members::SaisieDesCellulesPage*>(top());
    }
};

// The entry form's text fields, in their order.
const QStringList kFormFields{QStringLiteral("nomCelluleField"), QStringLiteral("responsableField"),
                              QStringLiteral("quartierField"), QStringLiteral("jourField"),
                              QStringLiteral("horaireField")};

void fillForm(members::SaisieDesCellulesPage* form, const QStringList& values)
{
    // The value at position i goes to the field at position i of kFormFields. value(i) yields an
    // empty text past the end, so a shorter list blanks the remaining fields.
    for (int i = 0; i < kFormFields.size(); ++i)
        form->findChild<core::ui::FilledTextField*>(kFormFields.at(i))->setText(values.value(i));
}

} // namespace

// Holds the tests as private slots, which Qt Test finds through the meta-object; a slot with the
// same name plus "_data" supplies the rows of a test. The slots that need a server build their own
// TestEnv and window, so requests, scripted replies and cells don't pass from one test to the
// next. The groups follow the user's path: record, loading, search, deletion, layout and entry
// form.
class CellsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, so the application is prepared before the
    // first window exists.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record ---

    void readsRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("horaire");
        QTest::addColumn<QString>("failure");
        QTest::newRow("number id")
            << QByteArray(R"({"ID_CELLULE_QUARTIER":7,"nom_cellule":"Siloé","horaire":"18h"})")
            << QStringLiteral("7") << QStringLiteral("Siloé") << QStringLiteral("18h") << QString();
        // A JSON real must become "7" and not "7.0". The row also leaves out name and hours, which
        // then fall back to "Non spécifié".
        QTest::newRow("real id 7.0") << QByteArray(R"({"ID_CELLULE_QUARTIER":7.0})") << QStringLiteral("7")
                                     << QStringLiteral("Non spécifié") << QStringLiteral("Non spécifié")
                                     << QString();
        // A null value is treated like an absent key, and an id that is already text is kept as it
        // is.
        QTest::newRow("null name, no hours")
            << QByteArray(R"({"ID_CELLULE_QUARTIER":"12","nom_cellule":null})") << QStringLiteral("12")
            << QStringLiteral("Non spécifié") << QStringLiteral("Non spécifié") << QString();
        QTest::newRow("missing id")
            << QByteArray(R"({"nom_cellule":"A"})") << QString() << QString() << QString()
            << QStringLiteral("Clé ID_CELLULE_QUARTIER manquante ou nulle dans les données JSON.");
        QTest::newRow("null id") << QByteArray(R"({"ID_CELLULE_QUARTIER":null})") << QString() << QString()
                                 << QString()
                                 << QStringLiteral(
                                        "Clé ID_CELLULE_QUARTIER manquante ou nulle dans les données JSON.");
        // An empty id has a message of its own, apart from the one shared by a missing and a null
        // id.
        QTest::newRow("empty id") << QByteArray(R"({"ID_CELLULE_QUARTIER":""})") << QString() << QString()
                                  << QString()
                                  << QStringLiteral("ID_CELLULE_QUARTIER est vide ou non valide.");
    }

    void readsRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, id);
        QFETCH(QString, nom);
        QFETCH(QString, horaire);
        QFETCH(QString, failure);
        try {
            const members::Cellule c = members::Cellule::fromJson(QJsonDocument::fromJson(json).object());
            // A row that should fail but decodes stops here, because its failure text isn't empty.
            // A good row that throws is caught below, where the description is compared with an
            // empty text.
            QVERIFY(failure.isEmpty());
            QCOMPARE(c.ID_CELLULE_QUARTIER, id);
            QCOMPARE(c.nom_cellule, nom);
            QCOMPARE(c.horaire, horaire);
        } catch (const core::DecodeError& e) {
            QCOMPARE(e.description(), failure);
        }
    }

    void writesKeysInOrder()
    {
        members::Cellule c{QStringLiteral("7"), QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("Q"),
                           QStringLiteral("J"), QStringLiteral("H"), QStringLiteral("E")};
        // Compares bytes, so the order of the keys counts. A QJsonObject would sort them and put
        // "eglise_locale" ahead of "nom_cellule", which this comparison would refuse.
        QCOMPARE(c.toJson(), QByteArray(R"({"ID_CELLULE_QUARTIER":"7","nom_cellule":"N","responsable":"R",)"
                                        R"("quartier":"Q","jour":"J","horaire":"H","eglise_locale":"E"})"));
    }

    // --- loading ---

    void listRequest()
    {
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        const auto request = env.server().lastRequest(kLister);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        // The query uses form encoding: "É" becomes its UTF-8 bytes %C3%89 and a blank becomes
        // "+". A blank written as %20 would fail here.
        QCOMPARE(request->rawQuery, QByteArray("eglise_locale=%C3%89glise+Locale+de+Bethel"));
        QCOMPARE(request->header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/json; charset=UTF-8"));
        QCOMPARE(request->header(QStringLiteral("Accept")), QStringLiteral("application/json"));
        QCOMPARE(screen.view(), QStringLiteral("cellulesTable"));
        QCOMPARE(screen.page->cellules().size(), 12);
        // Ten rows make a page, so the twelve cells start with the range 1–10, while cellules()
        // above already holds the twelve.
        QCOMPARE(screen.table()->rangeText(), QStringLiteral("1–10 sur 12"));
    }

    void placeholderChurchSendsNothing()
    {
        TestEnv env(true);
        // "Non spécifié" is the text that stands in for a church that isn't known. The screen must
        // settle on the failure view by itself, without asking the server.
        CellulesScreen screen(QStringLiteral("Non spécifié"));
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("failureView"));
        QCOMPARE(screen.failure(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        // Two counts are checked: the requests the application started and the list requests that
        // reached the server.
        QCOMPARE(env.requestsStarted(), 0);
        QCOMPARE(env.requestCount(kLister), 0);
    }

    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // after kPrefix; a prefix itself when it ends with ": "
        QTest::newRow("status 500")
            << 500 << QByteArray("boom") << false
            << QStringLiteral("Exception: Échec du chargement des cellules. Statut: 500, Corps: boom");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
                                 << false
                                 << QStringLiteral(
                                        "Exception: Erreur de l'API des cellules: Église inconnue");
        // Any value of a refusal's message is its words, a number as its digits.
        QTest::newRow("refused, message a number")
            << 200 << QByteArray(R"({"success":false,"message":12})") << false
            << QStringLiteral("Exception: Erreur de l'API des cellules: 12");
        // Success without a data list is a failure as well, and with no message in the reply the
        // general wording is shown.
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})") << false
                                 << QStringLiteral(
                                        "Exception: Erreur de l'API des cellules: Format de réponse API "
                                        "inattendu ou succès false.");
        // Decoding errors of a record follow the prefix without an "Exception: " in front, unlike
        // the refusals above. One bad record fails the whole load.
        QTest::newRow("empty id") << 200
                                  << QByteArray(R"({"success":true,"data":[{"ID_CELLULE_QUARTIER":""}]})")
                                  << false << QStringLiteral("ID_CELLULE_QUARTIER est vide ou non valide.");
        QTest::newRow("missing id")
            << 200 << QByteArray(R"({"success":true,"data":[{"nom_cellule":"A"}]})") << false
            << QStringLiteral("Clé ID_CELLULE_QUARTIER manquante ou nulle dans les données JSON.");
        // The lone ": " tells the test to check the prefix and that some text follows it, as the
        // words of this error aren't fixed here. The next two rows do the same.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << QStringLiteral(": ");
        QTest::newRow("element not an object")
            << 200 << QByteArray(R"({"success":true,"data":[1]})") << false << QStringLiteral(": ");
        // The reply is dropped before anything is answered, so status and body of this row go
        // unused.
        QTest::newRow("dropped") << 0 << QByteArray() << true << QStringLiteral(": ");
    }

    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        // Queued before the screen is built, because the screen starts loading without a further
        // call.
        env.server().scriptNext(kLister, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("failureView"));
        if (shown == QStringLiteral(": "))
            QVERIFY2(screen.failure().startsWith(kPrefix) && screen.failure().size() > kPrefix.size(),
                     qPrintable(screen.failure()));
        else
            QCOMPARE(screen.failure(), kPrefix + shown);

        // "Réessayer" loads again.
        screen.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(screen.settled());
        // The scripted reply is used up, so the second load gets the server's own list, which is
        // empty in a plain TestEnv. The empty view therefore shows that the failure was replaced
        // by a fresh result.
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(env.requestCount(kLister), 2);
    }

    void emptyList()
    {
        TestEnv env;
        env.server().scriptNext(kLister, ScriptedReply::respond(200, R"({"success":true,"data":[]})"));
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        // An empty data list is a successful load with its own view and text, distinct from the
        // failure view.
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(), QStringLiteral("Aucune cellule trouvée."));
    }

    // --- search ---

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // The rows hit different columns in turn (day, district, leader, name and hours), and the
        // letter case of the search text doesn't matter.
        QTest::newRow("day in other case")
            << QStringLiteral("lundi") << QStringList{"Cellule Béthanie", "Cellule Hébron"};
        QTest::newRow("district in capitals") << QStringLiteral("TOKOIN") << QStringList{"Cellule Béthanie"};
        QTest::newRow("leader") << QStringLiteral("afi") << QStringList{"Cellule Siloé"};
        // The text isn't trimmed before matching. " siloé" still finds "Cellule Siloé", since a
        // blank stands before the word there.
        QTest::newRow("a leading blank counts") << QStringLiteral(" siloé") << QStringList{"Cellule Siloé"};
        // Hours match here where a blank comes right before 21h00, so a cell whose hours begin
        // with 21h00 would not be found.
        QTest::newRow("a leading blank finds less")
            << QStringLiteral(" 21h00") << QStringList{"Cellule Jéricho", "Cellule Horeb"};
        QTest::newRow("no match") << QStringLiteral("zzz") << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.search()->setText(text);
        // The screen is already settled from its first load when the text is set. Requiring two
        // requests keeps the wait from ending before the search has reached the server.
        QTRY_VERIFY(screen.settled() && env.server().requests().size() >= 2);
        // The names are compared as a list, so their order counts too. Polling covers the time
        // between the request and its reply.
        QTRY_COMPARE(screen.names(), names);
        QCOMPARE(screen.view(),
                 names.isEmpty() ? QStringLiteral("emptyView") : QStringLiteral("cellulesTable"));
    }

    // Every keystroke loads again, without a pause; the cursor moving alone too.
    void eachChangeLoads()
    {
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        env.server().clearRequests();
        // clearRequests() empties the server's record but leaves this count running, so the
        // starting value is kept and the test ends by checking for started + 4.
        const int started = env.requestsStarted();
        screen.search()->setFocus();
        // The three keys give the texts "H", "Ho" and "HoR", hence three loads. The last one
        // leaves Horeb alone, whatever the case of its letters.
        for (const char key : {'H', 'o', 'R'}) {
            QTest::keyClicks(screen.search(), QString(QLatin1Char(key)));
            env.requestsStarted(); // each key is a change of its own
        }
        QTRY_COMPARE(env.requestCount(kLister), 3);
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.names(), QStringList{QStringLiteral("Cellule Horeb")});
        // Moves the cursor and leaves the text as it is, yet a fourth load is expected.
        screen.search()->setCursorPosition(0);
        QTRY_COMPARE(env.requestCount(kLister), 4);
        QCOMPARE(env.requestsStarted(), started + 4);
    }

    void refreshClearsTheSearch()
    {
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.search()->setText(QStringLiteral("siloé"));
        QTRY_COMPARE(screen.names().size(), 1);
        screen.click(QStringLiteral("actualiserButton"));
        // Checked straight after the click without waiting, so the field must be cleared within
        // the click itself. The full list may arrive later and is polled for.
        QVERIFY(screen.search()->text().isEmpty());
        QTRY_COMPARE(screen.names().size(), 12);
    }

    // --- paging and deletion ---

    void deletingOnTheLastPageReturnsToTheFirst()
    {
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        core::ui::PaginatedTable* table = screen.table();
        QTest::mouseClick(table->nextButton(), Qt::LeftButton);
        QCOMPARE(table->rangeText(), QStringLiteral("11–12 sur 12"));
        QCOMPARE(table->view()->model()->index(1, 0).data().toString(), QStringLiteral("Cellule Carmel"));
        // The model exposes the page on show: two rows on page two, so index 2 has no data. Row 1
        // is Carmel, the twelfth cell.
        QVERIFY(!table->view()->model()->index(2, 0).data().isValid());

        // The button is asked for by its place in the whole list, 10 + 1 = 11, although the model
        // above calls the same cell row 1.
        QTest::mouseClick(screen.deleteButton(11), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("confirmerSuppression")));
        auto* card = screen.find<core::ui::AlertCard>(QStringLiteral("alertCard"));
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("alertMessage"))->text(),
                 QStringLiteral("Voulez-vous vraiment supprimer la cellule \"Cellule Carmel\" ?"));
        // A click beside the dialog does not close it.
        QTest::mouseClick(core::ui::OverlayDialog::openDialogs(screen.window()).constFirst(), Qt::LeftButton,
                          {}, QPoint(5, 5));
        QCOMPARE(core::ui::OverlayDialog::openDialogs(screen.window()).size(), 1);

        // Drops the record of the first list load, so that what follows concerns the deletion and
        // the reload after it.
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        // The dialog stays, its buttons off, while the deletion runs.
        QCOMPARE(core::ui::OverlayDialog::openDialogs(screen.window()).size(), 1);
        QVERIFY(!screen.find<QPushButton>(QStringLiteral("confirmerSuppression"))->isEnabled());
        const auto request = env.waitForRequest(kSupprimer);
        QVERIFY(request);
        // The id travels as text under "id_cellule", not under the record's own key
        // ID_CELLULE_QUARTIER, and the church goes with it.
        QCOMPARE(request->body, (R"({"id_cellule":"12","eglise_locale":")" + kBethel + R"("})").toUtf8());
        QCOMPARE(request->header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/json; charset=UTF-8"));
        QCOMPARE(request->header(QStringLiteral("Accept")), QStringLiteral("application/json"));
        QTRY_COMPARE(screen.snackbar(), QStringLiteral("Cellule supprimée avec succès!"));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFF4CAF50));
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
        QTRY_COMPARE(screen.names().size(), 11);
        // Eleven cells still fill a second page with one row, so a first index of 0 shows a real
        // return to page one and not a page that ceased to exist.
        QCOMPARE(table->firstRowIndex(), 0);
        QVERIFY(!screen.names().contains(QStringLiteral("Cellule Carmel")));
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // a prefix when it ends with ": "
        // Like kPrefix for loading, this is the part that the first four rows share. It ends with
        // ": ", so a row that shows nothing more is checked as a prefix.
        const QString base =
            QStringLiteral("Échec de la suppression de la cellule: Exception: Erreur de connexion lors "
                           "de la suppression de la cellule: ");
        QTest::newRow("404 with message")
            << 404 << QByteArray(R"({"success":false,"message":"Introuvable"})") << false
            << base + QStringLiteral("Exception: Erreur lors de la suppression de la "
                                     "cellule: 404 - Introuvable");
        // The text "true" doesn't count as success; the value must be the boolean. With no message
        // in the reply, the standard wording follows the status.
        QTest::newRow("200 without success")
            << 200 << QByteArray(R"({"success":"true"})") << false
            << base + QStringLiteral("Exception: Erreur lors de la suppression de la "
                                     "cellule: 200 - Échec de la suppression de la cellule.");
        // Success is tied to status 200. A 201 is reported as an error even though the body says
        // success, and its message "OK" ends up in the error text.
        QTest::newRow("201 with success")
            << 201 << QByteArray(R"({"success":true,"message":"OK"})") << false
            << base + QStringLiteral("Exception: Erreur lors de la suppression de la "
                                     "cellule: 201 - OK");
        // An empty body can't be parsed as JSON. The wording of that error isn't fixed, so the row
        // gives the bare prefix.
        QTest::newRow("not JSON at 200") << 200 << QByteArray("") << false << base;
        // The line broke once the delete had gone out: it may have been done, and the list is read
        // again.
        QTest::newRow("dropped") << 0 << QByteArray() << true << core::droppedDeleteText();
    }

    void deleteFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        // Supplies three cells, because a plain TestEnv has none and there would be no delete
        // button to press.
        env.server().scriptNext(kLister, ScriptedReply::respond(200, cellsReply(3)));
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        env.server().scriptNext(kSupprimer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        QTest::mouseClick(screen.deleteButton(0), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("confirmerSuppression")));
        // Comes after the first load and before the confirmation, so the list requests counted at
        // the end are reloads caused by the deletion.
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        QTRY_VERIFY(!screen.snackbar().isEmpty());
        if (shown.endsWith(QStringLiteral(": ")))
            QVERIFY2(screen.snackbar().startsWith(shown) && screen.snackbar().size() > shown.size(),
                     qPrintable(screen.snackbar()));
        else
            QCOMPARE(screen.snackbar(), shown);
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFFF44336));
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
        // A dropped connection leaves the outcome unknown, so one reload is expected. The return
        // skips the checks below, which hold for an answered refusal: the three rows stay and the
        // list isn't asked for again.
        if (drop) {
            QTRY_COMPARE(env.requestCount(kLister), 1);
            return;
        }
        QCOMPARE(screen.names().size(), 3);
        QCOMPARE(env.requestCount(kLister), 0);
    }

    void cancelDeletion()
    {
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        // Taken before the dialog opens, so the later comparison covers both opening and
        // cancelling it.
        const int sent = env.requestsStarted();
        QTest::mouseClick(screen.deleteButton(0), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("annulerSuppression")));
        screen.click(QStringLiteral("annulerSuppression"));
        QTRY_VERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kSupprimer), 0);
    }

    // --- layout ---

    // From a narrow window to a wide one, the search's hint and each button of the bar show whole,
    // and so do the entry form's fields and buttons.
    void barAndFormShowWhole_data() { addWindowWidthRows(); }

    void barAndFormShowWhole()
    {
        QFETCH(int, width);
        TestEnv env(true);
        CellulesScreen screen;
        screen.window()->resize(width, 800);
        QTRY_VERIFY(screen.settled());
        // Lets pending layout work finish before sizes are measured, as the window was resized
        // just above.
        PageDriver::settle();
        QVERIFY(showsWhole(screen.search(), screen.search()->placeholderText()));
        QWidget* bar = screen.find<QWidget>(QStringLiteral("searchBar"));
        // Takes direct children of the bar, which leaves out buttons nested deeper, for example
        // inside another widget of the bar.
        const QList<QAbstractButton*> buttons =
            bar->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        // Without this count the loop below would pass on an empty list, for instance if the
        // buttons moved into a nested widget.
        QCOMPARE(buttons.size(), 3);
        for (const QAbstractButton* button : buttons)
            QVERIFY2(showsWhole(button), qPrintable(button->objectName()));
        // Setting TAVIRO_SHOTS to an existing folder saves a picture of the list and of the form.
        // The width in the file name keeps one row from overwriting another, and without the
        // variable nothing is written.
        const QString shots = qEnvironmentVariable("TAVIRO_SHOTS");
        if (!shots.isEmpty())
            screen.window()->grab().save(shots + QStringLiteral("/cellules-%1.png").arg(width));

        screen.click(QStringLiteral("ajouterButton"));
        members::SaisieDesCellulesPage* form = screen.form();
        QVERIFY(form);
        PageDriver::settle();
        // Hidden buttons are passed over, as they have no place on screen to be measured.
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                QVERIFY2(showsWhole(button), qPrintable(button->objectName()));
        }
        for (const QString& name : kFormFields) {
            auto* field = form->findChild<core::ui::FilledTextField*>(name);
            // Being visible isn't enough: a field must also keep at least 200 pixels at the
            // narrowest width tested.
            QVERIFY2(field->isVisible() && field->width() >= 200, qPrintable(name));
        }
        if (!shots.isEmpty())
            screen.window()->grab().save(shots + QStringLiteral("/cellule-form-%1.png").arg(width));
    }

    // From the room beside the menu of an 800-px window to a wide one, the table fits without
    // scrolling sideways: the district, the hours, the leader and the day give way before the
    // cell's name, which stays in sight with its heading whole beside each delete button.
    void tableFitsWithTheNameBesideItsBin_data()
    {
        addWindowWidthRows();
        QTest::newRow("520") << 520;
    }

    void tableFitsWithTheNameBesideItsBin()
    {
        QFETCH(int, width);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kLister, ScriptedReply::respond(200, cellsReply(3)));
        CellulesScreen screen;
        screen.window()->resize(width, 800);
        QTRY_VERIFY(screen.settled());
        PageDriver::settle();
        const QTableView* view = screen.table()->view();
        // A maximum of 0 means there is nothing to scroll to sideways. It is polled because the
        // columns may take their final widths after the window has been resized.
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!view->horizontalHeader()->isSectionHidden(0));
        // Measures the heading in the table's own heading font, so the check follows a change of
        // style. Section 0 is the name column, which may not be hidden or narrower than its title.
        const QFontMetrics headingMetrics(screen.table()->tableStyle().headingFont);
        QVERIFY(view->horizontalHeader()->sectionSize(0) >=
                headingMetrics.horizontalAdvance(QStringLiteral("Nom Cellule")));
        // The three rows are those of cellsReply(3). The null check comes first because the next
        // check uses the button.
        for (int row = 0; row < 3; ++row) {
            QWidget* bin = screen.deleteButton(row);
            QVERIFY(bin);
            QVERIFY2(showsWhole(qobject_cast<QAbstractButton*>(bin)) && !cutBy(bin),
                     qPrintable(describeWidget(bin)));
        }
    }

    // --- entry form ---

    void entryFormValidatesTrimsAndSaves()
    {
        TestEnv env(true);
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        members::SaisieDesCellulesPage* form = screen.form();
        QVERIFY(form);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("egliseLabel"))->text(),
                 QStringLiteral("Église Locale: ") + kBethel);

        env.server().clearRequests();
        const int sent = env.requestsStarted();
        // Saves the untouched form. The five messages must appear together, so validation goes on
        // after the first empty field.
        screen.click(QStringLiteral("enregistrerButton"));
        const QList<QPair<QString, QString>> messages{
            {QStringLiteral("nomCelluleField"), QStringLiteral("Veuillez entrer le nom de la cellule.")},
            {QStringLiteral("responsableField"), QStringLiteral("Veuillez entrer le nom du responsable.")},
            {QStringLiteral("quartierField"), QStringLiteral("Veuillez entrer le quartier.")},
            {QStringLiteral("jourField"), QStringLiteral("Veuillez entrer le jour de la cellule.")},
            {QStringLiteral("horaireField"), QStringLiteral("Veuillez entrer l'horaire.")},
        };
        for (const auto& [name, message] : messages)
            QCOMPARE(form->findChild<core::ui::FilledTextField*>(name)->errorText(), message);
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kEnregistrer), 0);

        // Blanks surround three of the texts, and the leader's name contains quotation marks. The
        // request must carry the trimmed texts and escape the quotes.
        fillForm(form, {QStringLiteral("  Cellule Moriah "), QStringLiteral("Yawa \"la Sage\""),
                        QStringLiteral("Bè"), QStringLiteral(" Lundi"), QStringLiteral("18h - 20h ")});
        screen.click(QStringLiteral("enregistrerButton"));
        // Read right after the click, before the reply can be handled: the form must turn busy and
        // switch its button off at once, which stops a second click from saving twice.
        QVERIFY(form->isBusy());
        QVERIFY(!screen.find<QPushButton>(QStringLiteral("enregistrerButton"))->isEnabled());
        const auto request = env.waitForRequest(kEnregistrer);
        QVERIFY(request);
        // The bytes fix the order of the keys and leave "Bè" as plain UTF-8. A new cell has no
        // ID_CELLULE_QUARTIER yet, so that key is absent. "  Cellule Moriah " has become "Cellule
        // Moriah", while the blanks inside "18h - 20h" stay.
        const QByteArray expected =
            "{\"nom_cellule\":\"Cellule Moriah\",\"responsable\":\"Yawa \\\"la Sage\\\"\","
            "\"quartier\":\"Bè\",\"jour\":\"Lundi\",\"horaire\":\"18h - 20h\","
            "\"eglise_locale\":\"" +
            kBethel.toUtf8() + "\"}";
        QCOMPARE(request->body, expected);
        // Compares the start, so a charset after the media type is accepted.
        QVERIFY(
            request->header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("application/json")));
        QTRY_COMPARE(screen.snackbar(), QStringLiteral("Cellule enregistrée avec succès."));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFF4CAF50));
        // Closed, and the list reloaded through the callback with the new cell in it.
        QTRY_COMPARE(screen.top(), static_cast<QWidget*>(screen.page));
        // Twelve cells plus the saved one make 13, which can be reached only by a reload that
        // includes the new cell.
        QTRY_COMPARE(screen.names().size(), 13);
        QVERIFY(screen.names().contains(QStringLiteral("Cellule Moriah")));
    }

    // Each text is sent trimmed: blanks alone fail in the form, with the message of an empty text,
    // and nothing goes to the server.
    void blankFieldsFailAsEmptyOnes_data()
    {
        // blankField is a position in kFormFields: 0 is the name and 4 the hours. The column order
        // here has to match that list.
        QTest::addColumn<int>("blankField");
        QTest::addColumn<QString>("blanks");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << 0 << QStringLiteral("  ")
                              << QStringLiteral("Veuillez entrer le nom de la cellule.");
        QTest::newRow("leader, tab and space")
            << 1 << QStringLiteral("\t ") << QStringLiteral("Veuillez entrer le nom du responsable.");
        QTest::newRow("quarter") << 2 << QStringLiteral(" ")
                                 << QStringLiteral("Veuillez entrer le quartier.");
        QTest::newRow("day") << 3 << QStringLiteral("   ")
                             << QStringLiteral("Veuillez entrer le jour de la cellule.");
        // U+00A0 is a no-break space, which has to count as blank like an ordinary one.
        QTest::newRow("hours") << 4 << QStringLiteral(" \u00A0")
                               << QStringLiteral("Veuillez entrer l'horaire.");
    }

    void blankFieldsFailAsEmptyOnes()
    {
        QFETCH(int, blankField);
        QFETCH(QString, blanks);
        QFETCH(QString, message);
        TestEnv env;
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        QStringList texts{QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("Q"), QStringLiteral("J"),
                          QStringLiteral("H")};
        // The other four fields keep a one-letter text, so the blank one is the sole reason for
        // the form to refuse.
        texts[blankField] = blanks;
        fillForm(screen.form(), texts);
        const QStringList& names = kFormFields;
        const int sent = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerButton"));
        auto* field = screen.form()->findChild<core::ui::FilledTextField*>(names[blankField]);
        QCOMPARE(field->errorText(), message);
        // An error on a filled field would mean that the wrong text was judged, so the other four
        // must show none.
        for (const QString& other : names) {
            if (other != names[blankField])
                QCOMPARE(screen.form()->findChild<core::ui::FilledTextField*>(other)->errorText(), QString());
        }
        // Trimming applies to what is judged and sent; the field itself keeps the blanks as they
        // were typed.
        QCOMPARE(field->text(), blanks);
        // Gives a request that starts late the time to show up before the counts are compared.
        PageDriver::settle();
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kEnregistrer), 0);
    }

    void entryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("icon");
        // 6 + 294 = 300 characters. The message quotes the first 100, which are "<html>" and 94
        // times "x", and then adds three dots.
        const QByteArray html = "<html>" + QByteArray(294, 'x');
        const QString connection = QStringLiteral(
            "Erreur de connexion : Vérifiez votre connexion internet ou contactez l'administrateur.");
        QTest::newRow("500 with a long HTML body")
            << 500 << html << false
            << QStringLiteral("Réponse inattendue du serveur. Code: 500. Contenu: ") +
                   QString::fromLatin1(html.left(100)) + QStringLiteral("...")
            << QStringLiteral("error_outline");
        // The body has fewer than 100 characters and is quoted whole. The dots follow it all the
        // same.
        QTest::newRow("short non-JSON body")
            << 200 << QByteArray("Erreur fatale PHP 42") << false
            << QStringLiteral("Réponse inattendue du serveur. Code: 200. Contenu: "
                              "Erreur fatale PHP 42...")
            << QStringLiteral("error_outline");
        // As with deletion, 201 isn't a success. The server's message "Créée" appears, but in the
        // red snackbar with the form still open.
        QTest::newRow("201 with success")
            << 201 << QByteArray(R"({"success":true,"message":"Créée"})") << false << QStringLiteral("Créée")
            << QStringLiteral("error_outline");
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false})") << false
            << QStringLiteral("Erreur lors de l'enregistrement de la cellule.")
            << QStringLiteral("error_outline");
        QTest::newRow("refused in words")
            << 200 << QByteArray(R"({"success":false,"message":"Nom déjà pris"})") << false
            << QStringLiteral("Nom déjà pris") << QStringLiteral("error_outline");
        // A message that isn't text leads to the connection wording here, whereas the list load
        // shows the same 12 as its digits.
        QTest::newRow("message not a text") << 200 << QByteArray(R"({"success":false,"message":12})") << false
                                            << connection << QStringLiteral("wifi_off");
        // The line broke once the save had gone out: it may have been stored.
        QTest::newRow("dropped") << 0 << QByteArray() << true << core::droppedWriteText()
                                 << QStringLiteral("wifi_off");
    }

    void entryFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        fillForm(screen.form(), {QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("Q"),
                                 QStringLiteral("J"), QStringLiteral("H")});
        // Queued after the list has loaded and before the click that saves, so the reply meets the
        // request it is meant for.
        env.server().scriptNext(kEnregistrer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        env.server().clearRequests();
        screen.click(QStringLiteral("enregistrerButton"));
        QTRY_COMPARE(screen.snackbar(), shown);
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFFF44336));
        QVERIFY(screen.form());
        // After a failure the form stays open, is no longer busy and keeps its texts, so the user
        // can press the button again without retyping.
        QVERIFY(!screen.form()->isBusy());
        QCOMPARE(screen.form()->findChild<core::ui::FilledTextField*>(QStringLiteral("horaireField"))->text(),
                 QStringLiteral("H"));
        // The list is reloaded after a successful save, so a failed one must not ask for it.
        QCOMPARE(env.requestCount(kLister), 0);
    }

    // A save the backend reports as done is a success, even without a message of its own.
    void successWithoutMessage()
    {
        TestEnv env;
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        fillForm(screen.form(), {QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("Q"),
                                 QStringLiteral("J"), QStringLiteral("H")});
        env.server().scriptNext(kEnregistrer, ScriptedReply::respond(200, R"({"success":true})"));
        env.server().clearRequests();
        screen.click(QStringLiteral("enregistrerButton"));
        // The reply holds no message, so the form supplies its own wording, the same text as in
        // entryFormValidatesTrimsAndSaves.
        QTRY_COMPARE(screen.snackbar(), QStringLiteral("Cellule enregistrée avec succès."));
        QTRY_VERIFY(!screen.form());
        // Exactly one reload follows the save. The count starts from zero because the first load
        // was cleared from the record above.
        QTRY_COMPARE(env.requestCount(kLister), 1);
    }

    void quitterClosesWithoutSaving()
    {
        TestEnv env;
        CellulesScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("ajouterButton"));
        QVERIFY(screen.form());
        env.server().clearRequests();
        // Kept after the form has opened, so the comparison concerns closing it. Leaving must
        // neither save nor trigger the reload that a save brings.
        const int sent = env.requestsStarted();
        screen.leave(QStringLiteral("quitterButton"));
        QTRY_VERIFY(!screen.form());
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kLister), 0);
        QCOMPARE(env.requestCount(kEnregistrer), 0);
    }

    void formWithPlaceholderChurchSendsNothing()
    {
        TestEnv env;
        // Opens the form directly as the window's page, without the list behind it, so the
        // callback for a finished save can be empty. "Chargement..." is a second text that counts
        // as no church, next to "Non spécifié".
        members::SaisieDesCellulesPage* form = new members::SaisieDesCellulesPage(
            core::SessionChurch::named(QStringLiteral("Chargement...")), [] {});
        app::MainWindow window(form);
        window.resize(1200, 800);
        window.show();
        // The fields are filled so that validation passes and the missing church is what stops the
        // save.
        fillForm(form, {QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("Q"), QStringLiteral("J"),
                        QStringLiteral("H")});
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("enregistrerButton")),
                          Qt::LeftButton);
        // Read without waiting, so the message must appear within the click. It is the same text
        // that the list shows for a placeholder church.
        QCOMPARE(window.snackbars()->currentMessage(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        // No list screen was opened here, so the count is compared with 0 and needs no starting
        // value.
        QCOMPARE(env.requestsStarted(), 0);
        QCOMPARE(env.requestCount(kEnregistrer), 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same translation
// unit.
QTEST_MAIN(CellsTest)
#include "tst_cells.moc"
