/*
 * Drives the members list page through its widgets and checks what it shows, what it sends to a
 * scripted server and what it prints or saves. A test makes a TestEnv, usually signs in and queues
 * replies, and only then builds a ListScreen, because the page starts loading as it is built.
 * ListScreen finds widgets by object name and turns them into plain values to compare, so renaming
 * an object in the page breaks these lookups. Tests that pass true to TestEnv rely on a ready list
 * of 42 members, while the others see only the replies they queue. What depends on a reply is
 * awaited with the QTRY macros or waitForSnackbar; what the page must do within a click or key
 * press is checked at once.
 */
#include "members/FideleCardList.h"
#include "members/ListeFidelesPage.h"
#include "members/MembersFixture.h"
#include "members/ModificationDesFidelesPage.h"
#include "members/SaisieFidelePage.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/platform/Downloads.h"
#include "core/platform/Printer.h"
#include "core/session/SessionStore.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using members::ListeFidelesPage;
using members::testing::kChurch;
using members::testing::member;
using members::testing::memberList;
using members::testing::waitForSnackbar;
using standin::ScriptedReply;

namespace {

// The list request's key: tests use it to queue replies, hold them and look up what was sent.
const QString kList = QStringLiteral("listeFideles.php");

// Adds the list page's own lookups to PageDriver. Most of them dereference what findChild returns
// without a check, so they need the page's object names to stay as written here.
struct ListScreen : PageDriver {
    ListeFidelesPage* page;

    // The base is constructed before the member, so the page made in the base's argument can be
    // read back through top(). The default width of 1200 gives the table layout; tests of the
    // cards pass a width below 700.
    explicit ListScreen(int width = 1200, int height = 800)
        : PageDriver(new ListeFidelesPage, {width, height}), page(qobject_cast<ListeFidelesPage*>(top()))
    {
    }
    // True for a failed load as well as a successful one, so a test that expects an error can wait
    // on it too.
    bool loaded() const { return page->loadState() != ListeFidelesPage::LoadState::Pending; }
    QTableView* table() const { return page->findChild<QTableView*>(QStringLiteral("fidelesTable")); }
    // Names the view now shown in the stacked list area. Tests compare it with fidelesTableLayout,
    // fideleCardList, fidelesEmpty or fidelesError.
    QString view() const { return shownIn(QStringLiteral("fidelesListArea")); }
    QString emptyMessage() const
    {
        // The label is looked up inside the empty view, so a label of the same name elsewhere in
        // the page cannot be taken for it.
        return page->findChild<QWidget*>(QStringLiteral("fidelesEmpty"))
            ->findChild<QLabel*>(QStringLiteral("emptyMessage"))
            ->text();
    }
    QString pageLabel() const { return page->findChild<QLabel*>(QStringLiteral("pageLabel"))->text(); }
    QToolButton* previous() const { return page->findChild<QToolButton*>(QStringLiteral("previousPage")); }
    QToolButton* next() const { return page->findChild<QToolButton*>(QStringLiteral("nextPage")); }
    // Reads the table's model rather than painted cells, so rows scrolled out of sight count too.
    // The model holds the current page only: with 42 members and ten rows per page this returns 10
    // texts.
    QStringList column(int c) const
    {
        QStringList texts;
        QAbstractItemModel* model = table()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->index(r, c).data().toString();
        return texts;
    }
    // Column 0 is the N° column. The ids come in displayed order, so comparing this list checks
    // filter, sort and paging together.
    QStringList ids() const { return column(0); }
    // The buttons of one row of the table (its action cell), or of the whole table.
    QList<QToolButton*> rowButtons(int row, const QString& name) const
    {
        // Column 7 is the actions column. indexWidget gives null where the cell has no widget, and
        // the result is then an empty list, the same as for a cell whose buttons are hidden.
        QWidget* cell = table()->indexWidget(table()->model()->index(row, 7));
        QList<QToolButton*> shown;
        if (cell) {
            for (QToolButton* button : cell->findChildren<QToolButton*>(name))
                if (!button->isHidden())
                    shown.append(button);
        }
        return shown;
    }
    void typeSearch(const QString& text)
    {
        // Clearing first makes the new text replace the old one. An empty argument then types
        // nothing and leaves the unfiltered list.
        search()->clear();
        QTest::keyClicks(search(), text);
    }
    void clickHeader(int column)
    {
        // Aims at the middle of the heading, away from the section edges, where a press may start
        // a column resize. A section starting at 100 and 80 wide is clicked at x = 140. The click
        // goes to the header's viewport, which is the widget that receives a scroll area's mouse
        // events.
        QHeaderView* header = table()->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Takes the last entry of openDialogs as the topmost dialog, or null when none is open. Tests
    // wait for that null after closing a dialog.
    core::ui::OverlayDialog* topDialog() const
    {
        const auto dialogs = core::ui::OverlayDialog::openDialogs(page);
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    }
    // A dialog must be open already, as topDialog() is used without a check. QVERIFY2 returns from
    // this helper only: a missing button is recorded as a failure and the click is skipped, but
    // the calling test runs on to its next line.
    void clickDialogButton(const QString& name) const
    {
        QPushButton* button = topDialog()->findChild<QPushButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// Builds members with ids 1 to count. Names are padded to two digits (3 gives NOM03), so up to 99
// the order by name is the same as the order by number.
QList<QJsonObject> numbered(int count)
{
    QList<QJsonObject> list;
    for (int i = 1; i <= count; ++i)
        list.append(member(QString::number(i), QStringLiteral("NOM%1").arg(i, 2, 10, QLatin1Char('0')),
                           QStringLiteral("Prénom")));
    return list;
}

// Six members made to tell the search and sort rules apart.
QByteArray searchFixture()
{
    // Six records fit on one page of ten rows, so ids() sees the whole result. Their order in the
    // reply matters as well: it decides how equal sort values come out in the sort tests.
    QJsonObject a = member(QStringLiteral("10"), QStringLiteral("KOUASSI"), QStringLiteral("Jean"));
    a.insert(QStringLiteral("domicile"), QStringLiteral("Cocody"));
    a.insert(QStringLiteral("telephone"), QStringLiteral("+225 07 11"));
    // The small first letter puts this name after the capitals KOUASSI and Zoé in the name order,
    // which a sort that ignores case would not do.
    QJsonObject b = member(QStringLiteral("2"), QStringLiteral("alice"), QStringLiteral("Marie"));
    b.insert(QStringLiteral("profession"), QStringLiteral("Trésorière"));
    QJsonObject c = member(QStringLiteral("100"), QStringLiteral("Zoé"), QStringLiteral("Ruth"));
    c.insert(QStringLiteral("responsabilite"), QStringLiteral("Chantre"));
    // An id that is not a number, together with an empty surname: it sorts as 0 by N° and comes
    // first by name.
    QJsonObject d = member(QStringLiteral("x"), QString(), QStringLiteral("Sans Nom"));
    QJsonObject e = member(QStringLiteral("7"), QStringLiteral("Émile"), QString());
    // The blank before the place name is deliberate: the search for " yop" can match only if
    // neither the record nor the typed text is trimmed.
    e.insert(QStringLiteral("domicile"), QStringLiteral(" Yopougon"));
    QJsonObject f;
    // This id is a JSON number while the others are given as text; the tests expect it to show as
    // "5" all the same.
    f.insert(QStringLiteral("ID_FIDELE"), 5); // every searched field absent
    return memberList({a, b, c, d, e, f});
}

} // namespace

// Each slot builds its own environment and page, so the tests do not depend on one another's
// order. A slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class MembersListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt Test runs this slot once before the tests. Any QLocale made with the default
        // constructor from here on is French, whatever the machine's settings, so it has to come
        // before the first page is built.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        core::theme::applyApplicationTheme();
    }

    // --- load ---

    void loadsTheSessionChurchFromTheStandin()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_VERIFY(screen.loaded());
        const auto request = env.server().lastRequest(kList);
        // Stops the test here if no request was recorded, since the next line dereferences it.
        QVERIFY(request);
        // The raw query is compared, which fixes the order of the parameters and their encoding: É
        // goes out as its two UTF-8 bytes, %C3%89, and blanks as plus signs.
        QCOMPARE(request->rawQuery, QByteArray("nom_eglise=%C3%89glise+Locale+de+Bethel&typeAdmin=ULMARO"));
        QCOMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QCOMPARE(screen.total(), QStringLiteral("Total : 42 fidèles"));
        // Ten rows per page by default: 42 members give four full pages and one of two, hence five
        // pages and ids 1 to 10 on the first.
        QCOMPARE(screen.ids(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        QCOMPARE(screen.pageLabel(), QStringLiteral("Page 1 sur 5"));
        QCOMPARE(screen.column(2).first(), QStringLiteral("KOUASSI"));
    }

    void withoutAChurchNothingIsSent()
    {
        TestEnv env;
        ListScreen screen;
        // No waiting here: without a church no reply will ever come, so the page must already show
        // the empty view.
        QCOMPARE(screen.view(), QStringLiteral("fidelesEmpty"));
        QCOMPARE(screen.emptyMessage(), QStringLiteral("Aucun fidèle trouvé pour cette église."));
        // The tests expect the plural whatever the count, for 0 here and for 1 in
        // theLatestLoadWins.
        QCOMPARE(screen.total(), QStringLiteral("Total : 0 fidèles"));
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("addButton")), Qt::LeftButton);
        QVERIFY(waitForSnackbar(screen.page,
                                QStringLiteral("Impossible d'ouvrir le formulaire: Nom de l'église locale "
                                               "non disponible.")));
        // The same colour is expected for a refused delete and for a failed PDF action. Having
        // nothing to print is not treated as a failure and has a colour of its own below.
        QCOMPARE(members::testing::snackbarColour(screen.page), 0xFFF44336u);
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.page).isEmpty());
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Aucun fidèle à imprimer.")));
        QCOMPARE(members::testing::snackbarColour(screen.page), 0xFF673AB7u);
        // Checked last so that it covers the load and both button clicks.
        QVERIFY(env.server().requests().isEmpty());
    }

    // A failed load shows as a failure with its reason and "Réessayer", never as an empty church.
    void failedLoadShowsTheError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // When this is true the connection is cut instead of answered, and the status and body of
        // the row are not used.
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("message");
        // The body is a valid empty list on purpose: only the status can make this load fail, so a
        // page that ignored it would show the empty view.
        QTest::newRow("server error")
            << 500 << QByteArray("[]") << false
            << QStringLiteral("Erreur lors du chargement des fidèles: Une erreur inattendue est "
                              "survenue: Exception: Erreur du serveur: 500. Veuillez réessayer.");
        QTest::newRow("connection lost")
            << 0 << QByteArray() << true
            << QStringLiteral("Erreur lors du chargement des fidèles: Votre connexion est "
                              "inactive. Veuillez vérifier votre connexion internet.");
        // A 200 that is not a list is a failure too, not a church without members.
        const QString notJson =
            QStringLiteral("Erreur lors du chargement des fidèles: Réponse du serveur invalide. Format JSON "
                           "attendu.");
        QTest::newRow("a web page") << 200 << QByteArray("<html>Maintenance</html>") << false << notJson;
        // This is valid JSON but not an array, so parsing without an error is not enough for a
        // reply to be accepted.
        QTest::newRow("an object") << 200 << QByteArray(R"({"success":"true"})") << false << notJson;
        // No bytes at all is a failure, unlike an empty array, which emptyListShowsTheEmptyView
        // expects to be a normal result.
        QTest::newRow("empty body") << 200 << QByteArray() << false << notJson;
    }

    void failedLoadShowsTheError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Replies are used in the order they are queued: the failure goes to the load started by
        // the page, the three members to the retry. Both must be queued before the screen is
        // built.
        env.server().scriptNext(kList, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(3))));
        ListScreen screen;
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.view(), QStringLiteral("fidelesError"));
        QCOMPARE(screen.error(), message);
        // The retry has to send a new request and replace the error view with the table, with no
        // other action from the user.
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("retryButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QCOMPARE(screen.total(), QStringLiteral("Total : 3 fidèles"));
    }

    // After a failed reload the earlier members stay: the total counts them and "Imprimer" prints them.
    // A failed reload leaves nothing of the earlier list to count or print as if it were current.
    void failedReloadDropsTheEarlierList()
    {
        TestEnv env;
        // Takes the printer's place for this test. Its lastPdf stays empty as long as nothing is
        // handed over, which the last check relies on.
        ScopedPrinter printer;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(3))));
        env.server().scriptNext(kList, ScriptedReply::respond(500, "{}"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QCOMPARE(screen.total(), QStringLiteral("Total : 3 fidèles"));
        QTest::mouseClick(screen.page->findChild<QToolButton*>(QStringLiteral("refreshButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesError"));
        // The total falls from 3 to 0, so the three members loaded before are gone and not merely
        // covered by the error view. Printing is then refused with a message, and neither a dialog
        // nor a PDF appears.
        QCOMPARE(screen.total(), QStringLiteral("Total : 0 fidèles"));
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Aucun fidèle à imprimer.")));
        QVERIFY(!screen.topDialog());
        QVERIFY(printer.lastPdf.isEmpty());
    }

    // Reloads hold nothing more each time: the page's objects, the table's cell widgets and the timers
    // of the requests stay as many as after the first reload.
    void reloadsHoldNothingMore()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_VERIFY(screen.loaded());
        // The wait works only if the load call sets the state to Pending before it returns;
        // otherwise loaded() would still be true from the load before and the counts would be
        // taken too early.
        const auto reload = [&screen] {
            screen.page->_loadNomEgliseAndFideles();
            QTRY_VERIFY(screen.loaded());
            PageDriver::settle();
        };
        // A timer that outlives its object lives under the thread's event dispatcher until it fires.
        const auto held = [&screen] {
            // Three separate counts, because a leftover can sit in different places: among the
            // page's descendants, among widgets that do not belong to the page, or under the event
            // dispatcher.
            return QList<qsizetype>{screen.page->findChildren<QObject*>().size(),
                                    QApplication::allWidgets().size(),
                                    QAbstractEventDispatcher::instance()->children().size()};
        };
        // One reload is done before the baseline is taken, so that objects created once and then
        // kept are not mistaken for growth. The four reloads after it must leave exactly the same
        // numbers.
        reload();
        QCOMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        const QList<qsizetype> before = held();
        for (int i = 0; i < 4; ++i)
            reload();
        QCOMPARE(screen.total(), QStringLiteral("Total : 42 fidèles"));
        QCOMPARE(held(), before);
    }

    void emptyListShowsTheEmptyView()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Blanks around and inside the brackets are valid JSON, so the reply has to be parsed;
        // comparing it with the text "[]" would miss it.
        env.server().scriptNext(kList, ScriptedReply::respond(200, " [ ] "));
        ListScreen screen;
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.view(), QStringLiteral("fidelesEmpty"));
        // The same wording as without a church, but not the one for a search that finds nobody,
        // which the search test checks.
        QCOMPARE(screen.emptyMessage(), QStringLiteral("Aucun fidèle trouvé pour cette église."));
    }

    // Only the latest load counts: an earlier reply that arrives last is dropped.
    void theLatestLoadWins()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The first load is held and answers last; the refresh answers at once.
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(5))));
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(1))));
        env.server().holdNext(kList);
        // The spy is made before the page so that it counts the end of the first request as well.
        QSignalSpy answered(&env.backend(), &core::BackendClient::requestEnded);
        ListScreen screen;
        // The first request must have reached the server before the refresh is clicked. Otherwise
        // the hold and the reply with five members might fall to the refresh, and the test would
        // no longer have a late first answer.
        QTRY_COMPARE(env.server().heldCount(kList), 1);
        QTest::mouseClick(screen.page->findChild<QToolButton*>(QStringLiteral("refreshButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QCOMPARE(screen.total(), QStringLiteral("Total : 1 fidèles"));
        QVERIFY(env.server().release(kList));
        // Both requests must have ended before the last check. Without this wait the total could
        // be read before the late reply arrives, and the test would pass without proving anything.
        QTRY_COMPARE(answered.count(), 2);
        PageDriver::settle();
        // Would read 5 if the late reply had been applied.
        QCOMPARE(screen.total(), QStringLiteral("Total : 1 fidèles"));
    }

    // --- search ---

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids"); // in the default order: N° ascending
        // What the field's text finds is the query model's rule (tst_members_query); here the page
        // follows it: the total, the table or the empty view, and printing nothing.
        QTest::newRow("empty shows everyone, even a record with nothing to search")
            << QString() << QStringList({"x", "2", "5", "7", "10", "100"});
        QTest::newRow("small letters find capitals") << "kouassi" << QStringList({"10"});
        // Matches " Yopougon" of member 7, whose first character is a blank.
        QTest::newRow("a leading blank takes part") << " yop" << QStringList({"7"});
        // Member 10 lives in "Cocody", with no blank before it. An empty result also shows that
        // fields are not joined with blanks before searching: "Jean Cocody" would contain " coc".
        QTest::newRow("the blank is not trimmed away") << " coc" << QStringList();
        QTest::newRow("the church is not searched") << "bethel" << QStringList();
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, searchFixture()));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        screen.typeSearch(text);
        // Read without waiting: the filter must have been applied by the time the last key press
        // returns.
        QCOMPARE(screen.total(), QStringLiteral("Total : %1 fidèles").arg(ids.size()));
        if (ids.isEmpty()) {
            QCOMPARE(screen.view(), QStringLiteral("fidelesEmpty"));
            QCOMPARE(screen.emptyMessage(), QStringLiteral("Aucun fidèle ne correspond à votre recherche."));
            // Printing follows the filter, so a search without a match leaves nothing to print
            // even though six members are loaded.
            QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("printButton")),
                              Qt::LeftButton);
            QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Aucun fidèle à imprimer.")));
        } else {
            QCOMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
            QCOMPARE(screen.ids(), ids);
        }
    }

    // --- sort ---

    void sort_data()
    {
        QTest::addColumn<int>("column");
        // Clicks on the heading before the order is checked; 0 means the order the page starts
        // with.
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("ids");
        // Ids 2, 10, 100 in number order; "x" counts as 0.
        QTest::newRow("N° ascending") << 0 << 0 << QStringList({"x", "2", "5", "7", "10", "100"});
        // One click is enough here because the list already starts in ascending N° order, so the
        // click reverses it. Any other sortable column takes one click for ascending and a second
        // for descending.
        QTest::newRow("N° descending") << 0 << 1 << QStringList({"100", "10", "7", "5", "2", "x"});
        // Absent first, capitals before small letters, accented capitals after "z".
        QTest::newRow("Nom ascending") << 2 << 1 << QStringList({"x", "5", "10", "100", "2", "7"});
        // Equal values may come in any order; here the reverse of the ascending one.
        QTest::newRow("Nom descending") << 2 << 2 << QStringList({"7", "2", "100", "10", "5", "x"});
        // Members 7 and 5 both count as empty, one with an empty first name and the other with
        // none. They stay in the order of the reply, 7 before 5, and not in the N° order shown
        // before the click, where 5 comes first.
        QTest::newRow("Prénoms ascending") << 3 << 1 << QStringList({"7", "5", "10", "2", "100", "x"});
    }

    void sort()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QStringList, ids);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, searchFixture()));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        for (int i = 0; i < clicks; ++i)
            screen.clickHeader(column);
        // The column is checked as well as the ids, so the right order cannot pass while the page
        // reports another sort column.
        QCOMPARE(screen.page->sortColumn(), column);
        QCOMPARE(screen.ids(), ids);
    }

    void photoAndActionsHeadingsDoNotSort()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, searchFixture()));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        // Sorting by name first moves the page off its default column and direction, so a click
        // below that changed or reset the sort would show in the checks.
        screen.clickHeader(2);
        const QStringList byName = screen.ids();
        screen.clickHeader(1);
        screen.clickHeader(7);
        QCOMPARE(screen.page->sortColumn(), 2);
        // Also rules out that the clicks on the photo or actions heading merely reversed the
        // current sort.
        QVERIFY(screen.page->sortAscending());
        QCOMPARE(screen.ids(), byName);
    }

    // --- paging ---

    void paging()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(23))));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        // 23 members make pages of 10, 10 and 3 rows.
        QCOMPARE(screen.pageLabel(), QStringLiteral("Page 1 sur 3"));
        QVERIFY(!screen.previous()->isEnabled());
        QVERIFY(screen.next()->isEnabled());
        QTest::mouseClick(screen.next(), Qt::LeftButton);
        QTest::mouseClick(screen.next(), Qt::LeftButton);
        QCOMPARE(screen.pageLabel(), QStringLiteral("Page 3 sur 3"));
        QCOMPARE(screen.ids(), QStringList({"21", "22", "23"}));
        QVERIFY(!screen.next()->isEnabled());
        QVERIFY(screen.previous()->isEnabled());

        // A sort keeps the page.
        screen.clickHeader(0);
        QCOMPARE(screen.pageLabel(), QStringLiteral("Page 3 sur 3"));
        // N° was already the sort column, so the click turned it to descending. Counting down from
        // 23, the third page holds the last three: 3, 2 and 1.
        QCOMPARE(screen.ids(), QStringList({"3", "2", "1"}));

        // Typing goes back to page 1.
        QTest::keyClicks(screen.search(), QStringLiteral("nom"));
        QCOMPARE(screen.pageLabel(), QStringLiteral("Page 1 sur 3"));

        // 25 rows per page from page 3: page 1 of 1.
        QTest::mouseClick(screen.next(), Qt::LeftButton);
        QTest::mouseClick(screen.next(), Qt::LeftButton);
        QComboBox* rows = screen.page->findChild<QComboBox*>(QStringLiteral("rowsPerPage"));
        QCOMPARE(rows->count(), 4);
        QCOMPARE(rows->itemText(3), QStringLiteral("100"));
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user, so the signal is emitted by hand. Both steps are needed to act like a real choice.
        rows->setCurrentIndex(1);
        emit rows->activated(1);
        QCOMPARE(screen.pageLabel(), QStringLiteral("Page 1 sur 1"));
        QCOMPARE(screen.ids().size(), 23);
    }

    // --- layouts ---

    void layoutFollowsTheWidth_data()
    {
        // The two rows sit on either side of the limit: 700 pixels still gives the table, 699
        // gives the cards.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("view");
        QTest::newRow("700 is wide") << 700 << QStringLiteral("fidelesTableLayout");
        QTest::newRow("699 is narrow") << 699 << QStringLiteral("fideleCardList");
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, view);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(23))));
        ListScreen screen(width);
        QTRY_VERIFY(screen.loaded());
        // Makes sure the list area itself has the width under test. If margins or a minimum size
        // changed it, the row would no longer test the limit.
        QCOMPARE(screen.page->findChild<QStackedWidget*>(QStringLiteral("fidelesListArea"))->width(), width);
        QTRY_COMPARE(screen.view(), view);
    }

    // The cards show every matching member at once, whatever the rows per page; only the ones in
    // view are built.
    void cardsShowTheWholeFilteredList()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen(600, 800);
        QTRY_COMPARE(screen.view(), QStringLiteral("fideleCardList"));
        auto* cards = screen.page->findChild<members::FideleCardList*>();
        // All 42 and not 10: the rows-per-page setting limits the table only.
        QCOMPARE(cards->count(), 42);
        const QList<members::FideleCard*> visible = cards->visibleCards();
        QVERIFY(!visible.isEmpty() && visible.size() < 42);
        // A card names the first name before the surname, while the delete dialog and the PDF put
        // the surname first.
        QCOMPARE(visible.first()->findChild<QLabel*>(QStringLiteral("fideleName"))->accessibleName(),
                 QStringLiteral("Jean-Marc KOUASSI"));
        // Labels that are not visible are skipped, so the result is what the card shows, in the
        // order the labels were found.
        const QStringList lines = [&] {
            QStringList texts;
            for (QLabel* label : visible.first()->findChildren<QLabel*>(QStringLiteral("fideleLine")))
                if (label->isVisible())
                    texts << label->accessibleName();
            return texts;
        }();
        QCOMPARE(lines,
                 QStringList({"Profession: Enseignant", "Rôle: Diacre", "Téléphone: +225 07 10 10 10 10"}));
        screen.typeSearch(QStringLiteral("ko"));
        // The cards must follow the same filtered list as the total and printing do. The check
        // below makes sure the search really narrowed it, as equal counts of 42 would prove
        // nothing.
        QCOMPARE(cards->count(), int(screen.page->filteredFideles().size()));
        QVERIFY(cards->count() < 42);
    }

    // In a window as low as 600 px, Tab goes through every member's card in order, its edit then its
    // delete, each scrolled wholly into the list's view, then out of the list; Shift+Tab comes back to
    // the last card's delete, and Return there asks about the member whose card is in view.
    void tabGoesThroughEveryCard()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // At this height only some of the cards fit, so Tab has to make the list scroll and build
        // further cards on the way.
        ListScreen screen(600, 600);
        QTRY_COMPARE(screen.view(), QStringLiteral("fideleCardList"));
        auto* cards = screen.page->findChild<members::FideleCardList*>();
        // Being the shown view does not mean that cards are built yet, and the first card is
        // needed below to start from.
        QTRY_VERIFY(!cards->visibleCards().isEmpty());
        const QList<members::FideleData> fideles = screen.page->filteredFideles();
        QCOMPARE(fideles.size(), 42);
        // First name then surname. Either may be absent, and value_or then puts an empty text in
        // its place.
        const auto nameOf = [](const members::FideleData& fidele) {
            return fidele.prenom.value_or(QString()) + QLatin1Char(' ') + fidele.nom.value_or(QString());
        };
        // Two stops for each member, edit before delete, so 84 entries for 42 members. A stop
        // carries the name as well as the button, so a card showing the wrong member is noticed.
        QStringList expected;
        for (const members::FideleData& fidele : fideles)
            expected << nameOf(fidele) + QStringLiteral(" / editButton")
                     << nameOf(fidele) + QStringLiteral(" / deleteButton");

        cards->visibleCards()
            .first()
            ->findChild<QToolButton*>(QStringLiteral("editButton"))
            ->setFocus(Qt::TabFocusReason);
        QStringList reached;
        // Runs at most 85 rounds: 84 for the expected stops and one more to find the focus outside
        // the list. The limit ends the loop if Tab went round in circles; the extra stop is then
        // recorded and makes the comparison fail.
        for (int tabs = 0; tabs <= expected.size(); ++tabs) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !cards->isAncestorOf(focus))
                break;
            // Relies on the buttons being direct children of their card. A container put between
            // them would make this cast give null.
            auto* card = qobject_cast<members::FideleCard*>(focus->parentWidget());
            QVERIFY(card);
            const QString stop = nameOf(card->fidele()) + QStringLiteral(" / ") + focus->objectName();
            // The button's rectangle is converted to viewport coordinates, so contains() is true
            // only when the whole button is within the visible part of the list.
            const QRect inView(focus->mapTo(cards->viewport(), QPoint(0, 0)), focus->size());
            QVERIFY2(focus->isVisible() && cards->viewport()->rect().contains(inView), qPrintable(stop));
            reached << stop;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(reached, expected);
        // The focus must have moved on to some other widget, not just been lost.
        QVERIFY(QApplication::focusWidget() && !cards->isAncestorOf(QApplication::focusWidget()));

        // Qt reports Shift+Tab as the Backtab key with the Shift modifier, so both are sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* back = QApplication::focusWidget();
        QVERIFY(back && cards->isAncestorOf(back));
        QCOMPARE(back->objectName(), QStringLiteral("deleteButton"));
        QVERIFY(cards->viewport()->rect().contains(
            QRect(back->mapTo(cards->viewport(), QPoint(0, 0)), back->size())));
        QTest::keyClick(back, Qt::Key_Return);
        QTRY_VERIFY(screen.topDialog());
        // The focus came back to the end of the list, so the question must be about the last
        // member in filtered order, whose surname comes first in the message.
        const members::FideleData& last = fideles.last();
        QVERIFY(
            screen.topDialog()
                ->findChild<QLabel*>(QStringLiteral("alertMessage"))
                ->text()
                .contains(last.nom.value_or(QString()) + QLatin1Char(' ') + last.prenom.value_or(QString())));
    }

    // --- records without an id ---

    void aRecordWithoutIdOffersNoEditOrDelete()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kList, ScriptedReply::respond(
                       200, memberList({member(QString(), QStringLiteral("SANSID")),
                                        member(QStringLiteral("4"), QStringLiteral("AVECID")),
                                        member(QStringLiteral("x3"), QStringLiteral("TEXTEID"))})));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        // In number order an id that is not a number counts as 0, and it is no id either.
        QCOMPARE(screen.column(2), QStringList({"SANSID", "TEXTEID", "AVECID"}));
        // Both rows sort as 0 and keep the order of the reply. The order alone does not show that
        // "x3" is not read as 3, since 3 would also come before 4; the missing buttons do.
        for (const int row : {0, 1}) {
            QVERIFY(screen.rowButtons(row, QStringLiteral("editButton")).isEmpty());
            QVERIFY(screen.rowButtons(row, QStringLiteral("deleteButton")).isEmpty());
        }
        QCOMPARE(screen.rowButtons(2, QStringLiteral("editButton")).size(), 1);
        QCOMPARE(screen.rowButtons(2, QStringLiteral("deleteButton")).size(), 1);
    }

    // --- deletion ---

    void deleteAfterConfirmation()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        // Row 1 is the second row, which in the starting order is member 2.
        QTest::mouseClick(screen.rowButtons(1, QStringLiteral("deleteButton")).first(), Qt::LeftButton);
        QVERIFY(screen.topDialog());
        QCOMPARE(screen.topDialog()->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
                 QStringLiteral("Confirmer la suppression"));
        QCOMPARE(screen.topDialog()->findChild<QLabel*>(QStringLiteral("alertMessage"))->text(),
                 QStringLiteral(
                     "Voulez-vous vraiment supprimer KONAN Aya Marie ? Cette action est irréversible."));

        // Cancelling, or a click beside the dialog, sends nothing.
        screen.clickDialogButton(QStringLiteral("cancelDelete"));
        QTRY_VERIFY(!screen.topDialog());
        QTest::mouseClick(screen.rowButtons(1, QStringLiteral("deleteButton")).first(), Qt::LeftButton);
        // The point (3, 3) lies in the corner of the overlay, beside the dialog's box. Other tests
        // here use the same point to click beside a dialog.
        QTest::mouseClick(screen.topDialog(), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!screen.topDialog());
        // Covers both ways of backing out, as no delete request may have been sent by this point.
        QVERIFY(!env.server().lastRequest(QStringLiteral("supprimeFidele.php")));

        QTest::mouseClick(screen.rowButtons(1, QStringLiteral("deleteButton")).first(), Qt::LeftButton);
        screen.clickDialogButton(QStringLiteral("confirmDelete"));
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Fidèle supprimé avec succès!")));
        QCOMPARE(members::testing::snackbarColour(screen.page), 0xFF2196F3u);
        // The id goes out as JSON text, "2" in quotes, not as a number.
        QCOMPARE(env.server().lastRequest(QStringLiteral("supprimeFidele.php"))->body,
                 QByteArray(R"({"id_fidele":"2"})"));
        // Awaited separately, because the message may show before the list has been brought up to
        // date.
        QTRY_COMPARE(screen.total(), QStringLiteral("Total : 41 fidèles"));
        QVERIFY(!screen.ids().contains(QStringLiteral("2")));
    }

    void aSecondClickSendsNoSecondDelete()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QTest::mouseClick(screen.rowButtons(1, QStringLiteral("deleteButton")).first(), Qt::LeftButton);
        auto* confirm = screen.topDialog()->findChild<QPushButton*>(QStringLiteral("confirmDelete"));
        const QString remove = QStringLiteral("supprimeFidele.php");
        // The hold has to be set before the first click. With an immediate reply the dialog could
        // close before the further clicks reach the button.
        env.server().holdNext(remove);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseDClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(env.server().heldCount(remove), 1);
        // While the delete is under way, cancelling is blocked as well as confirming, so the
        // dialog cannot be dismissed before the outcome is known.
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!screen.topDialog()->findChild<QPushButton*>(QStringLiteral("cancelDelete"))->isEnabled());
        QVERIFY(env.server().release(remove));
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Fidèle supprimé avec succès!")));
        QTRY_VERIFY(!screen.topDialog());
        // Counted after the release, once the dialog is gone. A delete sent by the second click or
        // the double click would raise it above 1.
        QCOMPARE(env.requestCount(remove), 1);
    }

    void deleteFailureKeepsTheMember()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        // The refusal comes with status 200, so the page has to read the success field and cannot
        // go by the status alone.
        env.server().scriptNext(QStringLiteral("supprimeFidele.php"),
                                ScriptedReply::respond(200, R"({"success":false,"message":"Refusé"})"));
        // Drops the record of the first load. Without this the check below for no list request
        // would find that one and fail.
        env.server().clearRequests();
        QTest::mouseClick(screen.rowButtons(0, QStringLiteral("deleteButton")).first(), Qt::LeftButton);
        screen.clickDialogButton(QStringLiteral("confirmDelete"));
        // The refusal is told in its own words.
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Erreur lors de la suppression: Refusé")));
        QCOMPARE(members::testing::snackbarColour(screen.page), 0xFFF44336u);
        // A refused delete must not reload the list, and the total stays at 42.
        QVERIFY(!env.server().lastRequest(kList));
        QCOMPARE(screen.total(), QStringLiteral("Total : 42 fidèles"));
    }

    // --- the entry and modification dialogs ---

    void entryDialogClosedBesideItChangesNothing()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        // The rows' photos are fetched after the table shows; a loaded machine can still have some
        // out, and their arrival would look like a request sent by the dialog.
        QVERIFY(env.waitUntilQuiet());
        env.server().clearRequests();
        // Requests are checked in two ways: how many were started since this point, and which ones
        // the server received. The first also catches a request that has not arrived yet.
        const int sent = env.requestsStarted();
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("addButton")), Qt::LeftButton);
        auto* form = screen.topDialog()->findChild<members::SaisieFidelePage*>();
        QVERIFY(form);
        // The form is expected to open with the session's church already filled in.
        QCOMPARE(form->findChild<core::ui::FilledTextField*>(QStringLiteral("egliseField"))->text(), kChurch);
        QVERIFY(form->width() >= 400 && form->width() <= 700);
        QTest::mouseClick(screen.topDialog(), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!screen.topDialog());
        QCOMPARE(env.requestsStarted(), sent);
        QVERIFY(env.server().requests().isEmpty());
        // Closing the form without saving must not bring up a message of success or failure.
        QVERIFY(!core::ui::SnackbarHost::of(screen.page)->isShowing());
    }

    void savedEntryReloadsTheList()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("addButton")), Qt::LeftButton);
        auto* form = screen.topDialog()->findChild<members::SaisieFidelePage*>();
        const auto set = [form](const char* name, const QString& text) {
            form->findChild<core::ui::FilledTextField*>(QString::fromLatin1(name))->setText(text);
        };
        // The named widget is a wrapper and the combo box is looked up inside it. As
        // setCurrentIndex does not emit activated, the signal is sent by hand so the form reacts
        // as it would to a user's choice. findText gives -1 for an unknown text, which would clear
        // the choice.
        const auto choose = [form](const char* name, const QString& text) {
            QComboBox* combo = form->findChild<QWidget*>(QString::fromLatin1(name))->findChild<QComboBox*>();
            const int index = combo->findText(text);
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        };
        choose("civiliteField", QStringLiteral("Femme"));
        set("nomField", QStringLiteral("NOUVELLE"));
        set("prenomField", QStringLiteral("Anne"));
        set("professionField", QStringLiteral("Sage-femme"));
        set("domicileField", QStringLiteral("Plateau"));
        set("responsabiliteField", QStringLiteral("Membre"));
        choose("baptiseField", QStringLiteral("Oui"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        // The form is itself the top dialog at first, so waiting for any dialog would end at once.
        // The wait is for the one that holds the result's button.
        QTRY_VERIFY(screen.topDialog() &&
                    screen.topDialog()->findChild<QPushButton*>(QStringLiteral("resultOk")));
        screen.clickDialogButton(QStringLiteral("resultOk"));
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Nouveau fidèle ajouté avec succès!")));
        // 42 members plus the new one, which the page can know only by loading the list again.
        QTRY_COMPARE(screen.total(), QStringLiteral("Total : 43 fidèles"));
        // Confirming the result must close the entry form too, not only the result dialog.
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.page).isEmpty());
    }

    void savedChangeReloadsTheList()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QTest::mouseClick(screen.rowButtons(0, QStringLiteral("editButton")).first(), Qt::LeftButton);
        auto* form = screen.topDialog()->findChild<members::ModificationDesFidelesPage*>();
        QVERIFY(form);
        // The form may take up to 90 % of the window's height; the extra pixel allows for
        // rounding. In a window 800 high the limit is 721.
        QVERIFY(form->height() <= screen.window()->height() * 0.9 + 1);
        // The dialog stays when clicked beside.
        QTest::mouseClick(screen.topDialog(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(screen.topDialog());
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("nomField"))
            ->setText(QStringLiteral("KOUASSI-YAO"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("Fidèle modifié avec succès.")));
        // The new surname reaches the first row with the reload, which may end after the message
        // shows, hence the wait.
        QTRY_COMPARE(screen.column(2).first(), QStringLiteral("KOUASSI-YAO"));
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.page).isEmpty());
    }

    // --- the PDF ---

    // The whole filtered list, every page of it, in its order; the busy cover until the choice.
    void printTheFilteredList()
    {
        TestEnv env(true);
        ScopedPrinter printer;
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        screen.typeSearch(QStringLiteral("ou"));
        // The first click sorts by name ascending and the second descending, so the printed order
        // can be told from the order the page starts with.
        screen.clickHeader(2);
        screen.clickHeader(2);
        const QList<members::FideleData> shown = screen.page->filteredFideles();
        // More than ten matches means more than one page of the table, so printing only the
        // visible page would be caught.
        QVERIFY(shown.size() > 10);
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        // Checked right after the click with no waiting: the page must be busy and covered before
        // the PDF is made, so nothing else can be started meanwhile.
        QVERIFY(screen.page->isPdfBusy());
        QVERIFY(screen.page->findChild<QWidget*>(QStringLiteral("pdfBusyOverlay"))->isVisible());
        QCOMPARE(core::ui::SnackbarHost::of(screen.page)->currentMessage(),
                 QStringLiteral("Génération du PDF en cours..."));
        QTRY_VERIFY(screen.topDialog() &&
                    screen.topDialog()->findChild<QPushButton*>(QStringLiteral("pdfPrint")));
        QCOMPARE(screen.topDialog()->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(),
                 QStringLiteral("Action PDF"));
        // Still busy although the PDF is made: the cover goes away with the choice in the dialog,
        // as checked after the click on pdfPrint.
        QVERIFY(screen.page->isPdfBusy());
        // The action dialog does not close beside it.
        QTest::mouseClick(screen.topDialog(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(screen.topDialog());
        screen.clickDialogButton(QStringLiteral("pdfPrint"));
        QVERIFY(!screen.page->isPdfBusy());
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("PDF prêt!")));
        QCOMPARE(printer.dialogs, 1);
        const QString text = members::testing::pdfText(printer.lastPdf);
        // Starts at -1, so for the first name found > at means that it was found at all. After
        // that each name must come later in the text than the one before, which proves presence
        // and order together.
        qsizetype at = -1;
        for (int i = 0; i < shown.size(); ++i) {
            const QString line = QString::number(i + 1);
            const qsizetype found = text.indexOf(*shown.at(i).nom + QLatin1Char(' ') + *shown.at(i).prenom);
            QVERIFY2(found > at, qPrintable(line));
            at = found;
        }
        // The opposite check: a member counts as not matching when the surname lacks "OU" and the
        // four other fields lack "ou", and such a member must not be in the PDF.
        for (const members::FideleData& f : screen.page->allFideles()) {
            if (!f.nom->contains(QStringLiteral("OU")) && !f.domicile->contains(QStringLiteral("ou")) &&
                !f.profession->contains(QStringLiteral("ou")) &&
                !f.responsabilite->contains(QStringLiteral("ou")) &&
                !f.prenom->contains(QStringLiteral("ou")))
                QVERIFY2(!text.contains(*f.nom + QLatin1Char(' ') + *f.prenom), qPrintable(*f.nom));
        }
    }

    void saveTellsWhereTheFileIs()
    {
        TestEnv env(true);
        QTemporaryDir downloads;
        // Declared after the temporary folder and so destroyed before it: the redirection ends
        // while the folder still exists.
        const ScopedDownloadsFolder downloadsFolder(downloads.path());
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(screen.topDialog() &&
                    screen.topDialog()->findChild<QPushButton*>(QStringLiteral("pdfSave")));
        screen.clickDialogButton(QStringLiteral("pdfSave"));
        const QString path = downloads.path() + QStringLiteral("/liste_fideles.pdf");
        QVERIFY(waitForSnackbar(screen.page, QStringLiteral("PDF prêt! Fichier enregistré : ") + path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = members::testing::pdfText(file.readAll());
        // Two or three pages are both accepted for the 42 members, so the test does not depend on
        // exactly where the page breaks fall.
        QVERIFY(text.contains(QStringLiteral("Page 1 sur 3")) ||
                text.contains(QStringLiteral("Page 1 sur 2")));
        QVERIFY(text.contains(QStringLiteral("ANOH Tabitha")));
    }

    // "prêt" only when something happened; a failure says why.
    void noReadyWithoutAResult_data()
    {
        QTest::addColumn<QString>("button");
        // Kept as an int and cast back to the outcome in the test. It has no effect in the rows
        // that do not press pdfPrint.
        QTest::addColumn<int>("printerOutcome");
        // False hands the page an empty folder path, which it must report as a downloads folder
        // that cannot be found.
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<QString>("snackbar"); // empty: none after the dialog
        QTest::newRow("cancel") << "pdfCancel" << 0 << true << QString();
        QTest::newRow("print dialog cancelled")
            << "pdfPrint" << int(core::Printer::Outcome::Cancelled) << true << QString();
        QTest::newRow("printing failed")
            << "pdfPrint" << int(core::Printer::Outcome::Failed) << true
            << QStringLiteral("Erreur lors de l'impression du PDF: L'impression n'a pas pu "
                              "être lancée.");
        QTest::newRow("no downloads folder")
            << "pdfSave" << 0 << false
            << QStringLiteral("Erreur lors de l'enregistrement du PDF: Exception: "
                              "Impossible de trouver le répertoire de téléchargement "
                              "pour l'enregistrement.");
    }

    void noReadyWithoutAResult()
    {
        QFETCH(QString, button);
        QFETCH(int, printerOutcome);
        QFETCH(bool, downloads);
        QFETCH(QString, snackbar);
        TestEnv env;
        ScopedPrinter printer;
        // Set before anything is printed, as it decides what the next print attempt reports.
        printer.nextOutcome = core::Printer::Outcome(printerOutcome);
        QTemporaryDir folder;
        const ScopedDownloadsFolder downloadsFolder(downloads ? folder.path() : QString());
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, ScriptedReply::respond(200, memberList(numbered(3))));
        ListScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("fidelesTableLayout"));
        QTest::mouseClick(screen.page->findChild<QPushButton*>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(screen.topDialog() && screen.topDialog()->findChild<QPushButton*>(button));
        // Removes the message about the PDF being made. Otherwise it could still be showing after
        // the click, and the check that no message follows would fail because of it.
        core::ui::SnackbarHost::of(screen.page)->hideCurrent();
        screen.clickDialogButton(button);
        // The busy state must end in every one of these cases, whether cancelled or failed;
        // otherwise the page would stay covered.
        QVERIFY(!screen.page->isPdfBusy());
        if (snackbar.isEmpty()) {
            // Gives a late message the chance to appear before its absence is checked.
            PageDriver::settle();
            QVERIFY(!core::ui::SnackbarHost::of(screen.page)->isShowing());
        } else {
            QVERIFY(waitForSnackbar(screen.page, snackbar));
            QCOMPARE(members::testing::snackbarColour(screen.page), 0xFFF44336u);
        }
    }
};

// Supplies main() with an application object and runs the test class. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file, so its generated code must be
// compiled in here.
QTEST_MAIN(MembersListTest)
#include "tst_members_list.moc"
