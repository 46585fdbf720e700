/*
 * Drives the dashboard shells in a main window as a user would, and checks the menu, the titles,
 * the page stack, the treasury and logout dialogs, entry forms and the snackbar. A typical test
 * creates a TestEnv, signs in, builds a Shell or a PageDriver around another window, waits for
 * isReady(), then clicks widgets and reads the result back from the shell. The order matters: the
 * shell takes the church from the session, and its pages can be relied on only once it is ready.
 * Data reaches the checks by two ways, the state of the widgets and the requests recorded by the
 * environment. Checks that something did not happen wait first for the network or the event loop
 * to come to rest.
 */
#include "accounts/TableauDeBordScreen.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/ShellForAdminType.h"
#include "shells/DashboardMenuEntry.h"
#include "shells/DashboardScreen.h"
#include "shells/DashboardScreenYULMARO.h"
#include "shells/ShellFrame.h"

#include "committee/ListeResumeCulte.h"
#include "core/AppContext.h"
#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "finances/ListeDonsScreen.h"
#include "members/ListeCellulesDovuduzScreen.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

using shells::DashboardMenuEntry;
using shells::DashboardScreen;

namespace {

// Serves both as the church signed in and as the value expected back from the pages, the drawer
// and the session.
const QString kBethel = QStringLiteral("Église Locale de Bethel");

// A page driver around a main window that holds a DashboardScreen, with shortcuts for its menu and
// dialogs. Its clicks on a button go straight to that widget, so they work on an entry scrolled
// out of view, and they would also reach one that a dialog covers. A test that depends on what
// lies under the pointer has to send its events to the window instead.
struct Shell : PageDriver {
    DashboardScreen* shell;

    // The base class is built before the member, so the window already exists when top() is asked
    // for the screen. The cast gives null if something other than a DashboardScreen is on top.
    Shell()
        : PageDriver(std::make_unique<app::MainWindow>(new DashboardScreen)),
          shell(qobject_cast<DashboardScreen*>(top()))
    {
    }
    // Gives null for an unknown name. click() below reports that as a failure, while a test that
    // calls text() on the result directly counts on the entry being there.
    DashboardMenuEntry* entry(const QString& name) const { return find<DashboardMenuEntry>(name); }
    using PageDriver::click;
    // Takes the button itself. The using declaration above keeps PageDriver's click by object name
    // available, which this overload would otherwise hide.
    void click(QAbstractButton* button) const
    {
        // A failed QVERIFY returns from this helper only: the test is marked as failed, but its
        // body goes on with the next statement.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // For the side menu, whose entries are numbered 0 to 9 like their pages. Pages 10 to 15 have
    // no such entry; they are reached through the "treasuryEntry" buttons of the treasury dialog.
    void choose(int index) const { click(entry(QStringLiteral("menuEntry%1").arg(index))); }
    QList<core::ui::OverlayDialog*> dialogs() const { return core::ui::OverlayDialog::openDialogs(shell); }
    // The two ways out of a dialog the tests try: a click on the barrier around it, or its button.
    void dismissDialog(bool byBarrier, const QString& button) const
    {
        // Needs an open dialog, since first() on an empty list is not allowed. The point is in the
        // dialog widget's own coordinates, close to its top left corner, and so relies on the
        // content standing clear of that corner.
        if (byBarrier)
            QTest::mouseClick(dialogs().first(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            click(dialogs().first()->findChild<QPushButton*>(button));
    }
    // Searches the whole window, so entries of an open treasury dialog are included along with
    // those of the side menu. That is how one list can show "Bilan Général" highlighted while no
    // side entry is. Hidden entries are left out even when they are marked.
    QStringList highlighted() const
    {
        QStringList names;
        for (auto* e : findAll<DashboardMenuEntry>()) {
            if (e->isVisible() && e->isHighlighted())
                names.append(e->text());
        }
        return names;
    }
    QString church() const { return shell->findChild<QLabel*>(QStringLiteral("drawerChurch"))->text(); }
};

// Position is the page index: 0 to 9 are the pages of the side menu, 10 to 15 those of the
// treasury dialog. The names carry their namespace because className() returns it too. When a page
// is added or moved, this list has to follow the shell's order.
const char* const kPageClasses[DashboardScreen::kPageCount] = {
    "accounts::TableauDeBordScreen",
    "members::ListeFidelesPage",
    "committee::ListeProgrammesCultePage",
    "committee::ListeMembresComite",
    "committee::ListeResumeCulte",
    "members::ListeVisiteursDovuduzScreen",
    "finances::ListeCasSocialDovuduzScreen",
    "members::ListeCellulesDovuduzScreen",
    "committee::ListePublicationsDovuduzScreen",
    "committee::ListeReunionsDovuduzScreen",
    "finances::ListeDimesOfrandes",
    "finances::ListeDonsScreen",
    "finances::ListeCollectesSpecialesScreen",
    "finances::ListeDepensesScreen",
    "finances::ListeTypeDepenseScreen",
    "finances::BilanGeneralTabbedScreen",
};

} // namespace

// The order of the slots does not matter to the tests, each of which builds its own environment
// and window. Row names are mostly labels for the report, but formDialogsKeepWhatWasTyped() reads
// its row's name to choose the page, so those names are part of the logic.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // The sixteen pages in order, the two that take the church given it, the statistics page first.
    void buildsEveryPageWithTheChurch_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("header");
        QTest::newRow("church in the session") << true << kBethel << kBethel;
        // Without a church the two places differ: the pages are given the placeholder text, while
        // the drawer's label stays empty.
        QTest::newRow("no church") << false << QStringLiteral("Non spécifié") << QString();
    }

    void buildsEveryPageWithTheChurch()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, given);
        QFETCH(QString, header);
        TestEnv env;
        if (signedIn)
            env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        Shell s;
        // The shell becomes ready only after the event loop has run, so page() is not asked for
        // anything before this.
        QTRY_VERIFY(s.shell->isReady());
        // QCOMPARE compares C strings by content, so equal names at different addresses match. A
        // failure here ends the test, which the casts further down rely on.
        for (int i = 0; i < DashboardScreen::kPageCount; ++i)
            QCOMPARE(s.shell->page(i)->metaObject()->className(), kPageClasses[i]);
        // The index one past the last page gives null, not some other page.
        QVERIFY(!s.shell->page(DashboardScreen::kPageCount));
        // The casts to the classes of pages 0 and 7 are used without a null check because the loop
        // above has already confirmed both class names.
        QCOMPARE(qobject_cast<accounts::TableauDeBordScreen*>(s.shell->page(0))->nomEglise(), given);
        QCOMPARE(qobject_cast<members::ListeCellulesDovuduzScreen*>(s.shell->page(7))->nomEglise(), given);
        QCOMPARE(s.church(), header);
        QCOMPARE(s.shell->currentPage(), s.shell->page(0));
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Tableau de Bord Principal"));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Tableau de Bord")});
        // The statistics page asked for its figures once, for the church it was given; without a
        // church it asks nothing.
        if (signedIn) {
            // A request that is expected can simply be waited for. One that must not come can be
            // ruled out only after everything has gone quiet, hence the other order of steps in
            // the else branch.
            QVERIFY(env.waitForRequest(QStringLiteral("tableau_de_bord.php")));
        } else {
            QVERIFY(env.waitUntilQuiet());
            QCOMPARE(env.requestCount(QStringLiteral("tableau_de_bord.php")), 0);
        }
    }

    // Menu entries are buttons named by their label: one per page of the menu, then the two actions.
    void menuEntriesAreLabelledButtons()
    {
        // Nobody is signed in and readiness is not awaited: the labels have to be there as soon as
        // the window is built.
        TestEnv env;
        Shell s;
        QStringList labels;
        for (int i = 0; i < 10; ++i)
            labels.append(s.entry(QStringLiteral("menuEntry%1").arg(i))->text());
        QCOMPARE(labels, (QStringList{QStringLiteral("Tableau de Bord"), QStringLiteral("Les Fidèles"),
                                      QStringLiteral("Prog de Culte"), QStringLiteral("Comité Dirigeant"),
                                      QStringLiteral("Résumés Cultes"), QStringLiteral("Visiteurs"),
                                      QStringLiteral("Cas Sociaux"), QStringLiteral("Cellules"),
                                      QStringLiteral("Publications"), QStringLiteral("Réunions")}));
        QCOMPARE(s.entry(QStringLiteral("menuTresorerie"))->text(), QStringLiteral("Trésorerie"));
        QCOMPARE(s.entry(QStringLiteral("menuLogout"))->text(), QStringLiteral("Se déconnecter"));
        auto* logout = s.shell->findChild<QToolButton*>(QStringLiteral("appBarLogout"));
        // The tooltip is worded differently from the menu's "Se déconnecter", which keeps the two
        // ways to log out distinguishable.
        QCOMPARE(logout->toolTip(), QStringLiteral("Se déconnecter de l'AppBar"));
    }

    void menuShowsItsPage_data()
    {
        // The title is not the menu label: entry 1 reads "Les Fidèles" and its page is titled
        // "Gestion des Fidèles". Both texts have to be kept up when a page is renamed.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::newRow("0") << 0 << QStringLiteral("Tableau de Bord Principal");
        QTest::newRow("1") << 1 << QStringLiteral("Gestion des Fidèles");
        QTest::newRow("2") << 2 << QStringLiteral("Programmes de Culte");
        QTest::newRow("3") << 3 << QStringLiteral("Membres du Comité Dirigeant");
        QTest::newRow("4") << 4 << QStringLiteral("Résumés des Cultes");
        QTest::newRow("5") << 5 << QStringLiteral("Gestion des Visiteurs");
        QTest::newRow("6") << 6 << QStringLiteral("Gestion des Cas Sociaux");
        QTest::newRow("7") << 7 << QStringLiteral("Gestion des Cellules");
        QTest::newRow("8") << 8 << QStringLiteral("Gestion des Publications");
        QTest::newRow("9") << 9 << QStringLiteral("Gestion des Réunions");
    }

    void menuShowsItsPage()
    {
        QFETCH(int, index);
        QFETCH(QString, title);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        // The shell opens on page 0, so without this detour row 0 would pass even if a click on
        // its entry did nothing.
        s.choose(index == 0 ? 1 : 0); // start elsewhere
        s.choose(index);
        QCOMPARE(s.shell->selectedIndex(), index);
        QCOMPARE(s.shell->appBarTitle(), title);
        QCOMPARE(s.shell->currentPage(), s.shell->page(index));
        QVERIFY(s.shell->currentPage()->isVisible());
        // Compares the whole list, so an entry left highlighted from the page before fails the
        // test as well.
        QCOMPARE(s.highlighted(), QStringList{s.entry(QStringLiteral("menuEntry%1").arg(index))->text()});
    }

    // A page chosen from the menu takes the focus, on its first field, and the refresh key then
    // reaches it wherever the focus has gone since: still on the menu, on the app bar, or nowhere.
    void refreshKeyReachesThePageShown_data()
    {
        // Four cases: "Prog de Culte" (index 2) with the focus in each of the three places, and
        // "Réunions" (index 9) with the focus on the menu.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("focus"); // where the focus is when F5 is pressed
        for (const QString& focus :
             {QStringLiteral("menu"), QStringLiteral("app bar"), QStringLiteral("page")})
            QTest::newRow(qPrintable(QStringLiteral("Prog de Culte, ") + focus)) << 2 << focus;
        QTest::newRow("Réunions, menu") << 9 << QStringLiteral("menu");
    }

    void refreshKeyReachesThePageShown()
    {
        QFETCH(int, index);
        QFETCH(QString, focus);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        Shell s;
        // Keyboard focus exists only in an active window. Until the window is active,
        // focusWidget() may be null and shortcuts do not fire, so the test waits for activation
        // before it goes on.
        QApplication::setActiveWindow(s.window());
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        QTRY_VERIFY(s.shell->isReady());
        auto* entry = s.entry(QStringLiteral("menuEntry%1").arg(index));
        s.click(entry);
        QWidget* page = s.shell->currentPage();
        // The focus may be on the page itself or on something inside it; isAncestorOf() does not
        // count a widget as its own ancestor, so both are tested.
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page);
        if (QLineEdit* field = page->findChild<QLineEdit*>();
            field && field->isVisible() && !field->isReadOnly())
            QVERIFY(QApplication::focusWidget() != nullptr);

        QShortcut* refresh = nullptr;
        // Finds the refresh shortcut by its key, since nothing else here identifies it. Only
        // shortcuts below the page are searched, so an F5 belonging to another page cannot be
        // taken for this one.
        for (QShortcut* shortcut : page->findChildren<QShortcut*>())
            if (shortcut->keys().contains(QKeySequence(Qt::Key_F5)))
                refresh = shortcut;
        QVERIFY(refresh);
        // Has to be in place before the key is pressed, because a spy records only what is emitted
        // after it was created.
        QSignalSpy refreshed(refresh, &QShortcut::activated);
        // The "page" row matches neither branch: the focus stays where the click on the menu entry
        // has put it.
        if (focus == QStringLiteral("menu"))
            entry->setFocus(Qt::TabFocusReason);
        else if (focus == QStringLiteral("app bar"))
            s.shell->findChild<QToolButton*>(QStringLiteral("appBarLogout"))->setFocus(Qt::TabFocusReason);
        // keyClick() needs a widget to send to, so with no focus at all the key goes to the
        // window.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : s.window();
        QTest::keyClick(target, Qt::Key_F5);
        // Exactly one: zero means that the key did not reach the page. Two enabled shortcuts
        // competing for F5 would give zero too, as Qt then emits activatedAmbiguously() instead.
        QCOMPARE(refreshed.count(), 1);
    }

    // A click beside an entry form in a dialog closes it while nothing has been typed, and leaves
    // it open once something has, in both families' forms.
    void formDialogsKeepWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typeAdmin");
        QTest::addColumn<QString>("add");
        QTest::newRow("donation entry") << QStringLiteral("ULMARO") << QStringLiteral("ajouterButton");
        QTest::newRow("service summary entry") << QStringLiteral("ULMARO") << QStringLiteral("ajouterButton");
        QTest::newRow("youth social case entry")
            << QStringLiteral("YULMARO") << QStringLiteral("ajouterButton");
    }

    void formDialogsKeepWhatWasTyped()
    {
        QFETCH(QString, typeAdmin);
        QFETCH(QString, add);
        // The row's name selects the page below. A name that is neither of the two tested falls
        // through to the youth social cases, so a new row needs a branch of its own.
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        // Each lambda has a type of its own, and the conditional operator needs one common type,
        // so each is wrapped in the same std::function. The page is built only when the function
        // is called, after signing in.
        const std::function<QWidget*()> page =
            row == QStringLiteral("donation entry")
                ? std::function<QWidget*()>([] { return new finances::ListeDonsScreen; })
            : row == QStringLiteral("service summary entry")
                ? std::function<QWidget*()>([] { return new committee::ListeResumeCulte; })
                : std::function<QWidget*()>([] { return new youth::ListeCasSocialDovuduzScreenYULMARO; });
        TestEnv env;
        env.signIn(kBethel, typeAdmin, QStringLiteral("1"));
        PageDriver screen(std::make_unique<app::MainWindow>(page()), QSize(1400, 900));
        QVERIFY(env.waitUntilQuiet());
        // The untyped round has to come first: its click closes the dialog, which leaves the
        // screen free to open a new form for the second round. The other way round, the dialog
        // kept open would still be there.
        for (const bool typed : {false, true}) {
            screen.click(add);
            core::ui::OverlayDialog* dialog = screen.dialog();
            QVERIFY(dialog);
            if (typed) {
                // Takes the first line edit a user could type in, and turns to the multi-line
                // fields only if there is none. The test on field keeps later matches from
                // replacing the first.
                QWidget* field = nullptr;
                for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                    if (!field && edit->isVisible() && !edit->isReadOnly())
                        field = edit;
                for (QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>())
                    if (!field && edit->isVisible() && !edit->isReadOnly())
                        field = edit;
                QVERIFY(field);
                field->setFocus(Qt::MouseFocusReason);
                // Digits are accepted by a numeric field as well as by free text, so the same
                // input suits whichever field was found.
                QTest::keyClicks(field, QStringLiteral("250"));
            }
            // A corner of the dialog widget, outside the form itself, so the click lands on the
            // barrier.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
            PageDriver::settle();
            // One comparison for both rounds: with nothing typed the dialog must be gone (true
            // equals true), and with something typed it must still be open (false equals false).
            QCOMPARE(screen.dialog() == nullptr, !typed);
        }
    }

    // A meeting delete, as a user makes it in the whole window: the bin, the confirmation, the reply.
    // Its outcome replaces "Suppression en cours...", stays the snackbar shown, laid out, for its
    // whole time while the list reloads behind it, and "Ajouter Réunion" comes back to rest after.
    void meetingDeleteOutcomeThroughTheShell_data()
    {
        QTest::addColumn<QString>("typeAdmin");
        QTest::addColumn<bool>("refused");
        // Two kinds of administrator with two outcomes each make four cases.
        for (const char* admin : {"ULMARO", "YULMARO"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted").arg(QLatin1String(admin))))
                << QString::fromLatin1(admin) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, refused").arg(QLatin1String(admin))))
                << QString::fromLatin1(admin) << true;
        }
    }

    void meetingDeleteOutcomeThroughTheShell()
    {
        QFETCH(QString, typeAdmin);
        QFETCH(bool, refused);
        const bool youth = typeAdmin == QLatin1String("YULMARO");
        // The snackbar's time stands still, so that a busy machine cannot run it out before the checks.
        const core::ui::SnackbarHost::ScopedHeldTime heldTime;
        TestEnv env(true);
        env.signIn(kBethel, typeAdmin, QStringLiteral("1"));
        // The two screens are unrelated pointer types to the conditional operator, so both are
        // cast to QWidget* to give it a single type.
        QWidget* home = youth ? static_cast<QWidget*>(new shells::DashboardScreenYULMARO)
                              : static_cast<QWidget*>(new DashboardScreen);
        PageDriver s(std::make_unique<app::MainWindow>(home), QSize(1400, 900));
        // The window now holds the screen, and both kinds of shell are handled through their
        // common ShellFrame from here on.
        auto* shell = qobject_cast<shells::ShellFrame*>(home);
        QTRY_VERIFY(shell->isReady());
        QVERIFY(env.waitUntilQuiet());
        DashboardMenuEntry* meetings = nullptr;
        // Looks the entry up by its label and not by its index, so the test does not depend on the
        // two shells having the same menu order.
        for (DashboardMenuEntry* entry : s.findAll<DashboardMenuEntry>())
            if (entry->text() == QStringLiteral("Réunions"))
                meetings = entry;
        QVERIFY(meetings);
        QTest::mouseClick(meetings, Qt::LeftButton);
        QWidget* page = shell->currentPage();
        QVERIFY(page);
        // A delete button belongs to a meeting in the list, so its presence shows that the list
        // has loaded.
        QTRY_VERIFY(page->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton")));
        // The position taken below is the one the button must return to, so loading and layout
        // have to be finished before it is read.
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        auto* add = page->findChild<QWidget*>(QStringLiteral("ajouterReunionButton"));
        QVERIFY(add && add->isVisible());
        const QPoint resting = add->pos();
        const QString remove = youth ? QStringLiteral("YULMARO/supprimerReunionYULMARO.php")
                                     : QStringLiteral("supprimerReunion.php");
        // The refusal comes in the body of a normal 200 reply, so the page has to read the
        // "success" value and cannot go by the status alone. Without this script the delete gets
        // the server's ordinary answer. It is set before the click because the request follows the
        // confirmation.
        if (refused)
            env.server().scriptNext(remove, standin::ScriptedReply::respond(200, R"({"success":false})"));
        QPushButton* bin = page->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton"));
        QTest::mouseClick(bin, Qt::LeftButton);
        QTRY_VERIFY(s.dialog());
        s.click(QStringLiteral("confirmerSuppression"));
        const QString outcome = refused ? QStringLiteral("Échec de la suppression de la réunion.")
                                        : QStringLiteral("Réunion supprimée avec succès !");
        core::ui::SnackbarHost* host = s.snackbars();
        // Retried until it matches, because "Suppression en cours..." is shown first, while the
        // request is under way.
        QTRY_COMPARE(host->currentMessage(), outcome);
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QTRY_VERIFY(!s.dialog());
        PageDriver::settle();
        // The same comparison again, now that the reload has finished and the dialog is gone. The
        // first one showed that the outcome arrived; this one shows that nothing has replaced it
        // since.
        QCOMPARE(host->currentMessage(), outcome);
        QVERIFY(host->isVisible());
        auto* text = host->findChild<QLabel*>(QStringLiteral("snackbarText"));
        // isVisible() alone is also true for a label of no size or one entirely clipped by its
        // parents, so its size and visible region are checked too.
        QVERIFY(text->isVisible() && !text->size().isEmpty() && !text->visibleRegion().isEmpty());
        // The time is held, so the waits above have not used it up: a low value here would mean
        // that the message was given too little time to start with.
        QVERIFY(host->remainingMs() > 2000);
        // Nothing drawn over it: the snackbar is the topmost of what the window shows there.
        const QPoint middle = host->mapTo(s.window(), host->rect().center());
        // childAt() gives the innermost visible widget at the point. For an uncovered snackbar
        // that is the host or something inside it, while any other widget, or none, is reported by
        // name.
        QWidget* under = s.window()->childAt(middle);
        QVERIFY2(under == host || host->isAncestorOf(under),
                 qPrintable(under ? under->objectName() + QLatin1Char(' ') + under->metaObject()->className()
                                  : QStringLiteral("nothing")));
        // The button's position is relative to its parent, so its rectangle is carried over to the
        // window before it is compared with the snackbar's.
        const QRect addInWindow(add->mapTo(s.window(), QPoint(0, 0)), add->size());
        QVERIFY(!host->geometry().intersects(addInWindow));
        // With the time held the message would not run out by itself, so it is ended by hand to
        // see the button go back.
        host->expireCurrent();
        PageDriver::settle();
        QVERIFY(!host->isShowing());
        QCOMPARE(add->pos(), resting);
    }

    void titleOutsideThePages()
    {
        // Called on the class, without a window. Valid indices run from 0 to 15; 16 and -1 are the
        // nearest ones outside, and both get the general title.
        QCOMPARE(DashboardScreen::_getAppBarTitle(16), QStringLiteral("Taviro Dovuduz"));
        QCOMPARE(DashboardScreen::_getAppBarTitle(-1), QStringLiteral("Taviro Dovuduz"));
    }

    // A page shown again is the same page, as it was: nothing is rebuilt or reloaded.
    void pagesKeepTheirStateWhileHidden()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        auto* stats = qobject_cast<accounts::TableauDeBordScreen*>(s.shell->page(0));
        QTRY_VERIFY(!stats->isBusy());
        // The figure must be above zero, or the comparison at the end could not tell figures that
        // were kept from figures reset to nothing.
        const qint64 members = stats->figures().totalFideles;
        QVERIFY(members > 0);
        // Guarded pointers become null when their page is deleted. Plain pointers would not show
        // that, and a page rebuilt at the same address would even compare as equal.
        QList<QPointer<QWidget>> pages;
        for (int i = 0; i < DashboardScreen::kPageCount; ++i)
            pages.append(s.shell->page(i));
        // Drops the requests of the first load, so that one found at the end must have been caused
        // by moving between the pages.
        env.server().clearRequests();

        // Leaves pages 0 and 7 and comes back to them, so that showing a page both for the first
        // time and again is covered.
        for (int index : {3, 7, 1, 9, 0, 7, 0})
            s.choose(index);
        // The finance pages are reached by another path, through the dialog, so one of them (page
        // 12) is visited as well before the return to page 0.
        s.click(s.entry(QStringLiteral("menuTresorerie")));
        s.click(s.window()->findChild<DashboardMenuEntry*>(QStringLiteral("treasuryEntry12")));
        s.choose(0);

        QCOMPARE(s.shell->currentPage(), pages[0].data());
        for (int i = 0; i < DashboardScreen::kPageCount; ++i) {
            QVERIFY(pages[i]);
            QCOMPARE(s.shell->page(i), pages[i].data());
        }
        // A load would have marked the page busy at once.
        PageDriver::settle();
        QVERIFY(!stats->isBusy());
        QVERIFY(!env.server().lastRequest(QStringLiteral("tableau_de_bord.php")));
        QCOMPARE(stats->figures().totalFideles, members);
        QVERIFY(!stats->isBusy());
    }

    // The menu works before the church name has been read; the stack then opens on the choice.
    void menuWorksWhileTheChurchIsRead()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        Shell s;
        // Checked directly, not with QTRY_VERIFY: waiting would run the event loop and let the
        // reading finish, and the situation under test would be gone.
        QVERIFY(!s.shell->isReady());
        s.choose(3);
        QVERIFY(!s.shell->isReady());
        // The title follows the choice at once, while the page itself is checked only after the
        // shell is ready.
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Membres du Comité Dirigeant"));
        QTRY_VERIFY(s.shell->isReady());
        QCOMPARE(s.shell->currentPage(), s.shell->page(3));
    }

    // "Bilan Général" from the treasury: its title, the dialog closed, no menu entry highlighted.
    void treasuryOpensAFinancePage()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        s.click(s.entry(QStringLiteral("menuTresorerie")));
        QCOMPARE(s.dialogs().size(), 1);
        QCOMPARE(s.dialogs().first()->findChild<QLabel*>(QStringLiteral("treasuryTitle"))->text(),
                 QStringLiteral("Trésorerie"));
        QStringList entries;
        // The dialog's entries carry on the numbering of the pages, so 10 to 15 are page indices
        // and not positions in the dialog.
        for (int i = 10; i < 16; ++i)
            entries.append(
                s.window()->findChild<DashboardMenuEntry*>(QStringLiteral("treasuryEntry%1").arg(i))->text());
        QCOMPARE(entries,
                 (QStringList{QStringLiteral("Dîmes et Offrandes"), QStringLiteral("Dons"),
                              QStringLiteral("Collecte Spéciale"), QStringLiteral("Dépenses"),
                              QStringLiteral("Catégories de Dépenses"), QStringLiteral("Bilan Général")}));

        s.click(s.window()->findChild<DashboardMenuEntry*>(QStringLiteral("treasuryEntry15")));
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Bilan Général"));
        QVERIFY(s.dialogs().isEmpty());
        // The side menu has no entry for this page, and the entries of the closed dialog are not
        // visible, so the list is empty.
        QCOMPARE(s.highlighted(), QStringList());
        QCOMPARE(s.shell->currentPage(), s.shell->page(15));
        QCOMPARE(s.shell->currentPage()->metaObject()->className(), "finances::BilanGeneralTabbedScreen");

        // Opened again, the dialog highlights the finance page shown.
        s.click(s.entry(QStringLiteral("menuTresorerie")));
        // Only one name is expected although the side menu is visible too: "Trésorerie" itself is
        // not highlighted for the page it leads to.
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Bilan Général")});
    }

    void treasuryClosesWithoutChoosing_data()
    {
        QTest::addColumn<bool>("byBarrier");
        QTest::newRow("Fermer") << false;
        QTest::newRow("click outside") << true;
    }

    void treasuryClosesWithoutChoosing()
    {
        QFETCH(bool, byBarrier);
        TestEnv env;
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        // Moves off the opening page first, so that a dialog which wrongly sent the shell back to
        // page 0 would be noticed.
        s.choose(4);
        s.click(s.entry(QStringLiteral("menuTresorerie")));
        QCOMPARE(s.dialogs().size(), 1);
        s.dismissDialog(byBarrier, QStringLiteral("treasuryClose"));
        QVERIFY(s.dialogs().isEmpty());
        QCOMPARE(s.shell->selectedIndex(), 4);
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Résumés des Cultes"));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Résumés Cultes")});
    }

    // In a window 800 px high every menu entry shows whole, the last one clear of the divider below.
    void menuFitsAWindow800High()
    {
        TestEnv env;
        Shell s;
        // Guards the premise: the height comes from the driver's default size, and if that
        // changed, the checks below would be about another window.
        QCOMPARE(s.window()->height(), 800);
        QTRY_VERIFY(s.shell->isReady());
        PageDriver::settle();
        auto* scroll = s.find<QScrollArea>(QStringLiteral("drawerScroll"));
        QVERIFY(scroll);
        QWidget* last = s.entry(QStringLiteral("menuTresorerie"));
        // The entry's rectangle is translated into the viewport's coordinates, where anything
        // scrolled or cut off falls outside the viewport's own rectangle.
        const QRect shown(last->mapTo(scroll->viewport(), QPoint()), last->size());
        QVERIFY(scroll->viewport()->rect().contains(shown));
        // Asks for a few pixels to spare below the entry. In a viewport 500 high, a bottom edge at
        // 495 passes (499 < 500) and one at 496 does not (500 < 500 is false).
        QVERIFY(shown.bottom() + 4 < scroll->viewport()->height());
    }

    // In a low window the menu scrolls so that the entry of the page shown stands in view, whichever
    // way the page was chosen.
    void menuShowsTheChosenEntryInALowWindow()
    {
        TestEnv env;
        Shell s;
        s.window()->resize(800, 600);
        QTRY_VERIFY(s.shell->isReady());
        PageDriver::settle();
        auto* scroll = s.find<QScrollArea>(QStringLiteral("drawerScroll"));
        DashboardMenuEntry* last = s.entry(QStringLiteral("menuEntry9"));
        // Measures anew at each call, so the same function serves before and after the scrolling.
        const auto inView = [&] {
            const QRect shown(last->mapTo(scroll->viewport(), QPoint()), last->size());
            return scroll->viewport()->rect().contains(shown);
        };
        // The starting condition: if the entry were in view already, finding it in view at the end
        // would say nothing about scrolling.
        QVERIFY(!inView());
        // Events go to the entry itself, out of view as it is (as a key press would choose it).
        s.choose(9);
        PageDriver::settle();
        QVERIFY(last->isHighlighted());
        QVERIFY(inView());
    }

    // A menu label too long for the menu ends with "…" on its one line, as high as a short one; the
    // entry can narrow down to its icon and the "…", and asks for the width of its whole label.
    void menuEntryCutsALongLabelWithAnEllipsis()
    {
        DashboardMenuEntry wide(QStringLiteral("groups"), QStringLiteral("Membres du Bureau National"), 8);
        DashboardMenuEntry shortOne(QStringLiteral("home"), QStringLiteral("Les Fidèles"), 1);
        wide.resize(248, wide.sizeHint().height());
        shortOne.resize(248, shortOne.sizeHint().height());
        QCOMPARE(wide.sizeHint().height(), shortOne.sizeHint().height());
        // Confirms that the chosen label really does not fit in the 248 given to both entries;
        // otherwise the ellipsis checks below would have nothing to cut.
        QVERIFY(wide.sizeHint().width() > 248);
        QVERIFY(wide.minimumSizeHint().width() < 100);
        QCOMPARE(shortOne.shownLabel(), QStringLiteral("Les Fidèles"));
        QVERIFY(wide.shownLabel().endsWith(QChar(0x2026)));
        // chopped(1) removes the "…", and what remains must be an unchanged beginning of the
        // label: "Membres du…" would leave "Membres du". This rules out a cut in the middle or at
        // the front.
        QVERIFY(QStringLiteral("Membres du Bureau National").startsWith(wide.shownLabel().chopped(1)));
        QCOMPARE(wide.accessibleName(), QStringLiteral("Membres du Bureau National"));
        // Given the width it asks for, the same entry shows its whole label again, so the
        // shortening depends on the current size and is not stored.
        wide.resize(wide.sizeHint());
        QCOMPARE(wide.shownLabel(), QStringLiteral("Membres du Bureau National"));
    }

    // The second click of a double click on "Trésorerie" lands on the barrier of the dialog the first
    // one opened: it is part of the opening, not a click outside. A click outside still closes it.
    void treasuryStaysOpenAfterADoubleClick()
    {
        TestEnv env;
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        QWidget* treasury = s.entry(QStringLiteral("menuTresorerie"));
        // Taken in window coordinates before anything opens, as the later clicks are aimed at this
        // fixed spot and not at the entry.
        const QPoint at = treasury->mapTo(s.window(), treasury->rect().center());
        // Sent to the native window, so that Qt itself finds the widget under the pointer for each
        // click. Sent to the entry, both clicks would reach it and the new dialog's barrier would
        // never be tried.
        QTest::mouseDClick(s.window()->windowHandle(), Qt::LeftButton, {}, at);
        PageDriver::settle();
        QCOMPARE(s.dialogs().size(), 1);
        QVERIFY(s.dialogs().first()->isVisible());
        QVERIFY(!s.dialogs().first()->content()->geometry().contains(at)); // the second click was outside

        // The same spot again, as a separate click. It has to close the dialog, which shows that
        // only the double click is excused and not the place.
        QTest::mouseClick(s.window()->windowHandle(), Qt::LeftButton, {}, at);
        PageDriver::settle();
        QVERIFY(s.dialogs().isEmpty());
    }

    // "Annuler", or a click outside the question, leaves the session and the shell as they were.
    void logoutCancelled_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("byBarrier");
        QTest::newRow("app bar, Annuler") << QStringLiteral("appBarLogout") << false;
        QTest::newRow("menu, Annuler") << QStringLiteral("menuLogout") << false;
        QTest::newRow("app bar, click outside") << QStringLiteral("appBarLogout") << true;
    }

    void logoutCancelled()
    {
        QFETCH(QString, from);
        QFETCH(bool, byBarrier);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("7"));
        QList<int> exits;
        // Replaces the real exit, which would end the test program, with one that notes the code.
        // The list is captured by reference and is declared before the shell, so it outlives the
        // window that may call it.
        core::app().exitProcess = [&exits](int code) { exits.append(code); };
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        // Searched as QAbstractButton because the two starting points are of different classes, a
        // tool button in the app bar and a menu entry.
        s.click(s.window()->findChild<QAbstractButton*>(from));
        QCOMPARE(s.dialogs().size(), 1);
        s.dismissDialog(byBarrier, QStringLiteral("logoutCancel"));
        QVERIFY(s.dialogs().isEmpty());
        QVERIFY(exits.isEmpty());
        // All three stored values are compared with what was signed in, so a cancel that cleared
        // only part of the session would be caught.
        QCOMPARE(env.session().value(core::SessionStore::kNomEglise), kBethel);
        QCOMPARE(env.session().value(core::SessionStore::kTypeAdmin), QStringLiteral("ULMARO"));
        QCOMPARE(env.session().value(core::SessionStore::kIdAdmin), QStringLiteral("7"));
        QCOMPARE(s.navigator()->top(), s.shell);
    }

    // Every shell's side menu, at both window sizes: it opens at its top, "Tableau de Bord" whole in
    // view, and each entry keeps its label to one line, ended with "…" where the menu is too narrow
    // for it, while a screen reader is given the whole label.
    void sideMenuOpensAtItsTopWithOneLineLabels_data()
    {
        QTest::addColumn<QString>("typeAdmin");
        QTest::addColumn<QSize>("size");
        // Labels that must be shortened at some point during the test, not a complete list: a
        // further label that gets cut does not fail the row.
        QTest::addColumn<QStringList>("cut");
        const QString bureau = QStringLiteral("Membres du Bureau National");
        for (const QSize size : {QSize(800, 600), QSize(1400, 900)}) {
            const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(QStringLiteral("local") + at))
                << QStringLiteral("ULMARO") << size << QStringList();
            QTest::newRow(qPrintable(QStringLiteral("youth") + at))
                << QStringLiteral("YULMARO") << size << QStringList();
            QTest::newRow(qPrintable(QStringLiteral("national") + at))
                << QStringLiteral("BN-ULMARO") << size
                << QStringList{QStringLiteral("Effectifs Fidèles/Eglise"), bureau};
            QTest::newRow(qPrintable(QStringLiteral("national youth") + at))
                << QStringLiteral("BN-YULMARO") << size << QStringList{bureau};
        }
    }

    void sideMenuOpensAtItsTopWithOneLineLabels()
    {
        QFETCH(QString, typeAdmin);
        QFETCH(QSize, size);
        QFETCH(QStringList, cut);
        TestEnv env;
        env.signIn(kBethel, typeAdmin, QStringLiteral("1"));
        // The shell is chosen from the administrator type by the application's own function, so
        // this also covers that each of the four types gets a ShellFrame.
        PageDriver s(std::make_unique<app::MainWindow>(app::shellForAdminType(typeAdmin)), size);
        auto* shell = qobject_cast<shells::ShellFrame*>(s.top());
        QVERIFY(shell);
        QTRY_VERIFY(shell->isReady());
        PageDriver::settle();
        auto* scroll = s.find<QScrollArea>(QStringLiteral("drawerScroll"));
        QVERIFY(scroll);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        auto* first = s.find<DashboardMenuEntry>(QStringLiteral("menuEntry0"));
        QVERIFY(first && first->isHighlighted());
        QCOMPARE(first->text(), QStringLiteral("Tableau de Bord"));
        QVERIFY(scroll->viewport()->rect().contains(
            QRect(first->mapTo(scroll->viewport(), QPoint(0, 0)), first->size())));

        // Each entry chosen in turn: every label on one line, the chosen one bold beside its chevron.
        const int oneLine = s.find<DashboardMenuEntry>(QStringLiteral("menuLogout"))->height();
        // Collected over all the choices: a label that fits at rest may be cut only while its
        // entry is chosen, since bold text beside a chevron leaves it less room.
        QStringList shownCut;
        // The shells need not have the same number of entries, so the loop runs until an index is
        // missing. It therefore relies on the numbering having no gaps.
        for (int index = 0;; ++index) {
            auto* chosen = s.find<DashboardMenuEntry>(QStringLiteral("menuEntry%1").arg(index));
            if (!chosen)
                break;
            chosen->click();
            PageDriver::settle();
            for (auto* entry : s.findAll<DashboardMenuEntry>()) {
                if (!entry->isVisible())
                    continue;
                const QString label = entry->text();
                const QString shown = entry->shownLabel();
                QCOMPARE(entry->height(), oneLine);
                QCOMPARE(entry->accessibleName(), label);
                if (shown == label)
                    continue;
                // A shortened label must be a true beginning of the full one followed by the
                // ellipsis; an uncut label has already been passed over.
                QVERIFY2(shown.endsWith(QChar(0x2026)) && label.startsWith(shown.chopped(1)),
                         qPrintable(shown));
                if (!shownCut.contains(label))
                    shownCut.append(label);
            }
        }
        // Looks in one direction only, from the expected labels to those seen cut.
        for (const QString& label : std::as_const(cut))
            QVERIFY2(shownCut.contains(label), qPrintable(label));
    }

    // "Déconnexion" clears every key and ends the process with 0, also when nothing was stored.
    void logoutConfirmed_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("app bar") << QStringLiteral("appBarLogout") << true;
        QTest::newRow("menu") << QStringLiteral("menuLogout") << true;
        // Logging out has to work the same when the session holds nothing to clear.
        QTest::newRow("empty session") << QStringLiteral("appBarLogout") << false;
    }

    void logoutConfirmed()
    {
        QFETCH(QString, from);
        QFETCH(bool, signedIn);
        TestEnv env;
        if (signedIn)
            env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("7"));
        QList<int> exits;
        core::app().exitProcess = [&exits](int code) { exits.append(code); };
        Shell s;
        QTRY_VERIFY(s.shell->isReady());
        s.click(s.window()->findChild<QAbstractButton*>(from));
        QCOMPARE(s.dialogs().size(), 1);
        // Opening the question must not end anything yet; the exit belongs to the confirmation
        // alone.
        QVERIFY(exits.isEmpty());
        s.click(s.dialogs().first()->findChild<QPushButton*>(QStringLiteral("logoutConfirm")));
        // Comparing the whole list checks the code and also that the exit was asked for just once.
        QCOMPARE(exits, QList<int>{0});
        // Can be checked because the replaced exit returns to its caller, so the rest of the
        // logout still runs.
        QVERIFY(s.dialogs().isEmpty());
        // A key that was cleared gives no value at all, which is told apart here from one still
        // stored.
        for (const QString& key :
             {core::SessionStore::kNomEglise, core::SessionStore::kTypeAdmin, core::SessionStore::kIdAdmin})
            QVERIFY(!env.session().value(key));
        // A fresh store reads the same file: nothing is left for the next start.
        QVERIFY(!core::SessionStore().value(core::SessionStore::kNomEglise));
    }
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
