#include "members/ListeCellulesDovuduzScreen.h"
#include "members/ListeFidelesPage.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "members/MembersFixture.h"

#include "core/backend/BackendClient.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Theme.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QtTest>

#include <functional>

using members::testing::kChurch;
using standin::ScriptedReply;

namespace {

enum class ListPage { Members, MemberCards, Visitors, Cells };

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

QWidget* makePage(ListPage page)
{
    switch (page) {
    case ListPage::Members:
    case ListPage::MemberCards:
        return new members::ListeFidelesPage;
    case ListPage::Visitors:
        return new members::ListeVisiteursDovuduzScreen;
    case ListPage::Cells:
        return new members::ListeCellulesDovuduzScreen(kChurch);
    }
    return nullptr;
}

// The delete button of the list's first row.
QAbstractButton* firstDeleteButton(const PageDriver& screen, ListPage page)
{
    switch (page) {
    case ListPage::MemberCards:
        return nullptr;
    case ListPage::Members: {
        auto* table = screen.find<QTableView>(QStringLiteral("fidelesTable"));
        QWidget* cell = table ? table->indexWidget(table->model()->index(0, 7)) : nullptr;
        return cell ? cell->findChild<QAbstractButton*>(QStringLiteral("deleteButton")) : nullptr;
    }
    case ListPage::Visitors:
    case ListPage::Cells: {
        const QString name =
            page == ListPage::Visitors ? QStringLiteral("visiteursTable") : QStringLiteral("cellulesTable");
        auto* table = screen.find<core::ui::PaginatedTable>(name);
        QWidget* cell = table ? table->cellWidget(0, page == ListPage::Visitors ? 7 : 5) : nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(cell))
            return button;
        return cell ? cell->findChild<QAbstractButton*>() : nullptr;
    }
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(ListPage)

// What the list pages of the member register share: their row buttons, and what a save or delete
// that timed out does.
class MembersPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        core::theme::applyApplicationTheme();
    }

    // Heard one at a time, a row's buttons say what they act on, not only "Modifier" or "Supprimer".
    void rowButtonsSayWhatTheyActOn_data()
    {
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
        QList<QAbstractButton*> shown;
        for (QAbstractButton* button : rows->findChildren<QAbstractButton*>())
            if (button->isVisible())
                shown.append(button);
        QVERIFY(!shown.isEmpty());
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
        QTRY_VERIFY(firstDeleteButton(screen, ListPage::Members));
        PageDriver::settle();
        auto* table = screen.find<QTableView>(QStringLiteral("fidelesTable"));
        QVERIFY(table->isVisible());
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(table->horizontalHeader()->length())
                                .arg(table->viewport()->width())));
        int buttons = 0;
        for (QAbstractButton* button : table->viewport()->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            ++buttons;
            const QWidget* holder = cutBy(button);
            QVERIFY2(!holder, qPrintable(describeWidget(button) + QStringLiteral(" cut by ") +
                                         (holder ? describeWidget(holder) : QString())));
        }
        QVERIFY(buttons >= 2);
    }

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
        QTRY_VERIFY(firstDeleteButton(screen, page));
        PageDriver::settle();
        QTest::mouseClick(firstDeleteButton(screen, page), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QAbstractButton>(confirm));
        const int listReads = env.requestCount(list);
        {
            core::ScopedRequestTimeout timeout(300);
            env.server().holdNext(remove);
            screen.click(confirm);
            QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        }
        QCOMPARE(env.requestCount(remove), 1);
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
    }
};

QTEST_MAIN(MembersPagesTest)
#include "tst_members_pages.moc"
