/*
 * Checks the youth register from its search and paging logic to the page, the printed report, the
 * entry and modification forms and the camera. Tests that need the application's services create a
 * TestEnv first, sign in when a church is needed, and script a server answer before the action
 * that asks for it. A page or form then runs under a PageDriver, which finds widgets by object
 * name and waits for views, dialogs and snackbars. What was sent is read back from the server's
 * record of requests, so both the screen and the wire are compared.
 */
#include "youth/JeunesQuery.h"
#include "youth/JeunesReport.h"
#include "youth/JeunesTable.h"
#include "youth/ListeJeunesPageYULMARO.h"
#include "youth/ModifierJeuneFormContent.h"
#include "youth/SaisieFideleFormContent.h"

#include "YouthFixture.h"

#include "app/MyApp.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/pdf/Report.h"
#include "core/platform/Camera.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "support/ChoiceListLook.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace youthtest;
using youth::JeunesQuery;
using youth::ListeJeunesPageYULMARO;

namespace {

// These script paths are the keys used throughout: the same text scripts an answer, counts
// requests and finds the last one. Load failure messages show just the last part,
// Liste_jeunes.php, without the folder.
const QString kList = QStringLiteral("YULMARO/Liste_jeunes.php");
const QString kDelete = QStringLiteral("YULMARO/Supprimer_jeune.php");
const QString kEntry = QStringLiteral("YULMARO/Saisie_jeune.php");
const QString kChange = QStringLiteral("YULMARO/Modifier_jeune.php");

// Builds a record as the list script sends it, with the id as a number and the baptism fixed to
// "Oui". Telephone, home, profession and responsibility are left out, so a test that needs them
// inserts them itself. The civility is kept exactly as given, which lets a test pass "FEMME" or an
// empty one.
QJsonObject row(int id, const QString& nom, const QString& prenom,
                const QString& civilite = QStringLiteral("Homme"))
{
    return QJsonObject{{QStringLiteral("ID_JEUNE"), id},
                       {QStringLiteral("nom"), nom},
                       {QStringLiteral("prenom"), prenom},
                       {QStringLiteral("civilite"), civilite},
                       {QStringLiteral("baptise"), QStringLiteral("Oui")}};
}

// Ids start at 1 but names at 0: numbered(30) runs from id 1, "Nom0 Prenom0", to id 30, "Nom29
// Prenom29". Tests that go from a row to an id rely on this shift, for instance "Nom1" is id 2.
QList<QJsonObject> numbered(int count)
{
    QList<QJsonObject> rows;
    for (int i = 0; i < count; ++i)
        rows.append(row(i + 1, QStringLiteral("Nom%1").arg(i), QStringLiteral("Prenom%1").arg(i)));
    return rows;
}

// The register's records of `rows`, as its load reads them.
QList<youth::Jeune> jeunes(const QList<QJsonObject>& rows)
{
    QList<youth::Jeune> read;
    for (const QJsonObject& row : rows)
        read.append(youth::Jeune::fromJson(row));
    return read;
}

// Drives a whole register page. The base class is built first and receives the new page, so top()
// can already be asked for it when the typed pointer is set. Tests use that pointer to read the
// view shown and the query behind it.
struct RegisterPage : PageDriver {
    ListeJeunesPageYULMARO* page;
    RegisterPage()
        : PageDriver(new ListeJeunesPageYULMARO), page(qobject_cast<ListeJeunesPageYULMARO*>(top()))
    {
    }
    // The row menu's action of the first row shown.
    void rowAction(const QString& action) const
    {
        // With several rows on screen this takes the first menu button found, so callers use it
        // with a list of one youth. The action is triggered directly, without opening the menu. A
        // failed QVERIFY returns from this helper and not from the test that called it.
        auto* menuButton = find<QToolButton>(QStringLiteral("rowMenu"));
        QVERIFY(menuButton);
        menuButton->menu()->findChild<QAction*>(action)->trigger();
    }
};

// Drives a form alone, without the register page or its dialog around it. Values are set straight
// into the named fields and not typed key by key, so the tests that are about keys go through the
// combo box instead.
struct FormPage : PageDriver {
    explicit FormPage(QWidget* form) : PageDriver(form) {}
    void fill(const QString& name, const QString& text) const
    {
        find<core::ui::FilledTextField>(name)->setText(text);
    }
    void choose(const QString& name, const QString& value) const
    {
        find<core::ui::ChoiceField>(name)->setValue(value);
    }
};

} // namespace

// Qt Test runs each private slot as a test, except initTestCase and the slots ending in _data. A
// slot named like a test with _data added supplies its rows, and the test then runs once per row,
// so the two names must change together.
class YouthRegisterTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The QApplication already exists at this point because
    // QTEST_MAIN creates it before running the class.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- search, civility and paging, without a window ---

    void searchFindsEitherNameWhole()
    {
        JeunesQuery query;
        // The four records each carry a different difficulty: an ordinary one, a civility in
        // capitals, an empty civility, and a record with nothing but its id.
        query.setAll(jeunes({row(1, QStringLiteral("Kouassi"), QStringLiteral("Ange")),
                             row(2, QStringLiteral("Yao"), QStringLiteral("Grâce"), QStringLiteral("FEMME")),
                             row(3, QStringLiteral("Konan"), QStringLiteral("Ruth"), QString()),
                             QJsonObject{{QStringLiteral("ID_JEUNE"), 4}}}));
        // The query is captured by reference, so every call reads the filter as it stands then.
        // The ids come back in list order, which makes the comparisons check the order too.
        const auto ids = [&query] {
            QList<int> found;
            for (const youth::Jeune* r : query.filteredRows())
                found.append(r->idText().toInt());
            return found;
        };
        QCOMPARE(ids(), (QList<int>{1, 2, 3, 4})); // an empty search shows every youth, one without names too
        // Case does not count and a part of a name is enough: "KO" finds Kouassi (1) and Konan
        // (3), while neither Yao nor Grâce contains it.
        query.setSearch(QStringLiteral("KO"));
        QCOMPARE(ids(), (QList<int>{1, 3}));
        // The search is held against the name and the first name separately, never against the two
        // joined. Youth 1 is Kouassi Ange, yet "kouassi ange" is contained in neither of the two
        // and finds no one.
        query.setSearch(QStringLiteral("kouassi ange"));
        QCOMPARE(ids(), QList<int>{});
        // The search is emptied first so that the civility filter is tested alone. "Femme" then
        // finds youth 2, whose record says "FEMME", so this comparison ignores case as well.
        query.setSearch(QString());
        query.setCivilite(QStringLiteral("Femme"));
        QCOMPARE(ids(), QList<int>{2});
        // "Tout" lifts the civility filter: youths 3 and 4, who have no civility to match, come
        // back and the count is 4 again.
        query.setCivilite(QStringLiteral("Tout"));
        QCOMPARE(ids().size(), 4);
    }

    void pagingFollowsTheFilter()
    {
        JeunesQuery query;
        query.setAll(jeunes(numbered(30)));
        // Pages count from 1 and hold 10 rows unless told otherwise, so page 3 of 30 rows starts
        // at 2 x 10 + 1 = 21.
        query.setCurrentPage(3);
        QCOMPARE(query.rangeText(), QStringLiteral("Affichage 21-30 sur 30"));
        // 25 left: page 3 still exists.
        QList<QJsonObject> rows = numbered(30);
        // Both names must change, because "Prenom25" contains "nom" just as "Nom25" does. With
        // rows 25 to 29 renamed "Autre", a search for "nom" leaves 25 of the 30.
        for (int i = 25; i < 30; ++i) {
            rows[i].insert(QStringLiteral("nom"), QStringLiteral("Autre"));
            rows[i].insert(QStringLiteral("prenom"), QStringLiteral("Autre"));
        }
        query.setAll(jeunes(rows));
        // The page is set while 30 rows are still shown, then the search narrows them. 25 rows by
        // 10 make three pages, the last one holding 21 to 25, so the filter must leave the page
        // where it is.
        query.setCurrentPage(3);
        query.setSearch(QStringLiteral("nom"));
        QCOMPARE(query.currentPage(), 3);
        QCOMPARE(query.rangeText(), QStringLiteral("Affichage 21-25 sur 25"));
        // Exactly 20 left: back to page 1.
        query.setSearch(QStringLiteral("nom1"));
        // "nom1" matches Nom1 and Nom10 to Nom19, which is 1 + 10 = 11 youths. That makes two
        // pages, so page 3 no longer exists and the query goes to page 1, not to the last page
        // that remains.
        QCOMPARE(query.filteredCount(), 11);
        QCOMPARE(query.currentPage(), 1);
        query.setSearch(QString());
        query.setCurrentPage(3);
        // 30 rows by 25 fill two pages, so a reader on page 3 is sent back to the first.
        query.setRowsPerPage(25);
        QCOMPARE(query.currentPage(), 1);
        // The edge of a full page: 11 rows by 10 leave a second page with a single row, shown as
        // "11-11", while exactly 10 rows must not offer an empty second page.
        query.setAll(jeunes(numbered(11)));
        query.setRowsPerPage(10);
        QVERIFY(query.hasNext());
        query.setCurrentPage(2);
        QCOMPARE(query.rangeText(), QStringLiteral("Affichage 11-11 sur 11"));
        QCOMPARE(query.pageRows().size(), 1);
        query.setAll(jeunes(numbered(10)));
        QVERIFY(!query.hasNext());
    }

    // --- the register page ---

    void loadsTheChurchYouths()
    {
        // With true the server starts with a filled register, 60 youths for this church. Without
        // it the list for the church is empty, which other tests here depend on.
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        const auto request = env.server().lastRequest(kList);
        QVERIFY(request);
        // The whole form is compared, not just one field, so the test also fails if the page
        // begins to send anything besides the church name.
        QCOMPARE(request->form, (QList<QPair<QString, QString>>{{QStringLiteral("eglise_locale"), kChurch}}));
        QCOMPARE(p.find<QLabel>(QStringLiteral("totalText"))->text(), QStringLiteral("Total: 60"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("rangeText"))->text(),
                 QStringLiteral("Affichage 1-10 sur 60"));
        QCOMPARE(p.find<core::ui::PaginatedTable>()->rowCount(), 10);
        // The third choice shows 50 rows per page. Of the 60 youths the second page then holds 51
        // to 60, and as it is the last one the button for the next page must be disabled.
        p.find<QComboBox>(QStringLiteral("perPageFilter"))->setCurrentIndex(2);
        QCOMPARE(p.find<core::ui::PaginatedTable>()->rowCount(), 50);
        p.click(QStringLiteral("nextPage"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("rangeText"))->text(),
                 QStringLiteral("Affichage 51-60 sur 60"));
        QVERIFY(!p.find<QPushButton>(QStringLiteral("nextPage"))->isEnabled());
    }

    // In the room the youth shell leaves beside its 280-px side menu, from a narrow window to a wide
    // one: the bar's items show whole (under the title when they do not fit beside it), and so do
    // the avatar, the badge and the menu button of a row.
    void barAndRowShowWhole_data() { addWindowWidthRows(); }

    void barAndRowShowWhole()
    {
        QFETCH(int, width);
        // The tested widths are those of the whole window. The page gets what is left beside the
        // side menu, so a window of 1000 px would give it 720 px.
        constexpr int sideMenu = 280;
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        RegisterPage p;
        p.window()->resize(width - sideMenu, 800);
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        // Layout runs from posted events, so positions and sizes are measured only after they have
        // been handled.
        PageDriver::settle();
        for (const QString& name : {QStringLiteral("addButton"), QStringLiteral("printButton")})
            QVERIFY2(showsWhole(p.find<QPushButton>(name)), qPrintable(name));
        // A widget counts as whole when its visible region spans its full rectangle, so no parent
        // clips an edge, and when its right edge also lies inside the window.
        const auto whole = [&p](const QWidget* widget) {
            return widget->visibleRegion().boundingRect() == widget->rect() &&
                   widget->mapTo(p.window(), widget->rect().bottomRight()).x() < p.window()->width();
        };
        auto* total = p.find<QLabel>(QStringLiteral("totalText"));
        // Visibility alone is not enough for a label: a layout can squeeze it so that the widget
        // shows whole but its text does not. The total must therefore also have at least the width
        // it asks for.
        QVERIFY(whole(total) && total->width() >= total->sizeHint().width());
        auto* church = p.find<QLabel>(QStringLiteral("churchText"));
        // The church name may take several lines, so its height is compared with what the text
        // needs at the width the label really received, not with a fixed size.
        QVERIFY(whole(church) && church->height() >= church->heightForWidth(church->width()));
        auto* table = p.find<core::ui::PaginatedTable>();
        for (const int column : {youth::JeunesTableModel::Photo, youth::JeunesTableModel::Baptise,
                                 youth::JeunesTableModel::Actions}) {
            const QWidget* cell = table->cellWidget(0, column);
            QVERIFY(cell);
            // Just the widgets placed directly in the cell are measured, since the inner parts of
            // a composite widget may be smaller or hidden by design. The object name is printed on
            // failure to tell which one was cut.
            for (const QWidget* shown : cell->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                QVERIFY2(whole(shown), qPrintable(shown->objectName()));
                QVERIFY2(shown->width() >= shown->minimumSizeHint().width(), qPrintable(shown->objectName()));
            }
        }
    }

    void loadFailures_data()
    {
        // The columns are filled in the order they are declared here. QFETCH reads them by name
        // and type, so a change to either has to be made in the test as well.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The body is valid JSON, so it is the status that decides here, and the message names the
        // script and the code.
        QTest::newRow("500") << 500 << QByteArray("{}")
                             << QStringLiteral(
                                    "Erreur serveur pour Liste_jeunes.php: 500. Veuillez réessayer.");
        QTest::newRow("empty") << 200 << QByteArray()
                               << QStringLiteral("Le serveur a renvoyé une réponse vide.");
        // A refusal without a message gets the page's own text. The next row sends a message, and
        // then the server's "Non" is shown as it is.
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Erreur lors de la récupération des jeunes.");
        QTest::newRow("refused, message")
            << 200 << QByteArray(R"({"success":false,"message":"Non"})") << QStringLiteral("Non");
        // Only the JSON boolean true is a success. The text "true" is taken as a malformed answer
        // and not as a refusal, hence another message than for success false.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","jeunes":[]})")
                                         << QStringLiteral("Erreur de connexion ou de traitement.");
        // A success without a list must not pass for an empty register: it ends in the error view,
        // not in the empty one.
        QTest::newRow("no list") << 200 << QByteArray(R"({"success":true})")
                                 << QStringLiteral("Erreur de connexion ou de traitement.");
        // One field of the wrong type fails the whole load. The page shows the error and does not
        // leave out or repair the single row.
        QTest::newRow("name not text")
            << 200 << QByteArray(R"({"success":true,"jeunes":[{"ID_JEUNE":1,"nom":5}]})")
            << QStringLiteral("Erreur de connexion ou de traitement.");
    }

    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The answer is scripted before the page is built because the page asks for its list by
        // itself, without a click.
        env.server().scriptNext(kList, reply(status, body));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("error"));
        QCOMPARE(p.error(), text);
    }

    // A long message wraps in the error box: every line of it has room.
    void theErrorBoxShowsTheWholeMessage()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The repeated text is 20 characters long, so 12 times makes 240, enough to need several
        // lines in the box. The three pieces join into one JSON object.
        env.server().scriptNext(kList, reply(200, R"({"success":false,"message":")" +
                                                      QByteArray("Erreur serveur pour ").repeated(12) +
                                                      R"(fin du message."})"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("error"));
        PageDriver::settle();
        auto* label = p.find<QLabel>(QStringLiteral("errorMessage"));
        QVERIFY(p.error().endsWith(QStringLiteral("fin du message.")));
        const QRect text = label->contentsRect();
        // Works out the rectangle the wrapped text needs, with the label's own font and the width
        // it has now, then compares it with the room inside the label. It has to follow the
        // settling above, since the label has no final size before that.
        const QRect needed =
            label->fontMetrics().boundingRect(text, Qt::TextWordWrap | Qt::AlignCenter, label->text());
        QVERIFY2(needed.height() <= text.height() && needed.width() <= text.width(),
                 qPrintable(QStringLiteral("%1x%2 needed in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(text.width())
                                .arg(text.height())));
    }

    void notJsonNamesTheDecoderError()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, reply(200, "<html>"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("error"));
        // Only the beginning is compared, because the rest of the message is the wording of the
        // JSON decoder.
        QVERIFY(p.error().startsWith(
            QStringLiteral("Erreur de format de réponse du serveur pour Liste_jeunes.php. "
                           "Vérifiez le script PHP. Erreur: ")));
    }

    void emptyAndNoResult()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("empty"));
        QCOMPARE(p.find<QWidget>(QStringLiteral("emptyView"))
                     ->findChild<QLabel*>(QStringLiteral("emptyMessage"))
                     ->text(),
                 QStringLiteral("Aucun jeune trouvé pour ") + kChurch + QStringLiteral("."));
        // The list is empty either way, but the view depends on the filters too: with a civility
        // chosen the page says that nothing matches, and once the filters are cleared it says
        // again that the church has no youth.
        p.find<QComboBox>(QStringLiteral("civiliteFilter"))->setCurrentIndex(2);
        QCOMPARE(p.page->shownView(), QStringLiteral("noResult"));
        p.click(QStringLiteral("clearFilters"));
        QCOMPARE(p.page->shownView(), QStringLiteral("empty"));
    }

    // Without a church nothing is sent, "Réessayer" included: an empty church names no one.
    void withoutChurchNothingIsSent()
    {
        TestEnv env;
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("error"));
        QCOMPARE(p.error(), QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        // Retrying goes through the same check for a church as the first load, so the message is
        // unchanged and the count of requests stays at zero.
        p.click(QStringLiteral("retryButton"));
        QCOMPARE(p.error(), QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        QCOMPARE(env.requestsStarted(), 0);
    }

    // A success is a success whatever its message holds: a message that is not text says nothing.
    void deleteSendsTheIdAndReloads_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The message is optional and its type is free: absent, a number or an object, the
        // deletion still succeeds and the register's own text is shown.
        QTest::newRow("no message") << QByteArray(R"({"success":true})");
        QTest::newRow("message a number") << QByteArray(R"({"success":true,"message":5})");
        QTest::newRow("message an object") << QByteArray(R"({"success":true,"message":{"id":42}})");
    }

    void deleteSendsTheIdAndReloads()
    {
        QFETCH(QByteArray, answer);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // A single youth with a known id and name lets the test follow 42 and "Yao Ruth" through
        // the log line, the question and the request.
        env.server().scriptNext(
            kList, reply(200, R"({"success":true,"jeunes":[{"ID_JEUNE":42,"nom":"Yao","prenom":"Ruth"}]})"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        {
            // The row is printed as it was received, once it is the one being deleted.
            core::DiagBatch lines(core::DiagBatch::Mode::Keep);
            p.rowAction(QStringLiteral("deleteAction"));
            // The expected text is compact JSON. QJsonObject keeps its keys sorted, so ID_JEUNE
            // comes before nom and prenom whatever order the server used.
            QVERIFY(lines.take().contains(
                R"(Attempting to delete jeune: {"ID_JEUNE":42,"nom":"Yao","prenom":"Ruth"})"));
        }
        QTRY_VERIFY(p.dialog());
        QVERIFY(p.dialog()->findChild<QLabel*>());
        // The dialog holds several labels in no promised order, so the question is looked for
        // among them. It must name the youth, last name first.
        bool asked = false;
        for (QLabel* label : p.dialog()->findChildren<QLabel*>())
            asked = asked || label->text() == QStringLiteral("Voulez-vous vraiment supprimer Yao Ruth ?");
        QVERIFY(asked);
        // The answer has to be ready before the confirmation, since that click sends the deletion.
        env.server().scriptNext(kDelete, reply(200, answer));
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Jeune supprimé avec succès.")));
        const auto request = env.waitForRequest(kDelete);
        QCOMPARE(request->form,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id_jeune"), QStringLiteral("42")}}));
        // One request for the first load and one for the reload that follows a success. The second
        // starts after the snackbar, so the test waits for it.
        QTRY_COMPARE(env.requestCount(kList), 2);
    }

    // The rows' widgets are bound again on every search, page turn and reload: a row action still acts
    // once, on the youth of the row it was shown for.
    void rowActionsActOnceOnTheirRowAfterSearchPagingAndReload()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        QJsonArray youths;
        for (const QJsonObject& youth : numbered(25))
            youths.append(youth);
        // The same bytes answer the first load and the reload, so the rows must be the same
        // afterwards and a difference can come only from the way they were bound again.
        const QByteArray list =
            QJsonDocument(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("jeunes"), youths}})
                .toJson(QJsonDocument::Compact);
        env.server().scriptNext(kList, reply(200, list));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        // The search leaves Nom1 and Nom10 to Nom19 and binds the rows to them. Clearing it and
        // turning the page forth and back binds them three more times, ending on the first ten
        // youths.
        p.type(QStringLiteral("searchField"), QStringLiteral("nom1"));
        QCOMPARE(p.page->query().filteredCount(), 11);
        p.search()->clear();
        p.click(QStringLiteral("nextPage"));
        p.click(QStringLiteral("previousPage"));
        env.server().scriptNext(kList, reply(200, list));
        // Asks for the list again as a reload does. The count of two requests below proves that
        // the table shown comes after it.
        p.page->_fetchJeunes();
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        QCOMPARE(env.requestCount(kList), 2);

        auto* table = p.find<core::ui::PaginatedTable>();
        // Rows are counted on the page shown, from 0, and column 7 is the cell that holds the menu
        // button. The button is looked up at each call because binding may have changed the cell's
        // content.
        const auto trigger = [table](int row, const QString& action) {
            auto* menuButton = table->cellWidget(row, 7)->findChild<QToolButton*>(QStringLiteral("rowMenu"));
            menuButton->menu()->findChild<QAction*>(action)->trigger();
        };
        // Pending events are handled first so that a second dialog, if one was on its way, is
        // counted too. An action still connected from an earlier binding would show up here as a
        // size above 1.
        const auto openDialogs = [&p] {
            PageDriver::settle();
            return core::ui::OverlayDialog::openDialogs(p.window());
        };

        trigger(0, QStringLiteral("editAction"));
        QCOMPARE(openDialogs().size(), 1);
        QCOMPARE(p.dialog()->findChild<core::ui::FilledTextField*>(QStringLiteral("nomField"))->text(),
                 QStringLiteral("Nom0"));
        // Ends the dialog without saving, and the next step waits until it is gone so that the
        // deletion starts from a count of zero.
        p.dialog()->finish();
        QTRY_VERIFY(openDialogs().isEmpty());

        // The second row shows Nom1, whose id is 2 as ids start at 1. The question and the id sent
        // must both agree with it, which would fail if the action kept a youth from the search or
        // the other page.
        trigger(1, QStringLiteral("deleteAction"));
        QCOMPARE(openDialogs().size(), 1);
        bool asked = false;
        for (QLabel* label : p.dialog()->findChildren<QLabel*>())
            asked = asked || label->text() == QStringLiteral("Voulez-vous vraiment supprimer Nom1 Prenom1 ?");
        QVERIFY(asked);
        env.server().scriptNext(kDelete, reply(200, R"({"success":true})"));
        p.click(QStringLiteral("confirmerSuppression"));
        const auto request = env.waitForRequest(kDelete);
        QVERIFY(request);
        QCOMPARE(request->form,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id_jeune"), QStringLiteral("2")}}));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Jeune supprimé avec succès.")));
        QVERIFY(openDialogs().isEmpty());
        // Checked at the very end, after the snackbar, so that a doubled request would have had
        // time to arrive.
        QCOMPARE(env.requestCount(kDelete), 1);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Échec de la suppression.");
        QTest::newRow("500") << 500 << QByteArray("{}") << QStringLiteral("Erreur serveur: 500.");
        // Here the cause is added to the message: a success that is not a boolean is reported as
        // such and not as a plain refusal.
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true"})")
            << QStringLiteral("Erreur lors de la suppression: success n'est pas un booléen");
    }

    void deleteFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The id comes as the text "7" this time instead of a number, and the row still offers its
        // deletion.
        env.server().scriptNext(
            kList, reply(200, R"({"success":true,"jeunes":[{"ID_JEUNE":"7","nom":"A","prenom":"B"}]})"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        env.server().scriptNext(kDelete, reply(status, body));
        auto* menuButton = p.find<QToolButton>(QStringLiteral("rowMenu"));
        // The button is given the focus by hand because triggering the action directly does not
        // move it there. Without this, there would be no known place for the focus to return to.
        menuButton->setFocus(Qt::TabFocusReason);
        p.rowAction(QStringLiteral("deleteAction"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(text));
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        // A failed deletion changes nothing on the server, so the list is shown again without
        // being asked for again.
        QCOMPARE(env.requestCount(kList), 1);
        // The youth is still there: the focus is back on the row the user acted on, though the table
        // was hidden behind its skeleton while the deletion ran.
        PageDriver::settle();
        QWidget* focused = QApplication::focusWidget();
        // The very same button object is expected, not just one of the same name. On failure the
        // message tells which widget holds the focus instead.
        QVERIFY2(focused == menuButton,
                 qPrintable(QStringLiteral("the focus is on %1")
                                .arg(focused ? QString::fromLatin1(focused->metaObject()->className()) +
                                                   QLatin1Char(' ') + focused->objectName()
                                             : QStringLiteral("nothing"))));
    }

    // A youth without an id offers neither change nor deletion: neither request could name it.
    void aRowWithoutIdHasNoMenu()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kList, reply(200, R"({"success":true,"jeunes":[{"nom":"A","prenom":"B"}]})"));
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        // The button exists but is hidden. isVisibleTo asks about the button's own state up to the
        // window, so the answer does not depend on the window being on screen.
        QVERIFY(!p.find<QToolButton>(QStringLiteral("rowMenu"))->isVisibleTo(p.window()));
    }

    // --- the report ---

    void reportReadsBack()
    {
        QList<QJsonObject> rows = {
            row(1, QStringLiteral("Kouassi"), QStringLiteral("Ange")),
            row(2, QStringLiteral("Yao"), QStringLiteral("Ruth"), QStringLiteral("Femme")),
            row(3, QStringLiteral("Konan"), QStringLiteral("Paul"))};
        QHash<QString, QImage> photos;
        // Photos are looked up by the id as text, and only youth 1 has one. The other two rows
        // print "N/A" in its place, which accounts for the count of 2 below.
        photos.insert(QStringLiteral("1"), QImage::fromData(pngBytes()));
        // No church is given, so the title falls back to "Non spécifiée".
        const auto report = youth::JeunesReport::build(jeunes(rows), 3, std::nullopt, photos);
        const QString text = pdfText(*report->toPdf());
        QVERIFY2(text.startsWith(QStringLiteral("Liste des Jeunes YULMARO Église Locale: Non spécifiée")),
                 qPrintable(text));
        for (const char* heading :
             {"N°", "Photo", "Nom & Prénom", "Civilité", "Domicile", "Profession", "Baptisé"})
            QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
        // Home, profession and responsibility are missing from the record and print as nothing:
        // "Femme" is followed directly by "Oui" in the text read back.
        QVERIFY(text.contains(QStringLiteral("1 ")) && text.contains(QStringLiteral("Yao Ruth Femme Oui")));
        QVERIFY(text.contains(QStringLiteral("Total des jeunes : 3")));
        QCOMPARE(text.count(QStringLiteral("N/A")), 2);
        QVERIFY(text.contains(QStringLiteral("Page 1 / 1")));
        // The date is written year first with two digits for month and day, so 5 March 2025 gives
        // 2025-03-05.
        QCOMPARE(youth::JeunesReport::jobName(QDate(2025, 3, 5)),
                 QStringLiteral("Liste_jeunes_YULMARO_2025-03-05.pdf"));
        // A long list runs over several pages, the heading row only on the first.
        const auto longReport = youth::JeunesReport::build(jeunes(numbered(80)), 80, kChurch, {});
        const int pages = longReport->pageCount();
        QVERIFY(pages > 1);
        const QString longText = pdfText(*longReport->toPdf());
        QCOMPARE(longText.count(QStringLiteral("Civilité")), 1);
        // Both markers take the same number, so this is the footer of the last page. It also
        // proves that the total is known by the time the footers are written.
        QVERIFY(longText.contains(QStringLiteral("Page %1 / %1").arg(pages)));
    }

    // A heading too long for its 70-pt column at 10 pt bold is set smaller rather than broken inside
    // the word; one that fits keeps its size.
    void reportHeadingsStayWhole()
    {
        const core::pdf::TextStyle heading = core::pdf::textStyle(10, QFont::Bold, Qt::white);
        // The column is 70 pt wide with 5 pt of margin on each side, which leaves 60 pt for the
        // word.
        const qreal inside = 70 - 2 * 5;
        // The last argument is the smallest size allowed: the heading may shrink from 10 down to 7
        // pt but not further.
        const qreal responsabilite =
            core::pdf::fittingSize(heading, QStringLiteral("Responsabilité"), inside, 7);
        QVERIFY2(responsabilite < 10 && responsabilite >= 7, qPrintable(QString::number(responsabilite)));
        QCOMPARE(core::pdf::fittingSize(heading, QStringLiteral("Profession"), inside, 7), 10.0);
        const auto report = youth::JeunesReport::build(
            jeunes({row(1, QStringLiteral("Kouassi"), QStringLiteral("Ange"))}), 1, kChurch, {});
        const QString text = pdfText(*report->toPdf());
        // A heading broken inside the word would be read back in two pieces, so finding the three
        // neighbours in one run shows that each stayed whole.
        QVERIFY2(text.contains(QStringLiteral("Profession Responsabilité Baptisé")), qPrintable(text));
    }

    // "Imprimer" prints what the filters leave, with the photos fetched from the youth folder.
    void printsTheFilteredYouths()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Takes the place of the print dialog for as long as it lives, and keeps the number of
        // dialogs, the job name and the PDF. It must be there before the button is clicked.
        ScopedPrinter printer;
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        p.type(QStringLiteral("searchField"), QStringLiteral("yao"));
        const int shown = p.page->query().filteredCount();
        // The search has to leave some youths but not all 60, or the checks on the total and on
        // the missing name would prove nothing.
        QVERIFY(shown > 0 && shown < 60);
        p.click(QStringLiteral("printButton"));
        // The photos are fetched before the dialog opens, so this wait is given up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(printer.dialogs, 1, 10000);
        QCOMPARE(printer.lastJobName, youth::JeunesReport::jobName(QDate::currentDate()));
        const QString text = pdfText(printer.lastPdf);
        QVERIFY(text.contains(QStringLiteral("Total des jeunes : %1").arg(shown)));
        QVERIFY(!text.contains(QStringLiteral("Kouassi")));
        int photoRequests = 0;
        // Each comparison adds 0 or 1, so the sum is the number of photo requests.
        for (const auto& request : env.server().requests())
            photoRequests += request.path.startsWith(QStringLiteral("/taviro/YULMARO/photo_jeune/"));
        QVERIFY(photoRequests > 0);
    }

    void printingNothingSaysSo()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        ScopedPrinter printer;
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("empty"));
        p.click(QStringLiteral("printButton"));
        // The check comes before the dialog: with an empty register the click ends in a message
        // and the printer is never asked.
        QVERIFY(p.waitForSnackbar(QStringLiteral("Aucune donnée à imprimer.")));
        QCOMPARE(printer.dialogs, 0);
    }

    // --- the entry form ---

    void entrySendsTheFieldsAndThePhoto()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        ScopedImagePicker picker;
        QTemporaryDir dir;
        // The picker hands over this path without opening a dialog. The file lies in the temporary
        // directory, which must outlive the upload because it is deleted with its object.
        picker.nextPath = pngFile(dir);
        RegisterPage p;
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("empty"));
        p.click(QStringLiteral("addButton"));
        QTRY_VERIFY(p.find<youth::SaisieFideleFormContent>());
        auto* form = p.find<youth::SaisieFideleFormContent>();
        form->_pickImage(youth::JeuneForm::Source::Gallery);
        // The choice arrives later than the call, so the test waits for the photo before it saves.
        // Otherwise the request could leave without its file part.
        QTRY_VERIFY(form->pickedPhoto());
        p.find<core::ui::FilledTextField>(QStringLiteral("nomField"))->setText(QStringLiteral("Yao"));
        p.find<core::ui::FilledTextField>(QStringLiteral("prenomField"))->setText(QStringLiteral("Ruth"));
        p.find<core::ui::ChoiceField>(QStringLiteral("civiliteField"))->setValue(QStringLiteral("Femme"));
        // Two spaces are enough for the required field, and they are sent as they are: the form
        // does not trim the number.
        p.find<core::ui::FilledTextField>(QStringLiteral("telephoneField"))->setText(QStringLiteral("  "));
        p.find<core::ui::ChoiceField>(QStringLiteral("baptiseField"))->setValue(QStringLiteral("Non"));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Jeune enregistré avec succès.")));
        const auto request = env.waitForRequest(kEntry);
        QVERIFY(request);
        // Names, values and order are all compared. Fields left blank are still sent, as empty
        // text, and the church comes last, taken from the signed-in session and not from a field.
        QCOMPARE(request->form,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nom"), QStringLiteral("Yao")},
                                                 {QStringLiteral("prenom"), QStringLiteral("Ruth")},
                                                 {QStringLiteral("profession"), QString()},
                                                 {QStringLiteral("telephone"), QStringLiteral("  ")},
                                                 {QStringLiteral("domicile"), QString()},
                                                 {QStringLiteral("responsabilite"), QString()},
                                                 {QStringLiteral("baptise"), QStringLiteral("Non")},
                                                 {QStringLiteral("civilite"), QStringLiteral("Femme")},
                                                 {QStringLiteral("eglise_locale"), kChurch}}));
        // The file follows the text fields. It keeps the name it had on disk and goes out as
        // application/octet-stream although it is a PNG.
        QCOMPARE(request->parts.last().name, QStringLiteral("photo"));
        QCOMPARE(request->parts.last().fileName, QStringLiteral("portrait.png"));
        QCOMPARE(request->parts.last().contentType, QStringLiteral("application/octet-stream"));
        QCOMPARE(request->parts.last().content, pngBytes());
        // The dialog closed and the register shows the new youth, its photo stored under a new name.
        QTRY_COMPARE(p.page->shownView(), QStringLiteral("table"));
        QVERIFY(!p.dialog());
        // The server's own list is read again after the entry, and its first youth carries a
        // stored name that differs from the one sent.
        const QString stored = p.page->query().all().first().photo.value_or(QString());
        QVERIFY(!stored.isEmpty() && stored != QStringLiteral("portrait.png"));
    }

    void entryRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Erreur lors de l'enregistrement.");
        // The entry accepts status 200 alone: a 201 is reported as an error even though its body
        // says success.
        QTest::newRow("201") << 201 << QByteArray(R"({"success":true})")
                             << QStringLiteral("Erreur serveur: 201");
        QTest::newRow("no message") << 200 << QByteArray(R"({"success":true})")
                                    << QStringLiteral("Fidèle enregistré avec succès !");
        // An empty text stands for a message whose end is not fixed. The test then compares only
        // its beginning, "Erreur de connexion: ".
        QTest::newRow("not json") << 200 << QByteArray("x") << QString();
    }

    void entryRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        FormPage p(new youth::SaisieFideleFormContent);
        PageDriver::settle();
        // The five fields set here are enough to pass the form's checks, so the request is really
        // sent and the scripted answer is what gets tested.
        p.fill(QStringLiteral("nomField"), QStringLiteral("A"));
        p.fill(QStringLiteral("prenomField"), QStringLiteral("B"));
        p.choose(QStringLiteral("civiliteField"), QStringLiteral("Homme"));
        p.fill(QStringLiteral("telephoneField"), QStringLiteral("1"));
        p.choose(QStringLiteral("baptiseField"), QStringLiteral("Oui"));
        env.server().scriptNext(kEntry, reply(status, body));
        p.click(QStringLiteral("saveButton"));
        if (text.isEmpty())
            QVERIFY(p.waitForSnackbarStartingWith(QStringLiteral("Erreur de connexion: ")));
        else
            QVERIFY(p.waitForSnackbar(text));
        // What was typed stays.
        QCOMPARE(p.find<core::ui::FilledTextField>(QStringLiteral("nomField"))->text(), QStringLiteral("A"));
    }

    // Chosen by the keys alone (Space, Down, Return), the civility and the baptism sent are the
    // entries their lists showed highlighted: from an empty field, the first Down reaches the first.
    void entrySendsTheChoicesMadeByTheKeys_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("civilite");
        QTest::addColumn<QString>("baptise");
        QTest::newRow("one Down") << 1 << QStringLiteral("Homme") << QStringLiteral("Oui");
        QTest::newRow("two Downs") << 2 << QStringLiteral("Femme") << QStringLiteral("Non");
    }
    void entrySendsTheChoicesMadeByTheKeys()
    {
        QFETCH(int, downs);
        QFETCH(QString, civilite);
        QFETCH(QString, baptise);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        FormPage p(new youth::SaisieFideleFormContent);
        PageDriver::settle();
        p.fill(QStringLiteral("nomField"), QStringLiteral("A"));
        p.fill(QStringLiteral("prenomField"), QStringLiteral("B"));
        p.fill(QStringLiteral("telephoneField"), QStringLiteral("1"));
        // The keys go to the combo box inside the field, so the value sent is the one the list had
        // highlighted. Setting the value directly would skip that step.
        QVERIFY(chooseByKeys(p.find<core::ui::ChoiceField>(QStringLiteral("civiliteField"))->combo(), downs));
        QVERIFY(chooseByKeys(p.find<core::ui::ChoiceField>(QStringLiteral("baptiseField"))->combo(), downs));
        p.click(QStringLiteral("saveButton"));
        const auto request = env.waitForRequest(kEntry);
        QVERIFY(request);
        QCOMPARE(request->field(QStringLiteral("civilite")), civilite);
        QCOMPARE(request->field(QStringLiteral("baptise")), baptise);
    }

    void entryChecksBeforeSending()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        FormPage p(new youth::SaisieFideleFormContent);
        PageDriver::settle();
        // Saving an untouched form shows one general message and also marks the fields, the
        // baptism among them. No request is started.
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Veuillez remplir tous les champs requis.")));
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("baptiseField"))->errorText(),
                 QStringLiteral("Veuillez indiquer si le jeune est baptisé"));
        QCOMPARE(env.requestsStarted(), 0);
    }

    // --- the modification form ---

    void modificationOpensFilledAndSendsEveryField()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        QJsonObject jeune = row(12, QStringLiteral("Yao"), QStringLiteral("Ruth"), QStringLiteral("Femme"));
        jeune.insert(QStringLiteral("telephone"), QStringLiteral("0102"));
        jeune.insert(QStringLiteral("domicile"), QStringLiteral("Cocody"));
        jeune.insert(QStringLiteral("profession"), QStringLiteral("Élève"));
        jeune.insert(QStringLiteral("responsabilite"), QStringLiteral("Membre"));
        // The space in the file name is there to show that the address is escaped. The comparison
        // asks for the fully encoded form because the default text of a QUrl would show the space
        // again.
        jeune.insert(QStringLiteral("photo"), QStringLiteral("a b.png"));
        FormPage p(new youth::ModifierJeuneFormContent(youth::Jeune::fromJson(jeune)));
        PageDriver::settle();
        auto* form = p.find<youth::ModifierJeuneFormContent>();
        QCOMPARE(form->storedPhotoUrl()->toString(QUrl::FullyEncoded),
                 env.server().rootUrl() + QStringLiteral("YULMARO/photo_jeune/a%20b.png"));
        // The answer has no message, so the text shown is the form's own.
        env.server().scriptNext(kChange, reply(200, R"({"success":true})"));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Jeune modifié avec succès !")));
        const auto request = env.waitForRequest(kChange);
        // Unlike the entry, the modification begins with the id. The values come from the record
        // alone, since nothing is typed, so a field lost when the form is filled would show here.
        QCOMPARE(request->form,
                 (QList<QPair<QString, QString>>{{QStringLiteral("id_jeune"), QStringLiteral("12")},
                                                 {QStringLiteral("nom"), QStringLiteral("Yao")},
                                                 {QStringLiteral("prenom"), QStringLiteral("Ruth")},
                                                 {QStringLiteral("telephone"), QStringLiteral("0102")},
                                                 {QStringLiteral("domicile"), QStringLiteral("Cocody")},
                                                 {QStringLiteral("profession"), QStringLiteral("Élève")},
                                                 {QStringLiteral("responsabilite"), QStringLiteral("Membre")},
                                                 {QStringLiteral("civilite"), QStringLiteral("Femme")},
                                                 {QStringLiteral("baptise"), QStringLiteral("Oui")},
                                                 {QStringLiteral("eglise_locale"), kChurch}}));
        // The text fields are counted among the parts. Equal numbers mean that the photo already
        // stored is not sent again when no new one was picked.
        QCOMPARE(request->parts.size(), request->form.size()); // no file part
    }

    void modificationRefusesBeforeSending_data()
    {
        QTest::addColumn<QJsonObject>("jeune");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        // A complete record is the starting point, so each row below has exactly one thing wrong
        // and its message can have no other cause.
        QJsonObject full = row(3, QStringLiteral("A"), QStringLiteral("B"));
        for (const char* key : {"telephone", "domicile", "profession", "responsabilite"})
            full.insert(QLatin1String(key), QStringLiteral("x"));
        QJsonObject lower = full;
        lower.insert(QStringLiteral("civilite"), QStringLiteral("homme"));
        QJsonObject noId = full;
        noId.remove(QStringLiteral("ID_JEUNE"));
        // "homme" is not the same as the entry "Homme", so the form treats the civility as not
        // chosen. The register's filter, by contrast, ignores case.
        QTest::newRow("civility in lower case")
            << lower << true << QStringLiteral("Veuillez remplir tous les champs requis.");
        QTest::newRow("no id") << noId << true
                               << QStringLiteral(
                                      "Impossible de modifier: ID du jeune manquant. Veuillez revenir en "
                                      "arrière et réessayer.");
        QTest::newRow("no church") << full << false
                                   << QStringLiteral(
                                          "Nom de l'église locale non trouvé. Impossible d'enregistrer.");
    }

    void modificationRefusesBeforeSending()
    {
        QFETCH(QJsonObject, jeune);
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        TestEnv env;
        // Without signing in there is no church in the session, which is what the last row tests.
        if (signedIn)
            env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        FormPage p(new youth::ModifierJeuneFormContent(youth::Jeune::fromJson(jeune)));
        PageDriver::settle();
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(text));
        QCOMPARE(env.requestsStarted(), 0);
    }

    void modificationSuccessAsTextIsAFailure()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        QJsonObject jeune = row(3, QStringLiteral("A"), QStringLiteral("B"));
        for (const char* key : {"telephone", "domicile", "profession", "responsabilite"})
            jeune.insert(QLatin1String(key), QStringLiteral("x"));
        FormPage p(new youth::ModifierJeuneFormContent(youth::Jeune::fromJson(jeune)));
        PageDriver::settle();
        // As on the other screens, success must be a JSON boolean. The text "true" leads to the
        // error message, not to the one for a refusal.
        env.server().scriptNext(kChange, reply(200, R"({"success":"true"})"));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbarStartingWith(QStringLiteral("Erreur de connexion: ")));
    }

    // The stand-in refuses a photo that is not an image, in JSON, and stores nothing.
    void standinRefusesABadPhoto()
    {
        TestEnv env;
        // Sent straight through the backend, since the form would add its own checks. The fields
        // match those of a valid entry, so the photo is the only reason left to refuse it.
        const core::Fields fields = {{QStringLiteral("nom"), QStringLiteral("A")},
                                     {QStringLiteral("prenom"), QStringLiteral("B")},
                                     {QStringLiteral("profession"), QString()},
                                     {QStringLiteral("telephone"), QStringLiteral("1")},
                                     {QStringLiteral("domicile"), QString()},
                                     {QStringLiteral("responsabilite"), QString()},
                                     {QStringLiteral("baptise"), QStringLiteral("Oui")},
                                     {QStringLiteral("civilite"), QStringLiteral("Homme")},
                                     {QStringLiteral("eglise_locale"), kChurch}};
        // The declared type says PNG while the bytes are plain text, so a refusal shows that the
        // declaration alone does not decide.
        core::FilePart fake{QStringLiteral("photo"), QStringLiteral("../x.png"), QStringLiteral("image/png"),
                            QByteArray("<?php echo 1; ?>")};
        std::optional<core::Reply> answer;
        QObject context;
        env.backend().postMultipart(kEntry, fields, {fake}, &context,
                                    [&answer](const core::Reply& r) { answer = r; });
        QTRY_VERIFY(answer);
        // The refusal travels in the body: the status stays 200 and success is false, with a
        // message to show.
        QCOMPARE(*answer->status, 200);
        const QJsonObject object = QJsonDocument::fromJson(answer->body).object();
        QCOMPARE(object.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(!object.value(QStringLiteral("message")).toString().isEmpty());
        std::optional<core::Reply> list;
        // The list is asked for again to prove that no youth was kept without its photo.
        env.backend().postForm(kList, {{QStringLiteral("eglise_locale"), kChurch}}, &context,
                               [&list](const core::Reply& r) { list = r; });
        QTRY_VERIFY(list);
        QCOMPARE(
            QJsonDocument::fromJson(list->body).object().value(QStringLiteral("jeunes")).toArray().size(), 0);
    }

    // --- the camera ---

    // With no camera the form says so and keeps its photo; the gallery still works.
    void cameraAbsent()
    {
        TestEnv env;
        // Has no camera unless present is set, and counts how often it was opened. Nobody is
        // signed in here, as choosing a photo needs no church.
        ScopedCamera camera;
        ScopedImagePicker picker;
        QTemporaryDir dir;
        picker.nextPath = pngFile(dir);
        FormPage p(new youth::SaisieFideleFormContent);
        auto* form = p.find<youth::SaisieFideleFormContent>();
        p.click(QStringLiteral("photoButton"));
        QTRY_VERIFY(p.find<QToolButton>(QStringLiteral("sourceCamera")));
        p.click(QStringLiteral("sourceCamera"));
        QVERIFY(p.waitForSnackbar(
            QStringLiteral("Erreur lors de la sélection de l'image: Aucun appareil photo n'est "
                           "disponible sur cet ordinateur.")));
        QCOMPARE(camera.opened, 1);
        QVERIFY(!form->pickedPhoto());
        // The choice of source has to be opened again after the failure. The path from the gallery
        // then becomes the picked photo.
        p.click(QStringLiteral("photoButton"));
        QTRY_VERIFY(p.find<QToolButton>(QStringLiteral("sourceGallery")));
        p.click(QStringLiteral("sourceGallery"));
        QTRY_COMPARE(form->pickedPhoto(), picker.nextPath);
    }

    void cameraPresent()
    {
        TestEnv env;
        ScopedCamera camera;
        // Turns the camera on before the form asks for it. The path below is what a shot returns,
        // and it must arrive in the form unchanged.
        camera.present = true;
        QTemporaryDir dir;
        camera.nextPath = pngFile(dir, QStringLiteral("shot.png"));
        FormPage p(new youth::SaisieFideleFormContent);
        auto* form = p.find<youth::SaisieFideleFormContent>();
        form->_pickImage(youth::JeuneForm::Source::Camera);
        QTRY_COMPARE(form->pickedPhoto(), camera.nextPath);
    }

    // The machine's own camera, where there is none, answers in French at once.
    void multimediaCameraWithoutDevice()
    {
        // The test is about the answer given without a device, so it is skipped on a machine that
        // has one.
        if (core::MultimediaCamera::hasCamera())
            QSKIP("this machine has a camera");
        TestEnv env;
        QWidget holder;
        core::MultimediaCamera camera;
        QString error;
        bool answered = false;
        // An empty path means that no photo was taken, and the second argument then says why. The
        // flag is set only in that case, so a photo would leave the wait below to time out.
        camera.takePhoto(&holder, [&](const std::optional<QString>& path, const QString& why) {
            answered = !path;
            error = why;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(error, core::Camera::kNoCameraText);
    }
};

// Creates the QApplication and runs the tests. The class with Q_OBJECT is declared in a source
// file, so the generated code has to be included after it, or its meta-object would be missing at
// link time.
QTEST_MAIN(YouthRegisterTest)
#include "tst_youth_register.moc"
