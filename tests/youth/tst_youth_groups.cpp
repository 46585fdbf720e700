/*
 * Drives the youth group pages (group list, creation form, youths by group, assignment) against a
 * scripted server and checks what they show and what they send. A test sets up a TestEnv, prepares
 * the server's replies, wraps a page in a PageDriver, then clicks or calls the page and reads back
 * its view, labels, snackbars and recorded requests. Replies must be queued before the action that
 * asks for them, because pages given a church fetch as they are built. Paired _data slots feed the
 * failure tables. Two record tests decode JSON directly, with no server.
 */
#include "youth/AffecterJeunesAuxGroupesPage.h"
#include "youth/Group.h"
#include "youth/GroupListPage.h"
#include "youth/GroupeRegistrationForm.h"
#include "youth/ListeJeunesParGroupePage.h"
#include "youth/Youth.h"
#include "youth/YouthGroup.h"

#include "YouthFixture.h"

#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Errors.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Progress.h"
#include "core/ui/ScaleBox.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace youthtest;

namespace {

// These paths are the keys by which the server scripts, holds, counts and returns requests, so
// they have to match what the pages ask for exactly. kGroups serves two pages: the group list and
// the group choice of the assignment page.
const QString kGroups = QStringLiteral("YULMARO/liste_des_groupes.php");
const QString kDeleteGroup = QStringLiteral("YULMARO/supprimeGroupe.php");
const QString kCreate = QStringLiteral("YULMARO/creation_groupe.php");
const QString kByGroup = QStringLiteral("YULMARO/liste_jeunes_par_groupe.php");
const QString kRemove = QStringLiteral("YULMARO/supprimer_jeune_du_groupe.php");
const QString kAll = QStringLiteral("YULMARO/liste_tous_les_jeunes.php");
const QString kAssign = QStringLiteral("YULMARO/affecter_jeunes_aux_groupes.php");

// Texts come back as the widgets hold them and in the order findAll gives, so a shortened name
// arrives with its ellipsis and a comparison checks order as well as content.
QStringList labels(const PageDriver& p, const QString& name)
{
    QStringList texts;
    for (QLabel* label : p.findAll<QLabel>(name))
        texts.append(label->text());
    return texts;
}

QString error(const PageDriver& p)
{
    return p.error();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to fill the table of its namesake. The tests share no state: each one that needs a server
// declares its own TestEnv ahead of its PageDriver, so the page is destroyed before the server it
// talks to.
class YouthGroupsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the application is prepared before a page is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- group list ---

    void groupListWaitsForTheChurch()
    {
        // Built with true, the environment answers requests that were not scripted from data of
        // its own, which is where the five groups below come from. Without it a test queues the
        // replies it relies on.
        TestEnv env(true);
        PageDriver p(new youth::GroupListPage(core::SessionChurch::loading()));
        auto* page = p.find<youth::GroupListPage>();
        // While the church is still loading the page is in its "empty" view, not "loading", and
        // the add button is off since a new group needs a church.
        QCOMPARE(page->shownView(), QStringLiteral("empty"));
        QVERIFY(!p.find<QPushButton>(QStringLiteral("addGroupButton"))->isEnabled());
        // Waiting for quiet first gives a request sent by mistake the time to be counted; checking
        // for zero at once would prove little.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kGroups), 0);
        page->setChurch(core::SessionChurch::named(kChurch));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // "Élim" comes last because É (U+00C9) lies past the ASCII letters in code-point order. A
        // locale-aware order would place it between Ebenezer and Maranatha, and this check would
        // then fail.
        QCOMPARE(
            labels(p, QStringLiteral("groupName")),
            (QStringList{QStringLiteral("Béthanie"), QStringLiteral("Ebenezer"), QStringLiteral("Maranatha"),
                         QStringLiteral("Shalom"), QStringLiteral("Élim")}));
        // The whole query is compared, so an additional parameter fails the test as surely as a
        // wrong church.
        QCOMPARE(env.server().lastRequest(kGroups)->query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("eglise_locale"), kChurch}}));
        QVERIFY(p.find<QPushButton>(QStringLiteral("addGroupButton"))->isEnabled());
        // Giving the page the church it already has must not fetch again: the count stays at 1.
        page->setChurch(core::SessionChurch::named(kChurch));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kGroups), 1);
    }

    // The three rows cover three layers: an HTTP status with its body, a well-formed refusal
    // without a message, which gets the page's own wording, and a success whose groups is a
    // number, which fails while decoding. The text column is the full error, its "Erreur: " prefix
    // included.
    void groupListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("oops")
                             << QStringLiteral("Erreur: Erreur serveur: 500 - oops");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Erreur: Erreur inconnue lors de la récupération.");
        QTest::newRow("groups not a list")
            << 200 << QByteArray(R"({"success":true,"groups":3})")
            << QStringLiteral("Erreur: Erreur de connexion: groups n'est pas une liste");
    }

    void groupListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        // Queued before the page exists, because a page built with a named church sends its
        // request without waiting for a call.
        env.server().scriptNext(kGroups, reply(status, body));
        PageDriver p(new youth::GroupListPage(core::SessionChurch::named(kChurch)));
        QTRY_COMPARE(p.find<youth::GroupListPage>()->shownView(), QStringLiteral("error"));
        QCOMPARE(error(p), text);
    }

    // Two gaps in a successful reply are told apart. No groups key counts as an empty list, not an
    // error; a group without a nom keeps its card under "Nom inconnu", while the delete question
    // calls it "ce groupe" instead of repeating that placeholder.
    void aGroupWithoutNameOrListWithoutGroups()
    {
        TestEnv env;
        env.server().scriptNext(kGroups, reply(200, R"({"success":true})"));
        PageDriver p(new youth::GroupListPage(core::SessionChurch::named(kChurch)));
        QTRY_COMPARE(p.find<youth::GroupListPage>()->shownView(), QStringLiteral("empty"));
        // The next reply has to be in the queue before fetchGroups asks for it. The group keeps
        // its id, without which there would be no delete button to click further down.
        env.server().scriptNext(kGroups, reply(200, R"({"success":true,"groups":[{"ID_GROUPE":4}]})"));
        p.find<youth::GroupListPage>()->fetchGroups();
        QTRY_COMPARE(labels(p, QStringLiteral("groupName")), QStringList{QStringLiteral("Nom inconnu")});
        p.click(QStringLiteral("deleteGroup"));
        QTRY_VERIFY(p.dialog());
        // Looks through the dialog's labels for the exact sentence, as the question is found by
        // its text and not by an object name.
        bool named = false;
        for (QLabel* label : p.dialog()->findChildren<QLabel*>())
            named = named || label->text() ==
                                 QStringLiteral("Voulez-vous vraiment supprimer le groupe \"ce groupe\" ?");
        QVERIFY(named);
    }

    // A long name of one word, in a page as narrow as beside the menu of an 800-px window: the card
    // ends it with "…" and keeps its bin whole inside the window, and the delete confirmation breaks
    // it where its lines end, its buttons whole.
    void aLongUnbrokenNameStaysInsideTheCardAndTheConfirmation()
    {
        TestEnv env;
        // "Groupe" and 60 X make 66 characters without a space, so word wrapping alone finds no
        // place to break.
        const QString name = QStringLiteral("Groupe") + QString(60, QLatin1Char('X'));
        env.server().scriptNext(
            kGroups,
            reply(200, QStringLiteral("{\"success\":true,\"groups\":[{\"ID_GROUPE\":4,\"nom\":\"%1\"}]}")
                           .arg(name)
                           .toUtf8()));
        PageDriver p(new youth::GroupListPage(core::SessionChurch::named(kChurch)), QSize(550, 600));
        QTRY_COMPARE(p.find<youth::GroupListPage>()->shownView(), QStringLiteral("list"));
        // Lets layout and pending events finish; geometry read earlier could still be that of an
        // unfinished layout.
        PageDriver::settle();
        const auto* bin = p.find<QToolButton>(QStringLiteral("deleteGroup"));
        QVERIFY2(showsWhole(bin) && !cutBy(bin), qPrintable(describeWidget(bin)));
        // Collects texts that are cut off with no ellipsis to show it. The message below guards
        // first() because it may be built even when the check passes, and first() must not be
        // called on an empty list.
        const QList<CutText> cut = textsCutWithoutEllipsis(p.window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
        QVERIFY(p.find<QLabel>(QStringLiteral("groupName"))->text().endsWith(QChar(0x2026)));

        // The confirmation has to show the full name, so it faces the same word again but must
        // wrap it where the card shortens it.
        p.click(QStringLiteral("deleteGroup"));
        QTRY_VERIFY(p.dialog());
        PageDriver::settle();
        const QList<CutText> cutInDialog = textsCutWithoutEllipsis(p.dialog());
        QVERIFY2(cutInDialog.isEmpty(),
                 qPrintable(cutInDialog.isEmpty() ? QString() : cutInDialog.first().detail));
        for (const QAbstractButton* button : p.dialog()->findChildren<QAbstractButton*>())
            QVERIFY2(showsWhole(button) && !cutBy(button), qPrintable(describeWidget(button)));
    }

    // A group without an id offers no delete.
    void aGroupWithoutIdOffersNoDelete()
    {
        // Eight groups with one usable id among them: A has 4, while B has none, C null, D a
        // blank, E an empty string, F 3e82 (beyond the range of an int), G the text "x3" and H the
        // fraction 2.5.
        TestEnv env;
        env.server().scriptNext(
            kGroups,
            reply(
                200,
                R"({"success":true,"groups":[{"ID_GROUPE":4,"nom":"A"},{"nom":"B"},{"ID_GROUPE":null,"nom":"C"},{"ID_GROUPE":" ","nom":"D"},)"
                R"({"ID_GROUPE":"","nom":"E"},{"ID_GROUPE":3e82,"nom":"F"},{"ID_GROUPE":"x3","nom":"G"},{"ID_GROUPE":2.5,"nom":"H"}]})"));
        PageDriver p(new youth::GroupListPage(core::SessionChurch::named(kChurch)));
        QTRY_COMPARE(p.find<youth::GroupListPage>()->shownView(), QStringLiteral("list"));
        // An id that is empty, not a number or out of range is no id either.
        QCOMPARE(labels(p, QStringLiteral("groupName")).size(), 8);
        // Goes from each bin to its parent and reads the name found there, so the test knows which
        // group a bin belongs to and not merely how many bins there are.
        QStringList withBin;
        for (QToolButton* bin : p.findAll<QToolButton>(QStringLiteral("deleteGroup")))
            withBin += bin->parentWidget()->findChild<QLabel*>(QStringLiteral("groupName"))->text();
        QCOMPARE(withBin, QStringList{QStringLiteral("A")});
    }

    // A success without a message, or with one that is not text, is a success; the page then shows the
    // reload's result.
    void deletingAGroupSendsItsIdAndShowsTheReload_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no message") << QByteArray(R"({"success":true})");
        QTest::newRow("message a number") << QByteArray(R"({"success":true,"message":5})");
        QTest::newRow("message a flag") << QByteArray(R"({"success":true,"message":true})");
    }

    // Follows one deletion from the confirmation to the reloaded list. The reload is held at the
    // server so that the state between the two can be looked at; otherwise it might be over before
    // the check.
    void deletingAGroupSendsItsIdAndShowsTheReload()
    {
        QFETCH(QByteArray, answer);
        TestEnv env(true);
        PageDriver p(new youth::GroupListPage(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::GroupListPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        env.server().scriptNext(kDeleteGroup, reply(200, answer));
        // Armed only after the first list has arrived, so the held request is the reload and not
        // the first load.
        env.server().holdNext(kGroups);
        p.click(QStringLiteral("deleteGroup"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Succès: Groupe supprimé avec succès.")));
        const auto request = env.waitForRequest(kDeleteGroup);
        // The quote after the colon shows that the id travels as a JSON string here, unlike the
        // integers of a member's removal. The start and the end of the body are checked
        // separately, which leaves the id itself open.
        QVERIFY(request->body.startsWith("{\"ID_GROUPE\":\""));
        QVERIFY(request->body.endsWith(
            QStringLiteral("\",\"eglise_locale\":\"Église Locale de Bethel\"}").toUtf8()));
        // While the reload runs the page waits: never "Aucun groupe…".
        QTRY_VERIFY(env.requestCount(kGroups) == 2);
        // The view is checked while the second list request is still held, so it cannot have moved
        // on to "list" yet.
        QCOMPARE(page->shownView(), QStringLiteral("loading"));
        QVERIFY(env.server().release(kGroups));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
    }

    // --- creation form ---

    // Escape closes the form while nothing is typed in it, wherever the focus stands and whatever
    // was done before; once a name is typed, only its own buttons close it.
    void creationClosesOnEscapeUntilANameIsTyped_data()
    {
        // The before column names what is done ahead of Escape, and the test branches on it; an
        // empty value does nothing more than open the form. Only the row that leaves a name in the
        // field expects the dialog to stay.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("closes");
        QTest::newRow("as it opens") << QString() << true;
        QTest::newRow("focus on each control") << QStringLiteral("tab") << true;
        QTest::newRow("saved empty") << QStringLiteral("save empty") << true;
        QTest::newRow("typed then erased") << QStringLiteral("erase") << true;
        QTest::newRow("clicked into the field") << QStringLiteral("click") << true;
        QTest::newRow("opened by Space") << QStringLiteral("space") << true;
        QTest::newRow("opened by Return") << QStringLiteral("return") << true;
        QTest::newRow("name typed") << QStringLiteral("type") << false;
    }
    // Uses a real MainWindow because the outcome depends on keyboard focus and on the route Escape
    // takes through the window. The form is opened by mouse or key as the row asks, the row's
    // action is done, and Escape then goes to whichever widget has the focus.
    void creationClosesOnEscapeUntilANameIsTyped()
    {
        QFETCH(QString, before);
        QFETCH(bool, closes);
        TestEnv env(true);
        PageDriver p(
            std::make_unique<app::MainWindow>(new youth::GroupListPage(core::SessionChurch::named(kChurch))),
            QSize(800, 600));
        // QApplication::focusWidget() needs an active window; without one it may be null, and the
        // key events below would have no target.
        QApplication::setActiveWindow(p.window());
        auto* page = p.find<youth::GroupListPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        auto* add = p.find<QAbstractButton>(QStringLiteral("addGroupButton"));
        // Opening by key starts with the focus on the add button itself, so these rows check that
        // the dialog takes the focus over from it.
        if (before == QLatin1String("space") || before == QLatin1String("return")) {
            add->setFocus(Qt::TabFocusReason);
            QTest::keyClick(add, before == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
        } else {
            QTest::mouseClick(add, Qt::LeftButton);
        }
        PageDriver::settle();
        QVERIFY(p.dialog());
        // Escape is sent to the focused widget, so the focus has to lie inside the dialog for the
        // rest of the test to mean anything.
        QVERIFY(p.dialog()->content()->isAncestorOf(QApplication::focusWidget()));
        QLineEdit* name = p.find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))->edit();
        // Presses Escape where the focus is, lets the closing finish and returns true when no
        // dialog is left. It looks the focus up on each call, since the earlier steps move it.
        const auto escape = [&p] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            PageDriver::settle();
            return p.dialog() == nullptr;
        };
        if (before == QLatin1String("tab")) {
            // Escape from each control in turn, the dialog opened again each time it closes.
            for (int presses = 1; presses <= 4; ++presses) {
                // Round n presses Tab n times from a freshly opened form, so with presses at 3
                // Escape comes from the third stop after the first focus. Four rounds reach four
                // stops one after another.
                for (int i = 0; i < presses; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                // The name is read before Escape, because afterwards the focus has moved and a
                // failure could no longer tell which control it came from.
                const QString at = QApplication::focusWidget()->objectName();
                QVERIFY2(escape(), qPrintable(at));
                QTest::mouseClick(p.find<QAbstractButton>(QStringLiteral("addGroupButton")), Qt::LeftButton);
                PageDriver::settle();
                QVERIFY(p.dialog());
                // The reopened dialog has a new field, so the pointer is fetched again; the old
                // one belonged to the form that has closed.
                name = p.find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))->edit();
            }
        } else if (before == QLatin1String("save empty")) {
            // Saving with no name must leave the dialog open, and it must not count as typing:
            // Escape still closes the form after it.
            p.find<QAbstractButton>(QStringLiteral("saveButton"))->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            PageDriver::settle();
            QVERIFY(p.dialog());
        } else if (before == QLatin1String("erase")) {
            // Two letters and two Backspaces leave the field empty again. What counts is the
            // present content of the field, not whether it was ever edited.
            QTest::keyClicks(name, QStringLiteral("Al"));
            QTest::keyClick(name, Qt::Key_Backspace);
            QTest::keyClick(name, Qt::Key_Backspace);
        } else if (before == QLatin1String("click")) {
            QTest::mouseClick(name, Qt::LeftButton);
        } else if (before == QLatin1String("type")) {
            QTest::keyClicks(name, QStringLiteral("Alpha"));
        }
        // After the "tab" rounds this acts on the form opened last, with the focus where opening
        // put it.
        QCOMPARE(escape(), closes);
        // No row may create a group, including the one that presses save with an empty field.
        QCOMPARE(env.requestCount(kCreate), 0);
    }

    // An empty name stops at the form, with no request at all, but two spaces count as a name and
    // are sent as typed, untrimmed. The callback handed to the form must run once on success,
    // which the counter shows.
    void creationSendsNameAndChurch()
    {
        TestEnv env;
        int added = 0;
        PageDriver p(new youth::GroupeRegistrationForm(kChurch, [&added] { ++added; }));
        p.click(QStringLiteral("saveButton"));
        QCOMPARE(env.requestsStarted(), 0);
        p.find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))->setText(QStringLiteral("  "));
        env.server().scriptNext(kCreate, reply(200, R"({"success":true,"message":"Créé"})"));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Succès: Créé")));
        QCOMPARE(added, 1);
        QCOMPARE(env.server().lastRequest(kCreate)->body,
                 QStringLiteral(R"({"nom":"  ","eglise_locale":"Église Locale de Bethel"})").toUtf8());
    }

    // Holds the reply at the server to look at the button in mid-save, then releases it and checks
    // that scale, size, icon, label and enabled state are all back. The reply is a 201, so the
    // recovery is checked after a failure, not after a success.
    void creationHoldsTheButtonPressedInWhileSaving()
    {
        TestEnv env;
        PageDriver p(new youth::GroupeRegistrationForm(kChurch, [] {}));
        p.find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))->setText(QStringLiteral("Alpha"));
        auto* box = p.find<core::ui::ScaleBox>(QString());
        auto* save = p.find<core::ui::FilledButton>(QStringLiteral("saveButton"));
        // Taken before the click, since the button shrinks while saving and this size is the
        // yardstick for both states.
        const QSize full = save->size();
        QVERIFY(!save->icon().isNull());
        env.server().scriptNext(kCreate, reply(201, "{}"));
        env.server().holdNext(kCreate);
        p.click(QStringLiteral("saveButton"));
        // The request must have reached the server and be held there before the saving state is
        // inspected.
        QTRY_COMPARE(env.server().heldCount(kCreate), 1);
        // Polled, because the scale may need some time to arrive at 0.95.
        QTRY_COMPARE(box->scale(), 0.95);
        QVERIFY(!save->isEnabled());
        // A small ring in place of the icon and the label.
        QVERIFY(save->ring()->isVisible());
        QCOMPARE(save->text(), QString());
        QVERIFY(save->icon().isNull());
        // The layout size itself shrinks, not just the painting. toSize rounds to whole pixels: a
        // button of 200 by 48 would measure 190 by 46, from 190 by 45.6.
        QCOMPARE(save->size(), (QSizeF(full) * 0.95).toSize());
        // Shrunk about its centre, not towards a corner.
        QVERIFY((save->geometry().center() - box->rect().center()).manhattanLength() <= 2);
        // A second press sends nothing.
        const int started = env.requestsStarted();
        // The button is disabled by now, so this click must leave the number of started requests
        // as it was.
        p.click(QStringLiteral("saveButton"));
        QCOMPARE(env.requestsStarted(), started);
        // The button comes back whatever the outcome.
        QVERIFY(env.server().release(kCreate));
        // Only a 200 counts as created here: a 201 is reported as a server error, with its code
        // and its body.
        QVERIFY(p.waitForSnackbar(QStringLiteral("Erreur serveur: 201. Corps: {}")));
        QTRY_COMPARE(box->scale(), 1.0);
        QVERIFY(save->isEnabled());
        QVERIFY(!save->ring()->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Enregistrer"));
        QVERIFY(!save->icon().isNull());
        QCOMPARE(save->size(), full);
        QCOMPARE(env.requestsStarted(), started);
    }

    // In the first row success is the text "true" and not the JSON flag, so the reply is taken as
    // a refusal and its message shown as an error. A refusal without a message gets the form's own
    // wording.
    void creationFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true","message":"m"})") << QStringLiteral("Erreur: m");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Erreur: Erreur inconnue de l'API.");
        QTest::newRow("201") << 201 << QByteArray("{}") << QStringLiteral("Erreur serveur: 201. Corps: {}");
    }

    void creationFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        int added = 0;
        PageDriver p(new youth::GroupeRegistrationForm(kChurch, [&added] { ++added; }));
        p.find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))->setText(QStringLiteral("Alpha"));
        env.server().scriptNext(kCreate, reply(status, body));
        p.click(QStringLiteral("saveButton"));
        QVERIFY(p.waitForSnackbar(text));
        // A failed save must not run the callback, and the typed name stays in the field so that
        // the user can try again.
        QCOMPARE(added, 0);
        QCOMPARE(p.find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))->text(),
                 QStringLiteral("Alpha"));
    }

    // --- youths by group ---

    void byGroupRecords()
    {
        // Decodes one group with uneven members. A null name gets a placeholder text; the id "12"
        // as text and 12 as a number both read as 12; 12.5 is no whole number and reads as 0. That
        // 0 marks an id that could not be read, and nothing is thrown for it.
        const youth::YouthGroup group = youth::YouthGroup::fromJson(
            QJsonDocument::fromJson(
                R"({"nom_groupe":null,"membres":[{"membre":null,"ID_JEUNE":"12","ID_JEUNE_PAR_GROUPE":12.5}, {"membre":"","ID_JEUNE":12}]})")
                .object());
        QCOMPARE(group.nomGroupe, QStringLiteral("Nom de Groupe Inconnu"));
        QCOMPARE(group.membres.size(), 2);
        QCOMPARE(group.membres[0].membre, QStringLiteral("Membre Inconnu"));
        QCOMPARE(group.membres[0].idJeune, 12);
        QCOMPARE(group.membres[0].idJeuneParGroupe, 0);
        QCOMPARE(group.membres[1].idJeune, 12);
        // Not everything is forgiven: an object with a number for its name and no member list
        // raises DecodeError, where a null name beside a proper list does not.
        QVERIFY_THROWS_EXCEPTION(
            core::DecodeError,
            youth::YouthGroup::fromJson(QJsonDocument::fromJson(R"({"nom_groupe":3})").object()));
    }

    // Unlike the group list, which shows an empty view while the church loads, this page opens on
    // an error text asking for patience. Setting the church must replace that text with the list
    // without another action.
    void byGroupLoadsWhenTheChurchArrives()
    {
        TestEnv env(true);
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::loading()));
        auto* page = p.find<youth::ListeJeunesParGroupePage>();
        QCOMPARE(error(p),
                 QStringLiteral("Erreur: L'église locale n'a pas encore été chargée. Veuillez patienter ou "
                                "sélectionner de nouveau cette page."));
        page->setChurch(core::SessionChurch::named(kChurch));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        QCOMPARE(page->groups().size(), 5);
        // Adds up the members over the groups: the number of groups alone would not show members
        // lost in decoding.
        int members = 0;
        for (const auto& group : page->groups())
            members += group.membres.size();
        QCOMPARE(members, 50); // one youth in six is in no group
        // Compares the raw query to pin down the encoding: É goes as its two UTF-8 bytes, %C3%89,
        // and a space as %20, not as a plus sign.
        QCOMPARE(env.server().lastRequest(kByGroup)->rawQuery,
                 QByteArray("eglise_locale=%C3%89glise%20Locale%20de%20Bethel"));
    }

    // An empty text column stands for "no error": that row expects the "empty" view. A refusal is
    // thus kept apart from a success with no groups, the first being an error and the second not.
    void byGroupFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("500") << 500 << QByteArray("x") << QStringLiteral("Erreur: Erreur serveur: 500 - x");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Erreur: Aucun groupe de jeunes trouvé.");
        QTest::newRow("empty") << 200 << QByteArray(R"({"success":true,"groups":[]})") << QString();
    }

    void byGroupFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.server().scriptNext(kByGroup, reply(status, body));
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeJeunesParGroupePage>();
        // Waits for loading to end without naming the outcome, since the rows end in two different
        // views.
        QTRY_VERIFY(page->shownView() != QStringLiteral("loading"));
        if (text.isEmpty()) {
            QCOMPARE(page->shownView(), QStringLiteral("empty"));
        } else {
            QCOMPARE(page->shownView(), QStringLiteral("error"));
            QCOMPARE(error(p), text);
        }
    }

    // Ids go as JSON integers; a success without a message is a success and reloads.
    void removalSendsIntegers()
    {
        // The youth's id comes as the text "12" and must go back as the number 12, so the page
        // sends its decoded value and not what it received.
        TestEnv env;
        env.server().scriptNext(
            kByGroup,
            reply(
                200,
                R"({"success":true,"groups":[{"nom_groupe":"Alpha","membres":[{"membre":"Yao Ruth","ID_JEUNE":"12","ID_JEUNE_PAR_GROUPE":7}]}]})"));
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
        auto* page = p.find<youth::ListeJeunesParGroupePage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // The avatar shows the first letter of the name: "Yao Ruth" gives Y.
        QCOMPARE(labels(p, QStringLiteral("memberAvatar")), QStringList{QStringLiteral("Y")});
        env.server().scriptNext(kRemove, reply(200, R"({"success":true})"));
        p.click(QStringLiteral("removeMember"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Jeune retiré du groupe avec succès.")));
        // Compares the whole body, so key order, spelling and the lack of quotes round the numbers
        // all count.
        QCOMPARE(env.waitForRequest(kRemove)->body, QByteArray(R"({"id_jeune":12,"id_jeune_par_groupe":7})"));
        // The first request was the opening load, the second follows the removal. Only the sending
        // of the reload is checked, not what it brings.
        QTRY_COMPARE(env.requestCount(kByGroup), 2);
    }

    // A member whose ids do not both read offers no removal.
    void aMemberWithoutIdsOffersNoRemoval()
    {
        // Of four members only Ama has two readable ids, 3 and the text "9". Bio lacks the youth's
        // id, Cia has a null link id and Dan has "x" for an id. All four are listed, with a single
        // remove button between them.
        TestEnv env;
        env.server().scriptNext(
            kByGroup,
            reply(
                200,
                R"({"success":true,"groups":[{"nom_groupe":"Alpha","membres":[{"membre":"Ama","ID_JEUNE":3,"ID_JEUNE_PAR_GROUPE":"9"},{"membre":"Bio","ID_JEUNE_PAR_GROUPE":7},{"membre":"Cia","ID_JEUNE":4,"ID_JEUNE_PAR_GROUPE":null},{"membre":"Dan","ID_JEUNE":"x","ID_JEUNE_PAR_GROUPE":8}]}]})"));
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
        QTRY_COMPARE(p.find<youth::ListeJeunesParGroupePage>()->shownView(), QStringLiteral("list"));
        QCOMPARE(labels(p, QStringLiteral("memberName")).size(), 4);
        QCOMPARE(p.findAll<QToolButton>(QStringLiteral("removeMember")).size(), 1);
        env.server().scriptNext(kRemove, reply(200, R"({"success":true})"));
        p.click(QStringLiteral("removeMember"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        // Ids 3 and 9 prove that the one button belongs to Ama and that an id sent as text is
        // accepted.
        QCOMPARE(env.waitForRequest(kRemove)->body, QByteArray(R"({"id_jeune":3,"id_jeune_par_groupe":9})"));
    }

    // A group name and a youth name holding an unbroken word longer than the card break inside it:
    // the card keeps to the window and the youth's bin stays in sight.
    void longNamesBreakInsideTheGroupCard()
    {
        // 120 wide letters without a break are far wider than the 520-pixel window used below.
        const QString word = QString(120, QLatin1Char('W'));
        TestEnv env;
        // The text holds %1 twice and arg replaces both, so the group and its member share the
        // same long name.
        env.server().scriptNext(
            kByGroup, reply(200, QStringLiteral(R"({"success":true,"groups":[{"nom_groupe":"%1","membres":[)"
                                                R"({"membre":"%1","ID_JEUNE":3,"ID_JEUNE_PAR_GROUPE":9}]}]})")
                                     .arg(word)
                                     .toUtf8()));
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
        p.window()->resize(520, 544); // the room beside the side menu at 800x600
        QTRY_COMPARE(p.find<youth::ListeJeunesParGroupePage>()->shownView(), QStringLiteral("list"));
        PageDriver::settle();
        QWidget* card = p.find<QWidget>(QStringLiteral("groupCard"));
        QVERIFY(card);
        // Returns a description of each label that runs beyond the card; joined together, they
        // become the failure message.
        const QStringList past = labelsPastTheirCard(card);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        auto* remove = p.find<QToolButton>(QStringLiteral("removeMember"));
        QVERIFY(remove);
        // The button's corner is mapped to window coordinates, because its own geometry is
        // relative to its parent. QRect::right() is left + width - 1, so the last allowed value in
        // a 520-pixel window is 519 and the comparison is strict.
        const QRect at(remove->mapTo(p.window(), QPoint(0, 0)), remove->size());
        QVERIFY2(at.left() >= 0 && at.right() < p.window()->width(),
                 qPrintable(QStringLiteral("%1..%2").arg(at.left()).arg(at.right())));
    }

    // --- assignment ---

    void assignmentRecords()
    {
        // Decodes one youth from a JSON text. The lines below show that affecte keeps the value as
        // text, 0 becoming "0" and false "false", while an absent key gives an empty string. Ids
        // are text as well, and a null first name is an error, not a gap to be filled.
        const auto youth = [](const char* json) {
            return youth::Youth::fromJson(QJsonDocument::fromJson(json).object());
        };
        QCOMPARE(youth(R"({"ID_JEUNE":12,"nom":"A","prenom":"B"})").affecte, QString());
        QCOMPARE(youth(R"({"ID_JEUNE":12,"nom":"A","prenom":"B","affecte":0})").affecte, QStringLiteral("0"));
        QCOMPARE(youth(R"({"ID_JEUNE":12,"nom":"A","prenom":"B","affecte":false})").affecte,
                 QStringLiteral("false"));
        QCOMPARE(youth(R"({"ID_JEUNE":12,"nom":"A","prenom":"B"})").id, QStringLiteral("12"));
        QVERIFY_THROWS_EXCEPTION(core::DecodeError, youth(R"({"ID_JEUNE":1,"nom":"A","prenom":null})"));
    }

    // Takes one assignment page through filtering, choosing and sending. The page is given no
    // church when built: the one in the request, Beta, is that of the sign-in, which therefore has
    // to come before the page.
    void assignmentSearchAndSelection()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kAll,
            reply(
                200,
                R"({"success":true,"youth":[ {"ID_JEUNE":7,"nom":"Yao","prenom":"Élodie"},{"ID_JEUNE":12,"nom":"Konan","prenom":"Ruth","affecte":null}, {"ID_JEUNE":3,"nom":"Aka","prenom":"Paul","affecte":"Alpha"}]})"));
        // The page needs both lists before it shows its content, so the groups are scripted along
        // with the youths.
        env.server().scriptNext(
            kGroups,
            reply(
                200,
                R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"},{"ID_GROUPE":2,"nom":"Gamma"}]})"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        QVERIFY(env.waitUntilQuiet());
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        // Three youths are read but two are offered: Paul Aka already has a group. An absent
        // affecte and a null one both count as unassigned.
        QCOMPARE(page->unassigned().size(), 2);
        // The first group is selected from the start, so assigning is possible without touching
        // the choice.
        QCOMPARE(page->selectedGroup()->nom, QStringLiteral("Alpha"));
        const auto shown = [page] {
            QStringList names;
            for (const auto& y : page->shownYouth())
                names.append(y.fullName());
            return names;
        };
        // A lone space hides nobody here, as both full names contain one.
        page->setSearchText(QStringLiteral(" "));
        QCOMPARE(shown().size(), 2);
        // The search ignores case and runs over last name, space, first name as one text, so
        // "KONAN r" matches across the gap. "ruth konan" below finds nothing because the words
        // stand the other way round.
        page->setSearchText(QStringLiteral("KONAN r"));
        QCOMPARE(shown(), QStringList{QStringLiteral("Konan Ruth")});
        page->setSearchText(QStringLiteral("ruth konan"));
        QCOMPARE(shown(), QStringList());
        QCOMPARE(p.find<QLabel>(QStringLiteral("noYouth"))->text(),
                 QStringLiteral("Aucun jeune ne correspond à votre recherche."));
        // Accents do count: "elodie" does not find "Élodie".
        page->setSearchText(QStringLiteral("elodie"));
        QCOMPARE(shown(), QStringList());
        page->setSearchText(QString());
        // 12 then 7, then a search hides 12: both stay chosen and go in that order.
        page->toggle(QStringLiteral("12"));
        page->toggle(QStringLiteral("7"));
        page->setSearchText(QStringLiteral("yao"));
        // The button counts the two chosen youths, although the search "yao" leaves only one of
        // them in view.
        QCOMPARE(p.find<QPushButton>(QStringLiteral("assignButton"))->text(),
                 QStringLiteral("Affecter 2 jeunes"));
        // Emits the signal that a user's pick sends; setting the index from code would not emit
        // activated. Index 1 is Gamma, which moves the choice off the preselected Alpha.
        p.find<QComboBox>(QStringLiteral("groupChoice"))->activated(1);
        env.server().scriptNext(kAssign, reply(200, R"({"success":true,"message":"Fait"})"));
        p.click(QStringLiteral("assignButton"));
        const auto request = env.waitForRequest(kAssign);
        QVERIFY(request);
        // Ids go as strings in the order they were chosen, 12 before 7, though the list shows 7
        // first. The group is sent by its name and not by its id.
        QCOMPARE(
            request->body,
            QByteArray(R"({"selected_youth_ids":["12","7"],"group_name":"Gamma","eglise_locale":"Beta"})"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Fait")));
    }

    // Each youth is a tick box that Tab reaches, Space ticks and a screen reader names; a tick
    // chooses the youth, a second one lets it go.
    // Pushed over the group list, the assignment page opens on its first field, the choice of a group,
    // once its lists have come: not on the search under it.
    void assignmentOpensOnTheGroupChoice()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kAll, reply(200, R"({"success":true,"youth":[{"ID_JEUNE":7,"nom":"Yao","prenom":"Élodie"}]})"));
        env.server().scriptNext(kGroups,
                                reply(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
        // A plain widget serves as the bottom page, so the assignment page is opened by a push and
        // the focus is the one a pushed page gets.
        PageDriver p(new QWidget);
        auto* page = new youth::AffecterJeunesAuxGroupesPage;
        p.navigator()->push(page);
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        // The focus is looked at only once the row exists, as it could still move while the lists
        // are being filled in.
        QTRY_COMPARE(page->shownRows().size(), 1);
        PageDriver::settle();
        QCOMPARE(QApplication::focusWidget(), p.find<QWidget>(QStringLiteral("groupChoice")));
    }

    // Checks a row in turn through its accessible interface, the Tab key, the Space key and the
    // mouse, and each time that the tick and the page's selection agree. The last part filters the
    // list to show that a tick follows the youth and not the row widget.
    void assignmentTicksAYouthByKeyboard()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kAll,
            reply(
                200,
                R"({"success":true,"youth":[{"ID_JEUNE":7,"nom":"Yao","prenom":"Élodie"},{"ID_JEUNE":12,"nom":"Konan","prenom":"Ruth"}]})"));
        env.server().scriptNext(kGroups,
                                reply(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        QTRY_COMPARE(page->shownRows().size(), 2);
        // Rows follow the order of the reply, so index 1 is Konan Ruth, id 12.
        QCheckBox* second = page->shownRows().at(1);
        QCOMPARE(second->accessibleName(), QStringLiteral("Konan Ruth"));
        // What a screen reader is told: a tick box named after the youth, not ticked.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(second);
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::CheckBox);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Konan Ruth"));
        QVERIFY(!reader->state().checked);
        // It stands where the row is drawn, the whole of it, each row in its own place.
        PageDriver::settle();
        for (QCheckBox* row : page->shownRows()) {
            QAccessibleInterface* rowReader = QAccessible::queryAccessibleInterface(row);
            QVERIFY(rowReader);
            QCOMPARE(rowReader->rect(), QRect(row->mapToGlobal(QPoint(0, 0)), row->size()));
        }
        // A screen reader ticks it as a click would, and unticks it again.
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(page->selectedIds(), QStringList{QStringLiteral("12")});
        reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_COMPARE(page->selectedIds(), QStringList());
        // Tab goes from the search field straight to the rows, in their order: the list itself is no
        // stop while its rows offer some.
        p.search()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The focus must land on the first row after a single Tab, which fails if the list around
        // the rows takes a stop of its own.
        QCOMPARE(QApplication::focusWidget(), page->shownRows().at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Space);
        QCOMPARE(page->selectedIds(), QStringList{QStringLiteral("12")});
        QVERIFY(second->isChecked());
        QVERIFY(QAccessible::queryAccessibleInterface(second)->state().checked);
        QCOMPARE(p.find<QPushButton>(QStringLiteral("assignButton"))->text(),
                 QStringLiteral("Affecter 1 jeunes"));
        QTest::keyClick(second, Qt::Key_Space);
        QCOMPARE(page->selectedIds(), QStringList());
        QVERIFY(!second->isChecked());
        // A click anywhere on the row ticks it as well.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, second->height() / 2));
        QCOMPARE(page->selectedIds(), QStringList{QStringLiteral("12")});
        // A search binds the rows again: the one shown keeps its youth's choice.
        page->setSearchText(QStringLiteral("konan"));
        QTRY_COMPARE(page->shownRows().size(), 1);
        QVERIFY(page->shownRows().at(0)->isChecked());
        page->setSearchText(QStringLiteral("yao"));
        QTRY_COMPARE(page->shownRows().size(), 1);
        // The row in first place now stands for another youth. It must show as not ticked even
        // though Konan Ruth, who held that place under the previous search, is still chosen.
        QCOMPARE(page->shownRows().at(0)->accessibleName(), QStringLiteral("Yao Élodie"));
        QVERIFY(!page->shownRows().at(0)->isChecked());
    }

    // Each search finds the names that hold it, case aside (accents not), whatever came before it: a
    // letter typed on, a search edited back shorter or changed in its middle, cleared, and one typed
    // on after the youths were read again. The rows on screen name what is found, in the list's order.
    void assignmentSearchFindsAsTyped()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Names picked to overlap: "ko" begins Kouassi, Konan and KOUAME, lies inside Akossi and
        // starts the first name Kofi. "él" finds Élodie alone and "el" finds Eloi alone.
        const QByteArray first =
            R"({"success":true,"youth":[{"ID_JEUNE":1,"nom":"Kouassi","prenom":"Élodie"},)"
            R"({"ID_JEUNE":2,"nom":"Konan","prenom":"Ruth"},{"ID_JEUNE":3,"nom":"KOUAME","prenom":"Éric"},)"
            R"({"ID_JEUNE":4,"nom":"Yao","prenom":"Eloi"},{"ID_JEUNE":5,"nom":"Akossi","prenom":"Ange"},)"
            R"({"ID_JEUNE":6,"nom":"Ouattara","prenom":"Kofi"}]})";
        // The second reading keeps only Konan Ruth from the first, so a result carried over from
        // the old list would show up as a wrong name.
        const QByteArray second =
            R"({"success":true,"youth":[{"ID_JEUNE":8,"nom":"Kone","prenom":"Awa"},)"
            R"({"ID_JEUNE":9,"nom":"Konaté","prenom":"Issa"},{"ID_JEUNE":2,"nom":"Konan","prenom":"Ruth"}]})";
        env.server().scriptNext(kAll, reply(200, first));
        env.server().scriptNext(kGroups,
                                reply(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        // Works out the expected names afresh with a plain lower-case contains over the unassigned
        // youths, then compares them with the page's filtered list and with the rows on screen.
        // However the page narrows its results, it has to agree with this full search.
        const auto check = [page](const QString& search) {
            page->setSearchText(search);
            QStringList expected;
            for (const youth::Youth& one : page->unassigned())
                if (one.fullName().toLower().contains(search.toLower()))
                    expected.append(one.fullName());
            QStringList found;
            for (const youth::Youth& one : page->shownYouth())
                found.append(one.fullName());
            QCOMPARE(found, expected);
            PageDriver::settle();
            QStringList onScreen;
            for (QCheckBox* row : page->shownRows())
                onScreen.append(row->accessibleName());
            QCOMPARE(onScreen, expected);
        };
        // The order matters, as each search starts from the state left by the one before. "ko" to
        // "kou" narrows from five youths to two, "kouA" to "ko" widens again, "kon" to "koa" swaps
        // the last letter, "oua" to "ouas" to "uas" drops the first one, and the empty strings
        // clear the field.
        for (const char* search :
             {"k",      "ko", "kou", "kouA", "ko", "kon", "koa", "", "o",  "ou", "oua", "ouas", "uas",
              "OUASSI", "é",  "él",  "élo",  "el", "elo", "e",   "", "zz", "z",  "a",   ""}) {
            check(QString::fromUtf8(search));
            // A failing QCOMPARE inside the lambda returns from the lambda only, so the loop has
            // to stop the test itself.
            if (QTest::currentTestFailed())
                return;
        }
        // Read again while a search stands: the search looks through the new list, then narrows in it.
        check(QStringLiteral("ko"));
        // Reading again asks for both lists, so both replies are queued anew. The search "ko" is
        // still in place when they arrive.
        env.server().scriptNext(kAll, reply(200, second));
        env.server().scriptNext(kGroups,
                                reply(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
        page->_fetchData();
        QVERIFY(env.waitUntilQuiet());
        // The first list had six unassigned youths, so a count of 3 tells that the second has
        // taken its place.
        QTRY_COMPARE(page->unassigned().size(), 3);
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        // In the new list "ko" and "kon" find all three youths, "kona" finds Konaté and Konan, and
        // "konat" only Konaté; going back to "kon" must bring the three back.
        for (const char* search : {"ko", "kon", "kona", "konat", "kon", ""}) {
            check(QString::fromUtf8(search));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A search that changes only the names in view paints only the names again, chosen rows and the
    // focused one included: the window then shows what a whole painting of it shows.
    void assignmentSearchPaintsAsAWholePainting()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kAll,
            reply(
                200,
                R"({"success":true,"youth":[{"ID_JEUNE":1,"nom":"Yao","prenom":"Élodie"},)"
                R"({"ID_JEUNE":2,"nom":"Yao","prenom":"Jean-Marc"},{"ID_JEUNE":3,"nom":"Konan","prenom":"Ruth"},)"
                R"({"ID_JEUNE":4,"nom":"Konan","prenom":"Grâce Marie-Josèphe Adjoua Akissi Bénédicte"}]})"));
        env.server().scriptNext(kGroups,
                                reply(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        QTRY_COMPARE(page->shownRows().size(), 4);
        // Youths 1 and 3 are chosen so that the ticks look alike before and after the search: the
        // first row is ticked and the second is not, whether they show the Yaos or the Konans.
        page->toggle(QStringLiteral("1"));
        page->toggle(QStringLiteral("3"));
        page->shownRows().at(0)->setFocus(Qt::TabFocusReason);
        PageDriver::settle();
        // Reads the pixels that are on the screen now, which include whatever a partial repaint
        // left behind. Both pictures are converted to RGB32 so that a difference in format does
        // not count as a difference in content.
        const auto onScreen = [&] {
            QWidget* window = p.window();
            return window->screen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Has the whole window drawn afresh into a pixmap, which gives the reference picture.
        const auto wholePainting = [&] {
            return p.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Compared once before searching, so that a later difference can be put down to the search
        // and not to the way the two pictures are taken.
        QCOMPARE(onScreen(), wholePainting());
        // The first two rows show the other two youths, as chosen and as not: only their names change.
        page->setSearchText(QStringLiteral("konan"));
        PageDriver::settle();
        QCOMPARE(page->shownRows().size(), 2);
        QCOMPARE(page->shownRows().at(0)->accessibleName(), QStringLiteral("Konan Ruth"));
        // The focus stays on the first row through the search, so its focus mark is part of the
        // picture compared.
        QVERIFY(page->shownRows().at(0)->hasFocus());
        QCOMPARE(onScreen(), wholePainting());
        // Clearing the search brings the other two rows back, which changes more than names and
        // must also match a full painting.
        page->setSearchText(QString());
        PageDriver::settle();
        QCOMPARE(onScreen(), wholePainting());
    }

    // A youth without an id cannot be chosen.
    void assignmentSkipsAYouthWithoutId()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kAll,
            reply(
                200,
                R"({"success":true,"youth":[{"nom":"Sans","prenom":"Id"},{"ID_JEUNE":null,"nom":"Nul","prenom":"Id"},{"ID_JEUNE":5,"nom":"Avec","prenom":"Id"}]})"));
        env.server().scriptNext(kGroups,
                                reply(200, R"({"success":true,"groups":[{"ID_GROUPE":1,"nom":"Alpha"}]})"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        // Youths without an id still count and are listed; they just cannot be chosen.
        QTRY_COMPARE(page->unassigned().size(), 3);
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        // Both youths without an id read "null": choosing one would send that for either.
        page->toggle(QStringLiteral("null"));
        page->toggle(QStringLiteral("5"));
        // The toggle of "null" was ignored, so neither the selection nor the count on the button
        // includes it.
        QCOMPARE(page->selectedIds(), QStringList{QStringLiteral("5")});
        QCOMPARE(p.find<QPushButton>(QStringLiteral("assignButton"))->text(),
                 QStringLiteral("Affecter 1 jeunes"));
    }

    // Neither groups nor youths are available, so there is nothing to send. The button still
    // responds to the click, with a message in place of a request.
    void assignmentNeverSendsAnEmptySelection()
    {
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kAll, reply(200, R"({"success":true,"youth":[]})"));
        env.server().scriptNext(kGroups, reply(200, R"({"success":true,"groups":[]})"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        QVERIFY(env.waitUntilQuiet());
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("noYouth"))->text(),
                 QStringLiteral("Aucun jeune non affecté disponible."));
        QVERIFY(!p.find<QComboBox>(QStringLiteral("groupChoice"))->isEnabled());
        // The two loads have been counted by now, so the click is measured against this number and
        // not against zero.
        const int before = env.requestsStarted();
        p.click(QStringLiteral("assignButton"));
        // With neither a group nor a youth chosen, the missing group is what the user is told
        // about.
        QVERIFY(p.waitForSnackbar(QStringLiteral("Veuillez sélectionner un groupe.")));
        QCOMPARE(env.requestsStarted(), before);
    }

    // An empty groups column means that no reply is queued for the groups and that the page must
    // not ask for them. The row with the null first name uses it: the youths' reply is read first,
    // and a failure to decode it ends the loading.
    void assignmentLoadFailures_data()
    {
        QTest::addColumn<QByteArray>("youth");
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QString>("text");
        QTest::newRow("youths refused, groups fine")
            << QByteArray(R"({"success":false})") << QByteArray(R"({"success":true,"groups":[]})")
            << QStringLiteral("Erreur de chargement: Erreur lors de la récupération des jeunes.");
        // A refusal's own message, "Non", is shown in place of the page's standard text.
        QTest::newRow("groups refused") << QByteArray(R"({"success":true,"youth":[]})")
                                        << QByteArray(R"({"success":false,"message":"Non"})")
                                        << QStringLiteral("Erreur de chargement: Non");
        QTest::newRow("null first name")
            << QByteArray(R"({"success":true,"youth":[{"ID_JEUNE":1,"nom":"A","prenom":null}]})")
            << QByteArray()
            << QStringLiteral("Erreur de chargement: Erreur de connexion lors du chargement des données: le "
                              "champ prenom est requis");
    }

    void assignmentLoadFailures()
    {
        QFETCH(QByteArray, youth);
        QFETCH(QByteArray, groups);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(QStringLiteral("Beta"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kAll, reply(200, youth));
        if (!groups.isEmpty())
            env.server().scriptNext(kGroups, reply(200, groups));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        auto* page = p.find<youth::AffecterJeunesAuxGroupesPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        // Gives a late request for the groups time to appear before the count at the end of the
        // test.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(error(p), text);
        if (groups.isEmpty())
            QCOMPARE(env.requestCount(kGroups), 0);
    }

    // How each way a write on the group pages fails is told: its refusal's words (or the page's text when
    // it said none), the status with what came with it, the line's own words, or a time-out that may
    // have been carried out all the same. A status of 0 holds the request until it times out.
    void groupWriteFailures_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // One refusal with a message and one without, shared by the delete, removal and assignment
        // rows so that their wordings can be compared directly.
        const QByteArray said = R"({"success":false,"message":"Verrouillé"})";
        const QByteArray silent = R"({"success":false})";
        const QString create = QStringLiteral("create");
        const QString remove = QStringLiteral("delete group");
        const QString removal = QStringLiteral("remove member");
        const QString assign = QStringLiteral("assign");
        // The time-out texts come from the core functions and are not spelled out here. Creating
        // and assigning use the write text; deleting a group and removing a member use the delete
        // text.
        QTest::newRow("create: time-out") << create << 0 << QByteArray() << core::timedOutWriteText();
        QTest::newRow("create: not JSON")
            << create << 200 << QByteArray("<html>") << QStringLiteral("Erreur de connexion: ");
        QTest::newRow("delete: refused in words")
            << remove << 200 << said << QStringLiteral("Erreur: Verrouillé");
        QTest::newRow("delete: refused silently")
            << remove << 200 << silent << QStringLiteral("Erreur: Erreur inconnue lors de la suppression.");
        // Deleting a group words a status as "500. Corps: oops", while removal and assignment
        // below write "500 - oops". The difference belongs to the pages, so the expected texts
        // cannot be merged into one.
        QTest::newRow("delete: 500") << remove << 500 << QByteArray("oops")
                                     << QStringLiteral("Erreur serveur: 500. Corps: oops");
        QTest::newRow("delete: not JSON")
            << remove << 200 << QByteArray("<html>") << QStringLiteral("Erreur de connexion: ");
        QTest::newRow("delete: time-out") << remove << 0 << QByteArray() << core::timedOutDeleteText();
        // The refusal's words appear bare here and in the assignment rows; when a group is deleted
        // they follow "Erreur: ".
        QTest::newRow("removal: refused in words") << removal << 200 << said << QStringLiteral("Verrouillé");
        QTest::newRow("removal: refused silently")
            << removal << 200 << silent << QStringLiteral("Erreur lors de la suppression.");
        QTest::newRow("removal: 500")
            << removal << 500 << QByteArray("oops") << QStringLiteral("Erreur serveur: 500 - oops");
        QTest::newRow("removal: not JSON")
            << removal << 200 << QByteArray("<html>")
            << QStringLiteral("Erreur de connexion ou de traitement de la réponse: ");
        QTest::newRow("removal: time-out") << removal << 0 << QByteArray() << core::timedOutDeleteText();
        QTest::newRow("assign: refused in words") << assign << 200 << said << QStringLiteral("Verrouillé");
        QTest::newRow("assign: refused silently")
            << assign << 200 << silent << QStringLiteral("Erreur lors de l'affectation.");
        QTest::newRow("assign: 500") << assign << 500 << QByteArray("oops")
                                     << QStringLiteral("Erreur serveur: 500 - oops");
        QTest::newRow("assign: not JSON")
            << assign << 200 << QByteArray("<html>") << QStringLiteral("Erreur de connexion: ");
        QTest::newRow("assign: time-out") << assign << 0 << QByteArray() << core::timedOutWriteText();
    }

    // Brings the page of each row to the point where it can write, sets the failure for that one
    // path, sends the write and waits for the snackbar. The lists needed on the way come from the
    // environment's own data.
    void groupWriteFailures()
    {
        QFETCH(QString, write);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Prepares the outcome for one path: a hold until time-out when the status is 0, a
        // scripted reply otherwise. Each branch calls it just before its write, after the page has
        // loaded.
        const auto send = [&](const QString& path) {
            if (status == 0)
                env.holdUntilTimeOut(path);
            else
                env.server().scriptNext(path, reply(status, body));
        };
        // Held by pointer since each branch builds a different page. It is declared after env, so
        // the page goes away before the environment does.
        std::unique_ptr<PageDriver> p;
        if (write == QStringLiteral("create")) {
            p = std::make_unique<PageDriver>(new youth::GroupeRegistrationForm(kChurch, [] {}));
            p->find<core::ui::FilledTextField>(QStringLiteral("nomGroupeField"))
                ->setText(QStringLiteral("Alpha"));
            send(kCreate);
            p->click(QStringLiteral("saveButton"));
        } else if (write == QStringLiteral("delete group")) {
            p = std::make_unique<PageDriver>(new youth::GroupListPage(core::SessionChurch::named(kChurch)));
            QTRY_COMPARE(p->find<youth::GroupListPage>()->shownView(), QStringLiteral("list"));
            send(kDeleteGroup);
            p->click(QStringLiteral("deleteGroup"));
            QTRY_VERIFY(p->dialog());
            p->click(QStringLiteral("confirmerSuppression"));
        } else if (write == QStringLiteral("remove member")) {
            p = std::make_unique<PageDriver>(
                new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
            QTRY_COMPARE(p->find<youth::ListeJeunesParGroupePage>()->shownView(), QStringLiteral("list"));
            send(kRemove);
            p->click(QStringLiteral("removeMember"));
            QTRY_VERIFY(p->dialog());
            p->click(QStringLiteral("confirmerSuppression"));
        } else {
            p = std::make_unique<PageDriver>(new youth::AffecterJeunesAuxGroupesPage);
            auto* page = p->find<youth::AffecterJeunesAuxGroupesPage>();
            QVERIFY(env.waitUntilQuiet());
            QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
            // Takes an id from what was loaded, since the environment's own data is not spelled
            // out here. No group is picked, as the page preselects one.
            page->toggle(page->unassigned().first().id);
            send(kAssign);
            p->click(QStringLiteral("assignButton"));
        }
        // A text ending in ": " is followed by what the transport or the parser said.
        if (text.endsWith(QStringLiteral(": ")))
            QVERIFY(p->waitForSnackbarStartingWith(text));
        else
            QVERIFY(p->waitForSnackbar(text));
        // Lets requests still under way end before the page and the server are torn down.
        QVERIFY(env.waitUntilQuiet());
    }

    // A status in place of either list of the assignment page is told with its code and body.
    void assignmentLoadStatus_data()
    {
        // The path column says which of the two requests gets the 500; the other is answered from
        // the environment's own data, so the page has one failure to report. "jeunes" or "groupes"
        // in the text shows which list it was.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("youths") << kAll
                                << QStringLiteral("Erreur de chargement: Erreur serveur jeunes: 500 - x");
        QTest::newRow("groups") << kGroups
                                << QStringLiteral("Erreur de chargement: Erreur serveur groupes: 500 - x");
    }

    void assignmentLoadStatus()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(path, reply(500, "x"));
        PageDriver p(new youth::AffecterJeunesAuxGroupesPage);
        QTRY_COMPARE(p.find<youth::AffecterJeunesAuxGroupesPage>()->shownView(), QStringLiteral("error"));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(error(p), text);
    }

    // The youths by group: a reply that cannot be read is told after the page's own words.
    void byGroupUnreadable()
    {
        TestEnv env;
        // "<html>" arrives with status 200, so it passes the status check and fails only when
        // parsed as JSON. The test compares just the beginning of the error, as the parser's own
        // words follow it.
        env.server().scriptNext(kByGroup, reply(200, "<html>"));
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
        QTRY_COMPARE(p.find<youth::ListeJeunesParGroupePage>()->shownView(), QStringLiteral("error"));
        QVERIFY(error(p).startsWith(QStringLiteral("Erreur: Erreur de connexion (catch): ")));
    }

    // From the youths-by-group page: the assignment page closes with true and the list reloads.
    void assignmentFromTheByGroupPage()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kChurch)));
        auto* byGroup = p.find<youth::ListeJeunesParGroupePage>();
        QTRY_COMPARE(byGroup->shownView(), QStringLiteral("list"));
        // Called directly in place of a click; it pushes the assignment page, whose name is then
        // waited for at the top of the navigator.
        byGroup->_navigateAndAssignYouth();
        QTRY_COMPARE(p.topName(), QStringLiteral("AffecterJeunesAuxGroupesPage"));
        auto* page = qobject_cast<youth::AffecterJeunesAuxGroupesPage*>(p.top());
        QVERIFY(env.waitUntilQuiet());
        QTRY_COMPARE(page->shownView(), QStringLiteral("content"));
        // Ten youths are in no group, which fits the 50 members counted in the by-group test: one
        // in six of 60.
        QCOMPARE(page->unassigned().size(), 10);
        page->toggle(page->unassigned().first().id);
        // The button is looked up inside the assignment page itself, since the list page is still
        // there underneath it.
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("assignButton")), Qt::LeftButton);
        QTRY_COMPARE(p.topName(), QStringLiteral("ListeJeunesParGroupePage"));
        // One request for the first load and one for the reload, which shows that the list page
        // learnt of the assignment when the page above it closed.
        QTRY_COMPARE(env.requestCount(kByGroup), 2);
        QTRY_COMPARE(byGroup->shownView(), QStringLiteral("list"));
        int members = 0;
        for (const auto& group : byGroup->groups())
            members += group.membres.size();
        // 50 members before and one youth assigned make 51, so the server recorded the assignment
        // and the list shows fresh data.
        QCOMPARE(members, 51);
    }
};

// Supplies main() with an application object and runs the slots. The .moc file is included after
// it because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(YouthGroupsTest)
#include "tst_youth_groups.moc"
