#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "finances/ListeTypeDepenseScreen.h"
#include "youth/ListeTypeDepenseScreenYULMARO.h"

#include "core/ui/OutlinedField.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"
#include "shared/expenses/ExpenseCategoryEntryPage.h"
#include "shared/expenses/ExpenseCategoryListPage.h"
#include "support/FamilyPages.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVariantAnimation>
#include <QtTest>

#include <functional>

using standin::ScriptedReply;

// The expense category list both families show, the local church's ("local") and the youth's
// ("youth"): each behaviour they share is one table, a row per family. What only one family's page
// does stays with its tests (tst_expenses, tst_youth_finances).

namespace {

struct CategoryFamily {
    QString admin; // the session's kind of administrator
    QString liste; // the list endpoint
    std::function<shared::ExpenseCategoryListPage*()> page;
};

const CategoryFamily& categoryFamily(const QString& name)
{
    static const CategoryFamily local{QStringLiteral("ULMARO"), QStringLiteral("lister_type_depense.php"),
                                      [] { return new finances::ListeTypeDepenseScreen; }};
    static const CategoryFamily youth{QStringLiteral("YULMARO"),
                                      QStringLiteral("YULMARO/lister_type_depenseYULMARO.php"),
                                      [] { return new youth::ListeTypeDepenseScreenYULMARO; }};
    return familyNamed(name, local, youth);
}

struct CategoryScreen : PageDriver {
    shared::ExpenseCategoryListPage* page;

    explicit CategoryScreen(const CategoryFamily& family, QSize size = {1200, 800})
        : PageDriver(std::make_unique<app::MainWindow>(family.page()), size),
          page(qobject_cast<shared::ExpenseCategoryListPage*>(top()))
    {
    }
    QStringList shown() const
    {
        QStringList names = texts(QStringLiteral("typeLibelle"));
        names.sort();
        return names;
    }
    // Opens the entry form by the floating button, once the form has read the session church.
    bool openForm() const
    {
        click(QStringLiteral("addTypeFab"));
        if (!QTest::qWaitFor([&] { return find<shared::ExpenseCategoryEntryPage>() != nullptr; }))
            return false;
        PageDriver::settle();
        return true;
    }
};

} // namespace

class ExpenseCategoriesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void listAppliesOnlyItsLatestLoad_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bySave"); // the newer load: a save's reload, or the refresh button
        QTest::newRow("save (local)") << QStringLiteral("local") << true;
        QTest::newRow("save (youth)") << QStringLiteral("youth") << true;
        // Only the youth page has a refresh button.
        QTest::newRow("refresh (youth)") << QStringLiteral("youth") << false;
    }

    // A newer load while the first is still out (a save's reload, or a refresh): the first reply,
    // arriving last, neither replaces the newer list nor holds the page busy.
    void listAppliesOnlyItsLatestLoad()
    {
        QFETCH(QString, family);
        QFETCH(bool, bySave);
        const CategoryFamily& f = categoryFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(
            f.liste,
            ScriptedReply::respond(200, R"({"success":true,"types_depense":[{"id":1,"libelle":"Ancien"}]})"));
        env.server().holdNext(f.liste);
        CategoryScreen screen(f);
        QVERIFY(env.waitForRequest(f.liste));
        QString newer;
        if (bySave) {
            QVERIFY(screen.openForm());
            screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))
                ->setText(QStringLiteral("Sono"));
            screen.click(QStringLiteral("enregistrerButton"));
            newer = QStringLiteral("Sono");
        } else {
            env.server().scriptNext(
                f.liste, ScriptedReply::respond(
                             200, R"({"success":true,"types_depense":[{"id":2,"libelle":"Nouveau"}]})"));
            screen.click(QStringLiteral("refreshButton"));
            newer = QStringLiteral("Nouveau");
        }
        QTRY_COMPARE(screen.shown(), QStringList{newer});
        QVERIFY(!screen.page->isBusy());
        QVERIFY(env.server().release(f.liste));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QCOMPARE(screen.shown(), QStringList{newer});
        QVERIFY(!screen.page->isBusy());
    }

    void aLongNameWrapsBesideItsDelete_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QSize>("size"); // the room beside the side menu
        QTest::newRow("local 800x600") << QStringLiteral("local") << QSize(520, 544);
        QTest::newRow("youth 800x600") << QStringLiteral("youth") << QSize(520, 544);
        QTest::newRow("local 1400x900") << QStringLiteral("local") << QSize(1120, 844);
    }

    // A name longer than the card's line, an ordinary long one and an unbroken word, wraps inside
    // its card: the card keeps to its list, nothing is cut mid-letter, and every delete stays in
    // the window.
    void aLongNameWrapsBesideItsDelete()
    {
        QFETCH(QString, family);
        QFETCH(QSize, size);
        const CategoryFamily& f = categoryFamily(family);
        const QStringList names{QStringLiteral("Entretienetréparationdesinstallationsélectriquesdutemple"),
                                QStringLiteral("Sono ") + QString(150, QLatin1Char('W'))};
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(
            f.liste,
            ScriptedReply::respond(200, QStringLiteral(R"({"success":true,"types_depense":[)"
                                                       R"({"id":1,"libelle":"%1"},{"id":2,"libelle":"%2"}]})")
                                            .arg(names.at(0), names.at(1))
                                            .toUtf8()));
        CategoryScreen screen(f);
        screen.window()->resize(size);
        QTRY_COMPARE(screen.shown(), names);
        PageDriver::settle();
        const QList<QWidget*> cards = screen.findAll<QWidget>(QStringLiteral("typeCard"));
        QCOMPARE(cards.size(), 2);
        for (QWidget* card : cards) {
            const QStringList past = labelsPastTheirCard(card);
            QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
            const QList<CutText> cut = textsCutWithoutEllipsis(card);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
            auto* remove = card->findChild<QAbstractButton*>(QStringLiteral("supprimerType"));
            QVERIFY(remove);
            const QRect at(remove->mapTo(screen.window(), QPoint(0, 0)), remove->size());
            QVERIFY2(at.left() >= 0 && at.right() < screen.window()->width(),
                     qPrintable(QStringLiteral("%1..%2").arg(at.left()).arg(at.right())));
        }
    }

    void snackbarShowsAtTheFoot_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("local") << QStringLiteral("local");
        QTest::newRow("youth") << QStringLiteral("youth");
    }

    // More categories than the page shows at once: a message of the page still shows at its foot,
    // as every snackbar of the program does, never above the list at the top of the page.
    void snackbarShowsAtTheFoot()
    {
        QFETCH(QString, family);
        const CategoryFamily& f = categoryFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        QStringList types;
        for (int id = 1; id <= 20; ++id)
            types.append(QStringLiteral(R"({"id":%1,"libelle":"Catégorie %1"})").arg(id));
        env.server().scriptNext(
            f.liste, ScriptedReply::respond(200, QStringLiteral(R"({"success":true,"types_depense":[%1]})")
                                                     .arg(types.join(QLatin1Char(',')))
                                                     .toUtf8()));
        CategoryScreen screen(f, QSize(800, 600));
        QTRY_COMPARE(screen.shown().size(), 20);
        PageDriver::settle();
        // The stand-in knows no such category: the refusal is told in a snackbar.
        screen.click(QStringLiteral("supprimerType"));
        QTRY_VERIFY(screen.dialog());
        screen.click(QStringLiteral("supprimerButton"));
        core::ui::SnackbarHost* host = screen.snackbars();
        QTRY_VERIFY(host->isShowing());
        PageDriver::settle();
        QCOMPARE(host->geometry().bottom(), screen.window()->height() - 1);
        const QStringList under = controlsUnder(screen.window(), host);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QStringLiteral(", "))));
    }

    // The local form at 800×600, saved from the keyboard: while its request runs, the save keeps the
    // focus and its ring, and shrinks away for the progress ring. Drawn at each step of that, down
    // to nothing, the ring never asks for more room than the button has left (it stopped the whole
    // program, at random, where the machine was slow enough to draw a step late in the shrinking).
    void aSaveShrinkingAwayUnderItsFocusRingIsDrawnAtEveryStep()
    {
        const CategoryFamily& f = categoryFamily(QStringLiteral("local"));
        TestEnv env;
        signInFamily(env, f.admin);
        CategoryScreen screen(f, QSize(800, 600));
        QVERIFY(env.waitUntilQuiet());
        QVERIFY(screen.openForm());
        screen.find<core::ui::OutlinedField>(QStringLiteral("libelleField"))->setText(QStringLiteral("Sono"));
        auto* save = screen.find<QAbstractButton>(QStringLiteral("enregistrerButton"));
        QVERIFY(save);
        const QString add = QStringLiteral("ajouter_type_depense.php");
        env.server().holdNext(add);
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Return);
        QVERIFY(!save->isEnabled());
        QVERIFY(core::theme::hasKeyboardFocus(save));
        auto* swap =
            save->parentWidget()->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(swap);
        QCOMPARE(swap->state(), QAbstractAnimation::Running);
        swap->pause();
        const QSize full = save->size();
        for (int at = 0; at < swap->duration(); at += 3) {
            swap->setCurrentTime(at);
            save->parentWidget()->grab();
        }
        // It went down to a few pixels, ring and all.
        QVERIFY2(save->height() < 4 && save->width() < full.width() / 10,
                 qPrintable(QStringLiteral("%1x%2").arg(save->width()).arg(save->height())));
        swap->resume();
        QTRY_COMPARE(env.server().heldCount(add), 1);
        QVERIFY(env.server().release(add));
        QTRY_VERIFY(!screen.dialog());
    }
};

QTEST_MAIN(ExpenseCategoriesTest)
#include "tst_expense_categories.moc"
