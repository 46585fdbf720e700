/*
 * Drives the youth administrator's shell and its statistics page by mouse and keyboard, and
 * compares what the widgets then show with what the session and the server gave them. A case that
 * builds widgets creates its TestEnv first, then signs a session in if it needs one, and only then
 * creates the window or page. Scripted replies have to be queued before the page learns its
 * church, because that is what makes it send its request. The shell reads the church after it is
 * built, so checks that depend on it poll with the QTRY macros or settle first. Checks that
 * nothing was asked wait for the network to go quiet before they count.
 */
#include "accounts/ConnexionPage.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/ShellForAdminType.h"
#include "core/ui/FilledTextField.h"
#include "shells/DashboardMenuEntry.h"
#include "shells/DashboardScreenYULMARO.h"
#include "youth/BilanGeneralScreen.h"
#include "youth/GroupListPage.h"
#include "youth/ListeCotisationsScreen.h"
#include "youth/ListeJeunesParGroupePage.h"
#include "youth/TableauDeBordScreenYULMARO.h"

#include "core/AppContext.h"
#include "core/backend/Errors.h"
#include "core/session/SessionStore.h"
#include "core/ui/OverlayDialog.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using shells::DashboardMenuEntry;
using shells::DashboardScreenYULMARO;
using youth::BasicDashboardData;
using youth::TableauDeBordScreenYULMARO;

namespace {

// The church that cases sign in with. The same constant is later compared with the menu header,
// the pages and the balance, so its accent has to come through the session unchanged.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// The server scripts, holds, releases and counts requests under this path. It has to equal the
// path the page asks for, since a count of 0 would also come out for a path that nothing requests.
const QString kStats = QStringLiteral("YULMARO/get_yulmaro_dashboard_data.php");
// Put before each failure of a statistics request, trailing space included. The missing-church
// message comes without it, because no request was made.
const QString kStatsLead = QStringLiteral("Erreur de chargement des données: ");

// A main window whose top page is the youth shell, with helpers for its side menu.
struct YouthShell : PageDriver {
    // Borrowed from the window that the base class drives: usable as long as this object lives,
    // and not to be deleted here.
    DashboardScreenYULMARO* shell;

    // The base class is initialised before the member, so the window already exists when top() is
    // asked for the shell. The default size is the one under which the side menu has to fit
    // without scrolling.
    explicit YouthShell(QSize size = {1200, 800})
        : PageDriver(std::make_unique<app::MainWindow>(new DashboardScreenYULMARO), size),
          shell(qobject_cast<DashboardScreenYULMARO*>(top()))
    {
    }
    // Takes the widget itself rather than its object name, so that entries found by type or kept
    // in a list can be pressed too.
    void press(QAbstractButton* button) const
    {
        // QVERIFY returns from this helper alone: a null button is recorded as a failure without
        // being clicked, but the caller's next line still runs.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Returns a list rather than one name, so that comparing it with a single entry fails both
    // when nothing is highlighted and when two entries are.
    QStringList highlighted() const
    {
        QStringList names;
        // Hidden entries are passed over, since a highlight that the user cannot see does not
        // count.
        for (auto* e : findAll<DashboardMenuEntry>()) {
            if (e->isVisible() && e->isHighlighted())
                names.append(e->text());
        }
        return names;
    }
    // Reads the label afresh at each call, which lets callers poll it until the session's church
    // replaces the header's default words. The label has to exist, as the pointer is used
    // unchecked.
    QString church() const { return shell->findChild<QLabel*>(QStringLiteral("drawerChurch"))->text(); }
    // Opens the treasury options and picks one. The index is that of the shell's page, not the
    // position in the options: 12 presses treasuryEntry12, which shows page(12).
    void chooseTreasury(int index) const
    {
        press(find<DashboardMenuEntry>(QStringLiteral("menuTresorerie")));
        // The options appear in answer to the click above, so the entry is waited for before it is
        // looked up again and pressed.
        QTRY_VERIFY(find<DashboardMenuEntry>(QStringLiteral("treasuryEntry%1").arg(index)));
        press(find<DashboardMenuEntry>(QStringLiteral("treasuryEntry%1").arg(index)));
        settle();
    }
};

// The statistics page by itself, without the shell. The case hands it a church state directly and
// can change it with setChurch, so no session has to be signed in.
struct StatsPage : PageDriver {
    TableauDeBordScreenYULMARO* page;
    explicit StatsPage(const core::SessionChurch& church)
        : PageDriver(new TableauDeBordScreenYULMARO(church)),
          page(qobject_cast<TableauDeBordScreenYULMARO*>(top()))
    {
    }
};

// Fills in only the status and body of a scripted reply; its other fields keep their defaults.
standin::ScriptedReply reply(int status, const QByteArray& body)
{
    standin::ScriptedReply r;
    r.status = status;
    r.body = body;
    return r;
}

} // namespace

// Qt Test runs each private slot as a case. A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row, each time with a new TestEnv where it declares
// one.
class YouthShellTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first case, so the application is prepared before any
    // widget is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // The demo youth account's login opens this shell.
    void loginOpensTheYouthShell()
    {
        TestEnv env(true);
        PageDriver driver(std::make_unique<app::MainWindow>(new accounts::ConnexionPage));
        // The login asks this hook which shell belongs to the account's type. It sits in the
        // global application context, so it is set for this case and cleared again below.
        core::app().shellForAdminType = &app::shellForAdminType;
        driver.find<core::ui::FilledTextField>(QStringLiteral("identifiantField"))
            ->edit()
            ->setText(QStringLiteral("yulmaro"));
        driver.find<core::ui::FilledTextField>(QStringLiteral("motDePasseField"))
            ->edit()
            ->setText(QStringLiteral("yulmaro2024"));
        driver.click(QStringLiteral("loginButton"));
        // The login goes through asynchronous steps, so the top page is polled until it is the
        // shell, for ten seconds instead of the macro's usual five.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<DashboardScreenYULMARO*>(driver.top()), 10000);
        core::app().shellForAdminType = nullptr;
        // The session has to hold the account type as well, not only the right page on screen.
        QCOMPARE(env.session().value(core::SessionStore::kTypeAdmin), QStringLiteral("YULMARO"));
    }

    // Every page is built at once with "Chargement..."; once read, the church reaches the four pages
    // that take it, and only those.
    void buildsAtOnceThenHandsTheChurchOver()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthShell s;
        // This check and the two after it come before the first wait, so the shell has to be
        // ready, titled and highlighted without the church having been waited for.
        QVERIFY(s.shell->isReady());
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Tableau de Bord Principal"));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Tableau de Bord")});
        QTRY_COMPARE(s.church(), kBethel);
        // name() is optional. An absent name becomes an empty string, which cannot equal the
        // expected church, so the comparison fails with a readable message.
        QCOMPARE(
            qobject_cast<TableauDeBordScreenYULMARO*>(s.shell->page(0))->church().name().value_or(QString()),
            kBethel);
        QCOMPARE(qobject_cast<youth::ListeJeunesParGroupePage*>(s.shell->page(2))
                     ->church()
                     .name()
                     .value_or(QString()),
                 kBethel);
        QCOMPARE(qobject_cast<youth::GroupListPage*>(s.shell->page(8))->church().name().value_or(QString()),
                 kBethel);
        QCOMPARE(qobject_cast<youth::ListeCotisationsScreen*>(s.shell->page(12))
                     ->church()
                     .name()
                     .value_or(QString()),
                 kBethel);
        // The church reaching the first page is what starts its statistics request.
        QVERIFY(env.waitForRequest(kStats));
    }

    // A session without a church: the pages are told that there is none (never left waiting for
    // one), and ask nothing.
    void withoutChurchThePagesSayItIsMissing()
    {
        // No signIn follows, so the session holds no church at all.
        TestEnv env;
        YouthShell s;
        PageDriver::settle();
        QCOMPARE(s.church(), QStringLiteral("Nom de l'Église"));
        // Missing is a state of its own, apart from loading: a page that still held loading would
        // go on waiting.
        QVERIFY(qobject_cast<youth::GroupListPage*>(s.shell->page(8))->church().isMissing());
        // The count below means something only once the network is quiet, as a late request would
        // otherwise slip past it.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kStats), 0);
        // "Bilan Général" then only says why, over the empty content area it selects.
        s.chooseTreasury(DashboardScreenYULMARO::kBilanIndex);
        QVERIFY(s.waitForSnackbar(QStringLiteral("Nom de l'église non disponible pour afficher le bilan.")));
        // The selection moves to the balance even though no dialog opens, and the title and
        // highlight follow it.
        QCOMPARE(s.shell->selectedIndex(), DashboardScreenYULMARO::kBilanIndex);
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Taviro Dovuduz"));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Trésorerie")});
        QVERIFY(core::ui::OverlayDialog::openDialogs(s.shell).isEmpty());
    }

    // Without a church, or with a blank one, the menu header keeps its own words and the statistics'
    // missing-church message shows near the top of the page, in view in an 800x600 window.
    void withoutChurchTheStatisticsSayItInView_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("no church") << false;
        QTest::newRow("blank church") << true;
    }

    void withoutChurchTheStatisticsSayItInView()
    {
        QFETCH(bool, signedIn);
        TestEnv env;
        // A single space stands for the blank church, and the rest of the sign-in is an ordinary
        // one. The other row leaves the session empty.
        if (signedIn)
            env.signIn(QStringLiteral(" "), QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver driver(std::make_unique<app::MainWindow>(new DashboardScreenYULMARO), QSize(800, 600));
        auto* shell = qobject_cast<DashboardScreenYULMARO*>(driver.top());
        PageDriver::settle();
        QCOMPARE(shell->findChild<QLabel*>(QStringLiteral("drawerChurch"))->text(),
                 QStringLiteral("Nom de l'Église"));
        QLabel* message = nullptr;
        // The lookup sits inside the polled condition because the label may not exist at first.
        // Each try assigns message again, and the null check comes before isVisible(), so the
        // pointer is valid once the line has passed.
        QTRY_VERIFY((message = shell->currentPage()->findChild<QLabel*>(QStringLiteral("errorMessage"))) &&
                    message->isVisible());
        PageDriver::settle();
        QCOMPARE(message->text(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        // Only the part of the message that is really in view counts. With a window 600 px high
        // its bottom edge has to lie above 300, so a message that needs scrolling to or sits low
        // on the page fails.
        const QRect shown = shownRect(message);
        QVERIFY2(!shown.isEmpty() && shown.bottom() < driver.window()->height() / 2,
                 qPrintable(describeWidget(message)));
    }

    // The balance has no page of its own: however its dialog closes (Escape, its close button, a
    // click beside it), the content area behind it stays empty under the product's name, "Trésorerie"
    // highlighted, until another entry is chosen.
    void closingTheBalanceLeavesTheEmptyArea_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("close button") << QStringLiteral("button");
        QTest::newRow("barrier") << QStringLiteral("barrier");
    }

    void closingTheBalanceLeavesTheEmptyArea()
    {
        QFETCH(QString, how);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthShell s;
        QTRY_COMPARE(s.church(), kBethel);
        // A real page is opened first, so that the later check that page 1 is hidden proves the
        // balance replaced it.
        s.press(s.find<DashboardMenuEntry>(QStringLiteral("menuEntry1")));
        PageDriver::settle();
        QCOMPARE(s.shell->currentPage(), s.shell->page(1));
        s.chooseTreasury(DashboardScreenYULMARO::kBilanIndex);
        QTRY_COMPARE(core::ui::OverlayDialog::openDialogs(s.shell).size(), 1);
        core::ui::OverlayDialog* dialog = core::ui::OverlayDialog::openDialogs(s.shell).first();
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Taviro Dovuduz"));
        PageDriver::settle();
        if (how == QLatin1String("escape")) {
            QWidget* focus = QApplication::focusWidget();
            // isAncestorOf is false for the widget itself, so the focus has to be on something
            // inside the dialog. Escape is then sent where a user's key press would go.
            QVERIFY(focus && dialog->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_Escape);
        } else if (how == QLatin1String("button")) {
            // A screen reader names it for what it does, not by the sign drawn on it.
            QAccessibleInterface* reader =
                QAccessible::queryAccessibleInterface(s.find<QToolButton>(QStringLiteral("closeBilan")));
            QVERIFY(reader);
            QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Fermer"));
            s.leave(QStringLiteral("closeBilan"));
        } else {
            // The dialog widget is larger than the balance it carries, so a point 5 px from its
            // top left corner falls on the barrier beside the content.
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QTRY_VERIFY(core::ui::OverlayDialog::openDialogs(s.shell).isEmpty());
        PageDriver::settle();
        // Closing the dialog does not bring back the earlier selection: the balance stays selected
        // and page 1 stays hidden.
        QCOMPARE(s.shell->selectedIndex(), DashboardScreenYULMARO::kBilanIndex);
        QVERIFY(!s.shell->page(1)->isVisible());
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Taviro Dovuduz"));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Trésorerie")});
        // Another entry then shows its page.
        s.press(s.find<DashboardMenuEntry>(QStringLiteral("menuEntry1")));
        PageDriver::settle();
        QCOMPARE(s.shell->currentPage(), s.shell->page(1));
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Gestion des Jeunes"));
    }

    // "Affecter un Jeune" sits in the app bar of the youths by group whenever the window is wider
    // than 800 px, whatever room the side menu leaves the page, and floats at 800 and below.
    void assignActionFollowsTheWindowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inBar");
        // The rows 800 and 801 sit on either side of the limit, so a comparison that is off by one
        // pixel fails.
        QTest::newRow("800") << 800 << false;
        QTest::newRow("801") << 801 << true;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1400") << 1400 << true;
    }

    void assignActionFollowsTheWindowsWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, inBar);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthShell s(QSize(width, 700));
        QTRY_COMPARE(s.church(), kBethel);
        s.press(s.find<DashboardMenuEntry>(QStringLiteral("menuEntry2")));
        PageDriver::settle();
        auto* page = s.find<youth::ListeJeunesParGroupePage>();
        QVERIFY(page && page->isVisible());
        QCOMPARE(s.find<QWidget>(QStringLiteral("assignButton"))->isVisible(), inBar);
        // Exactly one of the two buttons shows at a time, hence the opposite expectation for the
        // floating one.
        QCOMPARE(s.find<QWidget>(QStringLiteral("assignFloatingButton"))->isVisible(), !inBar);
        // It follows the window as it is resized.
        s.window()->resize(inBar ? 800 : 1000, 700);
        // Each row has now crossed the limit: the row 800 has grown to 1000 and the others have
        // shrunk to 800. Both expectations below are therefore reversed.
        PageDriver::settle();
        QCOMPARE(s.find<QWidget>(QStringLiteral("assignButton"))->isVisible(), !inBar);
        QCOMPARE(s.find<QWidget>(QStringLiteral("assignFloatingButton"))->isVisible(), inBar);
    }

    // A church of blanks in the session is no church: the balance is not opened on it.
    void blankChurchOpensNoBalance()
    {
        TestEnv env;
        env.signIn(QStringLiteral("   "), QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthShell s;
        PageDriver::settle();
        s.chooseTreasury(DashboardScreenYULMARO::kBilanIndex);
        QVERIFY(s.waitForSnackbar(QStringLiteral("Nom de l'église non disponible pour afficher le bilan.")));
        QVERIFY(core::ui::OverlayDialog::openDialogs(s.shell).isEmpty());
        // Waiting for quiet first makes the zero count cover requests that would start late.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(QStringLiteral("YULMARO/bilan_par_periode_yulmaro.php")), 0);
    }

    void treasuryEntriesShowTheirPage()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthShell s;
        QTRY_COMPARE(s.church(), kBethel);
        // The treasury menu is opened by hand here instead of through chooseTreasury, so that the
        // title of the options can be read while they are up.
        s.press(s.find<DashboardMenuEntry>(QStringLiteral("menuTresorerie")));
        QTRY_VERIFY(s.find<QLabel>(QStringLiteral("treasuryTitle")));
        QCOMPARE(s.find<QLabel>(QStringLiteral("treasuryTitle"))->text(),
                 QStringLiteral("Options de Trésorerie"));
        s.press(s.find<DashboardMenuEntry>(QStringLiteral("treasuryEntry12")));
        PageDriver::settle();
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Gestion des Cotisations"));
        QCOMPARE(s.shell->currentPage(), s.shell->page(12));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Trésorerie")});
        // The balance opens in its own dialog over an empty content area.
        s.chooseTreasury(DashboardScreenYULMARO::kBilanIndex);
        QTRY_COMPARE(core::ui::OverlayDialog::openDialogs(s.shell).size(), 1);
        auto* balance = qobject_cast<youth::BilanGeneralScreen*>(
            core::ui::OverlayDialog::openDialogs(s.shell).first()->content());
        // The cast gives null when the dialog holds anything other than the balance screen.
        QVERIFY(balance);
        // In an 800 x 600 window the balance stays inside the window; its figures scroll.
        s.window()->resize(800, 600);
        PageDriver::settle();
        // The balance's corner is mapped to window coordinates, and its whole rectangle, not just
        // the corner, has to lie within the window.
        QVERIFY(
            s.window()->rect().contains(QRect(balance->mapTo(s.window(), QPoint(0, 0)), balance->size())));
        QCOMPARE(balance->egliseLocale(), kBethel);
        QCOMPARE(s.shell->appBarTitle(), QStringLiteral("Taviro Dovuduz"));
        QCOMPARE(s.highlighted(), QStringList{QStringLiteral("Trésorerie")});
    }

    // In the default 1200x800 window the side menu shows every entry without scrolling, and the
    // entry of the page shown, bold and with its chevron, keeps to one line.
    void sideMenuShowsEveryEntryWhole()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        YouthShell s;
        // The measurements below hold for this size only, so it is confirmed before anything is
        // measured.
        QCOMPARE(s.window()->size(), QSize(1200, 800));
        QTRY_COMPARE(s.church(), kBethel);
        PageDriver::settle();
        auto* scroll = s.find<QScrollArea>(QStringLiteral("drawerScroll"));
        const QRect room = scroll->viewport()->rect();
        QList<DashboardMenuEntry*> entries;
        for (int index = 0; index <= 10; ++index)
            entries.append(s.find<DashboardMenuEntry>(QStringLiteral("menuEntry%1").arg(index)));
        // The treasury entry goes in last, at position 11 after the entries 0 to 10. The height
        // comparison below relies on entries.last() being this one.
        entries.append(s.find<DashboardMenuEntry>(QStringLiteral("menuTresorerie")));
        for (DashboardMenuEntry* entry : std::as_const(entries)) {
            QVERIFY(entry);
            // Taken relative to the scroll area's viewport, so an entry that is partly scrolled
            // out of view falls outside room and fails.
            const QRect place(entry->mapTo(scroll->viewport(), QPoint(0, 0)), entry->size());
            QVERIFY2(room.contains(place), qPrintable(entry->text()));
        }
        for (int index = 0; index <= 10; ++index) {
            s.press(entries.at(index));
            PageDriver::settle();
            QVERIFY(entries.at(index)->isHighlighted());
            // Bold and beside its chevron, the label keeps to its one line.
            QCOMPARE(entries.at(index)->height(), entries.last()->height());
        }
    }

    void menuTitles()
    {
        // The position in this list is the page index: 0 is the dashboard and 12 the
        // contributions. The last two, 15 and 16, have no title of their own and give the
        // product's name.
        const QStringList titles = {
            QStringLiteral("Tableau de Bord Principal"),
            QStringLiteral("Gestion des Jeunes"),
            QStringLiteral("Jeunes par Groupe"),
            QStringLiteral("Membres du Bureau de Jeunesse"),
            QStringLiteral("Gestion des Activités"),
            QStringLiteral("Fiches de Présence"),
            QStringLiteral("Gestion des Programmes"),
            QStringLiteral("Gestion des Cas Sociaux"),
            QStringLiteral("Gestion des Groupes"),
            QStringLiteral("Gestion des Publications"),
            QStringLiteral("Gestion des Réunions"),
            QStringLiteral("Types Cotisation"),
            QStringLiteral("Gestion des Cotisations"),
            QStringLiteral("Gestion des Dépenses"),
            QStringLiteral("Catégories de Dépenses"),
            QStringLiteral("Taviro Dovuduz"),
            QStringLiteral("Taviro Dovuduz"),
        };
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(DashboardScreenYULMARO::_getAppBarTitle(i), titles.at(i));
    }

    void logoutClearsTheSessionAndEnds()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        QList<int> exits;
        // Records the exit code instead of ending the test program. The lambda refers to the local
        // list, so the hook has to be cleared before that list goes out of scope, as the last line
        // of the case does.
        core::app().exitProcess = [&exits](int code) { exits.append(code); };
        YouthShell s;
        s.press(s.shell->findChild<QToolButton*>(QStringLiteral("appBarLogout")));
        QTRY_VERIFY(s.find<QPushButton>(QStringLiteral("logoutConfirm")));
        QVERIFY(s.find<QLabel>()); // the dialog is up
        // "Déconnexion" is a red button, white on red.
        auto* confirm = s.find<QPushButton>(QStringLiteral("logoutConfirm"));
        // The colours are looked for as text in the style sheet. They are written with the alpha
        // first, so the leading ff means opaque.
        QVERIFY(confirm->styleSheet().contains(QStringLiteral("background: #ffd32f2f")));
        QVERIFY(confirm->styleSheet().contains(QStringLiteral("color: #ffffffff")));
        s.click(QStringLiteral("logoutConfirm"));
        // The whole list is compared, so logging out has to end the process exactly once, with
        // code 0.
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(!env.session().value(core::SessionStore::kNomEglise));
        core::app().exitProcess = nullptr;
    }

    // --- statistics ---

    void statisticsReadsWholeNumbersOnly_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("jeunes");
        QTest::addColumn<qint64>("hommes");
        // A count that the reply leaves out reads as 0, so an object with only total_jeunes is
        // still valid.
        QTest::newRow("only total") << QByteArray(R"({"total_jeunes":12})") << true << qint64(12)
                                    << qint64(0);
        QTest::newRow("null is 0") << QByteArray(R"({"total_jeunes":null,"total_hommes":3})") << true
                                   << qint64(0) << qint64(3);
        // A whole real is read by value: 5.0 counts as 5.
        QTest::newRow("whole real") << QByteArray(R"({"total_hommes":5.0})") << true << qint64(0)
                                    << qint64(5);
        // In the rows that must fail, the two zeros only fill the columns: the case returns before
        // it compares them.
        QTest::newRow("text") << QByteArray(R"({"total_hommes":"5"})") << false << qint64(0) << qint64(0);
        QTest::newRow("fraction") << QByteArray(R"({"total_hommes":5.5})") << false << qint64(0) << qint64(0);
        QTest::newRow("boolean") << QByteArray(R"({"total_enfants":true})") << false << qint64(0)
                                 << qint64(0);
    }

    void statisticsReadsWholeNumbersOnly()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        QFETCH(qint64, jeunes);
        QFETCH(qint64, hommes);
        const QJsonObject object = QJsonDocument::fromJson(data).object();
        if (!ok) {
            // A value of the wrong type has to raise DecodeError itself; neither a silent 0 nor
            // another kind of exception passes.
            QVERIFY_THROWS_EXCEPTION(core::DecodeError, BasicDashboardData::fromJson(object));
            return;
        }
        const BasicDashboardData read = BasicDashboardData::fromJson(object);
        QCOMPARE(read.totalJeunes, jeunes);
        QCOMPARE(read.totalHommes, hommes);
    }

    void statisticsReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("failure"); // after the page's lead; empty: the counts show
        // The cards have a fixed order, with the total first and the women third. The four counts
        // that the body leaves out show as "0".
        QTest::newRow("counts") << 200
                                << QByteArray(
                                       R"({"success":true,"data":{"total_jeunes":12,"total_femmes":4}})")
                                << QStringList{"12", "0", "4", "0", "0", "0"} << QString();
        QTest::newRow("text count")
            << 200 << QByteArray(R"({"success":true,"data":{"total_hommes":"5"}})") << QStringList()
            << QStringLiteral("Réponse du serveur invalide : la valeur de total_hommes n'est pas un "
                              "entier.");
        QTest::newRow("no success") << 200 << QByteArray(R"({"data":{}})") << QStringList()
                                    << QStringLiteral("Réponse du serveur invalide : la réponse n'a pas de "
                                                      "champ success booléen.");
        // A refusal is told in its words, or as one that gave none: never as a lost connection.
        QTest::newRow("refused")
            << 200 << QByteArray(R"({"success":false})") << QStringList()
            << QStringLiteral("Erreur inconnue lors de la récupération des données du tableau de bord.");
        QTest::newRow("refused in words")
            << 200 << QByteArray(R"({"success":false,"message":"Église fermée"})") << QStringList()
            << QStringLiteral("Église fermée");
        // The body reports success, yet the status alone makes the load fail, and the message
        // quotes both the status and the raw body.
        QTest::newRow("201")
            << 201 << QByteArray(R"({"success":true,"data":{}})") << QStringList()
            << QStringLiteral(
                   R"(Échec du chargement des données du tableau de bord: 201. Corps: {"success":true,"data":{}})");
        QTest::newRow("not json") << 200 << QByteArray("oops") << QStringList()
                                  << QStringLiteral("Réponse du serveur invalide : ce n'est pas du JSON.");
    }

    void statisticsReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, values);
        QFETCH(QString, failure);
        TestEnv env;
        // Only the next request gets this reply. The retry further down is answered by the
        // server's ordinary data, which is why it can succeed.
        env.server().scriptNext(kStats, reply(status, body));
        StatsPage p(core::SessionChurch::named(kBethel));
        QTRY_VERIFY(!p.page->isPending());
        if (failure.isEmpty()) {
            QCOMPARE(p.page->errorText(), std::nullopt);
            QCOMPARE(p.page->values(), values);
            return;
        }
        QCOMPARE(p.page->errorText(), kStatsLead + failure);
        // The counts can be read again without leaving the shell.
        p.click(QStringLiteral("retryButton"));
        // countsShown() is already true while the cards still show "...", so the wait for
        // isPending() to end has to follow before the error is checked.
        QTRY_VERIFY(p.page->countsShown());
        QTRY_VERIFY(!p.page->isPending());
        QCOMPARE(p.page->errorText(), std::nullopt);
        // One request for the load that failed and one for the retry.
        QCOMPARE(env.requestCount(kStats), 2);
    }

    // While the church is read the cards wait and nothing is asked; with no church the missing-church
    // message stands alone, no count beside it; the real name, encoded whole, loads once.
    void statisticsWaitForARealChurch()
    {
        TestEnv env;
        StatsPage p(core::SessionChurch::loading());
        QVERIFY(p.page->countsShown());
        QCOMPARE(p.page->values(), QStringList(6, QStringLiteral("...")));
        QCOMPARE(p.page->errorText(), std::nullopt);
        // Nothing, blanks or a placeholder name no church.
        for (const core::SessionChurch& none :
             {core::SessionChurch::missing(), core::SessionChurch::named(QStringLiteral("  ")),
              core::SessionChurch::fromSession(std::nullopt)}) {
            // Going back to loading brings the cards back and clears the message, so each of the
            // three states has to produce the message anew.
            p.page->setChurch(core::SessionChurch::loading());
            p.page->setChurch(none);
            // Counts requests to any path, not only the statistics, so the page may ask for
            // nothing at all.
            QCOMPARE(env.requestsStarted(), 0);
            QVERIFY(!p.page->countsShown());
            QCOMPARE(p.page->errorText(),
                     QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
            QVERIFY(!p.find<QWidget>(QStringLiteral("statGrid"))->isVisible());
        }
        // The space, "&", "+" and "#" each have a meaning in a URL. Left unencoded, "&" would
        // start a second parameter, "#" would cut the query short and "+" could be read as a
        // space.
        const QString church = QStringLiteral("Église Saint & Jean + #1");
        p.page->setChurch(core::SessionChurch::named(church));
        QVERIFY(p.page->countsShown());
        QCOMPARE(p.page->values(), QStringList(6, QStringLiteral("...")));
        const auto request = env.waitForRequest(kStats);
        QVERIFY(request);
        // The full list is compared, so church_name has to be the only parameter, with its decoded
        // value equal to the original name.
        QCOMPARE(request->query, (QList<QPair<QString, QString>>{{QStringLiteral("church_name"), church}}));
        QTRY_VERIFY(!p.page->isPending());
        // Handing over the same church again after it has loaded must not start a second request,
        // so the count below stays at 1.
        p.page->setChurch(core::SessionChurch::named(church));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kStats), 1);
    }

    // A failure of the counts shows its text and "Réessayer" whole in an 800x600 window, however long
    // the text: the view is as tall as what it holds, not as it was before the text came.
    void statisticsFailureShowsRetryWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Église fermée"})");
        // The sentence is 30 characters long with its trailing space, so twelve copies give a
        // message of 360 characters, enough to wrap over several lines.
        QTest::newRow("long refusal")
            << QByteArray(R"({"success":false,"message":")" +
                          QByteArray("Le serveur refuse la demande. ").repeated(12) + R"("})");
    }

    void statisticsFailureShowsRetryWhole()
    {
        QFETCH(QByteArray, body);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Queued before the window is built, because the page sends its request as soon as the
        // shell has read the church from the session.
        env.server().scriptNext(kStats, reply(200, body));
        PageDriver driver(std::make_unique<app::MainWindow>(new DashboardScreenYULMARO), QSize(800, 600));
        auto* page = driver.find<TableauDeBordScreenYULMARO>();
        QTRY_VERIFY(page->errorText().has_value());
        PageDriver::settle();
        auto* retry = page->findChild<QPushButton*>(QStringLiteral("retryButton"));
        QVERIFY(retry && retry->isVisible());
        // This is the button's full rectangle in window coordinates. The visible part has to equal
        // it, so a button cut by even one pixel at the edge of the scrolled area fails.
        const QRect whole(retry->mapTo(driver.window(), QPoint(0, 0)), retry->size());
        QVERIFY2(shownRect(retry) == whole && driver.window()->rect().contains(whole),
                 qPrintable(describeWidget(retry)));
    }

    // A reload replaces the request: the earlier reply is never shown.
    void statisticsShowOnlyTheLatestLoad()
    {
        TestEnv env;
        // Starting in the loading state leaves time to set up the hold and the first reply before
        // any request goes out.
        StatsPage p(core::SessionChurch::loading());
        env.server().holdNext(kStats);
        env.server().scriptNext(kStats, reply(200, R"({"success":true,"data":{"total_jeunes":1}})"));
        p.page->setChurch(core::SessionChurch::named(QStringLiteral("A")));
        // The first request has to reach the server before the second reply is queued, so that
        // church A takes the hold and the count 1, and church B takes the count 2.
        QVERIFY(env.waitForRequest(kStats));
        env.server().scriptNext(kStats, reply(200, R"({"success":true,"data":{"total_jeunes":2}})"));
        p.page->setChurch(core::SessionChurch::named(QStringLiteral("B")));
        // The second load shows its 2 while the first reply is still held back.
        QTRY_COMPARE(p.page->values().first(), QStringLiteral("2"));
        // Now the older reply is let go. Once the network is quiet the card must still read 2,
        // since the 1 belongs to a load that has been replaced.
        QVERIFY(env.server().release(kStats));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(p.page->values().first(), QStringLiteral("2"));
    }
};

// Creates the application object, which initTestCase reaches through qApp, and runs the slots. The
// moc output is included after it because the Q_OBJECT class is defined in this source file rather
// than in a header.
QTEST_MAIN(YouthShellTest)
#include "tst_youth_shell.moc"
