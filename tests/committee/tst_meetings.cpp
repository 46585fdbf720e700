/*
 * Drives the meetings list page and its entry form inside a real main window against a local test
 * server, and checks both what the widgets show and what was sent. A page test builds a TestEnv,
 * signs in where a church is needed and scripts the replies it cares about before it constructs a
 * ReunionsScreen, because the page asks for its list by itself. The form is then opened from the
 * list, filled and saved through its widgets, which are found by object name. Outcomes are read
 * from the snackbars, the page's records and the requests the server recorded. The environment and
 * window are built anew inside each test that needs them, so only the application prepared at the
 * start is shared.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/EnregistrerReunionPage.h"
#include "committee/ListeReunionsDovuduzScreen.h"
#include "committee/ReunionApi.h"
#include "committee/ReunionCard.h"

#include "core/backend/Errors.h"
#include "core/ui/AlertCard.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/TimePicker.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

using committee::ListeReunionsDovuduzScreen;
using committee::Reunion;
using standin::ScriptedReply;

namespace {

// The accent and the blanks matter: the name is compared as UTF-8 bytes in a form part and goes
// percent-encoded into a query, so a wrong encoding shows up.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// The script names serve both as keys for scripting and counting requests and as paths appended to
// the server's root URL, so they carry no leading slash.
const QString kListe = QStringLiteral("listeReunions.php");
const QString kEnregistrer = QStringLiteral("enregistrer_reunion.php");
// It begins with the PDF marker, which the server's check needs, and is compared byte for byte
// after the upload and again after the download.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");

// Five meetings: a plain day, a day with a time, one without a date, one whose date is no date, and
// the day after.
QByteArray meetingsReply()
{
    // The types are mixed on purpose: the id comes as a number, as text and not at all, the count
    // as 12, "7" and "douze". The list test expects five meetings from this, so a loose number
    // must not cost a row.
    return QByteArray(
        R"([{"ID_REUNION":1,"date_reunion":"2024-03-05","heure_debut":"09:00","heure_fin":"10:00",)"
        R"("ordre_du_jour":"Budget","nombre_participant":12,"fichier_joint":"reunion_2024/pv.pdf","eglise_locale":"B"},)"
        R"({"ID_REUNION":"2","date_reunion":"2024-03-05 18:30:00","ordre_du_jour":"Soir","nombre_participant":"7"},)"
        R"({"ID_REUNION":3,"date_reunion":null,"ordre_du_jour":"Sans date","fichier_joint":""},)"
        R"({"ID_REUNION":4,"date_reunion":"05/03/2024","ordre_du_jour":"Illisible"},)"
        R"({"date_reunion":"2024-03-06","ordre_du_jour":"Sans id","nombre_participant":"douze",)"
        R"("fichier_joint":"https://docs.example.org/a.pdf"}])");
}

// The base class holds the window; page only points at the list page inside it and must not be
// deleted here.
struct ReunionsScreen : PageDriver {
    ListeReunionsDovuduzScreen* page;

    // top() needs the window, and C++ builds the base before the members, so page can be looked up
    // in the initialiser list. The cast gives null if the page on top is of another type.
    ReunionsScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new ListeReunionsDovuduzScreen)),
          page(qobject_cast<ListeReunionsDovuduzScreen*>(top()))
    {
    }
    // Any state but Pending counts, so this says that the load is over, not that rows came. A test
    // that needs rows has to check them as well.
    bool loaded() const { return page->loadState() != ListeReunionsDovuduzScreen::LoadState::Pending; }
    QString title() const { return find<QLabel>(QStringLiteral("reunionsTitle"))->text(); }
    QStringList agendas() const
    {
        QStringList shown;
        // A meeting without an agenda adds a null string instead of being skipped, so the
        // positions match those of shownReunions().
        for (const Reunion& reunion : page->shownReunions())
            shown.append(reunion.ordreDuJour.value_or(QString()));
        return shown;
    }
    QList<committee::ReunionCard*> cards() const { return findAll<committee::ReunionCard>(); }
    committee::ReunionCard* card(const QString& agenda) const
    {
        for (committee::ReunionCard* card : cards())
            if (card->reunion().ordreDuJour == agenda)
                return card;
        return nullptr;
    }
    // Clicks the list's add button, then lets the event loop run until the form has left the
    // Reading state. Callers can fill and save at once, with no outcome that depends on how fast
    // the church was read. Missing ends the wait too, which theFormNeedsAChurch relies on.
    committee::EnregistrerReunionPage* openForm() const
    {
        click(QStringLiteral("ajouterReunionButton"));
        auto* form = find<committee::EnregistrerReunionPage>(QStringLiteral("EnregistrerReunionPage"));
        // Null when the form does not come, or keeps reading its church.
        if (form && !QTest::qWaitFor([form] {
                return form->churchState() != committee::EnregistrerReunionPage::ChurchState::Reading;
            }))
            return nullptr;
        return form;
    }
    // Takes exactly five texts in the order date, start, end, agenda, participants. They are set
    // directly on the fields, so no picker opens and texts that a picker could not produce can be
    // tried.
    static void fill(committee::EnregistrerReunionPage* form, const QStringList& values)
    {
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("dateField"))->setText(values.at(0));
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureDebutField"))->setText(values.at(1));
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureFinField"))->setText(values.at(2));
        form->findChild<QPlainTextEdit*>(QStringLiteral("ordreDuJourField"))->setPlainText(values.at(3));
        form->findChild<core::ui::FilledTextField*>(QStringLiteral("participantsField"))
            ->setText(values.at(4));
    }
    // Reads the fields back in the order fill() takes them, so a test can compare the whole list
    // with what it typed. After a refusal this shows that the form did not tidy the text: "12a,5
    // 3" must still read "12a,5 3".
    static QStringList values(committee::EnregistrerReunionPage* form)
    {
        return {form->findChild<core::ui::FilledTextField*>(QStringLiteral("dateField"))->text(),
                form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureDebutField"))->text(),
                form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureFinField"))->text(),
                form->findChild<QPlainTextEdit*>(QStringLiteral("ordreDuJourField"))->toPlainText(),
                form->findChild<core::ui::FilledTextField*>(QStringLiteral("participantsField"))->text()};
    }
    // click() runs the form's handler before it returns, so a test may check the busy state on the
    // next line. On a disabled button it does nothing.
    static void save(committee::EnregistrerReunionPage* form)
    {
        form->findChild<QPushButton*>(QStringLiteral("enregistrerReunionButton"))->click();
    }
    // Reads the form's own snackbar host, where refusals appear. Messages that follow the closing
    // of the form are awaited through the screen instead.
    static QString formSnackbar(committee::EnregistrerReunionPage* form)
    {
        return form->snackbars()->currentMessage();
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row, so both must be
// renamed together, and each QFETCH must match a column's name and type.
class MeetingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test, when qApp exists but no window has been
    // built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record and the date filter ---

    void readsRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");           // -1: none
        QTest::addColumn<qint64>("participants"); // -1: none
        QTest::newRow("numbers") << QByteArray(R"({"ID_REUNION":7,"nombre_participant":12})") << qint64(7)
                                 << qint64(12);
        QTest::newRow("texts") << QByteArray(R"({"ID_REUNION":"7","nombre_participant":"12"})") << qint64(7)
                               << qint64(12);
        // JSON does not tell 7.0 from 7 as kinds of number, so a real without a fraction must read
        // as the whole number.
        QTest::newRow("whole reals") << QByteArray(R"({"ID_REUNION":7.0,"nombre_participant":12.0})")
                                     << qint64(7) << qint64(12);
        // Text converts as a whole or not at all: "12 personnes" must give no count rather than
        // 12, and neither field may make the record fail.
        QTest::newRow("not numbers") << QByteArray(
                                            R"({"ID_REUNION":"x","nombre_participant":"12 personnes"})")
                                     << qint64(-1) << qint64(-1);
        QTest::newRow("absent") << QByteArray(R"({})") << qint64(-1) << qint64(-1);
    }

    void readsRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(qint64, participants);
        const Reunion reunion = Reunion::fromJson(QJsonDocument::fromJson(json).object());
        // value_or turns "no value" into the -1 of the table. This works because no row holds a
        // real -1.
        QCOMPARE(reunion.id.value_or(-1), id);
        QCOMPARE(reunion.nombreParticipant.value_or(-1), participants);
    }

    // Numbers that cannot be read are let go as absent, but a text field that holds another JSON
    // type throws. Each of the three text fields gets a different wrong type: a number, a boolean
    // and an array.
    void aWronglyTypedTextFailsTheRow()
    {
        for (const char* json :
             {R"({"ordre_du_jour":5})", R"({"eglise_locale":true})", R"({"date_reunion":[]})"})
            QVERIFY_THROWS_EXCEPTION(core::DecodeError,
                                     Reunion::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void cardShowsTheDayAndTheAttachment()
    {
        // A time after the day is dropped and the day is turned round for display. A date that
        // already looks like the output, 05/03/2024, is not recognised as input and gets the same
        // text as no date at all.
        QCOMPARE(committee::ReunionCard::dateText(QStringLiteral("2024-03-05")),
                 QStringLiteral("05/03/2024"));
        QCOMPARE(committee::ReunionCard::dateText(QStringLiteral("2024-03-05 10:00:00")),
                 QStringLiteral("05/03/2024"));
        QCOMPARE(committee::ReunionCard::dateText(QStringLiteral("05/03/2024")),
                 QStringLiteral("Date non spécifiée"));
        QCOMPARE(committee::ReunionCard::dateText(std::nullopt), QStringLiteral("Date non spécifiée"));
        // The folder is cut off for display; a name without a slash stays whole.
        QCOMPARE(committee::attachmentName(QStringLiteral("reunion_2024/pv.pdf")), QStringLiteral("pv.pdf"));
        QCOMPARE(committee::attachmentName(QStringLiteral("pv.pdf")), QStringLiteral("pv.pdf"));
    }

    // --- the list page ---

    // The title counts the meetings shown; the date fields narrow them without a reload.
    void titleAndDateFields()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Scripted before the page exists, since the page sends its list request without being
        // asked. Set later, this reply could miss it.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, meetingsReply()));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        // Quiet traffic alone does not say that the page has taken the reply in, so its state is
        // polled too.
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.page->shownReunions().size(), 5);
        QCOMPARE(screen.title(), QStringLiteral("Réunions (5)"));
        QCOMPARE(screen.cards().size(), 5);

        // A bound leaves the undated meetings out; the same day on both sides keeps that day.
        screen.find<QLineEdit>(QStringLiteral("dateDebutField"))->setText(QStringLiteral("2024-03-05"));
        // Days are compared without their time: the meeting at 18:30 must pass an end bound of the
        // same day. "Budget" and "Soir" stay, while the one of 2024-03-06 falls out.
        screen.find<QLineEdit>(QStringLiteral("dateFinField"))->setText(QStringLiteral("2024-03-05"));
        QCOMPARE(screen.agendas(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Soir")}));
        QCOMPARE(screen.title(), QStringLiteral("Réunions (2)"));
        // The start now lies after the end that is still set, 2024-03-05. That gives an empty list
        // and not an error, and the title drops its count instead of showing a zero.
        screen.find<QLineEdit>(QStringLiteral("dateDebutField"))->setText(QStringLiteral("2024-03-07"));
        QVERIFY(screen.page->shownReunions().isEmpty());
        QCOMPARE(screen.title(), QStringLiteral("Toutes les Réunions"));
        QCOMPARE(screen.shownIn(QStringLiteral("reunionsContent")), QStringLiteral("emptyView"));
        // Clearing both shows every meeting again, without a reload, and takes the clear icons away.
        const auto clearIconShown = [&](const QString& field) {
            for (QAction* action : screen.find<QLineEdit>(field)->actions())
                if (action->toolTip() == QStringLiteral("Effacer"))
                    return action->isVisible();
            return false;
        };
        QVERIFY(clearIconShown(QStringLiteral("dateDebutField")));
        QVERIFY(clearIconShown(QStringLiteral("dateFinField")));
        screen.click(QStringLiteral("effacerFiltresButton"));
        QCOMPARE(screen.page->shownReunions().size(), 5);
        // The one request is the first load: typing two bounds, changing one and clearing them all
        // worked on the records already held.
        QCOMPARE(env.requestCount(kListe), 1);
        QVERIFY(!clearIconShown(QStringLiteral("dateDebutField")));
        QVERIFY(!clearIconShown(QStringLiteral("dateFinField")));
        // isHidden() asks whether the button itself was hidden, whatever the state of its parents.
        QVERIFY(screen.find<QToolButton>(QStringLiteral("effacerFiltresButton"))->isHidden());
    }

    void withoutAChurchNothingIsSent_data()
    {
        QTest::addColumn<QString>("church");
        // A null church makes the test skip the sign-in altogether. The other row signs in with a
        // text that must be treated as no church, although it is not empty.
        QTest::newRow("none") << QString();
        QTest::newRow("placeholder") << QStringLiteral("Non spécifié");
    }
    void withoutAChurchNothingIsSent()
    {
        QFETCH(QString, church);
        TestEnv env;
        if (!church.isNull())
            env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Nom de l'église non disponible. Veuillez vous reconnecter.")));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFFF44336));
        QCOMPARE(env.requestsStarted(), 0);
        // A refresh by hand has a message of its own, and must stop before the network just as the
        // first load does.
        screen.click(QStringLiteral("actualiserReunionsButton"));
        QVERIFY(screen.waitForSnackbar(
            QStringLiteral("Impossible d'actualiser: Nom de l'église non disponible.")));
        QCOMPARE(env.requestsStarted(), 0);
    }

    // --- the entry form ---

    void savesTheMeetingWithItsPdf()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        // The list is not scripted here, so the server answers from its own meetings. Their number
        // is not assumed; only the growth by one is checked later.
        const int before = int(screen.page->reunions().size());
        // The folder is deleted with this object, so it is declared at test level to keep the PDFs
        // in place for both saves.
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("premier.pdf"));
        const QString minutes = folder.filePath(QStringLiteral("pv mars.pdf"));
        for (const QString& path : {first, minutes}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kPdf) == kPdf.size());
        }
        // While this object lives, the form's file choice is answered from nextPath, and an empty
        // nextPath plays the cancelled dialog.
        ScopedFilePicker picker;
        auto* form = screen.openForm();
        QVERIFY(form);
        QCOMPARE(form->churchState(), committee::EnregistrerReunionPage::ChurchState::Ready);
        // A second pick replaces the first; a cancelled one keeps it.
        picker.nextPath = first;
        screen.click(QStringLiteral("choisirPdfButton"));
        QTRY_COMPARE(form->pickedFilePath(), std::optional<QString>(first));
        picker.nextPath = minutes;
        screen.click(QStringLiteral("choisirPdfButton"));
        QTRY_COMPARE(form->pickedFilePath(), std::optional<QString>(minutes));
        picker.nextPath.reset();
        screen.click(QStringLiteral("choisirPdfButton"));
        // A cancelled pick changes nothing that could be waited for. The test therefore waits for
        // the third opening and settles, or the path would be compared before the form had handled
        // the cancel.
        QTRY_COMPARE(picker.opened, 3);
        PageDriver::settle();
        QCOMPARE(form->pickedFilePath(), std::optional<QString>(minutes));
        QCOMPARE(picker.offered, QStringList{QStringLiteral("pdf")});

        // An agenda of blanks counts as filled for the form, and is sent as typed.
        ReunionsScreen::fill(form, {QStringLiteral("2024-03-05"), QStringLiteral("18:30"),
                                    QStringLiteral("09:05"), QStringLiteral("  "), QStringLiteral("12")});
        // The end, 09:05, lies before the start, 18:30, and the form sends it all the same: it
        // does not compare the two times.
        ReunionsScreen::save(form);
        const auto request = env.waitForRequest(kEnregistrer);
        QVERIFY(request);
        // Six text fields come first and the file last. The order is checked because other checks
        // pick parts by position: part 3 is the agenda and part 4 the participants.
        QCOMPARE(request->parts.size(), 7);
        const QStringList names{QStringLiteral("date_reunion"),       QStringLiteral("heure_debut"),
                                QStringLiteral("heure_fin"),          QStringLiteral("ordre_du_jour"),
                                QStringLiteral("nombre_participant"), QStringLiteral("eglise_locale"),
                                QStringLiteral("fichier_joint")};
        const QList<QByteArray> contents{"2024-03-05", "18:30", "09:05", "  ", "12", kBethel.toUtf8(), kPdf};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(request->parts.at(i).name, names.at(i));
            QCOMPARE(request->parts.at(i).content, contents.at(i));
        }
        // The name is sent without its folder and keeps its blank.
        QCOMPARE(request->parts.at(6).fileName, QStringLiteral("pv mars.pdf"));
        QCOMPARE(request->parts.at(6).contentType, QStringLiteral("application/pdf"));
        // The server stores no agenda of blanks: its refusal keeps the form, and an agenda sends again.
        QTRY_COMPARE(ReunionsScreen::formSnackbar(form),
                     QStringLiteral("Veuillez remplir tous les champs obligatoires."));
        QVERIFY(screen.dialog());
        form->findChild<QPlainTextEdit*>(QStringLiteral("ordreDuJourField"))
            ->setPlainText(QStringLiteral("  Bilan  "));
        // Without this the wait below could be met by the first save, whose agenda was still only
        // blanks.
        env.server().clearRequests();
        ReunionsScreen::save(form);
        const auto again = env.waitForRequest(kEnregistrer);
        QVERIFY(again);
        // The blanks around the word are sent too; the form does not trim the agenda.
        QCOMPARE(again->parts.at(3).content, QByteArray("  Bilan  "));

        QVERIFY(screen.waitForSnackbar(QStringLiteral("Nouvelle réunion enregistrée avec succès!")));
        QVERIFY(!screen.dialog());
        // Polled, because the longer list may reach the page after the message is shown.
        QTRY_COMPARE(screen.page->reunions().size(), before + 1);
        // The stand-in stored the PDF under a name of its own and serves it below the meeting folder.
        std::optional<Reunion> saved;
        // The new id is not known here, so the meeting is found by its agenda, blanks included.
        for (const Reunion& reunion : screen.page->reunions())
            if (reunion.ordreDuJour == QStringLiteral("  Bilan  "))
                saved = reunion;
        // QVERIFY leaves the test when it fails, so the optional values read below are known to be
        // set.
        QVERIFY(saved && saved->fichierJoint);
        QVERIFY(saved->fichierJoint->endsWith(QStringLiteral(".pdf")));
        QVERIFY(!saved->fichierJoint->contains(QStringLiteral("mars")));
        QNetworkAccessManager network;
        // The caller has to delete a reply. It is declared after the manager, so it is destroyed
        // first.
        std::unique_ptr<QNetworkReply> served(network.get(QNetworkRequest(
            QUrl(env.server().rootUrl() + QStringLiteral("reunion/") + *saved->fichierJoint))));
        QTRY_VERIFY(served->isFinished());
        QCOMPARE(served->readAll(), kPdf);
    }

    void saveOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // When drop is set, the status and body of the row are not used and the connection is
        // broken instead.
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("saved");
        const QString connection =
            QStringLiteral("Erreur de connexion au serveur. Veuillez vérifier votre connexion.");
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"success":false,"message":"Déjà saisie."})") << false
            << QStringLiteral("Déjà saisie.") << false;
        // Only a JSON true means saved; the text "true" is a refusal. As no message came with it,
        // the form falls back on its general text.
        QTest::newRow("refused without a message")
            << 200 << QByteArray(R"({"success":"true"})") << false
            << QStringLiteral("Erreur lors de l'enregistrement de la réunion.") << false;
        // The body decides, not the HTTP status: a 500 whose body reports success closes the form
        // as saved.
        QTest::newRow("status ignored") << 500 << QByteArray(R"({"success":true})") << false
                                        << QStringLiteral("Réunion enregistrée avec succès!") << true;
        // An answer that cannot be decoded, whether it is no JSON or has a message of the wrong
        // type, is reported as a connection error and not as a refusal.
        QTest::newRow("not json") << 200 << QByteArray("<html>") << false << connection << false;
        QTest::newRow("message not a text")
            << 200 << QByteArray(R"({"success":false,"message":5})") << false << connection << false;
        // The line broke once the save had gone out: it may have been stored.
        QTest::newRow("dropped") << 0 << QByteArray() << true << core::droppedWriteText() << false;
    }

    void saveOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        QFETCH(bool, saved);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        auto* form = screen.openForm();
        QVERIFY(form);
        // A QPointer turns null when its object is destroyed, so the check after the failed save
        // can tell whether the form survived.
        QPointer<committee::EnregistrerReunionPage> guard(form);
        const QStringList typed{QStringLiteral("2024-03-05"), QStringLiteral("09:00"),
                                QStringLiteral("08:00"), QStringLiteral("Budget"), QStringLiteral("12")};
        ReunionsScreen::fill(form, typed);
        // Set before the click, because the save goes out as soon as the button is pressed.
        env.server().scriptNext(kEnregistrer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        ReunionsScreen::save(form);
        // Checked without any wait in between: the reply needs the event loop, so the form must
        // still be busy and its button disabled against a second save.
        QVERIFY(form->isBusy());
        QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("enregistrerReunionButton"))->isEnabled());
        // A successful save closes the form, so the test ends here without touching the form
        // pointer again.
        if (saved) {
            QVERIFY(screen.waitForSnackbar(QStringLiteral("Nouvelle réunion enregistrée avec succès!")));
            QVERIFY(!screen.dialog());
            return;
        }
        QTRY_COMPARE(ReunionsScreen::formSnackbar(form), shown);
        // The form stays open with what was typed, ready to send the same again.
        QVERIFY(guard && screen.dialog());
        QVERIFY(!form->isBusy());
        QCOMPARE(ReunionsScreen::values(form), typed);
        // Clearing the record makes sure that the wait below is met by the second save and not by
        // the first.
        env.server().clearRequests();
        ReunionsScreen::save(form);
        const auto again = env.waitForRequest(kEnregistrer);
        QVERIFY(again);
        QCOMPARE(again->parts.at(4).content, QByteArray("12"));
    }

    // The number of participants is read as a whole number and sent as its digits; any other text is
    // refused under the field and in the form's snackbar, and nothing is sent.
    void participantsMustBeAWholeNumber_data()
    {
        QTest::addColumn<QString>("participants");
        QTest::addColumn<QByteArray>("sent"); // empty: refused
        QTest::newRow("whole") << QStringLiteral("12") << QByteArray("12");
        // Zero is a valid count, so a field holding "0" must not be taken for an empty one.
        QTest::newRow("none came") << QStringLiteral("0") << QByteArray("0");
        // Blanks at the ends and between the groups of digits are dropped, so " 1 200 " goes out
        // as 1200.
        QTest::newRow("grouped by thousands") << QStringLiteral(" 1 200 ") << QByteArray("1200");
        // Digits must not be picked out of other text: that would make 1253 of this row, 12 of "12
        // personnes" and 15 of "1,5".
        QTest::newRow("letters, a comma and blanks") << QStringLiteral("12a,5 3") << QByteArray();
        QTest::newRow("with a unit") << QStringLiteral("12 personnes") << QByteArray();
        QTest::newRow("a fraction") << QStringLiteral("1,5") << QByteArray();
        QTest::newRow("negative") << QStringLiteral("-3") << QByteArray();
        // Blanks get the message about whole numbers, unlike the empty end time in
        // checksBeforeSending, which gets the one about required fields.
        QTest::newRow("blanks") << QStringLiteral("  ") << QByteArray();
    }

    void participantsMustBeAWholeNumber()
    {
        QFETCH(QString, participants);
        QFETCH(QByteArray, sent);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        auto* form = screen.openForm();
        QVERIFY(form);
        const QStringList typed{QStringLiteral("2024-03-05"), QStringLiteral("09:00"),
                                QStringLiteral("10:00"), QStringLiteral("Budget"), participants};
        ReunionsScreen::fill(form, typed);
        // The scripted refusal keeps the form open in the accepted rows, so the field's error text
        // can still be read after the request.
        env.server().scriptNext(kEnregistrer,
                                ScriptedReply::respond(200, R"({"success":false,"message":"Refusée."})"));
        // Counted right before the save, so the traffic of the first load and of opening the form
        // is left out.
        const int started = env.requestsStarted();
        ReunionsScreen::save(form);
        auto* field = form->findChild<core::ui::FilledTextField*>(QStringLiteral("participantsField"));
        if (!sent.isEmpty()) {
            const auto request = env.waitForRequest(kEnregistrer);
            QVERIFY(request);
            QCOMPARE(request->parts.at(4).content, sent);
            QCOMPARE(field->errorText(), QString());
            QTRY_COMPARE(ReunionsScreen::formSnackbar(form), QStringLiteral("Refusée."));
            return;
        }
        const QString message = QStringLiteral("Veuillez entrer un nombre entier de participants.");
        // No wait is needed: the form refuses the text within the click, before anything could be
        // sent.
        QCOMPARE(field->errorText(), message);
        QCOMPARE(ReunionsScreen::formSnackbar(form), message);
        // Gives a request sent by mistake the time to show up before the counts are compared.
        PageDriver::settle();
        QCOMPARE(env.requestsStarted(), started);
        QCOMPARE(env.requestCount(kEnregistrer), 0);
        QCOMPARE(ReunionsScreen::values(form), typed);
    }

    void checksBeforeSending()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        auto* form = screen.openForm();
        QVERIFY(form);
        const int sent = env.requestsStarted();
        // Only the end time is missing; one empty required field is enough to stop the save.
        ReunionsScreen::fill(form, {QStringLiteral("2024-03-05"), QStringLiteral("09:00"), QString(),
                                    QStringLiteral("Budget"), QStringLiteral("3")});
        ReunionsScreen::save(form);
        QCOMPARE(ReunionsScreen::formSnackbar(form),
                 QStringLiteral("Veuillez remplir tous les champs obligatoires."));
        QCOMPARE(env.requestsStarted(), sent);
        // "Quitter" closes with no result: the list says it was cancelled.
        screen.leave(QStringLiteral("quitterButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Saisie de réunion annulée ou échec.")));
        QVERIFY(!screen.dialog());
        // Lets the closed dialog go away before the form is opened again.
        PageDriver::settle();
        // The second opening tries the other button, which must end like the first, with no result
        // for the list.
        QVERIFY(screen.openForm());
        screen.leave(QStringLiteral("annulerReunionButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Saisie de réunion annulée ou échec.")));
    }

    void thePickersWriteTheirForms()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        auto* form = screen.openForm();
        QVERIFY(form);
        auto* date = form->findChild<core::ui::FilledTextField*>(QStringLiteral("dateField"));
        auto* debut = form->findChild<core::ui::FilledTextField*>(QStringLiteral("heureDebutField"));
        // The click goes to the line edit inside the field, since that is the widget that opens
        // the picker.
        QTest::mouseClick(date->edit(), Qt::LeftButton);
        auto* calendar = screen.find<core::ui::DatePicker>(QStringLiteral("datePicker"));
        QVERIFY(calendar);
        QCOMPARE(calendar->lastDate(), QDate(2100, 1, 1));
        // Selecting a day only marks it; the OK button writes it to the field. The text is
        // 2024-03-05, the form in which it is sent, not the 05/03/2024 shown on the cards.
        calendar->calendar()->setSelectedDate(QDate(2024, 3, 5));
        calendar->okButton()->click();
        QCOMPARE(date->text(), QStringLiteral("2024-03-05"));
        // The 24-hour clock, two digits each.
        QTest::mouseClick(debut->edit(), Qt::LeftButton);
        auto* clock = screen.find<core::ui::TimePicker>(QStringLiteral("timePicker"));
        QVERIFY(clock);
        // Both the hour and the minute are below ten, so a missing leading zero in either would
        // show.
        clock->timeEdit()->setTime(QTime(9, 5));
        clock->okButton()->click();
        QCOMPARE(debut->text(), QStringLiteral("09:05"));
        // The first clock has to be gone before the next lookup, which goes by the same object
        // name and could otherwise return the old one.
        PageDriver::settle();
        QTest::mouseClick(debut->edit(), Qt::LeftButton);
        clock = screen.find<core::ui::TimePicker>(QStringLiteral("timePicker"));
        clock->timeEdit()->setTime(QTime(18, 30));
        // Cancelling must leave the earlier 09:05 in place, although the clock already stood at
        // 18:30.
        clock->cancelButton()->click();
        QCOMPARE(debut->text(), QStringLiteral("09:05"));
    }

    void theFormNeedsAChurch()
    {
        TestEnv env;
        // The user is signed in but has no church. The form opens all the same and explains itself
        // with a label, instead of staying in the Reading state.
        env.signIn(QString(), QStringLiteral("ULMARO"), QStringLiteral("1"));
        ReunionsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        auto* form = screen.openForm();
        QVERIFY(form);
        QCOMPARE(form->churchState(), committee::EnregistrerReunionPage::ChurchState::Missing);
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("reunionFormNoChurch"))->isVisible());
    }

    // --- the stand-in ---

    void theStandinRefusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QString>("participants");
        QTest::addColumn<QString>("message");
        // The PDF marker is in the content but not at its start, so a check that merely searches
        // for it would wrongly accept the file.
        QTest::newRow("not a pdf") << QByteArray("<html>%PDF-") << QStringLiteral("3")
                                   << QStringLiteral("Le fichier joint doit être un document PDF.");
        QTest::newRow("not a number")
            << kPdf << QStringLiteral("trois")
            << QStringLiteral("Le nombre de participants doit être un nombre entier.");
    }

    void theStandinRefusesBadInput()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QString, participants);
        QFETCH(QString, message);
        TestEnv env;
        QNetworkAccessManager network;
        // Built by hand, because the form itself refuses a count such as "trois" and the server's
        // own check would never be reached.
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // All other values are acceptable in both rows, so the message must come from the one bad
        // value under test.
        const QList<QPair<QString, QString>> fields{
            {QStringLiteral("date_reunion"), QStringLiteral("2024-03-05")},
            {QStringLiteral("heure_debut"), QStringLiteral("09:00")},
            {QStringLiteral("heure_fin"), QStringLiteral("10:00")},
            {QStringLiteral("ordre_du_jour"), QStringLiteral("x")},
            {QStringLiteral("nombre_participant"), participants},
            {QStringLiteral("eglise_locale"), kBethel}};
        for (const auto& [name, value] : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"fichier_joint\"; filename=\"../../x.pdf\""));
        file.setBody(fichier);
        multipart->append(file);
        std::unique_ptr<QNetworkReply> reply(
            network.post(QNetworkRequest(QUrl(env.server().rootUrl() + kEnregistrer)), multipart));
        // The manager does not take the multipart over, and it must live until the upload is done.
        // As a child of the reply it is deleted together with it; the reply exists only after
        // post(), so this cannot come earlier.
        multipart->setParent(reply.get());
        QTRY_VERIFY(reply->isFinished());
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // Compared as a JSON value: an answer without "success" is undefined and fails here, while
        // a conversion to bool would turn it into false and pass.
        QCOMPARE(answer.value(QStringLiteral("success")), QJsonValue(false));
        QCOMPARE(answer.value(QStringLiteral("message")).toString(), message);
        // Asks for the church's list afterwards to prove that the refused meeting was not stored.
        // The name is percent-encoded because of its accent and blanks.
        std::unique_ptr<QNetworkReply> list(network.get(
            QNetworkRequest(QUrl(env.server().rootUrl() + kListe + QStringLiteral("?nom_eglise=") +
                                 QUrl::toPercentEncoding(kBethel)))));
        QTRY_VERIFY(list->isFinished());
        QCOMPARE(list->readAll(), QByteArray("[]"));
    }
};

// Supplies main() with the application object that the widgets need. The class with Q_OBJECT is
// declared in a .cpp file, so its generated meta-object code has to be included below it.
QTEST_MAIN(MeetingsTest)
#include "tst_meetings.moc"
