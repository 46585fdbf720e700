/*
 * Builds the register's list pages against a scripted server and checks them from the outside,
 * through their widgets and the requests they send. Page tests run in a fixed order: create a
 * TestEnv, sign in, script the list reply where one is needed, build the page, wait until the
 * traffic is quiet, and only then look at rows or click. The request cases need no page: a shared
 * table pairs a call of the Api with the body or form it must produce, and a test row carries just
 * an index into that table. The timeout cases compare request counts before and after an action,
 * so where the first count is taken matters.
 */
#include "members/ListeCellulesDovuduzScreen.h"
#include "members/ListeFidelesPage.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "members/MembersApi.h"
#include "members/MembersFixture.h"

#include "core/backend/BackendClient.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Theme.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/SentRequests.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QtTest>

#include <functional>

using members::testing::kChurch;
using standin::ScriptedReply;

namespace {

// Members and MemberCards are one page class seen at two widths. They stay separate values because
// rows are found in a different widget in each.
enum class ListPage { Members, MemberCards, Visitors, Cells };

// One row is enough, since the tests act on row 0. The reply must parse as a successful list, or
// no delete button would ever appear.
QByteArray visitorsReply()
{
    return R"({"success":true,"data":[{"ID_VISITEUR":1,"nom_prenom":"Ama","dateVisite":"2024-03-05",)"
           R"("sexe":"Féminin","chretien":"1","eglise_locale":"Bethel"}]})";
}

QByteArray cellsReply()
{
    return R"({"success":true,"data":[{"ID_CELLULE_QUARTIER":1,"nom_cellule":"Cellule Carmel",)"
           R"("responsable":"R","quartier":"Q","jour":"Lundi","horaire":"18h","eglise_locale":"Bethel"}]})";
}

// Both member values build the same page, so the caller must choose the view through the size it
// gives to PageDriver: 1400 wide for the table, 600 for the cards.
QWidget* makePage(ListPage page)
{
    switch (page) {
    case ListPage::Members:
    case ListPage::MemberCards:
        return new members::ListeFidelesPage;
    case ListPage::Visitors:
        return new members::ListeVisiteursDovuduzScreen;
    case ListPage::Cells:
        return new members::ListeCellulesDovuduzScreen(core::SessionChurch::named(kChurch));
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // that warns on unhandled enumerators can point out a newly added page.
    return nullptr;
}

// The delete button of the list's first row.
QAbstractButton* firstDeleteButton(const PageDriver& screen, ListPage page)
{
    // Returns null while the table, the cell or its button is not there yet, which lets callers
    // poll it with QTRY_VERIFY until the rows have been built. The cards have no lookup here and
    // give null every time.
    switch (page) {
    case ListPage::MemberCards:
        return nullptr;
    case ListPage::Members: {
        auto* table = screen.find<QTableView>(QStringLiteral("fidelesTable"));
        // Column 7 holds the row's buttons. They are widgets set on the index, not data of the
        // model, so they have to be fetched through indexWidget. Moving the column means changing
        // this number.
        QWidget* cell = table ? table->indexWidget(table->model()->index(0, 7)) : nullptr;
        return cell ? cell->findChild<QAbstractButton*>(QStringLiteral("deleteButton")) : nullptr;
    }
    case ListPage::Visitors:
    case ListPage::Cells: {
        const QString name =
            page == ListPage::Visitors ? QStringLiteral("visiteursTable") : QStringLiteral("cellulesTable");
        auto* table = screen.find<core::ui::PaginatedTable>(name);
        // The button column is 7 for visitors and 5 for cells, so a column added before it shifts
        // these numbers.
        QWidget* cell = table ? table->cellWidget(0, page == ListPage::Visitors ? 7 : 5) : nullptr;
        // The cell widget may be the button itself or a container around it. findChild looks at
        // descendants only and would miss the first case, so the cell is tested before its
        // children.
        if (auto* button = qobject_cast<QAbstractButton*>(cell))
            return button;
        return cell ? cell->findChild<QAbstractButton*>() : nullptr;
    }
    }
    return nullptr;
}

using Pairs = QList<QPair<QString, QString>>;

// Shared by the entry and change requests. The values hold characters that matter in form
// encoding: a bare "+" would be read back as a space, and a bare "&" would end the field. The
// outer spaces of " Ama+Rose " must arrive too, as nothing is trimmed in the expected fields.
const members::api::FideleEntry kFidele{
    .nom = QStringLiteral("KOFFI"),
    .prenom = QStringLiteral(" Ama+Rose "),
    .profession = QString(),
    .egliseLocale = kChurch,
    .telephone = QStringLiteral("+225 07 00 00 00"),
    .domicile = QStringLiteral("Cocody & Plateau"),
    .responsabilite = QStringLiteral("Chantre"),
    .baptise = QStringLiteral("Oui"),
    .civilite = QString(),
};

// Mirrors kFidele and must change along with it. The empty profession and civilite are expected as
// fields with empty values, not left out.
Pairs fideleFields()
{
    return {{QStringLiteral("nom"), QStringLiteral("KOFFI")},
            {QStringLiteral("prenom"), QStringLiteral(" Ama+Rose ")},
            {QStringLiteral("profession"), QString()},
            {QStringLiteral("eglise_locale"), kChurch},
            {QStringLiteral("telephone"), QStringLiteral("+225 07 00 00 00")},
            {QStringLiteral("domicile"), QStringLiteral("Cocody & Plateau")},
            {QStringLiteral("responsabilite"), QStringLiteral("Chantre")},
            {QStringLiteral("baptise"), QStringLiteral("Oui")},
            {QStringLiteral("civilite"), QString()}};
}

// Each entry gives the test row's name, the endpoint, the call that sends the request, then the
// expected raw body and the expected form fields. An entry fills one of these last two and leaves
// the other empty. Reply handlers do nothing because only what is sent counts here.
const QList<SentRequest>& sentRequests()
{
    namespace api = members::api;
    // Built once, on the first call. The data function and the test therefore see the same list,
    // and an index taken in one stays valid in the other.
    static const QList<SentRequest> requests{
        {"visitor list, every filter",
         QStringLiteral("liste_visiteurs.php"),
         [](QObject* context) {
             // The dates must go out in ISO form whatever the default locale: QDate(2024, 3, 1) is
             // expected as "2024-03-01", even though the test run is set to French.
             api::listVisiteurs({.egliseLocale = kChurch,
                                 .nom = QStringLiteral("Ama & Co"),
                                 .dateDebut = QDate(2024, 3, 1),
                                 .dateFin = QDate(2024, 3, 31)},
                                context, [](const auto&) {});
         },
         {},
         {{QStringLiteral("eglise_locale"), kChurch},
          {QStringLiteral("nom"), QStringLiteral("Ama & Co")},
          {QStringLiteral("date_debut"), QStringLiteral("2024-03-01")},
          {QStringLiteral("date_fin"), QStringLiteral("2024-03-31")}}},
        {"visitor list, empty name",
         QStringLiteral("liste_visiteurs.php"),
         [](QObject* context) {
             // Filters that are not set must be left out altogether: with an empty name and null
             // dates, only eglise_locale is expected.
             api::listVisiteurs({.egliseLocale = kChurch, .nom = QString(), .dateDebut = {}, .dateFin = {}},
                                context, [](const auto&) {});
         },
         {},
         {{QStringLiteral("eglise_locale"), kChurch}}},
        {"visitor delete",
         QStringLiteral("supprimer_visiteur.php"),
         [](QObject* context) { api::deleteVisiteur(7, context, [](const auto&) {}); },
         {},
         {{QStringLiteral("id_visiteur"), QStringLiteral("7")}}},
        {"visitor entry",
         QStringLiteral("enregistrer_visiteur.php"),
         [](QObject* context) {
             // Unlike the list filters, an empty value is still sent here: provenance is expected
             // as a field with no text.
             api::saveVisiteur({.nomPrenom = QStringLiteral("Kokou Mawuli"),
                                .provenance = QString(),
                                .contact = QStringLiteral("+228 90 11 22 33"),
                                .lieuHabitation = QStringLiteral("Bè"),
                                .sexe = QStringLiteral("Masculin"),
                                .chretien = QStringLiteral("0"),
                                .egliseLocale = kChurch,
                                .dateVisite = QDate(2024, 3, 5)},
                               context, [](const auto&) {});
         },
         {},
         {{QStringLiteral("nom_prenom"), QStringLiteral("Kokou Mawuli")},
          {QStringLiteral("provenance"), QString()},
          {QStringLiteral("contact"), QStringLiteral("+228 90 11 22 33")},
          {QStringLiteral("lieu_habitation"), QStringLiteral("Bè")},
          {QStringLiteral("sexe"), QStringLiteral("Masculin")},
          {QStringLiteral("chretien"), QStringLiteral("0")},
          {QStringLiteral("eglise_locale"), kChurch},
          {QStringLiteral("date_visite"), QStringLiteral("2024-03-05")}}},
        {"cell delete",
         QStringLiteral("supprimer_cellule.php"),
         [](QObject* context) {
             // The id is a string and must stay one in the JSON, so "12" is expected in quotes.
             // The visitor delete above takes the number 7 and sends it as a form field instead.
             api::deleteCellule(QStringLiteral("12"), kChurch, context, [](const auto&) {});
         },
         R"({"id_cellule":"12","eglise_locale":")" + kChurch.toUtf8() + R"("})",
         {}},
        {"cell entry",
         QStringLiteral("enregistrer_cellule.php"),
         [](QObject* context) {
             api::saveCellule({.nomCellule = QStringLiteral("Cellule Moriah"),
                               .responsable = QStringLiteral("Yawa \"la Sage\""),
                               .quartier = QStringLiteral("Bè"),
                               .jour = QStringLiteral("Lundi"),
                               .horaire = QStringLiteral("18h - 20h"),
                               .egliseLocale = kChurch},
                              context, [](const auto&) {});
         },
         "{\"nom_cellule\":\"Cellule Moriah\",\"responsable\":\"Yawa \\\"la Sage\\\"\","
         "\"quartier\":\"Bè\",\"jour\":\"Lundi\",\"horaire\":\"18h - 20h\","
         "\"eglise_locale\":\"" +
             kChurch.toUtf8() + "\"}",
         {}},
        {"member entry",
         QStringLiteral("enregistrerFidele.php"),
         [](QObject* context) { api::saveFidele(kFidele, {}, {}, context, [](const auto&) {}); },
         {},
         fideleFields()},
        {"member change",
         QStringLiteral("modifierFidele.php"),
         [](QObject* context) {
             // The change sends the same fields as the entry, with id_fidele put in front, so both
             // cases can share fideleFields().
             api::modifyFidele(QStringLiteral("3"), kFidele, {}, context, [](const auto&) {});
         },
         {},
         Pairs{{QStringLiteral("id_fidele"), QStringLiteral("3")}} + fideleFields()},
    };
    return requests;
}

} // namespace

// Needed for addColumn<ListPage> and QFETCH, which carry the value through QVariant. The macro has
// to stand at global scope, outside the unnamed namespace, and before the first use of the type.
Q_DECLARE_METATYPE(ListPage)

// What the list pages of the member register share: their row buttons, and what a save or delete
// that timed out does.
class MembersPagesTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once, before the other tests. Pages are built after it, so they start out
    // with the French default locale and the application theme.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        core::theme::applyApplicationTheme();
    }

    // Heard one at a time, a row's buttons say what they act on, not only "Modifier" or "Supprimer".
    void rowButtonsSayWhatTheyActOn_data()
    {
        // The width selects the view and the holder names the widget that must then be visible, so
        // a page showing the wrong view fails before its buttons are read.
        QTest::addColumn<ListPage>("page");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("holder"); // the object holding the rows
        QTest::addColumn<QStringList>("names");
        const QStringList member{QStringLiteral("Modifier le fidèle"), QStringLiteral("Supprimer le fidèle")};
        QTest::newRow("members table")
            << ListPage::Members << 1400 << QStringLiteral("fidelesTable") << member;
        QTest::newRow("member cards")
            << ListPage::MemberCards << 600 << QStringLiteral("fideleCardList") << member;
        QTest::newRow("visitors") << ListPage::Visitors << 1400 << QStringLiteral("visiteursTable")
                                  << QStringList{QStringLiteral("Supprimer le visiteur")};
        QTest::newRow("cells") << ListPage::Cells << 1400 << QStringLiteral("cellulesTable")
                               << QStringList{QStringLiteral("Supprimer la cellule")};
    }

    void rowButtonsSayWhatTheyActOn()
    {
        QFETCH(ListPage, page);
        QFETCH(int, width);
        QFETCH(QString, holder);
        QFETCH(QStringList, names);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Queued before the page is built, so that its first list read gets this reply. The member
        // pages script nothing and rely on what the environment already answers.
        if (page == ListPage::Visitors)
            env.server().scriptNext(QStringLiteral("liste_visiteurs.php"),
                                    ScriptedReply::respond(200, visitorsReply()));
        if (page == ListPage::Cells)
            env.server().scriptNext(QStringLiteral("lister_cellules.php"),
                                    ScriptedReply::respond(200, cellsReply()));
        PageDriver screen(makePage(page), {width, 900});
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QWidget* rows = screen.find<QWidget>(holder);
        QVERIFY(rows);
        QTRY_VERIFY(rows->isVisible());
        // A table's rows are in its viewport, apart from its pager and corner.
        if (auto* table = qobject_cast<core::ui::PaginatedTable*>(rows))
            rows = table->view()->viewport();
        else if (auto* view = qobject_cast<QTableView*>(rows))
            rows = view->viewport();
        // Hidden buttons are skipped, so the names checked are those of buttons actually on show.
        QList<QAbstractButton*> shown;
        for (QAbstractButton* button : rows->findChildren<QAbstractButton*>())
            if (button->isVisible())
                shown.append(button);
        QVERIFY(!shown.isEmpty());
        // A set, because each row repeats the same names: three member rows with two icon buttons
        // each would give six buttons but two names. Comparing whole sets fails on a missing name
        // as well as on an unexpected one. Buttons with visible text pass the check below but are
        // not collected.
        QSet<QString> heard;
        for (QAbstractButton* button : shown) {
            QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(),
                     qPrintable(button->objectName()));
            if (button->text().isEmpty())
                heard.insert(button->accessibleName());
        }
        QCOMPARE(heard, QSet<QString>(names.begin(), names.end()));
    }

    // The member table's buttons show whole in their column at every width the table shows at, and
    // the columns together never run past the table.
    void memberRowButtonsShowWhole_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {800, 950, 1200, 1400, 1920})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }

    void memberRowButtonsShowWhole()
    {
        QFETCH(int, width);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PageDriver screen(makePage(ListPage::Members), {width, 900});
        QVERIFY(env.waitUntilQuiet());
        // Once this holds, the table exists and has its first row, so the lookups below can use
        // the pointer directly.
        QTRY_VERIFY(firstDeleteButton(screen, ListPage::Members));
        PageDriver::settle();
        auto* table = screen.find<QTableView>(QStringLiteral("fidelesTable"));
        QVERIFY(table->isVisible());
        // The header's length is the sum of its column widths. If it were greater than the
        // viewport, the last columns, where the buttons are, would be pushed out of view.
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(table->horizontalHeader()->length())
                                .arg(table->viewport()->width())));
        int buttons = 0;
        for (QAbstractButton* button : table->viewport()->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            ++buttons;
            // A null result means no widget cuts the button off. The message has to allow for that
            // null, since it may be evaluated when the check passes too.
            const QWidget* holder = cutBy(button);
            QVERIFY2(!holder, qPrintable(describeWidget(button) + QStringLiteral(" cut by ") +
                                         (holder ? describeWidget(holder) : QString())));
        }
        // Without this count the test would pass when no button is visible, as the loop would have
        // checked nothing.
        QVERIFY(buttons >= 2);
    }

    void timedOutEntryReadsTheListWhenItGoes_data()
    {
        QTest::addColumn<ListPage>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("save");
        QTest::newRow("visitors") << ListPage::Visitors << QStringLiteral("liste_visiteurs.php")
                                  << QStringLiteral("enregistrer_visiteur.php");
        QTest::newRow("cells") << ListPage::Cells << QStringLiteral("lister_cellules.php")
                               << QStringLiteral("enregistrer_cellule.php");
    }

    // After a timeout nobody knows whether the server stored the entry. The test expects one save
    // request, with no silent retry, and a fresh read of the list once the dialog is left, so that
    // the row shows up if it was stored.
    void timedOutEntryReadsTheListWhenItGoes()
    {
        QFETCH(ListPage, page);
        QFETCH(QString, list);
        QFETCH(QString, save);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            list, ScriptedReply::respond(200, page == ListPage::Visitors ? visitorsReply() : cellsReply()));
        PageDriver screen(makePage(page));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        screen.click(QStringLiteral("ajouterButton"));
        PageDriver::settle();
        // The dialog must be filled well enough to send, or the save would never reach the server.
        // Combo choices are made by position, so reordering the options changes what is picked
        // here.
        if (page == ListPage::Visitors) {
            auto* entry = screen.find<QWidget>(QStringLiteral("SaisieVisiteurDialog"));
            QVERIFY(entry);
            entry->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"))
                ->setText(QStringLiteral("Kokou Mawuli"));
            entry->findChild<core::ui::ChoiceField*>(QStringLiteral("sexeField"))
                ->combo()
                ->setCurrentIndex(1);
            entry->findChild<core::ui::ChoiceField*>(QStringLiteral("chretienField"))
                ->combo()
                ->setCurrentIndex(0);
        } else {
            // All five cell fields are free text, so the same word will do for each.
            for (const char* name :
                 {"nomCelluleField", "responsableField", "quartierField", "jourField", "horaireField"})
                screen.find<core::ui::FilledTextField>(QString::fromLatin1(name))
                    ->setText(QStringLiteral("Moriah"));
        }
        // Only the save endpoint is held; list reads are still answered, which the last check
        // depends on.
        env.holdUntilTimeOut(save);
        screen.click(QStringLiteral("enregistrerButton"));
        QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        QCOMPARE(env.requestCount(save), 1);
        // Counted after the timeout message and before leaving, so the extra read has to come from
        // closing the dialog. If the list was read once so far, the count must go from 1 to 2.
        const int listReads = env.requestCount(list);
        screen.leave(QStringLiteral("quitterButton"));
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
    }

    // What each request of the register's Api puts on the wire, field by field and byte by byte.
    void requestsOnTheWire_data()
    {
        // The row carries an index because an entry holds a callable and would otherwise need to
        // be a metatype of its own.
        QTest::addColumn<int>("index");
        for (int i = 0; i < sentRequests().size(); ++i)
            QTest::newRow(sentRequests().at(i).name) << i;
    }

    void requestsOnTheWire()
    {
        QFETCH(int, index);
        const SentRequest& sent = sentRequests().at(index);
        // The callback adjusts the captured form before it is compared with the expected fields.
        // Requests to other endpoints pass through unchanged.
        verifySentRequest(sent, [&sent](Pairs& form) {
            // The visitor list adds a time stamp of its own, so that no cache answers it.
            if (sent.path != QLatin1String("liste_visiteurs.php"))
                return;
            // The stamp differs on each run, so it cannot be in the expected list. It must be the
            // last field and is taken off once checked. toLongLong gives 0 for text that is not a
            // number, so the test for a positive value rejects that as well.
            QVERIFY(!form.isEmpty() && form.last().first == QLatin1String("timestamp"));
            QVERIFY(form.takeLast().second.toLongLong() > 0);
        });
    }

    // The confirm button's object name differs between the member page and the other two, hence a
    // column for it.
    void timedOutDeleteMayHaveBeenDone_data()
    {
        QTest::addColumn<ListPage>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("members") << ListPage::Members << QStringLiteral("listeFideles.php")
                                 << QStringLiteral("supprimeFidele.php") << QStringLiteral("confirmDelete");
        QTest::newRow("visitors") << ListPage::Visitors << QStringLiteral("liste_visiteurs.php")
                                  << QStringLiteral("supprimer_visiteur.php")
                                  << QStringLiteral("confirmerSuppression");
        QTest::newRow("cells") << ListPage::Cells << QStringLiteral("lister_cellules.php")
                               << QStringLiteral("supprimer_cellule.php")
                               << QStringLiteral("confirmerSuppression");
    }

    // The delete may have gone through although no answer came, so the page must read its list
    // again by itself, with no dialog to leave first. As with the entry, the request may be sent
    // only once.
    void timedOutDeleteMayHaveBeenDone()
    {
        QFETCH(ListPage, page);
        QFETCH(QString, list);
        QFETCH(QString, remove);
        QFETCH(QString, confirm);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        if (page == ListPage::Visitors)
            env.server().scriptNext(list, ScriptedReply::respond(200, visitorsReply()));
        if (page == ListPage::Cells)
            env.server().scriptNext(list, ScriptedReply::respond(200, cellsReply()));
        PageDriver screen(makePage(page));
        QVERIFY(env.waitUntilQuiet());
        // Rows are built after the list reply has been handled, so the button is polled for. It is
        // looked up again for the click, after the layout has settled, rather than kept from here.
        QTRY_VERIFY(firstDeleteButton(screen, page));
        PageDriver::settle();
        QTest::mouseClick(firstDeleteButton(screen, page), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QAbstractButton>(confirm));
        // Counted before the confirmation, because the page may read the list again as soon as the
        // delete times out. Counting after the message could already include that read, and the
        // final check would then wait for one more.
        const int listReads = env.requestCount(list);
        env.holdUntilTimeOut(remove);
        screen.click(confirm);
        QVERIFY(screen.waitForSnackbar(core::timedOutDeleteText(), 10000));
        QCOMPARE(env.requestCount(remove), 1);
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
    }
};

// Provides main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MembersPagesTest)
#include "tst_members_pages.moc"
