#include "members/ListeCellulesDovuduzScreen.h"
#include "members/ListeFidelesPage.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "members/MembersFixture.h"

#include "core/backend/BackendClient.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/Theme.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using members::testing::kChurch;
using standin::ScriptedReply;

namespace {

enum class ListPage { Members, Visitors, Cells };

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

// What the list pages of the member register share: what a save or delete that timed out does.
class MembersPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        core::theme::applyApplicationTheme();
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
