/*
 * Checks what pages tell the user, and what they read again, when a request gets no answer, loses
 * its connection or is refused. Most tests are table-driven: the row's tag names the page that
 * writingPage builds, and the columns give the administration to sign in with, the scripts called
 * and the buttons to press. A test signs in, builds the page, opens a form or a delete question,
 * arranges the fate of the next request, then confirms and compares the text shown with the number
 * of requests each script received. That fate must be arranged before the click that sends the
 * request, and counts must be taken before the step they measure.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListeMembresComite.h"
#include "committee/ListeProgrammesCultePage.h"
#include "committee/ListePublicationsDovuduzScreen.h"
#include "committee/ListeResumeCulte.h"
#include "committee/ListeReunionsDovuduzScreen.h"
#include "finances/EnregistrementDimesOffrandesContent.h"
#include "finances/FinanceKit.h"
#include "finances/ListeCasSocialDovuduzScreen.h"
#include "finances/ListeDepensesScreen.h"
#include "finances/ListeDimesOfrandes.h"
#include "finances/ListeDonsScreen.h"
#include "finances/ListeTypeDepenseScreen.h"
#include "members/ListeCellulesDovuduzScreen.h"
#include "members/ListeFidelesPage.h"
#include "youth/GroupListPage.h"
#include "youth/ListeActivitesJeunesseScreen.h"
#include "youth/ListeCasSocialDovuduzScreenYULMARO.h"
#include "youth/ListeCotisationsScreen.h"
#include "youth/ListeDepensesScreenYULMARO.h"
#include "youth/ListeFichesPresenceScreen.h"
#include "youth/ListeJeunesPageYULMARO.h"
#include "youth/ListeJeunesParGroupePage.h"
#include "youth/ListeMembresBureauYULMARO.h"
#include "youth/ListeProgrammesPage.h"
#include "youth/ListePublicationsDovuduzScreenYULMARO.h"
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"
#include "youth/ListeTypeDepenseScreenYULMARO.h"
#include "youth/ListeTypesCotisationScreenYULMARODovuduz.h"

#include "core/backend/BackendClient.h"
#include "core/ui/LoadView.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "shared/PageKit.h"
#include "shared/expenses/ExpenseListPage.h"
#include "shared/socialcases/SocialCaseEntryDialog.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using standin::ScriptedReply;

namespace {

// Used both to sign in and as the church given to the pages that take one in their constructor, so
// that session and page agree.
const QString kBethelChurch = QStringLiteral("Église Locale de Bethel");
const QString kTithesList = QStringLiteral("liste_dimes_offrandes.php");
const QString kTithesSave = QStringLiteral("enregistrer_dimes_offrande.php");
// The tithes script answers with a bare array, not an object with a success flag; "[]" is its
// empty list.
const QByteArray kOneTithe = R"([{"ID_DIMES_OFFRANDES":1,"date":"2024-03-05","dimes":100,"offrandes":50}])";

// Holds a main window with the tithes list as its page. As the base is built first, top() already
// works when `page` is set; `page` is a plain pointer and does not own the page.
struct TithesScreen : PageDriver {
    finances::ListeDimesOfrandes* page;
    TithesScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new finances::ListeDimesOfrandes)),
          page(qobject_cast<finances::ListeDimesOfrandes*>(top()))
    {
    }
    // Looks the view up again at each call, so no pointer to it is kept between the steps of a
    // test.
    core::ui::LoadView* view() const { return find<core::ui::LoadView>(QStringLiteral("dimesContent")); }
};

// The list pages of every family that save or delete, by the name a row of the tables below gives.
QWidget* writingPage(const QString& page)
{
    // The tests pass the tag of their current row, so a tag must match one of these names to the
    // letter. A row with a new tag needs a branch here; without one the result is null and there
    // is no page to test. The page has no parent when it is returned, and the callers hand it
    // straight to a new MainWindow.
    if (page == QLatin1String("youth activities"))
        return new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin"));
    if (page == QLatin1String("youth programmes"))
        return new youth::ListeProgrammesPage(QStringLiteral("admin"));
    if (page == QLatin1String("attendance sheets"))
        return new youth::ListeFichesPresenceScreen;
    // Pages that take a church get it by name here, while those built without one have only the
    // signed-in session to go by.
    if (page == QLatin1String("youth groups"))
        return new youth::GroupListPage(core::SessionChurch::named(kBethelChurch));
    if (page == QLatin1String("youths by group"))
        return new youth::ListeJeunesParGroupePage(core::SessionChurch::named(kBethelChurch));
    if (page == QLatin1String("youth register"))
        return new youth::ListeJeunesPageYULMARO;
    if (page == QLatin1String("dues"))
        return new youth::ListeCotisationsScreen(core::SessionChurch::named(kBethelChurch));
    if (page == QLatin1String("due types"))
        return new youth::ListeTypesCotisationScreenYULMARODovuduz;
    if (page == QLatin1String("youth bureau"))
        return new youth::ListeMembresBureauYULMARO;
    if (page == QLatin1String("youth expense types"))
        return new youth::ListeTypeDepenseScreenYULMARO;
    if (page == QLatin1String("local expense types"))
        return new finances::ListeTypeDepenseScreen;
    if (page == QLatin1String("youth social cases"))
        return new youth::ListeCasSocialDovuduzScreenYULMARO;
    if (page == QLatin1String("local social cases"))
        return new finances::ListeCasSocialDovuduzScreen;
    if (page == QLatin1String("youth meetings"))
        return new youth::ListeReunionsDovuduzScreenYULMARO;
    if (page == QLatin1String("local meetings"))
        return new committee::ListeReunionsDovuduzScreen;
    if (page == QLatin1String("local committee member edit"))
        return new committee::ListeMembresComite;
    if (page == QLatin1String("tithes"))
        return new finances::ListeDimesOfrandes;
    if (page == QLatin1String("donations"))
        return new finances::ListeDonsScreen;
    if (page == QLatin1String("members"))
        return new members::ListeFidelesPage;
    if (page == QLatin1String("committee summaries"))
        return new committee::ListeResumeCulte;
    if (page == QLatin1String("committee programmes"))
        return new committee::ListeProgrammesCultePage;
    if (page == QLatin1String("local expenses"))
        return new finances::ListeDepensesScreen;
    if (page == QLatin1String("youth expenses"))
        return new youth::ListeDepensesScreenYULMARO;
    if (page == QLatin1String("local announcements"))
        return new committee::ListePublicationsDovuduzScreen;
    if (page == QLatin1String("youth announcements"))
        return new youth::ListePublicationsDovuduzScreenYULMARO;
    if (page == QLatin1String("cells"))
        return new members::ListeCellulesDovuduzScreen(core::SessionChurch::named(kBethelChurch));
    return nullptr;
}

// Whether the window shows `text`, in its snackbar or in a label of the page or of a dialog.
bool showsText(const PageDriver& screen, const QString& text)
{
    // The match is on the whole text, unlike textHolding, so a message with words before or after
    // it does not count. The snackbar host may not exist yet, hence the null check.
    if (screen.snackbars() && screen.snackbars()->currentMessage() == text)
        return true;
    // Hidden labels are skipped, since they may still hold the text of an earlier state that the
    // user no longer sees.
    for (QLabel* label : screen.findAll<QLabel>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

// The text the window shows that holds `words`, in its snackbar or in a label of the page or of a
// dialog; empty when none does.
QString textHolding(const PageDriver& screen, const QString& words)
{
    // Looks for a part of the text, for pages that put their own words around a message. The
    // social-case page, for one, shows "Erreur lors de la suppression: " before the server's
    // words. The snackbar is asked first, then the labels, and the whole text found is returned.
    if (screen.snackbars() && screen.snackbars()->currentMessage().contains(words))
        return screen.snackbars()->currentMessage();
    for (QLabel* label : screen.findAll<QLabel>())
        if (label->isVisible() && label->text().contains(words))
            return label->text();
    return QString();
}

// A refusal that gives its words only as `error`, as some scripts word theirs.
const QByteArray kRefusedWithAnError = R"({"success":false,"error":"Refusé par le serveur"})";
// Must stay equal to the `error` text in both refusal bodies, since the tests send one and look
// for the other.
const QString kRefusalWords = QStringLiteral("Refusé par le serveur");
// A refusal with its `error` alone, no `success` beside it: a refusal all the same.
const QByteArray kErrorAlone = R"({"error":"Refusé par le serveur"})";

// Opens the delete of the first row that offers one, as a click on its bin would.
bool openFirstDelete(PageDriver& screen, const QString& bin)
{
    // On such a page the delete is an entry in the row's menu. Its action is triggered directly,
    // without opening the menu, which would otherwise wait for input. The menu is expected to hold
    // a deleteAction.
    if (bin == QLatin1String("rowMenu")) {
        auto* menu = screen.find<QToolButton>(bin);
        if (!menu)
            return false;
        menu->menu()->findChild<QAction*>(QStringLiteral("deleteAction"))->trigger();
        return true;
    }
    // Skips bins that are hidden or disabled. The result tells whether a click was made, so a
    // caller can repeat the call inside QTRY_VERIFY: false means that nothing was pressed and
    // trying again does no harm, and the first true ends the loop after a single click.
    for (QAbstractButton* button : screen.findAll<QAbstractButton>(bin)) {
        if (button->isVisibleTo(screen.window()) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

// The confirming button of the question asked before a deletion.
QAbstractButton* confirmingButton(const PageDriver& screen)
{
    // With no dialog open the answer is null, so the callers can poll until the question appears.
    if (!screen.dialog())
        return nullptr;
    // The dialogs do not share one name for this button, so two object names and the label
    // "Supprimer" are accepted. Searching only inside the dialog matters: on some pages the bins
    // in the rows are called supprimerButton as well.
    for (QAbstractButton* button : screen.dialog()->findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (button->isVisible() &&
            (name == QLatin1String("confirmerSuppression") || name == QLatin1String("supprimerButton") ||
             button->text() == QLatin1String("Supprimer")))
            return button;
    }
    return nullptr;
}

// Types `text` into the field called `name` of the open dialog, in place of what it held.
void typeInto(const PageDriver& screen, const QString& name, const QString& text)
{
    // The name may belong to the line edit itself or to a widget that contains one, so both are
    // tried. A failed check returns from this helper only; the test that called it goes on unless
    // it asks whether it has failed.
    QWidget* field = screen.dialog() ? screen.dialog()->findChild<QWidget*>(name) : nullptr;
    QVERIFY2(field, qPrintable(name));
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        edit = field->findChild<QLineEdit*>();
    QVERIFY2(edit, qPrintable(name));
    // A form that edits an existing record opens with its old values, and typing would otherwise
    // add to them.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Opens the page's form with `add` once the page has loaded, and fills it: `fields` holds pairs of a
// field's name and its text.
void openFilledForm(TestEnv& env, PageDriver& screen, const QString& add, const QStringList& fields)
{
    // The page must have finished loading before the form is opened, or its own list reads could
    // fall into the counts taken later. As in typeInto, a failed check ends only this helper, so
    // callers test currentTestFailed() afterwards.
    QVERIFY(env.waitUntilQuiet());
    PageDriver::settle();
    screen.click(add);
    QTRY_VERIFY(screen.dialog());
    PageDriver::settle();
    // Takes two entries at a time: {"libelleField", "Loyer"} gives one round with i = 0. A name
    // left at the end without a text is ignored, because i + 1 must still be inside the list.
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        // Multi-line fields are tried first and have their text set in one go. What is neither
        // kind goes to typeInto, which types key by key as a user would.
        if (auto* area = screen.dialog()->findChild<shared::TextAreaField*>(fields.at(i)))
            area->setText(fields.at(i + 1));
        else if (auto* edit = screen.dialog()->findChild<QPlainTextEdit*>(fields.at(i)))
            edit->setPlainText(fields.at(i + 1));
        else
            typeInto(screen, fields.at(i), fields.at(i + 1));
    }
}

} // namespace

// A server that takes a request and never answers: the request ends as a lost connection would, and
// the page says so. Each reply below is held, so the time-out is the only way the request can end.
class TimeoutsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // Loads the list once, lets the refresh time out, then recovers with the retry button. The
    // first load must be over before the script is held, or it would be the one to time out and
    // there would be no refresh to test.
    void heldListShowsItsFailureAndRetries()
    {
        TestEnv env;
        env.signIn(kBethelChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, kOneTithe));
        TithesScreen screen;
        QTRY_COMPARE(screen.page->records().size(), 1);
        env.holdUntilTimeOut(kTithesList);
        screen.click(QStringLiteral("refreshButton"));
        // The wait is raised to 10 seconds because the request must first run into its time-out;
        // the macro's usual 5 seconds could be too short.
        QTRY_VERIFY_WITH_TIMEOUT(screen.view()->currentWidget() == screen.view()->failureView(), 10000);
        QCOMPARE(screen.error(), QStringLiteral("Erreur réseau. Veuillez vérifier votre connexion."));
        QPushButton* retry = screen.view()->retryButton();
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Réessayer"));

        // Queued before the click, so that the retry gets one record again and the view can leave
        // its failure state.
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, kOneTithe));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(screen.page->records().size(), 1);
        QVERIFY(screen.view()->currentWidget() != screen.view()->failureView());
    }

    // A save that gets no answer must leave the form open, ready for another try and with the
    // input unchanged. The same form is watched from start to end through one pointer.
    void heldSaveKeepsTheDialogAndItsInput()
    {
        TestEnv env;
        env.signIn(kBethelChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, "[]"));
        TithesScreen screen;
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::EnregistrementDimesOffrandesContent>());
        auto* form = screen.find<finances::EnregistrementDimesOffrandesContent>();
        PageDriver::settle();
        form->setDate(QDate(2024, 3, 10));
        // The texts are read back from the fields instead of being assumed, because a field may
        // show a value in another form than it was typed. They are what the fields must still show
        // after the time-out.
        const QString date = form->dateField()->text();
        QTest::keyClicks(form->dimesField()->edit(), QStringLiteral("150000"));
        QTest::keyClicks(form->offrandesField()->edit(), QStringLiteral("2500"));
        const QString dimes = form->dimesField()->text();
        const QString offrandes = form->offrandesField()->text();
        env.holdUntilTimeOut(kTithesSave);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // Checked straight after the click, with no wait: the button has to be busy before control
        // returns to the event loop.
        QVERIFY(form->saveButton()->isBusy());
        QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        // One request exactly: a write whose outcome is unknown must not be sent again without the
        // user asking.
        QCOMPARE(env.requestCount(kTithesSave), 1);
        QVERIFY(!form->saveButton()->isBusy());
        // The pointer is compared as well, so a form that was closed and built anew would fail
        // even with the same values in it.
        QCOMPARE(screen.find<finances::EnregistrementDimesOffrandesContent>(), form);
        QVERIFY(screen.dialog());
        QCOMPARE(form->dateField()->text(), date);
        QCOMPARE(form->dimesField()->text(), dimes);
        QCOMPARE(form->offrandesField()->text(), offrandes);
        // Guards the comparisons above: had the fields been empty from the start, before and after
        // would be equal and prove nothing.
        QVERIFY(!dimes.isEmpty() && !offrandes.isEmpty() && !date.isEmpty());
    }

    // A save that timed out may have been stored all the same: the form says so and asks to check
    // the list before trying again, and the list is read again when the form closes.
    void timedOutTitheSaveMayHaveBeenSaved()
    {
        TestEnv env;
        env.signIn(kBethelChurch, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kTithesList, ScriptedReply::respond(200, "[]"));
        TithesScreen screen;
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        QTRY_VERIFY(screen.find<finances::EnregistrementDimesOffrandesContent>());
        auto* form = screen.find<finances::EnregistrementDimesOffrandesContent>();
        PageDriver::settle();
        form->setDate(QDate(2024, 3, 10));
        QTest::keyClicks(form->dimesField()->edit(), QStringLiteral("150000"));
        QTest::keyClicks(form->offrandesField()->edit(), QStringLiteral("2500"));
        env.holdUntilTimeOut(kTithesSave);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY(screen.waitForSnackbar(core::timedOutWriteText(), 10000));
        QVERIFY(screen.dialog());
        // Counted after the time-out and before the form closes, so the one extra read expected
        // below is the one that closing sets off.
        const int listReads = env.requestCount(kTithesList);
        screen.leave(QStringLiteral("annulerButton"));
        QTRY_VERIFY(!screen.dialog());
        QTRY_COMPARE(env.requestCount(kTithesList), listReads + 1);
    }

    // The same steps run for both administrations; the row decides the page, the list script and
    // the save script.
    void timedOutSocialCaseSaveMayHaveBeenSaved_data()
    {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("save");
        QTest::newRow("local church") << QStringLiteral("ULMARO") << QStringLiteral("liste_cas_sociaux.php")
                                      << QStringLiteral("saisie_cas_social.php");
        QTest::newRow("youth") << QStringLiteral("YULMARO")
                               << QStringLiteral("YULMARO/liste_cas_sociauxYULMARO.php")
                               << QStringLiteral("YULMARO/saisie_cas_socialYULMARO.php");
    }

    void timedOutSocialCaseSaveMayHaveBeenSaved()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, save);
        TestEnv env;
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        // The two pages are different classes, and the conditional operator needs one common type,
        // hence the casts to QWidget.
        QWidget* page = admin == QLatin1String("ULMARO")
                            ? static_cast<QWidget*>(new finances::ListeCasSocialDovuduzScreen)
                            : static_cast<QWidget*>(new youth::ListeCasSocialDovuduzScreenYULMARO);
        PageDriver screen(std::make_unique<app::MainWindow>(page));
        QVERIFY(env.waitUntilQuiet());
        screen.click(QStringLiteral("ajouterButton"));
        // One pointer of the shared type serves both rows, so each page has to open a dialog of
        // this type or one derived from it.
        shared::SocialCaseEntryDialog* entry = nullptr;
        QTRY_VERIFY((entry = screen.find<shared::SocialCaseEntryDialog>()) != nullptr);
        PageDriver::settle(); // the entry reads the session church
        QTest::keyClicks(screen.find<core::ui::OutlinedField>(QStringLiteral("personneField"))->edit(),
                         QStringLiteral("Ama"));
        screen.find<core::ui::OutlinedField>(QStringLiteral("valeurField"))->setText(QStringLiteral("150"));
        entry->findChild<shared::TextAreaField*>()->setText(QStringLiteral("Vivres"));
        env.holdUntilTimeOut(save);
        screen.click(QStringLiteral("ajouterCasButton"));
        // The dialog stays busy until the held request times out, so this wait, too, gets 10
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!entry->isBusy(), 10000);
        // This form tells the outcome in its own message, so the dialog is asked and not the
        // snackbar.
        QCOMPARE(entry->message(), core::timedOutWriteText());
        QCOMPARE(env.requestCount(save), 1);
        QVERIFY(screen.dialog());
        const int listReads = env.requestCount(list);
        screen.leave(QStringLiteral("quitterButton"));
        QTRY_VERIFY(!screen.dialog());
        // Closing by "quitter" after a doubtful save must read the list exactly once more, so that
        // a case that was stored after all shows up.
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
    }

    // A delete that timed out may have been carried out all the same: the page says so and asks to
    // check the list before trying again, and the list is read again at once.
    void timedOutDeleteMayHaveBeenDone_data()
    {
        // refusedDeleteShowsItsWords_data calls this function as well, so a row added here runs in
        // both tests. The tag must be a name writingPage knows, and `bin` is the object name of
        // the delete button in a row.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("bin");
        const auto row = [](const char* page, const char* admin, const char* list, const char* remove,
                            const char* bin) {
            QTest::newRow(page) << QString::fromLatin1(admin) << QString::fromLatin1(list)
                                << QString::fromLatin1(remove) << QString::fromLatin1(bin);
        };
        row("youth activities", "YULMARO", "YULMARO/lister_activites_jeunesse.php",
            "YULMARO/supprimer_activite_jeunesse.php", "deleteActivity");
        row("youth programmes", "YULMARO", "YULMARO/lister_programmes.php", "YULMARO/supprimer_programme.php",
            "deleteProgramme");
        row("attendance sheets", "YULMARO", "YULMARO/lister_fiches_presence.php",
            "YULMARO/supprimer_fiche_presence.php", "deleteSheet");
        row("youth groups", "YULMARO", "YULMARO/liste_des_groupes.php", "YULMARO/supprimeGroupe.php",
            "deleteGroup");
        row("youths by group", "YULMARO", "YULMARO/liste_jeunes_par_groupe.php",
            "YULMARO/supprimer_jeune_du_groupe.php", "removeMember");
        // "rowMenu" is no bin but the button of a row's menu; openFirstDelete treats this name
        // apart.
        row("youth register", "YULMARO", "YULMARO/Liste_jeunes.php", "YULMARO/Supprimer_jeune.php",
            "rowMenu");
        row("dues", "YULMARO", "YULMARO/lister_cotisations_yulmaro.php", "YULMARO/supprimer_cotisation.php",
            "deleteCotisation");
        row("due types", "YULMARO", "YULMARO/lister_types_cotisationYULMARO.php",
            "YULMARO/supprimer_type_cotisationYULMARO.php", "deleteType");
        row("youth bureau", "YULMARO", "YULMARO/liste_des_membre_bureau.php", "YULMARO/supprimeBureau.php",
            "supprimerButton");

        row("youth expense types", "YULMARO", "YULMARO/lister_type_depenseYULMARO.php",
            "YULMARO/supprimer_type_depenseYULMARO.php", "supprimerType");
        row("local expense types", "ULMARO", "lister_type_depense.php", "supprimer_type_depense.php",
            "supprimerType");
        row("youth social cases", "YULMARO", "YULMARO/liste_cas_sociauxYULMARO.php",
            "YULMARO/supprimeCasSociauxYULMARO.php", "supprimerCas");
        row("local social cases", "ULMARO", "liste_cas_sociaux.php", "supprimeCasSociaux.php",
            "supprimerCas");
        row("youth meetings", "YULMARO", "YULMARO/listeReunionsYULMARO.php",
            "YULMARO/supprimerReunionYULMARO.php", "supprimerReunionButton");
        row("local meetings", "ULMARO", "listeReunions.php", "supprimerReunion.php",
            "supprimerReunionButton");
        row("tithes", "ULMARO", "liste_dimes_offrandes.php", "supprimer_dime_offrande.php", "deleteButton");
        row("donations", "ULMARO", "lister_dons.php", "supprimer_don.php", "deleteButton");
    }

    // Confirms the delete of the first row on each page while its script is held, then expects the
    // deletion's own time-out text and a fresh read of the list.
    void timedOutDeleteMayHaveBeenDone()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, remove);
        QFETCH(QString, bin);
        // Nothing is seeded or scripted for the list, so the environment created with `true` must
        // itself supply each page with at least one row to delete.
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        // The rows may appear a little after the reply, so the search is repeated until one bin
        // has been pressed.
        QTRY_VERIFY(openFirstDelete(screen, bin));
        QTRY_VERIFY(confirmingButton(screen));
        // Taken while the question is still open, so that it holds the reads of the first load and
        // none set off by the delete.
        const int listReads = env.requestCount(list);
        env.holdUntilTimeOut(remove);
        confirmingButton(screen)->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsText(screen, core::timedOutDeleteText()), 10000);
        QCOMPARE(env.requestCount(remove), 1);
        // Asks for more reads, not for exactly one more, so a page that reads its list twice after
        // a delete passes as well.
        QTRY_VERIFY(env.requestCount(list) > listReads);
    }

    // A save that timed out keeps its form, which says it may have been stored; the list is read
    // again once the form closes, however it closes.
    void timedOutSaveMayHaveBeenSaved_data()
    {
        // refusedSaveShowsItsWords_data starts from these rows too, so a new row must suit both a
        // held save and a refused one. `fields` is handed to openFilledForm, which expects pairs.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QStringList>("fields"); // name, text, name, text...
        QTest::addColumn<QString>("saveButton");
        QTest::addColumn<QString>("closeButton"); // none: the dialog is dismissed
        QTest::newRow("youth groups")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/liste_des_groupes.php")
            << QStringLiteral("YULMARO/creation_groupe.php") << QStringLiteral("addGroupButton")
            << QStringList{QStringLiteral("nomGroupeField"), QStringLiteral("EBENEZER")}
            << QStringLiteral("saveButton") << QStringLiteral("cancelButton");
        QTest::newRow("youth expense types")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/lister_type_depenseYULMARO.php")
            << QStringLiteral("YULMARO/ajouter_type_depenseYULMARO.php") << QStringLiteral("addTypeFab")
            << QStringList{QStringLiteral("libelleField"), QStringLiteral("Loyer")}
            << QStringLiteral("enregistrerButton") << QStringLiteral("annulerButton");
        // The empty last column makes the test end this dialog through finish() and not through a
        // button.
        QTest::newRow("local expense types")
            << QStringLiteral("ULMARO") << QStringLiteral("lister_type_depense.php")
            << QStringLiteral("ajouter_type_depense.php") << QStringLiteral("addTypeFab")
            << QStringList{QStringLiteral("libelleField"), QStringLiteral("Loyer")}
            << QStringLiteral("enregistrerButton") << QString();
        // Here "add" is the button that edits a member, so the form opens on an existing record
        // and the new post replaces the one it held.
        QTest::newRow("local committee member edit")
            << QStringLiteral("ULMARO") << QStringLiteral("liste_des_membre_comite.php")
            << QStringLiteral("modifComitelocal.php") << QStringLiteral("modifierButton")
            << QStringList{QStringLiteral("posteField"), QStringLiteral("Tresorier")}
            << QStringLiteral("enregistrerButton") << QStringLiteral("fermerButton");
    }

    // Saves while the script is held, checks that the same form is still open with the doubtful
    // outcome told, then closes it and expects exactly one more read of the list.
    void timedOutSaveMayHaveBeenSaved()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, save);
        QFETCH(QString, add);
        QFETCH(QStringList, fields);
        QFETCH(QString, saveButton);
        QFETCH(QString, closeButton);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        openFilledForm(env, screen, add, fields);
        // A check that fails inside openFilledForm returns from that helper only. Without this
        // test the code below would go on with a dialog that may not exist.
        if (QTest::currentTestFailed())
            return;
        // Kept so that the dialog open after the time-out can be compared with this one: it must
        // be the same object, not a second form.
        core::ui::OverlayDialog* form = screen.dialog();
        env.holdUntilTimeOut(save);
        QTest::mouseClick(form->findChild<QAbstractButton*>(saveButton), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(showsText(screen, core::timedOutWriteText()), 10000);
        QCOMPARE(env.requestCount(save), 1);
        QCOMPARE(screen.dialog(), form);
        // Lets any request still under way finish before counting, so that the difference at the
        // end comes from closing the form alone.
        QVERIFY(env.waitUntilQuiet());
        const int listReads = env.requestCount(list);
        // Both ways of closing must lead to the same read: the form's own button when the row
        // names one, otherwise finish() called on the dialog.
        if (closeButton.isEmpty())
            form->finish();
        else
            PageDriver::leave(form->findChild<QAbstractButton*>(closeButton));
        QTRY_VERIFY(!screen.dialog());
        QTRY_COMPARE(env.requestCount(list), listReads + 1);
    }

    // A list read that timed out says so: the line works, the server was slow to answer.
    void timedOutListReadSaysSo_data()
    {
        // Two columns are enough, as these tests press nothing: the page reads its list by itself
        // when it is shown.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::newRow("members") << QStringLiteral("ULMARO") << QStringLiteral("listeFideles.php");
        QTest::newRow("local committee member edit")
            << QStringLiteral("ULMARO") << QStringLiteral("liste_des_membre_comite.php");
        QTest::newRow("committee summaries")
            << QStringLiteral("ULMARO") << QStringLiteral("listeResume_desCulteDovuduz.php");
        QTest::newRow("committee programmes")
            << QStringLiteral("ULMARO") << QStringLiteral("afficheProgrammeCulte.php");
        QTest::newRow("youth activities")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/lister_activites_jeunesse.php");
        QTest::newRow("attendance sheets")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/lister_fiches_presence.php");
        QTest::newRow("youth register")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/Liste_jeunes.php");
    }

    // Only the first read of each page is tested, so everything is in place before the page is
    // built, and the text is looked for wherever the page chooses to show it.
    void timedOutListReadSaysSo()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        // Has to come before the window is built, because the page starts reading its list unasked
        // and would otherwise get a normal answer.
        env.holdUntilTimeOut(list);
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        // A part of a text is enough, so a page may put words of its own around the time-out
        // message.
        QTRY_VERIFY_WITH_TIMEOUT(!textHolding(screen, core::timedOutText()).isEmpty(), 10000);
        // These two fragments belong to messages that blame the connection. Neither may be on
        // screen, since a slow answer says nothing against the line.
        QVERIFY(textHolding(screen, QStringLiteral("connexion est inactive")).isEmpty());
        QVERIFY(textHolding(screen, QStringLiteral("se connecter au serveur")).isEmpty());
        // A single request shows that the page waits for the user and does not try again by itself
        // after a time-out.
        QCOMPARE(env.requestCount(list), 1);
    }

    // An expense delete that timed out says that the deletion, not a save, may have been done, and
    // the list is read again at once.
    void timedOutExpenseDeleteMayHaveBeenDone_data()
    {
        // The expense pages have a test of their own because it reaches their delete buttons
        // through the page object, so no column names a bin.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("remove");
        QTest::newRow("local expenses") << QStringLiteral("ULMARO") << QStringLiteral("lister_depenses.php")
                                        << QStringLiteral("supprimer_depense.php");
        QTest::newRow("youth expenses")
            << QStringLiteral("YULMARO") << QStringLiteral("YULMARO/lister_depensesYULMARO.php")
            << QStringLiteral("YULMARO/supprimer_depenseYULMARO.php");
    }

    // Uses one scripted expense instead of the environment's own rows, so the test knows that
    // there is exactly one delete button to press.
    void timedOutExpenseDeleteMayHaveBeenDone()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, remove);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        // One body serves both rows, so the id is given under two keys, idDepense and ID_DEPENSE.
        // The raw strings stand side by side and are joined by the compiler into a single JSON
        // text.
        env.server().scriptNext(
            list,
            ScriptedReply::respond(200, R"({"success":true,"depenses":[{"idDepense":7,"ID_DEPENSE":7,)"
                                        R"("montant":300,"date_depense":"2024-03-01","commentaire":"Eau",)"
                                        R"("type_depense":"Eau"}],"total_depenses":300})"));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        // Both expense pages are found as this shared type, which gives access to their records
        // and to the delete buttons on show.
        auto* page = screen.find<shared::ExpenseListPage>();
        QVERIFY(page);
        QTRY_COMPARE(page->depenses().size(), 1);
        // Waited for apart from the records, as the buttons may be put into the table a little
        // later than the data arrives.
        QTRY_COMPARE(page->shownDeleteButtons().size(), 1);
        PageDriver::settle();
        page->shownDeleteButtons().first()->click();
        QTRY_VERIFY(confirmingButton(screen));
        const int listReads = env.requestCount(list);
        env.holdUntilTimeOut(remove);
        confirmingButton(screen)->click();
        QTRY_VERIFY_WITH_TIMEOUT(showsText(screen, core::timedOutDeleteText()), 10000);
        QCOMPARE(env.requestCount(remove), 1);
        // The scripted expense was for the first read; what counts here is only that the page
        // asked again, not what it got.
        QTRY_VERIFY(env.requestCount(list) > listReads);
    }

    // A delete whose line broke once it had gone out may have been carried out: the page says so and
    // reads the list again, as after a time-out; a delete posted and one sent as a GET.
    void droppedDeleteMayHaveBeenDone_data()
    {
        // The steps are those of timedOutDeleteMayHaveBeenDone, but the connection is dropped
        // instead of held, and two pages stand for the two ways of sending a delete.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("bin");
        QTest::newRow("tithes") << QStringLiteral("ULMARO") << QStringLiteral("liste_dimes_offrandes.php")
                                << QStringLiteral("supprimer_dime_offrande.php")
                                << QStringLiteral("deleteButton");
        QTest::newRow("dues") << QStringLiteral("YULMARO")
                              << QStringLiteral("YULMARO/lister_cotisations_yulmaro.php")
                              << QStringLiteral("YULMARO/supprimer_cotisation.php")
                              << QStringLiteral("deleteCotisation");
    }

    void droppedDeleteMayHaveBeenDone()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(QString, remove);
        QFETCH(QString, bin);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QTRY_VERIFY(openFirstDelete(screen, bin));
        QTRY_VERIFY(confirmingButton(screen));
        const int listReads = env.requestCount(list);
        // Cuts the connection after the request has been received, so the page gets an error at
        // once and not after a time-out. The request still counts, as the check for one request
        // below shows.
        env.server().scriptNext(remove, ScriptedReply::drop());
        confirmingButton(screen)->click();
        // The words differ from those after a time-out, which keeps the two causes apart although
        // the page reacts the same way to both.
        QTRY_VERIFY_WITH_TIMEOUT(showsText(screen, core::droppedDeleteText()), 10000);
        QCOMPARE(env.requestCount(remove), 1);
        QTRY_VERIFY(env.requestCount(list) > listReads);
    }

    // A list read refused by an `error` alone shows its words in its failure view, never the page's
    // general text nor a lost connection.
    void refusedListReadShowsItsWords_data()
    {
        // Every row expects the retry button at present; the column lets a page without one be
        // listed as well. The lambda takes its arguments in the order tag, administration, list
        // script, retry.
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("retry"); // the failure view offers "Réessayer"
        const auto row = [](const char* page, const char* admin, const char* list, bool retry) {
            QTest::newRow(page) << QString::fromLatin1(admin) << QString::fromLatin1(list) << retry;
        };
        row("local expenses", "ULMARO", "lister_depenses.php", true);
        row("youth expenses", "YULMARO", "YULMARO/lister_depensesYULMARO.php", true);
        row("local expense types", "ULMARO", "lister_type_depense.php", true);
        row("youth expense types", "YULMARO", "YULMARO/lister_type_depenseYULMARO.php", true);
        row("youth activities", "YULMARO", "YULMARO/lister_activites_jeunesse.php", true);
        row("attendance sheets", "YULMARO", "YULMARO/lister_fiches_presence.php", true);
        row("youth programmes", "YULMARO", "YULMARO/lister_programmes.php", true);
        row("cells", "ULMARO", "lister_cellules.php", true);
        // A list whose answer is a bare list tells a refusal in its place all the same.
        row("members", "ULMARO", "listeFideles.php", true);
        row("local social cases", "ULMARO", "liste_cas_sociaux.php", true);
        row("youth social cases", "YULMARO", "YULMARO/liste_cas_sociauxYULMARO.php", true);
        row("local meetings", "ULMARO", "listeReunions.php", true);
        row("youth meetings", "YULMARO", "YULMARO/listeReunionsYULMARO.php", true);
        row("tithes", "ULMARO", "liste_dimes_offrandes.php", true);
        row("committee summaries", "ULMARO", "listeResume_desCulteDovuduz.php", true);
        row("committee programmes", "ULMARO", "afficheProgrammeCulte.php", true);
        row("local committee member edit", "ULMARO", "liste_des_membre_comite.php", true);
        row("youth bureau", "YULMARO", "YULMARO/liste_des_membre_bureau.php", true);
        row("local announcements", "ULMARO", "listePublication.php", true);
        row("youth announcements", "YULMARO", "YULMARO/listePublicationYULMARO.php", true);
    }

    // Answers the very first read with a refusal, so the page has no earlier list to fall back on
    // and must show its failure view.
    void refusedListReadShowsItsWords()
    {
        QFETCH(QString, admin);
        QFETCH(QString, list);
        QFETCH(bool, retry);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        // The status is 200 and there is no success flag, so a page that looks only at the status,
        // or only for a false success, would miss the refusal. Queued before the page exists
        // because the page reads at once.
        env.server().scriptNext(list, ScriptedReply::respond(200, kErrorAlone));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        QTRY_VERIFY2(!textHolding(screen, kRefusalWords).isEmpty(), qPrintable(screen.snackbar()));
        QCOMPARE(env.requestCount(list), 1);
        // The server did answer, so a text about not reaching it would be wrong even beside the
        // right words.
        QVERIFY(textHolding(screen, QStringLiteral("se connecter au serveur")).isEmpty());
        // Goes through all visible buttons of the window by their label, so the test does not
        // depend on how each page names its retry button. `contains` lets a label carry more than
        // that word.
        bool retryShown = false;
        for (QAbstractButton* button : screen.findAll<QAbstractButton>())
            retryShown =
                retryShown || (button->isVisible() && button->text().contains(QStringLiteral("Réessayer")));
        QCOMPARE(retryShown, retry);
    }

    // A refusal in the words of its `error` alone is told in those words on every page that writes,
    // never as a text that stops at its colon or as the page's general text.
    void refusedDeleteShowsItsWords_data()
    {
        // Reuses the columns and rows of the time-out test and adds two pages that are not listed
        // there. Because the columns are shared, the added rows must fill all four, including
        // `list`, which this test does not read.
        timedOutDeleteMayHaveBeenDone_data();
        QTest::newRow("local committee member edit")
            << QStringLiteral("ULMARO") << QStringLiteral("liste_des_membre_comite.php")
            << QStringLiteral("supprimeComite.php") << QStringLiteral("supprimerButton");
        QTest::newRow("members") << QStringLiteral("ULMARO") << QStringLiteral("listeFideles.php")
                                 << QStringLiteral("supprimeFidele.php") << QStringLiteral("deleteButton");
    }

    // Confirms a delete that the server answers with success false and an `error`, and expects the
    // server's own words on the page.
    void refusedDeleteShowsItsWords()
    {
        QFETCH(QString, admin);
        QFETCH(QString, remove);
        QFETCH(QString, bin);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QTRY_VERIFY(openFirstDelete(screen, bin));
        QTRY_VERIFY(confirmingButton(screen));
        // Queued after the question is open and before it is confirmed, so no earlier request can
        // use up the refusal.
        env.server().scriptNext(remove, ScriptedReply::respond(200, kRefusedWithAnError));
        confirmingButton(screen)->click();
        // Looks for the words as part of a text, since some pages put their own beginning before
        // them. If nothing is found, the failure prints the current snackbar to show what the page
        // said instead.
        QTRY_VERIFY2(!textHolding(screen, kRefusalWords).isEmpty(), qPrintable(screen.snackbar()));
        QCOMPARE(env.requestCount(remove), 1);
    }

    void refusedSaveShowsItsWords_data()
    {
        // Adds two forms to the rows of the time-out test. The shared columns must all be filled,
        // so `list` and `closeButton` are given although this test reads neither.
        timedOutSaveMayHaveBeenSaved_data();
        // The three pairs cover a line field for the person, one for the value and a multi-line
        // summary, so this row passes through more than one branch of openFilledForm.
        QTest::newRow("local social cases")
            << QStringLiteral("ULMARO") << QStringLiteral("liste_cas_sociaux.php")
            << QStringLiteral("saisie_cas_social.php") << QStringLiteral("ajouterButton")
            << QStringList{QStringLiteral("personneField"), QStringLiteral("Ama"),
                           QStringLiteral("valeurField"),   QStringLiteral("150"),
                           QStringLiteral("resumeField"),   QStringLiteral("Vivres")}
            << QStringLiteral("ajouterCasButton") << QStringLiteral("quitterButton");
        QTest::newRow("tithes") << QStringLiteral("ULMARO") << kTithesList << kTithesSave
                                << QStringLiteral("ajouterButton")
                                << QStringList{QStringLiteral("dimesField"), QStringLiteral("150000"),
                                               QStringLiteral("offrandesField"), QStringLiteral("2500")}
                                << QStringLiteral("saveButton") << QStringLiteral("annulerButton");
    }

    // Fills the form, has the save refused by its `error` alone among the words, and checks that
    // the form stays open so that the user can correct and send it again.
    void refusedSaveShowsItsWords()
    {
        QFETCH(QString, admin);
        QFETCH(QString, save);
        QFETCH(QString, add);
        QFETCH(QStringList, fields);
        QFETCH(QString, saveButton);
        TestEnv env(true);
        env.signIn(kBethelChurch, admin, QStringLiteral("1"));
        PageDriver screen(
            std::make_unique<app::MainWindow>(writingPage(QString::fromLatin1(QTest::currentDataTag()))));
        openFilledForm(env, screen, add, fields);
        // Stops here when the form could not be opened or filled; the lines below use the open
        // dialog without checking for it.
        if (QTest::currentTestFailed())
            return;
        // Only the tithes row opens this form, and its date cannot be given as a name and text
        // pair, so it is set through the form. On other rows the search gives null and nothing
        // happens.
        if (auto* tithe = screen.find<finances::EnregistrementDimesOffrandesContent>())
            tithe->setDate(QDate(2024, 3, 10));
        env.server().scriptNext(save, ScriptedReply::respond(200, kRefusedWithAnError));
        QTest::mouseClick(screen.dialog()->findChild<QAbstractButton*>(saveButton), Qt::LeftButton);
        QTRY_VERIFY2(!textHolding(screen, kRefusalWords).isEmpty(), qPrintable(screen.snackbar()));
        QCOMPARE(env.requestCount(save), 1);
        // A refusal is no reason to close: the form must still be there together with the server's
        // words.
        QVERIFY(screen.dialog());
    }
};

// Gives these tests their own main(), so they build into a program apart from any other test file
// that has one.
QTEST_MAIN(TimeoutsTest)
#include "tst_timeouts.moc"
