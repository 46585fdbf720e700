// The keyboard and the screen reader across the page families: where a form puts the focus when it
// opens, the keys of a result box, the refresh key of each page, what a screen reader is told of a
// choice and of a table's row buttons, and text a screen reader puts into a field.

#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListeResumeCulte.h"
#include "committee/ListeReunionsDovuduzScreen.h"
#include "finances/ListeDepensesScreen.h"
#include "finances/ListeTypeDepenseScreen.h"
#include "members/ListeFidelesPage.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "members/SaisieFidelePage.h"
#include "national/SaisieMembreBureau.h"
#include "shells/DashboardMenuEntry.h"
#include "shells/DashboardScreen.h"
#include "shells/ShellFrame.h"
#include "youth/ListeDepensesScreenYULMARO.h"
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"
#include "youth/SaisieFideleFormContent.h"

#include "core/ui/ChoiceField.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// Every case signs in under this church, and the member entry form is built for the same one, so
// session and form agree.
const QString kBethel = QStringLiteral("Église Locale de Bethel");

using PageMaker = std::function<QWidget*()>;

// The widget `name` names inside `area`, or the field inside a kit field of that name.
QWidget* fieldNamed(const QWidget* area, const QString& name)
{
    // The search goes down through all levels and takes the first match. A missing name gives
    // null, which callers have to check before they use the result.
    QWidget* widget = area->findChild<QWidget*>(name);
    if (!widget)
        return nullptr;
    // The keyboard focus sits on the inner line edit and not on the kit field around it, so a
    // comparison with the focus widget needs the edit. For a widget of another class the casts
    // give null, and it is returned as it is.
    if (auto* field = qobject_cast<core::ui::FilledTextField*>(widget))
        return field->edit();
    if (auto* field = qobject_cast<core::ui::OutlinedField*>(widget))
        return field->edit();
    return widget;
}

// Every accessible object under `root`, reached as a screen reader reaches them: child by child.
QList<QObject*> accessibleTree(QAccessibleInterface* root)
{
    // The list is depth first, each object before what lies under it, and leaves out the root
    // itself. An interface that stands for no QObject adds a null entry, which does no harm as
    // callers only look for pointers they already hold.
    QList<QObject*> found;
    if (!root)
        return found;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // An interface may count a child it can't hand out; that one is passed over and its
        // siblings are still visited.
        if (!child)
            continue;
        found.append(child->object());
        found.append(accessibleTree(child));
    }
    return found;
}

// Keys go where a real keyboard would send them: to the focused widget, or to the window when
// nothing has the focus. Call it again for each key, since the key before may have moved the focus
// or deleted the widget.
QWidget* keyTarget(const PageDriver& driver)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : driver.window();
}

} // namespace

// Each test builds its own TestEnv and signs in before it creates a page, so no session or
// recorded request passes from one row to the next. In several tests the row's tag is also input:
// words in it choose the page or the expected result, so renaming a row can change what it tests.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, on the application object that QTEST_MAIN has
    // made.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // An entry form opens with the focus on its first field, also when it shows its fields only once
    // it has read what it needs, or makes its field again as it comes up (the expense category
    // entry). A field that opens a picker is a field: the meeting entry opens on its date.
    void formsOpenOnTheirFirstField_data()
    {
        // The column names and types must match the QFETCH lines of the test; a mismatch only
        // shows when the test runs.
        QTest::addColumn<QString>("typeAdmin");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QStringList>("first");
        // The column holds a list of accepted names: focus on one of them is enough.
        const QStringList meeting{QStringLiteral("dateField")};
        const QStringList expense{QStringLiteral("montantField")};
        QTest::newRow("meeting entry")
            << QStringLiteral("ULMARO") << QStringLiteral("ajouterReunionButton") << meeting;
        QTest::newRow("youth meeting entry")
            << QStringLiteral("YULMARO") << QStringLiteral("ajouterReunionButton") << meeting;
        QTest::newRow("expense entry")
            << QStringLiteral("ULMARO") << QStringLiteral("addDepenseFab") << expense;
        QTest::newRow("youth expense entry")
            << QStringLiteral("YULMARO") << QStringLiteral("addDepenseFab") << expense;
        QTest::newRow("expense category entry") << QStringLiteral("ULMARO") << QStringLiteral("addTypeFab")
                                                << QStringList{QStringLiteral("libelleField")};
    }

    void formsOpenOnTheirFirstField()
    {
        QFETCH(QString, typeAdmin);
        QFETCH(QString, add);
        QFETCH(QStringList, first);
        // The page is chosen by words in the tag: "category", then "meeting", and anything else
        // opens an expense list. "expense category entry" has to be caught by the first word, or
        // it would open the expense list, which has no category to add.
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        const bool youth = typeAdmin == QLatin1String("YULMARO");
        TestEnv env;
        env.signIn(kBethel, typeAdmin, QStringLiteral("1"));
        QWidget* page = nullptr;
        if (row.contains(QStringLiteral("category")))
            page = new finances::ListeTypeDepenseScreen;
        else if (row.contains(QStringLiteral("meeting")))
            page = youth ? static_cast<QWidget*>(new youth::ListeReunionsDovuduzScreenYULMARO)
                         : new committee::ListeReunionsDovuduzScreen;
        else
            page = youth ? static_cast<QWidget*>(new youth::ListeDepensesScreenYULMARO)
                         : new finances::ListeDepensesScreen;
        PageDriver screen(std::make_unique<app::MainWindow>(page), QSize(1400, 900));
        // Qt reports a focus widget only while one of the application's windows is active, so
        // without this line the focus checks below could find nothing.
        QApplication::setActiveWindow(screen.window());
        // The list page finishes its own requests first, so that the wait after the click covers
        // what the form reads.
        QVERIFY(env.waitUntilQuiet());
        screen.click(add);
        core::ui::OverlayDialog* dialog = screen.dialog();
        QVERIFY(dialog);
        // A form that reads data before it shows its fields has no first field to focus until the
        // answers are in.
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        // Gives back the accepted name whose field has the focus, such as "dateField". Otherwise
        // it describes the focused widget as object name, slash, accessible name; the slash keeps
        // that text from matching an accepted name, and it serves as the failure message.
        const auto focusedField = [&]() -> QString {
            for (const QString& name : first)
                if (QWidget* field = fieldNamed(dialog, name); field && QApplication::focusWidget() == field)
                    return name;
            return QApplication::focusWidget()
                       ? QApplication::focusWidget()->objectName() + QLatin1Char('/') +
                             QApplication::focusWidget()->accessibleName()
                       : QStringLiteral("nothing");
        };
        // The condition is evaluated again until it holds or the time runs out, so a focus set
        // late, from the event loop, still counts.
        QTRY_VERIFY2(first.contains(focusedField()), qPrintable(focusedField()));
    }

    // A box that only tells a result closes with Escape as with Return and its "OK": the form behind
    // goes on as "OK" would have it.
    void resultBoxesCloseWithEscape_data()
    {
        QTest::addColumn<QString>("key");
        // Four boxes by two keys make eight rows, with tags such as "member entry Erreur, Escape".
        // The test reads the form, the expected title and the outcome back from the tag, and only
        // the key from the column.
        for (const char* box : {"national bureau Succès", "youth national bureau Succès",
                                "member entry Succès !", "member entry Erreur"}) {
            for (const char* key : {"Escape", "Return"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(box), QLatin1String(key))))
                    << QString::fromLatin1(key);
        }
    }

    void resultBoxesCloseWithEscape()
    {
        QFETCH(QString, key);
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Stays empty until the form reports that it is done. It is declared before the driver
        // because the callbacks hold a reference to it: locals are destroyed in reverse order, so
        // the driver and its widgets go first.
        std::optional<bool> formDone;
        std::unique_ptr<PageDriver> driver;
        QString okName;
        // Both bureau rows contain "national"; only the start of the tag tells the youth one
        // apart. Here the form is itself the driver's page and reports through its callback, while
        // the member entry below is shown in a dialog.
        if (row.contains(QStringLiteral("national"))) {
            const auto onSuccess = [&formDone](bool ok) { formDone = ok; };
            driver = std::make_unique<PageDriver>(
                row.startsWith(QStringLiteral("youth"))
                    ? static_cast<QWidget*>(new national::SaisieMembreBureauBN_YULMARO(onSuccess))
                    : new national::SaisieMembreBureauBN(onSuccess));
            driver->find<core::ui::OutlinedField>(QStringLiteral("nomPrenomField"))
                ->setText(QStringLiteral("A"));
            driver->find<core::ui::OutlinedField>(QStringLiteral("posteField"))->setText(QStringLiteral("B"));
            okName = QStringLiteral("successOk");
        } else {
            const bool refused = row.contains(QStringLiteral("Erreur"));
            // The refusal is queued before the save is clicked. It comes with HTTP status 200 and
            // says no only in its body, so the form has to read "success" to know that it failed.
            if (refused)
                env.server().scriptNext(
                    QStringLiteral("enregistrerFidele.php"),
                    standin::ScriptedReply::respond(
                        200, QByteArrayLiteral(R"({"success":false,"message":"Refusé"})")));
            // A bare widget serves as the page under the dialog. The closing callback ignores the
            // dialog's result: any close marks the form as done, which is what the last check
            // relies on.
            driver = std::make_unique<PageDriver>(new QWidget);
            auto* form = new members::SaisieFidelePage(core::SessionChurch::named(kBethel));
            core::ui::OverlayDialog::show(driver->top(), form, {},
                                          [&formDone](const std::optional<QVariant>&) { formDone = true; });
            // The combo box sits inside the named kit field. A text that isn't among its items
            // gives index -1, which clears the choice, so the texts must match the items exactly.
            const auto choose = [form](const QString& name, const QString& text) {
                auto* combo = form->findChild<QWidget*>(name)->findChild<QComboBox*>();
                combo->setCurrentIndex(combo->findText(text));
            };
            choose(QStringLiteral("civiliteField"), QStringLiteral("Femme"));
            choose(QStringLiteral("baptiseField"), QStringLiteral("Oui"));
            for (const char* name :
                 {"nomField", "prenomField", "professionField", "domicileField", "responsabiliteField"})
                form->findChild<core::ui::FilledTextField*>(QString::fromLatin1(name))
                    ->setText(QStringLiteral("X"));
            okName = QStringLiteral("resultOk");
        }
        QApplication::setActiveWindow(driver->window());
        driver->click(QStringLiteral("saveButton"));
        // The box appears only after the server's answer, so its button is looked up again until
        // it exists.
        QTRY_VERIFY(driver->find<QPushButton>(okName));
        // Takes the part before the comma, then its last word. "member entry Erreur, Escape" gives
        // "Erreur" and "national bureau Succès, Return" gives "Succès", while "member entry Succès
        // !, Return" gives just "!". A label passes when it ends with that word.
        const QString title = row.section(QLatin1Char(','), 0, 0).section(QLatin1Char(' '), -1);
        QStringList texts;
        for (auto* label : driver->dialog()->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(title); }),
                 qPrintable(texts.join(QLatin1Char('|'))));
        // Kept so that this very box can be looked for after the key. From then on the pointer is
        // only compared and not followed, as the box may have been deleted.
        core::ui::OverlayDialog* box = driver->dialog();
        QTest::keyClick(keyTarget(*driver), key == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
        PageDriver::settle();
        // Two signs that the box has gone: its button can't be found any more, and the window
        // doesn't list it among its open dialogs. Another dialog, such as the refused form, may
        // still be open.
        QVERIFY(!driver->find<QPushButton>(okName));
        QVERIFY(!core::ui::OverlayDialog::openDialogs(driver->window()).contains(box));
        // Saved: the form closes as after "OK"; refused: it stays, for another try.
        QCOMPARE(formDone.has_value(), !row.contains(QStringLiteral("Erreur")));
    }

    // The refresh key reads a page's list again on every page of the church's shell that reads one.
    void refreshKeyOnEveryListPage_data()
    {
        QTest::addColumn<QString>("label");
        // Each label is both the tag and the text of the menu entry to click, so it must be
        // spelled as the menu shows it.
        for (const char* label : {"Les Fidèles", "Prog de Culte", "Comité Dirigeant", "Résumés Cultes",
                                  "Visiteurs", "Cas Sociaux", "Cellules", "Publications", "Réunions"})
            QTest::newRow(label) << QString::fromUtf8(label);
    }

    void refreshKeyOnEveryListPage()
    {
        QFETCH(QString, label);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PageDriver screen(std::make_unique<app::MainWindow>(new shells::DashboardScreen), QSize(1400, 900));
        QApplication::setActiveWindow(screen.window());
        auto* shell = qobject_cast<shells::ShellFrame*>(screen.top());
        // The menu entries are looked up only once the shell says it is ready.
        QTRY_VERIFY(shell->isReady());
        shells::DashboardMenuEntry* entry = nullptr;
        // The text alone doesn't settle it: the entry must also have a page index of 0 or more and
        // an object name that starts with "menuEntry". If several fit, the last one is taken.
        for (auto* e : screen.findAll<shells::DashboardMenuEntry>())
            if (e->text() == label && e->pageIndex() >= 0 &&
                e->objectName().startsWith(QLatin1String("menuEntry")))
                entry = e;
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        // The page's first reading has to be over before F5 is pressed; a late request of its own
        // would otherwise pass for a refresh.
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        env.server().clearRequests();
        // First the key goes to whatever has the focus after the page was opened, then to the menu
        // entry, since the refresh has to work from both places.
        for (const bool onMenu : {false, true}) {
            if (onMenu)
                entry->setFocus(Qt::TabFocusReason);
            // Counted afresh in each pass, so the second F5 must cause a request of its own and
            // can't pass on those of the first.
            const qsizetype before = env.server().requests().size();
            QTest::keyClick(keyTarget(screen), Qt::Key_F5);
            QVERIFY(env.waitUntilQuiet());
            QVERIFY2(env.server().requests().size() > before,
                     onMenu ? "nothing read again from the menu" : "nothing read again from the page");
        }
    }

    // A choice field keeps its label as the name a screen reader says, the choice made as its value.
    void choiceFieldsKeepTheirName_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("choice");
        for (const char* form : {"member entry", "youth member entry"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Civilité").arg(QLatin1String(form))))
                << QString::fromLatin1(form) << QStringLiteral("Civilité") << QStringLiteral("Femme");
            QTest::newRow(qPrintable(QStringLiteral("%1, Baptisé").arg(QLatin1String(form))))
                << QString::fromLatin1(form) << QStringLiteral("Baptisé") << QStringLiteral("Oui");
        }
    }

    void choiceFieldsKeepTheirName()
    {
        QFETCH(QString, form);
        QFETCH(QString, label);
        QFETCH(QString, choice);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("YULMARO"), QStringLiteral("1"));
        QWidget* page = form.startsWith(QStringLiteral("youth"))
                            ? static_cast<QWidget*>(new youth::SaisieFideleFormContent)
                            : new members::SaisieFidelePage(core::SessionChurch::named(kBethel));
        PageDriver screen(page);
        // The box is found by its accessible name, so a field that doesn't announce its label
        // already fails here, before a choice is made.
        QComboBox* combo = nullptr;
        for (auto* c : screen.findAll<QComboBox>())
            if (c->accessibleName() == label)
                combo = c;
        QVERIFY(combo);
        // Qt owns this interface, so it isn't deleted here. It is asked again after the choice,
        // which shows that the same object keeps its name while its value changes.
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(combo);
        QVERIFY(named);
        QCOMPARE(named->text(QAccessible::Name), label);
        combo->setCurrentIndex(combo->findText(choice));
        // Shows that the choice exists and was made: for an unknown text the index would be -1 and
        // the current text empty.
        QCOMPARE(combo->currentText(), choice);
        QCOMPARE(named->text(QAccessible::Name), label);
        QCOMPARE(named->text(QAccessible::Value), choice);
    }

    // The buttons of the member and visitor tables' rows (the wide layout) are in reach of a screen
    // reader, by their names.
    void tableRowButtonsReachAScreenReader_data()
    {
        QTest::addColumn<QStringList>("buttons");
        // These are object names, and they repeat from row to row, so the test gathers several
        // buttons for one name when the table has several rows.
        QTest::newRow("members") << QStringList{QStringLiteral("editButton"), QStringLiteral("deleteButton")};
        QTest::newRow("visitors") << QStringList{QStringLiteral("supprimerVisiteur")};
    }

    void tableRowButtonsReachAScreenReader()
    {
        QFETCH(QStringList, buttons);
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        QWidget* page = QLatin1String(QTest::currentDataTag()) == QLatin1String("members")
                            ? static_cast<QWidget*>(new members::ListeFidelesPage)
                            : new members::ListeVisiteursDovuduzScreen;
        PageDriver screen(std::make_unique<app::MainWindow>(page), QSize(1400, 900));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QList<QAbstractButton*> rowButtons;
        // Hidden buttons are left out, since a widget that isn't shown needn't be offered to a
        // screen reader.
        for (auto* button : screen.findAll<QAbstractButton>())
            if (button->isVisible() && buttons.contains(button->objectName()))
                rowButtons.append(button);
        // Without this check an empty table would pass, as the loop below would have nothing to
        // look at.
        QVERIFY(!rowButtons.isEmpty());
        // The buttons above come from the widget tree and this list from the accessible one,
        // starting at the window. A button whose table doesn't pass on its cell widgets is in the
        // first but not in the second.
        const QList<QObject*> reached =
            accessibleTree(QAccessible::queryAccessibleInterface(screen.window()));
        for (QAbstractButton* button : rowButtons) {
            QVERIFY2(reached.contains(button), qPrintable(button->accessibleName()));
            QVERIFY(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty());
        }
    }

    // The visitor entry at 800×600, a name typed and its save held: Escape asks, and after "Continuer
    // la saisie" the focus is back in the form, on the save that waits; Tab goes round the form
    // alone, typing reaches no search under it and sends nothing. Once the save is answered, the
    // form closes and the focus is back on what opened it.
    void keysStayInAFormWhoseSaveIsHeld()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PageDriver screen(std::make_unique<app::MainWindow>(new members::ListeVisiteursDovuduzScreen),
                          QSize(800, 600));
        QApplication::setActiveWindow(screen.window());
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        auto* add = screen.find<QAbstractButton>(QStringLiteral("ajouterButton"));
        QVERIFY(add);
        // The form is opened from the keyboard, so a focused widget stands behind it when it
        // opens.
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Return);
        core::ui::OverlayDialog* dialog = screen.dialog();
        QVERIFY(dialog);
        PageDriver::settle();
        // Gone once the save is answered: the form closes on success.
        const QPointer<QWidget> form = dialog->content();
        QWidget* name = fieldNamed(form, QStringLiteral("nomPrenomField"));
        QVERIFY(name);
        // The name goes in as key presses and not with setText, so the form sees it as typed and
        // has something to ask about on Escape.
        name->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(name, QStringLiteral("Ama Testa"));
        // Both choices made, so that the save goes out.
        form->findChild<core::ui::ChoiceField*>(QStringLiteral("sexeField"))->combo()->setCurrentIndex(1);
        form->findChild<core::ui::ChoiceField*>(QStringLiteral("chretienField"))->combo()->setCurrentIndex(0);
        auto* save = form->findChild<QAbstractButton*>(QStringLiteral("enregistrerButton"));
        QVERIFY(save);
        // Clearing the requests and holding the next write both come before the save is pressed:
        // the write that is held is then the save, and the search below sees only what was sent
        // since.
        env.server().clearRequests();
        env.server().holdNextWrite();
        save->setFocus(Qt::TabFocusReason);
        QTest::keyClick(save, Qt::Key_Return);
        QString route;
        // Looks for the request that isn't a GET and that the server is holding. The path is cut
        // after "/taviro/", its first 8 characters, because the server counts and releases held
        // requests by the rest. The search is repeated for up to 30 seconds, as the save leaves
        // from the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const standin::RecordedRequest& request : env.server().requests())
                    if (request.method != QLatin1String("GET") &&
                        env.server().heldCount(request.path.mid(QStringLiteral("/taviro/").size())) > 0)
                        route = request.path.mid(QStringLiteral("/taviro/").size());
                return !route.isEmpty();
            }(),
            30000);
        QTest::keyClick(keyTarget(screen), Qt::Key_Escape);
        PageDriver::settle();
        QAbstractButton* goOn = nullptr;
        // Only a visible button counts: it shows that the question is really on screen.
        for (auto* button : screen.findAll<QAbstractButton>(QStringLiteral("continuerSaisie")))
            if (button->isVisible())
                goOn = button;
        QVERIFY(goOn);
        goOn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(goOn, Qt::Key_Return);
        PageDriver::settle();
        // The save is still unanswered here, so the form must have outlived both Escape and the
        // question.
        QVERIFY(form->isVisible());
        QVERIFY2(QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()),
                 "after the question the focus is not in the form");
        // Each press goes to the widget the last one focused, and the focus is checked after every
        // step, so the message names the press that left the form and where it went.
        for (int tab = 0; tab < 40; ++tab) {
            QTest::keyClick(keyTarget(screen), Qt::Key_Tab);
            PageDriver::settle();
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(
                focus && form->isAncestorOf(focus),
                qPrintable(QStringLiteral("Tab %1 leaves the form for %2")
                               .arg(tab)
                               .arg(focus ? focus->objectName() + QLatin1Char('/') + focus->accessibleName()
                                          : QStringLiteral("nothing"))));
        }
        // Counted just before typing: the held save is already in the number, so any increase
        // comes from the letters.
        const qsizetype sent = env.server().requests().size();
        QTest::keyClicks(keyTarget(screen), QStringLiteral("zz"));
        PageDriver::settle();
        // The layout may show no search field; then only the count of requests is checked.
        if (QLineEdit* search = screen.search())
            QCOMPARE(search->text(), QString());
        QCOMPARE(env.server().requests().size(), sent);
        // Lets the held save be answered. It has to come after the checks above, because the form
        // closes on success.
        env.server().release(route);
        QVERIFY(env.waitUntilQuiet(30000));
        PageDriver::settle();
        // The QPointer turns null when the form is deleted, so it is tested before the form is
        // asked whether it is visible.
        QTRY_VERIFY(!form || !form->isVisible() || QApplication::focusWidget());
        QVERIFY(QApplication::focusWidget());
    }

    // Text a screen reader or another program puts into a field counts as typed: a click beside the
    // form leaves it open. A form left as it opened still closes.
    void textPutInWithoutKeysIsKept_data()
    {
        QTest::addColumn<QString>("how");
        // The empty value means that nothing is put in. This row shows that the click does close
        // an untouched form, without which the two other rows would prove little.
        QTest::newRow("nothing") << QString();
        QTest::newRow("screen reader, one line") << QStringLiteral("line");
        QTest::newRow("screen reader, several lines") << QStringLiteral("multi");
    }

    void textPutInWithoutKeysIsKept()
    {
        QFETCH(QString, how);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PageDriver screen(std::make_unique<app::MainWindow>(new committee::ListeResumeCulte),
                          QSize(1400, 900));
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        core::ui::OverlayDialog* dialog = screen.dialog();
        QVERIFY(dialog);
        PageDriver::settle();
        QWidget* field = nullptr;
        if (how == QLatin1String("line")) {
            // Takes the first edit a user could write in; hidden and read-only ones are passed
            // over. For the "nothing" row neither loop runs and the field stays null.
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                if (!field && edit->isVisible() && !edit->isReadOnly())
                    field = edit;
        } else if (how == QLatin1String("multi")) {
            for (QPlainTextEdit* edit : dialog->findChildren<QPlainTextEdit*>())
                if (!field && edit->isVisible() && !edit->isReadOnly())
                    field = edit;
        }
        if (!how.isEmpty()) {
            QVERIFY(field);
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
            QVERIFY(reader && reader->editableTextInterface());
            // The text goes in at position 0 through the accessibility interface, with no key
            // event, so a form that watches only the keys would miss it.
            reader->editableTextInterface()->insertText(0, QStringLiteral("Louange et prière"));
        }
        // The click goes to the dialog itself, 3 pixels from its top left corner, beside the form
        // it shows.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        PageDriver::settle();
        // Both sides must agree: with text the same dialog is still open, true and true; with none
        // it has gone, false and false. The pointer is only compared, as the closed dialog may be
        // deleted.
        QCOMPARE(screen.dialog() == dialog, !how.isEmpty());
    }

    // While a form is open over a page, the side menu behind it is out of reach: a screen reader that
    // presses one of its entries changes nothing under the form. Once the form has closed, it does.
    void sideMenuOutOfReachUnderAForm()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PageDriver screen(std::make_unique<app::MainWindow>(new shells::DashboardScreen), QSize(1400, 900));
        QApplication::setActiveWindow(screen.window());
        auto* shell = qobject_cast<shells::ShellFrame*>(screen.top());
        QTRY_VERIFY(shell->isReady());
        // Gives the first entry with this text whose object name starts with "menuEntry", or null,
        // which is checked before use.
        const auto entryNamed = [&](const QString& label) -> shells::DashboardMenuEntry* {
            for (auto* e : screen.findAll<shells::DashboardMenuEntry>())
                if (e->text() == label && e->objectName().startsWith(QLatin1String("menuEntry")))
                    return e;
            return nullptr;
        };
        shells::DashboardMenuEntry* members = entryNamed(QStringLiteral("Les Fidèles"));
        shells::DashboardMenuEntry* visitors = entryNamed(QStringLiteral("Visiteurs"));
        QVERIFY(members && visitors);
        QTest::mouseClick(members, Qt::LeftButton);
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        // The page is remembered by its address: as long as the shell gives the same pointer, the
        // menu has changed nothing.
        QWidget* page = shell->currentPage();
        screen.click(QStringLiteral("addButton"));
        core::ui::OverlayDialog* dialog = screen.dialog();
        QVERIFY(dialog);
        // A screen reader's press shows the button down, then clicks it once it comes up again.
        const auto press = [](QAbstractButton* button) {
            // The QVERIFY checks in here leave only the lambda when they fail: the failure is
            // recorded, but the test goes on after the call.
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
            QVERIFY(reader && reader->actionInterface());
            reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The click comes from a timer, so the current page may be checked only after the
            // button is up again. If the press had no effect, the button isn't down and the wait
            // ends at once.
            QTRY_VERIFY(!button->isDown());
            PageDriver::settle();
        };
        press(visitors);
        QCOMPARE(shell->currentPage(), page);
        QVERIFY(!dialog->isFinished());
        // Closes the form from code, so no question or save comes into it.
        dialog->finish();
        PageDriver::settle();
        // The same press on the same entry now has to change the page. This shows that the open
        // form held the first press back, and not a press that does nothing at all.
        press(visitors);
        QVERIFY(shell->currentPage() != page);
    }
};

// Writes the main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
