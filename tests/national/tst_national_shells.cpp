/*
 * Drives the main screens of two bureaus through a real main window: one for sessions of type
 * BN-ULMARO, the other for BN-YULMARO. A test sets up its environment, usually signs in, builds
 * the screen, then clicks or types and checks the page, header, dialogs or session that result.
 * The session comes before the screen because the screen reads the church name from it shortly
 * after it appears. Logout is where the two differ: one returns to the login page, the other asks
 * for the program to end, which a replaced exit hook records.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "shells/DashboardMenuEntry.h"
#include "shells/DashboardScreenBN.h"
#include "shells/DashboardScreenBN_YULMARO.h"

#include "accounts/ConnexionPage.h"
#include "core/AppContext.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "national/SearchPage.h"
#include "national/TableauDeBord.h"
#include "national/TableauDeBordScreenBN.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using shells::DashboardMenuEntry;

namespace {

const QString kBureau = QStringLiteral("Bureau National Ulmaro");

// Adds menu, header and logout helpers to PageDriver for one screen type. Widgets are looked up by
// object name, so renaming menuEntry0, drawerChurch or appBarLogout in the screens breaks these
// helpers.
template <typename ShellType> struct NationalShell : PageDriver {
    // Borrowed pointer to the screen under test, kept in its own type so tests can call its
    // members directly; nothing here deletes it.
    ShellType* shell;

    // The base is initialised before the member, so the window already holds the new screen when
    // top() is asked for it. The cast gives null if the top page is of another type.
    NationalShell()
        : PageDriver(std::make_unique<app::MainWindow>(new ShellType)), shell(qobject_cast<ShellType*>(top()))
    {
    }
    void choose(int index) const
    {
        auto* entry = find<DashboardMenuEntry>(QStringLiteral("menuEntry%1").arg(index));
        // A failed check returns from choose() only: the failure is recorded, but the calling test
        // carries on with its next statement.
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
    }
    // Probes menuEntry0, menuEntry1 and so on until a name is not found, so the entries must be
    // numbered from 0 without gaps. With nine entries, the lookup of menuEntry9 ends the loop.
    QStringList labels() const
    {
        QStringList names;
        for (int i = 0;; ++i) {
            auto* entry = find<DashboardMenuEntry>(QStringLiteral("menuEntry%1").arg(i));
            if (!entry)
                return names;
            names.append(entry->text());
        }
    }
    QString header() const
    {
        // The template keyword is required because the type of shell depends on the template
        // parameter; without it the < would be parsed as a comparison.
        return shell->template findChild<QLabel*>(QStringLiteral("drawerChurch"))->text();
    }
    QList<core::ui::OverlayDialog*> dialogs() const { return core::ui::OverlayDialog::openDialogs(shell); }
    // Opens the logout dialog from the app bar and answers it with the button of the given object
    // name. The button is searched inside the dialog, not the whole window.
    void logoutThen(const QString& button) const
    {
        QTest::mouseClick(window()->findChild<QAbstractButton*>(QStringLiteral("appBarLogout")),
                          Qt::LeftButton);
        // Must come before first(), which may not be called on an empty list; it also proves that
        // one click opens a single dialog.
        QCOMPARE(dialogs().size(), 1);
        core::ui::OverlayDialog* dialog = dialogs().first();
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

} // namespace

class NationalShellsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the application is prepared before any
    // window is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void bureauMenuTitlesAndPages()
    {
        // Declared before the screen so that it is destroyed after it; the other tests keep the
        // same order.
        TestEnv env(true);
        env.signIn(kBureau, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        NationalShell<shells::DashboardScreenBN> s;
        // Compares the whole list, so a missing, extra, reordered or respelled entry fails.
        QCOMPARE(s.labels(),
                 (QStringList{"Tableau de Bord", "Les Fidèles", "Comités locaux", "Les pasteurs",
                              "Effectifs cultes/Eglise", "Effectifs Fidèles/Eglise", "Rechercher fidèle",
                              "Rechercher pasteur", "Membres du Bureau National"}));
        const QStringList titles{"Tableau de Bord Principal",
                                 "Gestion des Fidèles",
                                 "Gestion des Membres du Comité",
                                 "Liste des Pasteurs",
                                 "Effectifs de Cultes/Église",
                                 "Effectifs Fidèles par Église",
                                 "Rechercher un Fidèle",
                                 "Rechercher un Pasteur",
                                 "Gestion des Membres du Bureau National"};
        const QStringList classes{
            "TableauDeBordScreenBN", "ListeFidelesPageBN",     "ListeMembresComiteBN",
            "ListePasteurs",         "ListeEffectifsScreenBN", "EgliseListScreen",
            "SearchFideleDialog",    "SearchPasteurDialog",    "ListeMembresDuBureauBN"};
        // One index serves as menu number and as position in both lists: entry 3 must give the
        // title "Liste des Pasteurs" and the page ListePasteurs. A new menu entry needs a row in
        // each list at the same position.
        for (int i = 0; i < titles.size(); ++i) {
            s.choose(i);
            QCOMPARE(s.shell->appBarTitle(), titles[i]);
            QCOMPARE(s.shell->currentPage()->objectName(), classes[i]);
        }
        auto* logout = s.window()->findChild<QToolButton*>(QStringLiteral("appBarLogout"));
        QCOMPARE(logout->toolTip(), QStringLiteral("Se déconnecter"));
    }

    void youthBureauMenuAndPages()
    {
        TestEnv env(true);
        env.signIn(QStringLiteral("Bureau National Yulmaro"), QStringLiteral("BN-YULMARO"),
                   QStringLiteral("4"));
        NationalShell<shells::DashboardScreenBN_YULMARO> s;
        QCOMPARE(s.labels(),
                 (QStringList{"Tableau de Bord", "Les Jeunes", "Effectifs Junes/Eglise", "Rechercher fidèle",
                              "Rechercher pasteur", "Membres du Bureau National"}));
        const QStringList classes{"TableauDeBord",          "ListeJeunesPageBN",
                                  "EgliseListScreenJeunes", "SearchFideleDialog",
                                  "SearchPasteurDialog",    "ListeMembresDuBureauBN_YULMARO"};
        for (int i = 0; i < classes.size(); ++i) {
            s.choose(i);
            QCOMPARE(s.shell->currentPage()->objectName(), classes[i]);
        }
        // The youth pages carry the same app bar titles as their counterparts in the other bureau,
        // although the page classes differ.
        s.choose(2);
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Effectifs Fidèles par Église"));
        s.choose(1);
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Gestion des Fidèles"));
    }

    // The entry of the page shown ends with a chevron, in both bureaus' menus; no other entry has one.
    void highlightedEntryEndsWithAChevron_data()
    {
        QTest::addColumn<bool>("youth");
        QTest::newRow("local churches' bureau") << false;
        QTest::newRow("youth bureau") << true;
    }

    void highlightedEntryEndsWithAChevron()
    {
        QFETCH(bool, youth);
        TestEnv env(true);
        env.signIn(kBureau, youth ? QStringLiteral("BN-YULMARO") : QStringLiteral("BN-ULMARO"),
                   QStringLiteral("3"));
        // The two NationalShell instantiations are unrelated types, so the common base holds
        // whichever one the row asks for.
        std::unique_ptr<PageDriver> driver;
        if (youth)
            driver = std::make_unique<NationalShell<shells::DashboardScreenBN_YULMARO>>();
        else
            driver = std::make_unique<NationalShell<shells::DashboardScreenBN>>();
        // Collected once, before any click, so the menu has to update these same widgets rather
        // than rebuild them.
        const QList<DashboardMenuEntry*> entries = driver->findAll<DashboardMenuEntry>();
        // Moves forward and then back. When 2 is chosen after 0, entry 2 must gain the chevron and
        // entry 0 must lose it.
        for (int chosen : {0, 2, 1}) {
            QTest::mouseClick(driver->find<DashboardMenuEntry>(QStringLiteral("menuEntry%1").arg(chosen)),
                              Qt::LeftButton);
            for (DashboardMenuEntry* entry : entries)
                QCOMPARE(entry->showsChevron(), entry->pageIndex() == chosen);
        }
    }

    // Right after a page is chosen in the menu, the focus is on that page and F5 reaches it, also
    // once the focus has gone back to the menu.
    void refreshKeyReachesThePageShown_data()
    {
        QTest::addColumn<bool>("youth");
        QTest::addColumn<int>("index");
        QTest::newRow("national bureau list") << false << 8;
        QTest::newRow("youth list") << true << 1;
        QTest::newRow("youths per church") << true << 2;
        QTest::newRow("youth bureau list") << true << 5;
    }

    void refreshKeyReachesThePageShown()
    {
        QFETCH(bool, youth);
        QFETCH(int, index);
        TestEnv env(true);
        env.signIn(kBureau, youth ? QStringLiteral("BN-YULMARO") : QStringLiteral("BN-ULMARO"),
                   QStringLiteral("3"));
        std::unique_ptr<PageDriver> driver;
        shells::ShellFrame* shell = nullptr;
        if (youth) {
            auto screen = std::make_unique<NationalShell<shells::DashboardScreenBN_YULMARO>>();
            // Taken before the move, since screen is null afterwards and the PageDriver pointer no
            // longer gives access to shell.
            shell = screen->shell;
            driver = std::move(screen);
        } else {
            auto screen = std::make_unique<NationalShell<shells::DashboardScreenBN>>();
            shell = screen->shell;
            driver = std::move(screen);
        }
        // Keyboard focus and shortcuts work only in an active window, so the test waits for
        // activation before it sends keys.
        QApplication::setActiveWindow(driver->window());
        QVERIFY(QTest::qWaitForWindowActive(driver->window()));
        auto* entry = driver->find<DashboardMenuEntry>(QStringLiteral("menuEntry%1").arg(index));
        // Choosing by keyboard puts the focus on the menu entry first, so finding it on the page
        // afterwards shows that the choice moved it.
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_Space);
        QWidget* page = shell->currentPage();
        QCOMPARE(shell->selectedIndex(), index);
        // isAncestorOf() does not count the widget itself, hence the second condition for a page
        // that takes the focus directly.
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page);

        QShortcut* refresh = nullptr;
        for (QShortcut* shortcut : page->findChildren<QShortcut*>())
            if (shortcut->keys().contains(QKeySequence(Qt::Key_F5)))
                refresh = shortcut;
        QVERIFY(refresh);
        QSignalSpy refreshed(refresh, &QShortcut::activated);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(refreshed.count(), 1);
        // The focus is now outside the page, so a shortcut limited to the page and its children
        // would not fire. The spy's count is cumulative: 1 after the first press, 2 after this
        // one.
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_F5);
        QCOMPARE(refreshed.count(), 2);
    }

    // The pages exist from the first frame with "Chargement..."; the church read then reaches the
    // statistics page and the menu header, which keeps "Nom de l'Église" while the name is empty.
    void churchNameArrivesAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("church");
        QTest::newRow("stored") << true << kBureau;
        QTest::newRow("empty") << true << QString();
        QTest::newRow("absent") << false << QString();
    }

    void churchNameArrivesAfterTheFirstFrame()
    {
        QFETCH(bool, stored);
        QFETCH(QString, church);
        TestEnv env(true);
        if (stored)
            env.signIn(church, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        NationalShell<shells::DashboardScreenBN> s;
        auto* stats = qobject_cast<national::TableauDeBordScreenBN*>(s.shell->page(0));
        QVERIFY(stats);
        // Checked before the event loop is given time to run, while the church read is still
        // pending; settling earlier would hide the loading state.
        QVERIFY(stats->church() == core::SessionChurch::loading());
        QCOMPARE(s.header(), QStringLiteral("Nom de l'Église"));
        // Lets the pending read finish. The page then tells an empty stored name from an absent
        // one, named("") against missing(), while the header shows the same words for both.
        PageDriver::settle();
        // Without a church in the session the pages are told that there is none, not kept waiting.
        QVERIFY(stats->church() ==
                (stored ? core::SessionChurch::named(church) : core::SessionChurch::missing()));
        // An empty name is no name: the header keeps its own words.
        QCOMPARE(s.header(), church.isEmpty() ? QStringLiteral("Nom de l'Église") : church);
    }

    // A page of the stack keeps what it holds while another is shown.
    void pagesKeepTheirState()
    {
        TestEnv env(true);
        env.signIn(kBureau, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        NationalShell<shells::DashboardScreenBN> s;
        s.choose(6);
        // The same pointer is read again after the page changes, so the page must keep this widget
        // alive while hidden.
        auto* field = s.shell->currentPage()->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QTest::keyClicks(field, QStringLiteral("KON"));
        QTest::keyClick(field, Qt::Key_Return);
        auto* search = qobject_cast<national::SearchFideleDialog*>(s.shell->currentPage());
        // Results may arrive after the key press, so this polls until there are some. The count is
        // then remembered instead of being fixed in the test.
        QTRY_VERIFY(!search->results().isEmpty());
        const int found = int(search->results().size());
        s.choose(1);
        s.choose(6);
        QCOMPARE(field->text(), QStringLiteral("KON"));
        QCOMPARE(int(search->results().size()), found);
    }

    void bureauLogoutReturnsToTheLogin()
    {
        TestEnv env(true);
        env.signIn(kBureau, QStringLiteral("BN-ULMARO"), QStringLiteral("3"));
        QList<int> exits;
        // Records the exit code in place of ending the process, which would stop the test run.
        core::app().exitProcess = [&exits](int code) { exits.append(code); };
        NationalShell<shells::DashboardScreenBN> s;
        PageDriver::settle();
        s.logoutThen(QStringLiteral("logoutCancel"));
        QCOMPARE(env.session().value(core::SessionStore::kNomEglise), kBureau);
        QCOMPARE(s.topName(), QStringLiteral("DashboardScreenBN"));
        // Null stands for no open dialog, so cancelling must have closed it.
        auto* title = s.dialogs().isEmpty() ? nullptr : s.dialogs().first();
        QVERIFY(!title);

        // Second way to log out, from the menu. It bypasses logoutThen() because the dialog has to
        // be inspected before it is answered.
        QTest::mouseClick(s.window()->findChild<QAbstractButton*>(QStringLiteral("menuLogout")),
                          Qt::LeftButton);
        QCOMPARE(s.dialogs().size(), 1);
        QStringList texts;
        for (auto* label : s.dialogs().first()->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Confirmation de déconnexion")));
        QVERIFY(texts.contains(
            QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter de votre compte Taviro?")));
        // "Déconnexion" is a red button, white on red.
        auto* confirm = s.dialogs().first()->findChild<QPushButton*>(QStringLiteral("logoutConfirm"));
        // The colour is written #aarrggbb: ff is full opacity and d32f2f the red. The match is on
        // exact text, so another spelling of the same colour fails.
        QVERIFY(confirm->styleSheet().contains(QStringLiteral("background: #ffd32f2f")));
        QVERIFY(confirm->styleSheet().contains(QStringLiteral("color: #ffffffff")));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(s.topName(), QStringLiteral("ConnexionPage"));
        // A depth of 1 means that the login page replaced the screen instead of being stacked on
        // it, leaving nothing to go back to.
        QCOMPARE(s.navigator()->depth(), 1);
        QVERIFY(s.waitForSnackbar(QStringLiteral("Déconnexion réussie!")));
        QVERIFY(exits.isEmpty());
        for (const QString& key :
             {core::SessionStore::kNomEglise, core::SessionStore::kTypeAdmin, core::SessionStore::kIdAdmin})
            QVERIFY(!env.session().value(key));
        // The hook refers to the local list, so it is emptied before that list goes out of scope.
        core::app().exitProcess = {};
    }

    void youthBureauLogoutEndsTheProgram()
    {
        TestEnv env(true);
        env.signIn(QStringLiteral("Bureau National Yulmaro"), QStringLiteral("BN-YULMARO"),
                   QStringLiteral("4"));
        QList<int> exits;
        core::app().exitProcess = [&exits](int code) { exits.append(code); };
        NationalShell<shells::DashboardScreenBN_YULMARO> s;
        PageDriver::settle();
        s.logoutThen(QStringLiteral("logoutCancel"));
        QVERIFY(exits.isEmpty());
        QCOMPARE(env.session().value(core::SessionStore::kTypeAdmin), QStringLiteral("BN-YULMARO"));
        s.logoutThen(QStringLiteral("logoutConfirm"));
        // Compared without waiting, so the exit must be requested during the click itself, once
        // and with code 0.
        QCOMPARE(exits, QList<int>{0});
        // Reads through a newly built store, so the removal has to be visible beyond the object
        // that env holds.
        QVERIFY(!core::SessionStore().value(core::SessionStore::kTypeAdmin));
        core::app().exitProcess = {};
    }
};

QTEST_MAIN(NationalShellsTest)
#include "tst_national_shells.moc"
