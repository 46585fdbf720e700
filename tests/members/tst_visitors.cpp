/*
 * Exercises the visitors page from the decoding of one record to the printed report, with a
 * scripted server and printer around the real window. A typical test makes a TestEnv, signs in,
 * queues the server's next replies and then builds a VisiteursScreen, in that order, because the
 * page starts its first load as it is built. It then drives the widgets by object name and checks
 * both what is shown and what was sent. Replies come through the event loop, so results are
 * awaited with the QTRY macros or waitForRequest, while effects of the click itself are checked at
 * once.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "members/ListeVisiteursDovuduzScreen.h"
#include "members/SaisieVisiteurDialog.h"
#include "members/Visiteur.h"
#include "members/VisiteurReport.h"

#include "core/backend/Json.h"
#include "core/platform/Printer.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/DatePicker.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/PaginatedTable.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Timing.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using standin::ScriptedReply;

namespace {

// The church most tests sign in with. The same text is expected back in the sent forms and in the
// report's title, so it keeps an accent to pass through both.
const QString kBethel = QStringLiteral("Église Locale de Bethel");
// These script names serve both to queue a reply and to count requests. A request's full path ends
// with a slash and this name, which is how emptyListRefreshDropsTheFilters finds the list calls.
const QString kListe = QStringLiteral("liste_visiteurs.php");
const QString kSupprimer = QStringLiteral("supprimer_visiteur.php");
const QString kEnregistrer = QStringLiteral("enregistrer_visiteur.php");

// Builds one visitor as the server would send it. The marker %1 stands twice, so id 2 also gives
// the contact "90 00 00 2". The name goes in without JSON escaping and must hold no quote or
// backslash. The "chretien" value is the text "1", the form that reads as yes; the number 1 reads
// as no.
QByteArray visitorObject(int id, const QString& name, const QString& date = QStringLiteral("2024-03-05"))
{
    // The id is filled in first, then name and date together in one call, so a percent marker
    // inside the name is not taken for the date's place.
    return QStringLiteral(R"({"ID_VISITEUR":%1,"nom_prenom":"%2","dateVisite":"%3","provenance":"Lomé",)"
                          R"("contact":"90 00 00 %1","lieu_habitation":"Bè","sexe":"Féminin","chretien":"1",)"
                          R"("eglise_locale":"Bethel"})")
        .arg(id)
        .arg(name, date)
        .toUtf8();
}

// A successful reply with ids and names counted from 1: table row 0 holds id 1, and row 24 holds
// "Visiteur 25". A count of zero still gives a valid reply with an empty list.
QByteArray listReply(int count)
{
    QByteArrayList objects;
    for (int i = 1; i <= count; ++i)
        objects.append(visitorObject(i, QStringLiteral("Visiteur %1").arg(i)));
    return R"({"success":true,"data":[)" + objects.join(',') + "]}";
}

// Drives the visitors page inside a real main window. Build it after the sign-in and after queuing
// the list reply: the first load begins with the page, and a reply queued later would go to the
// next load instead.
struct VisiteursScreen : PageDriver {
    members::ListeVisiteursDovuduzScreen* page;

    // The window is made in the base class first, so top() already has the page when the page
    // member is set from it.
    VisiteursScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new members::ListeVisiteursDovuduzScreen)),
          page(qobject_cast<members::ListeVisiteursDovuduzScreen*>(top()))
    {
    }
    QLineEdit* debut() const { return find<QLineEdit>(QStringLiteral("dateDebutField")); }
    QLineEdit* fin() const { return find<QLineEdit>(QStringLiteral("dateFinField")); }
    core::ui::PaginatedTable* table() const
    {
        return find<core::ui::PaginatedTable>(QStringLiteral("visiteursTable"));
    }
    // A load that failed counts as settled too. A test that needs the list must therefore look at
    // the view or at the visitors as well.
    bool settled() const { return !page->isLoading(); }
    // The row is the visitor's place in the whole list, not its line on the current table page.
    // Column 7 holds the delete button, and the result is null for a visitor without an
    // identifier.
    QWidget* deleteButton(int row) const { return table()->cellWidget(row, 7); }
    // Opens the entry dialog with a name and both choices made, so that only the save is left.
    members::SaisieVisiteurDialog* openFilledEntry(const QString& name) const
    {
        click(QStringLiteral("ajouterButton"));
        auto* dialog = find<members::SaisieVisiteurDialog>(QStringLiteral("SaisieVisiteurDialog"));
        dialog->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"))->setText(name);
        // Index 1 of this choice is "Féminin" and index 0 "Masculin". In the other choice, index 1
        // is sent as "0", as entryDialogValidatesAndSends checks.
        dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("sexeField"))->combo()->setCurrentIndex(1);
        dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("chretienField"))
            ->combo()
            ->setCurrentIndex(0);
        return dialog;
    }
};

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, whose rows it is run with. Nothing but the search pause is shared between tests:
// environment, server script and window are local to the slot that uses them.
class VisitorsTest : public QObject {
    Q_OBJECT
    // The tests that do not look at the search's pause do not sit it out.
    const core::ui::ScopedInterval m_noSearchPause{core::ui::Interval::SearchDebounce, 0};

private slots:
    // Qt Test calls this once before the other slots, so the application is prepared before the
    // first widget is built.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the record ---

    void readsRecords_data()
    {
        // The record is given as raw JSON because the type of a value decides some cases: a text
        // and a number with the same digits are not read alike in every field.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("chretien");
        QTest::newRow("number id")
            << QByteArray(R"({"ID_VISITEUR":7,"nom_prenom":"A","chretien":"1","dateVisite":"2024-03-05"})")
            << qint64(7) << true << QStringLiteral("A") << QStringLiteral("05/03/2024") << true;
        // An identifier given as digits in a text is accepted. The day is taken from the date-time
        // as written, so 23:30 does not move the visit to the next day. An absent "chretien" reads
        // as no.
        QTest::newRow("digit id, date-time with a blank")
            << QByteArray(R"({"ID_VISITEUR":"12","nom_prenom":"B","dateVisite":"2024-03-05 23:30:00"})")
            << qint64(12) << true << QStringLiteral("B") << QStringLiteral("05/03/2024") << false;
        // The other accepted date-time form, with a T and without seconds. The absent name reads
        // as "N/A".
        QTest::newRow("chretien as the number 1 is no")
            << QByteArray(R"({"ID_VISITEUR":1,"chretien":1,"dateVisite":"2024-03-05T08:00"})") << qint64(1)
            << true << QStringLiteral("N/A") << QStringLiteral("05/03/2024") << false;
        // A visit of unknown day stays unknown: it never becomes today.
        QTest::newRow("no date, no id") << QByteArray(R"({"nom_prenom":null})") << qint64(0) << false
                                        << QStringLiteral("N/A") << QStringLiteral("N/A") << false;
        // An identifier that is no number leaves hasId false with the id at 0. Tests of hasId, not
        // of the value 0, are what tell such a record apart.
        QTest::newRow("empty date") << QByteArray(R"({"ID_VISITEUR":"x","dateVisite":""})") << qint64(0)
                                    << false << QStringLiteral("N/A") << QStringLiteral("N/A") << false;
        // 30 February has the right shape but is no day, so the date becomes "N/A". The record
        // itself survives with its id 3, unlike one whose text field has another JSON type.
        QTest::newRow("unreadable date")
            << QByteArray(R"({"ID_VISITEUR":3,"dateVisite":"2024-02-30"})") << qint64(3) << true
            << QStringLiteral("N/A") << QStringLiteral("N/A") << false;
    }

    void readsRecords()
    {
        // QFETCH finds a column by the variable's name and checks its type, so both must agree
        // with addColumn in the _data slot.
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(bool, hasId);
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(bool, chretien);
        const members::Visiteur v = members::Visiteur::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(v.ID_VISITEUR, id);
        QCOMPARE(v.hasId, hasId);
        QCOMPARE(v.nom_prenom, name);
        QCOMPARE(v.dateVisiteText(), date);
        QCOMPARE(v.chretien, chretien);
        // No row carries this field, so its fallback is checked with each of them.
        QCOMPARE(v.provenance, QStringLiteral("N/A"));
    }

    void aTextFieldOfAnotherTypeFailsTheRecord()
    {
        // A number where a text is expected is an error, not a fallback to "N/A". One such record
        // fails a whole list, as the "bad record" row of loadFailures shows.
        QVERIFY_THROWS_EXCEPTION(
            core::DecodeError,
            members::Visiteur::fromJson(QJsonDocument::fromJson(R"({"contact":90001122})").object()));
    }

    void datePickerClampsItsFirstDay_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        // The last day is set to 2025-06-30 below, so 2030-01-01 is pulled back to it, and
        // 1999-12-31 is moved up to 2000-01-01. A day inside the range stays as it is.
        QTest::newRow("inside") << QDate(2024, 5, 2) << QDate(2024, 5, 2);
        QTest::newRow("before the first day") << QDate(1999, 12, 31) << QDate(2000, 1, 1);
        QTest::newRow("after the last day") << QDate(2030, 1, 1) << QDate(2025, 6, 30);
    }

    void datePickerClampsItsFirstDay()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        // No first day is set here, so the lower bound the rows expect is the picker's own
        // default.
        core::ui::DatePickerOptions options;
        options.initialDate = initial;
        options.lastDate = QDate(2025, 6, 30);
        core::ui::DatePicker picker(options);
        QCOMPARE(picker.selectedDate(), shown);
        // Without a last day of its own, a picker reaches at least 2101-01-01.
        QVERIFY(core::ui::DatePicker(core::ui::DatePickerOptions{}).lastDate() >= QDate(2101, 1, 1));
    }

    // --- loading ---

    void firstLoadSendsTheChurchAndNoCacheHeaders()
    {
        TestEnv env;
        // The church holds a plus sign, an ampersand, blanks and an accent. Left unescaped in a
        // form body, the plus would be read as a blank and the ampersand would start a new field.
        env.signIn(QStringLiteral("Église A+B & C"), QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(3)));
        // Read before the page is built, because the first load is stamped during or after that.
        // The stamp sent must lie between this moment and the check, in milliseconds since the
        // epoch.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        const auto request = env.server().lastRequest(kListe);
        // The request is optional: this check stops the test before the lines below would read
        // from an empty one.
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("POST"));
        // Exactly two fields: filters that are not set are left out of the form rather than sent
        // empty.
        QCOMPARE(request->form.size(), 2);
        QCOMPARE(request->form.at(0),
                 qMakePair(QStringLiteral("eglise_locale"), QStringLiteral("Église A+B & C")));
        QCOMPARE(request->form.at(1).first, QStringLiteral("timestamp"));
        const qint64 stamp = request->form.at(1).second.toLongLong();
        QVERIFY(stamp >= before && stamp <= QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(request->header(QStringLiteral("Cache-Control")),
                 QStringLiteral("no-cache, no-store, must-revalidate"));
        QCOMPARE(request->header(QStringLiteral("Pragma")), QStringLiteral("no-cache"));
        QCOMPARE(request->header(QStringLiteral("Expires")), QStringLiteral("0"));
        QCOMPARE(screen.view(), QStringLiteral("tableCard"));
        QCOMPARE(screen.table()->rowCount(), 3);
    }

    void demoDataOfTheStandin()
    {
        // With true, the test server answers from data of its own, which deletions and new entries
        // change. Without it, a list request that has no queued reply gets an empty list.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("tableCard"));
        // Thirty visitors or more guarantee several table pages. The expected range is built from
        // the actual size, so the demo list can grow without a change here.
        QVERIFY(screen.page->visiteurs().size() >= 30);
        QCOMPARE(screen.table()->rangeText(),
                 QStringLiteral("1–10 sur %1").arg(screen.page->visiteurs().size()));
    }

    void noChurchSendsNothing_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("church");
        // Three ways to have no church: never signed in, signed in with an empty name, and signed
        // in with the placeholder text. The page must treat them alike.
        QTest::newRow("absent") << false << QString();
        QTest::newRow("empty") << true << QString();
        QTest::newRow("placeholder") << true << QStringLiteral("Non spécifié");
    }

    void noChurchSendsNothing()
    {
        QFETCH(bool, present);
        QFETCH(QString, church);
        TestEnv env;
        if (present)
            env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        // Two counters are checked: requests the client has started and requests that reached the
        // server. The first one also catches a request still on its way, which the second would
        // miss.
        QCOMPARE(env.requestsStarted(), 0);
        QCOMPARE(env.requestCount(kListe), 0);
    }

    void loadFailures_data()
    {
        // When drop is true the connection is cut without a reply, and the status and body of that
        // row are not used.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // a prefix when it ends with ": "
        // The body claims success on purpose: the HTTP status must be judged before the body is
        // read.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true,"data":[]})") << false
                                    << QStringLiteral("Erreur de connexion au serveur: 500");
        // The text "true" is not the boolean true, so the reply counts as a refusal and its own
        // message is shown.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","message":"Refusé"})")
                                         << false << QStringLiteral("Refusé");
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false})") << false
            << QStringLiteral("Erreur lors de la récupération des visiteurs.");
        // From here on, the replies arrive with status 200 but have the wrong shape: no object at
        // the top, no JSON, or a member of another type. They share one prefix, whatever the
        // detail behind it.
        QTest::newRow("bare array") << 200 << QByteArray("[]") << false
                                    << QStringLiteral("Erreur de décodage JSON: ");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false
                                  << QStringLiteral("Erreur de décodage JSON: ");
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"success":true,"data":{}})") << false
                                         << QStringLiteral("Erreur de décodage JSON: ");
        QTest::newRow("message not a text") << 200 << QByteArray(R"({"success":false,"message":5})") << false
                                            << QStringLiteral("Erreur de décodage JSON: ");
        // A boolean in a text field of a single visitor rejects the whole list rather than leaving
        // that visitor out.
        QTest::newRow("bad record") << 200 << QByteArray(R"({"success":true,"data":[{"sexe":true}]})")
                                    << false << QStringLiteral("Erreur de décodage JSON: ");
        QTest::newRow("dropped") << 0 << QByteArray() << true << QStringLiteral("Erreur de connexion: ");
    }

    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The first load must succeed, so that the failure below hits a page that already shows a
        // list.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(4)));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        QCOMPARE(screen.page->visiteurs().size(), 4);

        // Queued before the text is set: the change of the search starts the load that is to take
        // this reply.
        env.server().scriptNext(kListe, drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.search()->setText(QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.page->errorMessage().isEmpty(), 3000);
        // The error view takes the table's place, yet the loaded visitors are kept behind it.
        // reportUsesTheFiltersOfTheShownList prints them in that state.
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        // The detail after the colon is not fixed here; it must merely not be empty.
        if (shown.endsWith(QStringLiteral(": ")))
            QVERIFY2(screen.error().startsWith(shown) && screen.error().size() > shown.size(),
                     qPrintable(screen.error()));
        else
            QCOMPARE(screen.error(), shown);

        // "Réessayer" loads again with the filters in place.
        env.server().clearRequests();
        // The requests were cleared just before, so the wait below cannot be met by the search
        // that failed.
        screen.click(QStringLiteral("retryButton"));
        const auto retry = env.waitForRequest(kListe);
        QVERIFY(retry);
        QCOMPARE(retry->field(QStringLiteral("nom")), QStringLiteral("x"));
        // No reply was queued for the retry, so it gets an empty list. Seeing the empty view
        // proves that the error was cleared.
        QTRY_COMPARE(screen.view(), QStringLiteral("emptyView"));
    }

    // --- filters ---

    // Typing restarts the wait; the list is asked once the typing has paused for the whole interval
    // (the program's 500 ms, shortened here), once.
    void searchWaitsForAPauseInTyping()
    {
        // Long enough for the steps below to fall clearly inside one pause. Three quarters of it,
        // 600 ms, is the mark between a wait that has run for a while and one just started.
        constexpr int kPause = 800;
        // Takes the place of the zero pause set for the class, and is set before the page that
        // uses it is built.
        const core::ui::ScopedInterval debounce(core::ui::Interval::SearchDebounce, kPause);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        // A search waiting for its pause is a running timer of that interval in the page.
        const auto waitingTimer = [&]() -> QTimer* {
            // The timer is known by its interval alone, so no other running timer of the page may
            // have an interval of 800 ms. The result is null when no search is waiting.
            const auto timers = screen.page->findChildren<QTimer*>();
            const auto found = std::find_if(timers.begin(), timers.end(), [](const QTimer* t) {
                return t->isActive() && t->interval() == kPause;
            });
            return found == timers.end() ? nullptr : *found;
        };
        // Clears the first load, so that the list requests counted from here on come from typing
        // or from the cursor.
        env.server().clearRequests();
        const int sent = env.requestsStarted();
        QTest::keyClicks(screen.search(), QStringLiteral("Ko"));
        QTimer* wait = waitingTimer();
        QVERIFY(wait);
        QCOMPARE(env.requestsStarted(), sent);
        // The typist's rhythm: part of the pause goes by (read from the timer, not slept)...
        QTRY_VERIFY(wait->remainingTime() < kPause * 3 / 4);
        // More than 200 ms of the pause have gone by at this point, and still nothing may have
        // been started.
        QCOMPARE(env.requestsStarted(), sent);
        // ... and "s" starts the whole wait again: had it not, the list would be asked before its interval.
        QTest::keyClicks(screen.search(), QStringLiteral("s"));
        // The same timer must be running, started anew. A second timer beside it would ask the
        // list twice.
        QCOMPARE(waitingTimer(), wait);
        // A wait that went on from "Ko" would have less than 600 ms left; a restarted one has
        // nearly 800. This is read right after the key, before much of the new wait has passed.
        QVERIFY2(wait->remainingTime() > kPause * 3 / 4, qPrintable(QString::number(wait->remainingTime())));
        QCOMPARE(env.requestsStarted(), sent);
        QTRY_COMPARE(env.requestCount(kListe), 1);
        QCOMPARE(env.server().lastRequest(kListe)->field(QStringLiteral("nom")), QStringLiteral("Kos"));
        // The timer must have stopped after firing, or it would go on asking the list at every
        // interval.
        QVERIFY(!waitingTimer());
        QCOMPARE(env.requestsStarted(), sent + 1);
        // A move of the cursor alone counts as a change too.
        screen.search()->setCursorPosition(1);
        // The count goes to 2 because the requests were not cleared in between. The text is still
        // "Kos": only the cursor went from the end to position 1.
        QTRY_COMPARE(env.requestCount(kListe), 2);
    }

    void filterFields_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        // The fields column names the whole form in its order, with "timestamp" at the end. The
        // values column leaves the timestamp out because it differs on each run, so it is one
        // entry shorter.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("name only") << QStringLiteral("Afi") << QDate() << QDate()
                                   << QStringList{"eglise_locale", "nom", "timestamp"}
                                   << QStringList{kBethel, QStringLiteral("Afi")};
        // Unlike the name in the entry dialog, the search is not trimmed: two blanks are a filter
        // and go to the server.
        QTest::newRow("blanks are sent as typed")
            << QStringLiteral("  ") << QDate() << QDate() << QStringList{"eglise_locale", "nom", "timestamp"}
            << QStringList{kBethel, QStringLiteral("  ")};
        // A chosen day is sent as 2024-03-01 while its field shows 01/03/2024. The end of the test
        // checks the shown form.
        QTest::newRow("start only") << QString() << QDate(2024, 3, 1) << QDate()
                                    << QStringList{"eglise_locale", "date_debut", "timestamp"}
                                    << QStringList{kBethel, QStringLiteral("2024-03-01")};
        // The page does not compare the two dates or swap them; the server gets them as picked.
        QTest::newRow("start after end, sent as chosen")
            << QStringLiteral("Yao") << QDate(2024, 5, 2) << QDate(2024, 4, 1)
            << QStringList{"eglise_locale", "nom", "date_debut", "date_fin", "timestamp"}
            << QStringList{kBethel, QStringLiteral("Yao"), QStringLiteral("2024-05-02"),
                           QStringLiteral("2024-04-01")};
    }

    void filterFields()
    {
        QFETCH(QString, search);
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        // Each filter set here may start a load of its own, carrying only the filters set so far.
        // Those loads are waited out before the one that is checked.
        screen.search()->setText(search);
        if (debut.isValid())
            QVERIFY(screen.pickDate(screen.debut(), debut));
        if (fin.isValid())
            QVERIFY(screen.pickDate(screen.fin(), fin));
        // Let the loads of the filters end, then load once more with everything in place.
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.settled());
        env.server().clearRequests();
        screen.click(QStringLiteral("ajouterButton")); // any control: the filters stay
        // Closes the entry dialog that the click has just opened, the last in the list, so that it
        // does not stay over the page.
        core::ui::OverlayDialog::openDialogs(screen.window()).constLast()->finish();
        // Setting the text it already has would not count as a change. The detour through "!"
        // makes two changes, and as the event loop does not run between them, the search goes out
        // with the final text.
        screen.search()->setText(search + QStringLiteral("!"));
        screen.search()->setText(search);
        const auto request = env.waitForRequest(kListe, 3000);
        QVERIFY(request);
        QStringList names;
        for (const auto& field : request->form)
            names.append(field.first);
        // Comparing the full list of names first also makes the loop below safe to index: the form
        // then has one field more than there are values.
        QCOMPARE(names, fields);
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(request->form.at(i).second, values.at(i));
        if (debut.isValid())
            QCOMPARE(screen.debut()->text(), debut.toString(QStringLiteral("dd/MM/yyyy")));
    }

    void datePickerKeepsToThePastAndClearButtonFollowsTheDates()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* clear = screen.find<QToolButton>(QStringLiteral("clearDatesButton"));
        // The button exists from the start but is hidden while neither date is set.
        QVERIFY(!clear->isVisible());

        QTest::mouseClick(screen.fin(), Qt::LeftButton);
        core::ui::DatePicker* picker = nullptr;
        // The assignment stands inside the macro because the expression is evaluated again and
        // again until the picker has appeared. It keeps the pointer that ended the wait.
        QTRY_VERIFY((picker = screen.window()->findChild<core::ui::DatePicker*>()) != nullptr);
        QCOMPARE(picker->selectedDate(), QDate::currentDate());
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate::currentDate());
        // Cancelling changes nothing and loads nothing.
        env.server().clearRequests();
        const int sent = env.requestsStarted();
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        // The picker must be gone before the next one is opened, or the search by type could
        // return the old one.
        QTRY_VERIFY(screen.window()->findChild<core::ui::DatePicker*>() == nullptr);
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kListe), 0);
        QVERIFY(screen.fin()->text().isEmpty());

        QVERIFY(screen.pickDate(screen.fin(), QDate(2024, 6, 30)));
        QTRY_VERIFY(clear->isVisible());
        // The requests were cleared before the cancelled picker, and that one sent nothing, so the
        // first request seen here belongs to the picked date.
        QTRY_VERIFY(env.server().lastRequest(kListe));
        QCOMPARE(env.server().lastRequest(kListe)->field(QStringLiteral("date_fin")),
                 QStringLiteral("2024-06-30"));
        QTRY_VERIFY(screen.settled());
        // The picker opens on the day already chosen.
        QTest::mouseClick(screen.fin(), Qt::LeftButton);
        QTRY_VERIFY((picker = screen.window()->findChild<core::ui::DatePicker*>()) != nullptr);
        QCOMPARE(picker->selectedDate(), QDate(2024, 6, 30));
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(screen.window()->findChild<core::ui::DatePicker*>() == nullptr);

        // Forgets the load made with the date, so that the wait below can only be met by the load
        // that clearing starts.
        env.server().clearRequests();
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(!clear->isVisible());
        QVERIFY(screen.fin()->text().isEmpty());
        const auto request = env.waitForRequest(kListe);
        QVERIFY(request);
        QVERIFY(request->field(QStringLiteral("date_fin")).isEmpty());
        // A missing field also reads as empty, so the check above cannot tell the two apart. The
        // size can: church and timestamp alone mean that the date was left out.
        QCOMPARE(request->form.size(), 2);
    }

    void standinFiltersByNameAndDay()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        const int all = int(screen.page->visiteurs().size());
        // Counts the visits without a day, each adding 1. At least one is needed, or the
        // comparison after the date filter would prove nothing.
        int undated = 0;
        for (const auto& v : screen.page->visiteurs())
            undated += !v.dateVisite;
        QVERIFY(undated > 0);
        // Any date bound leaves out the visits of unknown day, and only those outside it.
        QVERIFY(screen.pickDate(screen.debut(), QDate(2000, 1, 1)));
        QTRY_VERIFY(env.server().lastRequest(kListe)->field(QStringLiteral("date_debut")) ==
                    QStringLiteral("2000-01-01"));
        QTRY_VERIFY(screen.settled());
        // 2000-01-01 is the first day the picker offers. With that bound the list loses exactly
        // the undated visits, so an absent end date sets no limit of its own.
        QCOMPARE(int(screen.page->visiteurs().size()), all - undated);
        // The name filter works on top of the date bound still in place and ignores case: "LAWSON"
        // finds "Mawuena Lawson".
        screen.search()->setText(QStringLiteral("LAWSON"));
        QTRY_VERIFY_WITH_TIMEOUT(screen.page->visiteurs().size() == 1, 3000);
        QCOMPARE(screen.page->visiteurs().first().nom_prenom, QStringLiteral("Mawuena Lawson"));
    }

    // --- table ---

    void paging()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(25)));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        core::ui::PaginatedTable* table = screen.table();
        // With ten rows to a page, 25 visitors make pages of 10, 10 and 5.
        QCOMPARE(table->pageCount(), 3);
        QCOMPARE(table->rangeText(), QStringLiteral("1–10 sur 25"));
        QVERIFY(!table->previousButton()->isEnabled());
        // Two clicks lead from page one to the last page, where the next button must go off.
        QTest::mouseClick(table->nextButton(), Qt::LeftButton);
        QTest::mouseClick(table->nextButton(), Qt::LeftButton);
        QCOMPARE(table->rangeText(), QStringLiteral("21–25 sur 25"));
        QVERIFY(!table->nextButton()->isEnabled());
        // The last page shows the last five visitors, then five blank rows.
        QCOMPARE(table->view()->model()->rowCount(), 10);
        QCOMPARE(table->view()->model()->index(4, 0).data().toString(), QStringLiteral("Visiteur 25"));
        // A blank filler line stands for no visitor, which is told by -1. Callers must check for
        // it before they use the row as an index.
        QCOMPARE(table->sourceRowAt(5), -1);
        QVERIFY(!table->view()->model()->index(5, 0).data().isValid());
        // Cell widgets are asked for by the row in the whole list, so 24 is right here although
        // the page has ten lines.
        QVERIFY(table->cellWidget(24, 7));
        // Any reload starts again on the first page.
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(25)));
        screen.search()->setText(QStringLiteral("V"));
        // The table still stands on its third page when the text is set, so this cannot hold
        // before the new list has come in.
        QTRY_VERIFY_WITH_TIMEOUT(table->firstRowIndex() == 0 && screen.settled(), 3000);
        QCOMPARE(table->rangeText(), QStringLiteral("1–10 sur 25"));
    }

    void cells()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // The first visitor has markup in the name and the number 1 for "chretien"; the second has
        // neither identifier nor date.
        env.server().scriptNext(
            kListe, ScriptedReply::respond(
                        200, R"({"success":true,"data":[{"ID_VISITEUR":4,"nom_prenom":"<b>Ama</b>",)"
                             R"("dateVisite":"2024-03-05","chretien":1},{"nom_prenom":"Sans id"}]})"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        const QAbstractItemModel* model = screen.table()->view()->model();
        // The name must reach the view unchanged, tags included, rather than be stripped or turned
        // into bold text.
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("<b>Ama</b>"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("05/03/2024"));
        // The answer of this column is read through the accessible text role. The number 1 gives
        // "Non", as in readsRecords.
        QCOMPARE(model->index(0, 6).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Non"));
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("N/A"));
        // A visitor without an identifier offers no delete.
        QVERIFY(screen.deleteButton(0));
        QVERIFY(!screen.deleteButton(1));
    }

    // --- deletion ---

    void deleteSendsTheIdAfterConfirmation()
    {
        // The server's own data is needed here: a fixed reply could not show that the visitor is
        // gone after the deletion.
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        // A copy, not a reference: the list it comes from changes after the deletion, while the id
        // is still needed to check the form.
        const members::Visiteur first = screen.page->visiteurs().first();
        const int before = int(screen.page->visiteurs().size());

        // First the way out: cancelling the question must start no request at all.
        const int sent = env.requestsStarted();
        QTest::mouseClick(screen.deleteButton(0), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("annulerSuppression")));
        screen.click(QStringLiteral("annulerSuppression"));
        // The first question has to be gone before the delete button is pressed again, so that the
        // buttons found next belong to the new dialog.
        QTRY_VERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kSupprimer), 0);

        QTest::mouseClick(screen.deleteButton(0), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("confirmerSuppression")));
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        const auto request = env.waitForRequest(kSupprimer);
        QVERIFY(request);
        // The identifier is the whole form. Neither the church nor a timestamp goes with a
        // deletion, though the headers against caching are the same as for the list.
        QCOMPARE(request->form, (QList<QPair<QString, QString>>{
                                    {QStringLiteral("id_visiteur"), QString::number(first.ID_VISITEUR)}}));
        QCOMPARE(request->header(QStringLiteral("Cache-Control")),
                 QStringLiteral("no-cache, no-store, must-revalidate"));
        QCOMPARE(request->header(QStringLiteral("Pragma")), QStringLiteral("no-cache"));
        QCOMPARE(request->header(QStringLiteral("Expires")), QStringLiteral("0"));
        QTRY_COMPARE(screen.snackbar(), QStringLiteral("Visiteur supprimé avec succès !"));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFF388E3C));
        QTRY_COMPARE(int(screen.page->visiteurs().size()), before - 1);
    }

    // While the deletion runs the dialog stays with its buttons off: a second click on "Supprimer"
    // sends nothing more, and the dialog closes once the reply is in.
    void aSecondClickSendsNoSecondDelete()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        QTest::mouseClick(screen.deleteButton(0), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("confirmerSuppression")));
        auto* confirm = screen.find<QPushButton>(QStringLiteral("confirmerSuppression"));
        // Holding the reply keeps the deletion running for as long as the checks need. Otherwise
        // it could end before the disabled buttons are looked at.
        env.server().holdNext(kSupprimer);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseDClick(confirm, Qt::LeftButton);
        // Waits until the request has reached the server, so that the state checked next is that
        // of a deletion under way.
        QTRY_COMPARE(env.server().heldCount(kSupprimer), 1);
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!screen.find<QPushButton>(QStringLiteral("annulerSuppression"))->isEnabled());
        QCOMPARE(core::ui::OverlayDialog::openDialogs(screen.window()).size(), 1);
        QVERIFY(env.server().release(kSupprimer));
        QTRY_COMPARE(screen.snackbar(), QStringLiteral("Visiteur supprimé avec succès !"));
        QTRY_VERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
        // Counted after the reply and the closing of the dialog, when a second request sent by the
        // further clicks would have shown up too.
        QCOMPARE(env.requestCount(kSupprimer), 1);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // a prefix when it ends with ": "
        // As with the list, the status is judged first: the success in the body does not count
        // with a 404. This message does not name the status.
        QTest::newRow("status 404") << 404 << QByteArray(R"({"success":true})") << false
                                    << QStringLiteral("Erreur de connexion lors de la suppression.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Visiteur lié"})")
                                 << false << QStringLiteral("Erreur lors de la suppression: Visiteur lié");
        // The text "true" is again no success, and without a message of the server a general one
        // takes its place.
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":"true"})") << false
            << QStringLiteral("Erreur lors de la suppression: Une erreur est survenue.");
        QTest::newRow("not JSON") << 200 << QByteArray("OK") << false
                                  << QStringLiteral("Erreur lors de la suppression: ");
        // The line broke once the delete had gone out: it may have been done, and the list is read
        // again.
        QTest::newRow("dropped") << 0 << QByteArray() << true << core::droppedDeleteText();
    }

    void deleteFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Two visitors with ids 1 and 2: the test deletes row 1, so the id expected in the form is
        // "2".
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(2)));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        env.server().scriptNext(kSupprimer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        QTest::mouseClick(screen.deleteButton(1), Qt::LeftButton);
        QTRY_VERIFY(screen.find<QPushButton>(QStringLiteral("confirmerSuppression")));
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        // Read after the click, so the deletion itself is included, and a later rise means a
        // further request.
        const int sent = env.requestsStarted(); // the deletion
        QTRY_VERIFY(!screen.snackbar().isEmpty());
        if (shown.endsWith(QStringLiteral(": ")))
            QVERIFY2(screen.snackbar().startsWith(shown) && screen.snackbar().size() > shown.size(),
                     qPrintable(screen.snackbar()));
        else
            QCOMPARE(screen.snackbar(), shown);
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFFD32F2F));
        QCOMPARE(env.server().lastRequest(kSupprimer)->field(QStringLiteral("id_visiteur")),
                 QStringLiteral("2"));
        if (drop) {
            // After a cut connection the page cannot know whether the visitor is gone, so it reads
            // the list once more.
            QTRY_COMPARE(env.requestCount(kListe), 1);
            return;
        }
        // After a clear answer from the server nothing is reloaded, and both visitors stay in the
        // list.
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kListe), 0);
        QCOMPARE(screen.page->visiteurs().size(), 2);
    }

    // --- empty list ---

    void emptyListRefreshDropsTheFilters()
    {
        // A search load that the refresh sets off would race the refresh's own load to the server, and
        // the two may arrive in either order: the search pause is made too long to end in this test.
        const core::ui::ScopedInterval longPause(core::ui::Interval::SearchDebounce, 600000);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // No reply is queued, so the first load gives an empty list and leads to the view that
        // holds the refresh button.
        VisiteursScreen screen;
        QTRY_COMPARE(screen.view(), QStringLiteral("emptyView"));
        screen.search()->setText(QStringLiteral("Zed"));
        // The typed text does not load by itself here, as its pause lasts ten minutes. Picking a
        // date loads at once and takes the text in the search field along, which is how "Zed" gets
        // to the server.
        QVERIFY(screen.pickDate(screen.debut(), QDate(2024, 1, 1)));
        QTRY_VERIFY_WITH_TIMEOUT(
            env.server().lastRequest(kListe)->field(QStringLiteral("nom")) == QStringLiteral("Zed"), 3000);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.settled());
        env.server().clearRequests();
        screen.click(QStringLiteral("actualiserButton"));
        QTRY_VERIFY(env.requestCount(kListe) >= 1);
        const auto requests = env.server().requests();
        // Takes the first list request after the click rather than the last, so that a further
        // load cannot stand in for the refresh's own.
        const auto request = std::find_if(requests.cbegin(), requests.cend(), [](const auto& r) {
            return r.path.endsWith(QLatin1Char('/') + kListe);
        });
        QVERIFY(request != requests.cend());
        // Church and timestamp alone: the refresh asks for the unfiltered list, while the search
        // and date fields go on showing what was entered.
        QCOMPARE(request->form.size(), 2);
        QCOMPARE(screen.search()->text(), QStringLiteral("Zed"));
        QCOMPARE(screen.debut()->text(), QStringLiteral("01/01/2024"));
    }

    // --- layout ---

    // From a narrow window to a wide one, with both dates picked (the clear button shows), every
    // control of the header shows whole: a date, the search's hint, each button's label; the header
    // breaks into more lines rather than push a button out (550 px: the page beside the side menu of
    // an 800-px window). The table's text columns give way before its delete buttons, which show
    // without scrolling sideways.
    void headerControlsShowWhole_data()
    {
        // Adds the rows shared with other layout tests and, with them, the width column that the
        // extra row below relies on.
        addWindowWidthRows();
        QTest::newRow("550") << 550;
    }

    void headerControlsShowWhole()
    {
        QFETCH(int, width);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(3)));
        VisiteursScreen screen;
        // The window gets its size before the list arrives, so the table is filled at the width
        // under test.
        screen.window()->resize(width, 800);
        QTRY_VERIFY(screen.settled());
        // Sizes are only worth measuring once pending layout work has run, hence this call before
        // each round of checks.
        PageDriver::settle();
        // The other text columns, then the sex, give way before the name, the date and the bins: at
        // every width each bin shows whole without scrolling sideways, the name and the date show
        // their headings whole (the date column a date), and so does every column still shown; a
        // wide window shows them all.
        const QTableView* view = screen.table()->view();
        // A maximum of 0 means that the columns fit the view and there is nothing to scroll
        // sideways.
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QList<QAbstractButton*> bins =
            view->findChildren<QAbstractButton*>(QStringLiteral("supprimerVisiteur"));
        // Every record made by listReply has an identifier, so three visitors must give three
        // delete buttons. The count also keeps the loop below from passing on an empty list.
        QCOMPARE(bins.size(), 3);
        for (const QAbstractButton* bin : bins)
            QVERIFY2(showsWhole(bin) && !cutBy(bin), qPrintable(describeWidget(bin)));
        // Measured with the table's own fonts, so the needed widths follow a change of its style.
        const QFontMetrics headingMetrics(screen.table()->tableStyle().headingFont);
        const QFontMetrics cellMetrics(screen.table()->tableStyle().cellFont);
        // In the order of the table's first five columns, since the loop uses the position here as
        // the column number.
        const QStringList headings{QStringLiteral("Nom & Prénom"), QStringLiteral("Date Visite"),
                                   QStringLiteral("Provenance"), QStringLiteral("Contact"),
                                   QStringLiteral("Lieu Habitation")};
        // Column spacing 20, or the margin of 10 on both sides of the first column.
        constexpr int padding = 20;
        // Name and date, columns 0 and 1, must show at every width. Columns 2 to 4 may be hidden
        // below 1200 px: at 550 a missing "Contact" passes, at 1200 it fails. A column that does
        // show must have room for its heading.
        for (int column = 0; column < int(headings.size()); ++column) {
            const bool shown = !view->horizontalHeader()->isSectionHidden(column);
            QVERIFY2(shown || (column >= 2 && width < 1200), qPrintable(headings.at(column)));
            QVERIFY2(!shown || view->horizontalHeader()->sectionSize(column) >=
                                   headingMetrics.horizontalAdvance(headings.at(column)) + padding,
                     qPrintable(headings.at(column)));
        }
        // The date column has to hold a full date in the cell font, besides its heading in the
        // heading font checked above.
        QVERIFY(view->horizontalHeader()->sectionSize(1) >=
                cellMetrics.horizontalAdvance(QStringLiteral("28/11/2026")) + padding);

        QVERIFY(screen.pickDate(screen.debut(), QDate(2026, 11, 1)));
        QVERIFY(screen.pickDate(screen.fin(), QDate(2026, 11, 28)));
        QTRY_VERIFY(screen.settled());
        PageDriver::settle();
        QWidget* header = screen.find<QWidget>(QStringLiteral("visiteursHeader"));
        QVERIFY(screen.find<QWidget>(QStringLiteral("clearDatesButton"))->isVisible());
        QCOMPARE(screen.debut()->text(), QStringLiteral("01/11/2026"));
        QVERIFY(showsWhole(screen.debut(), QStringLiteral("01/11/2026")));
        QVERIFY(showsWhole(screen.fin(), QStringLiteral("28/11/2026")));
        // The field is empty, so it is the hint that has to fit.
        QVERIFY(showsWhole(screen.search(), screen.search()->placeholderText()));
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* button : header->findChildren<QAbstractButton*>()) {
            // A field's own action buttons are drawn inside it.
            if (!qobject_cast<QLineEdit*>(button->parentWidget()))
                buttons.append(button);
        }
        // The fixed count guards the filter above: if it dropped a real header button, the loop
        // below would miss it unnoticed. A new button in the header changes this number.
        QCOMPARE(buttons.size(), 3);
        for (const QAbstractButton* button : buttons)
            QVERIFY2(showsWhole(button), qPrintable(button->objectName()));
        // Set this variable to a folder to get a picture of the page, and of the dialog, for each
        // width, such as visiteurs-550.png. It does not affect the result of the test.
        const QString shots = qEnvironmentVariable("TAVIRO_SHOTS");
        if (!shots.isEmpty())
            screen.window()->grab().save(shots + QStringLiteral("/visiteurs-%1.png").arg(width));

        // The entry dialog too; it lies over the whole window, which is never as narrow as a page.
        if (width < kWindowWidths.first())
            return;
        auto* dialog = screen.openFilledEntry(QStringLiteral("Ama"));
        PageDriver::settle();
        // Hidden buttons and those without a text are passed over, as they have no label that
        // could be cut.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->text().isEmpty())
                QVERIFY2(showsWhole(button), qPrintable(button->objectName()));
        }
        // Each field lies inside the card, with its label whole above its text.
        const QWidget* viewport =
            dialog->findChild<QScrollArea*>(QStringLiteral("visiteurFormScroll"))->viewport();
        // Every text field must have room for a full international phone number, and must be at
        // least as wide as its floating label.
        for (core::ui::FilledTextField* field : dialog->findChildren<core::ui::FilledTextField*>()) {
            QVERIFY2(showsWhole(field->edit(), QStringLiteral("+228 90 10 10 10")),
                     qPrintable(field->objectName()));
            QVERIFY2(field->width() >= field->floatingLabelWidth(), qPrintable(field->objectName()));
        }
        // Only the form's direct children are measured, as they are what the form lays out; the
        // parts inside a field are left to the field.
        for (const QWidget* field : dialog->findChild<QWidget*>(QStringLiteral("visiteurForm"))
                                        ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Positions are turned into the scroll area's viewport, the part that can be seen. A
            // field sticking out on either side would be cut there, even if it fitted the form.
            const int left = field->mapTo(viewport, QPoint(0, 0)).x();
            QVERIFY2(left >= 0 && left + field->width() <= viewport->width(),
                     qPrintable(field->objectName()));
        }
        if (!shots.isEmpty())
            screen.window()->grab().save(shots + QStringLiteral("/visiteur-form-%1.png").arg(width));
    }

    // --- report ---

    void nothingToPrint()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        // Takes the place of real printing for this test: it counts the dialogs, hands back the
        // chosen outcome and keeps the last PDF. Made before the page, so that it is there when a
        // report is asked for.
        ScopedPrinter printer;
        VisiteursScreen screen;
        // Pressed during the first load, before any list arrived.
        screen.click(QStringLiteral("imprimerButton"));
        QCOMPARE(screen.snackbar(), QStringLiteral("Aucun visiteur à imprimer."));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFFFF9800));
        // The empty list is noticed before printing begins, so the print dialog is not opened.
        QCOMPARE(printer.dialogs, 0);
    }

    void printOutcomes_data()
    {
        // The outcome travels through the table as an int and is turned back into the enum when it
        // is handed to the printer.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("last");
        QTest::newRow("printed") << int(core::Printer::Outcome::Printed)
                                 << QStringLiteral("Le PDF a été généré et ouvert pour impression.");
        // A cancelled dialog printed nothing: nothing is told after "Génération du PDF en cours...".
        QTest::newRow("cancelled") << int(core::Printer::Outcome::Cancelled) << QString();
        QTest::newRow("failed")
            << int(core::Printer::Outcome::Failed)
            << QStringLiteral("Échec de l'impression du rapport : L'impression n'a pas pu être lancée.");
    }

    void printOutcomes()
    {
        QFETCH(int, outcome);
        QFETCH(QString, last);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(3)));
        ScopedPrinter printer;
        printer.nextOutcome = core::Printer::Outcome(outcome);
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.click(QStringLiteral("imprimerButton"));
        // This message appears within the click itself, before the report is made, so it is
        // checked without waiting.
        QCOMPARE(screen.snackbar(), QStringLiteral("Génération du PDF en cours..."));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFF2196F3));
        QTRY_COMPARE(printer.dialogs, 1);
        PageDriver::settle();
        // Messages are shown one after another: the closing one waits behind the progress message.
        // A cancelled print leaves the queue empty.
        QCOMPARE(screen.snackbars()->queued(), last.isEmpty() ? 0 : 1);
        // Putting the current message away brings up the next one, which saves waiting for it to
        // run out. After a cancelled print no message follows, and the text is empty.
        screen.snackbars()->hideCurrent();
        QCOMPARE(screen.snackbar(), last);
        if (outcome == int(core::Printer::Outcome::Printed))
            QVERIFY(printer.lastPdf.startsWith("%PDF"));
        // Whatever the outcome, the run is over: the report can be asked for again.
        screen.click(QStringLiteral("imprimerButton"));
        // The first run counted one dialog, so a second one shows that the page did not stay in
        // its printing state.
        QTRY_COMPARE(printer.dialogs, 2);
    }

    void reportText_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("filterLine"); // empty: no filter line
        // Each row gives the filters and the exact line they produce, with dates as dd/MM/yyyy and
        // the name in quotes. Without filters the report has no such line.
        QTest::newRow("no filter") << QString() << QDate() << QDate() << QString();
        QTest::newRow("dates only") << QString() << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                    << QStringLiteral(
                                           "Filtres appliqués: , Début: 01/03/2024, Fin: 31/03/2024");
        QTest::newRow("name and end") << QStringLiteral("Ko") << QDate() << QDate(2024, 3, 31)
                                      << QStringLiteral("Filtres appliqués: Nom: \"Ko\", Fin: 31/03/2024");
    }

    // The landscape report, read back from the file it was written to.
    void reportText()
    {
        QFETCH(QString, nom);
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QString, filterLine);
        QList<members::Visiteur> visiteurs;
        // Forty visitors are enough to run onto a second page. Two of them differ: the second has
        // no date and must print "N/A", and the third has the number 1 for "chretien" and must
        // print "Non".
        for (int i = 1; i <= 40; ++i) {
            QJsonObject json =
                QJsonDocument::fromJson(visitorObject(i, QStringLiteral("Visiteur %1").arg(i))).object();
            if (i == 2)
                json.remove(QStringLiteral("dateVisite"));
            if (i == 3)
                json.insert(QStringLiteral("chretien"), 1);
            visiteurs.append(members::Visiteur::fromJson(json));
        }
        // The report date is handed in, so the printed "02/04/2024" does not depend on the day of
        // the run. An invalid QDate in the row stands for a filter that is not set.
        const members::VisiteurReportContent content = members::makeVisiteurReport(
            kBethel, nom, debut.isValid() ? std::optional<QDate>(debut) : std::nullopt,
            fin.isValid() ? std::optional<QDate>(fin) : std::nullopt, visiteurs, QDate(2024, 4, 2));
        QCOMPARE(content.filterLine, filterLine);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("visiteurs.pdf"));
        QString error;
        QVERIFY2(members::writeVisiteurReportPdf(pdf, content, &error), qPrintable(error));

        // The PDF is read back with the command line tools pdfinfo and pdftotext, which must be
        // installed. If one cannot be started, waitForFinished returns false and the test fails
        // there.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(infoText.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(infoText)); // landscape
        QProcess text;
        // The layout option keeps the cells of a table row on one line of text, which the row
        // checks below depend on. The final dash sends the text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so splitting there gives the pages. The empty
        // part after the last one is dropped.
        const QStringList pages = out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(pages.size() >= 2, qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("Rapport des Visiteurs de Église Locale de Bethel")));
        QVERIFY(out.contains(QStringLiteral("Date du rapport: 02/04/2024")));
        if (filterLine.isEmpty())
            QVERIFY(!out.contains(QStringLiteral("Filtres appliqués")));
        else
            QVERIFY2(out.contains(filterLine), qPrintable(out));
        // The heading row on top of every page the table runs onto.
        for (const QString& page : pages) {
            // The match is on a part of a word, so "Visiteurs" in the total counts too: a page
            // with nothing but the total would also need the heading row.
            if (page.contains(QStringLiteral("Visiteur")))
                QVERIFY2(page.contains(QStringLiteral("Nom & Prénom")) &&
                             page.contains(QStringLiteral("Église Locale")),
                         qPrintable(page));
        }
        QVERIFY(out.contains(QStringLiteral("Visiteur 40")));
        QVERIFY(out.contains(QStringLiteral("Total Visiteurs: 40")));
        // Finds the line of one visitor. The word boundaries keep "Visiteur 1" from matching
        // "Visiteur 10", and simplified() shrinks the runs of blanks between columns to one, so a
        // row can be compared as plain text. With no match the result is empty and the comparison
        // fails.
        const auto lineOf = [&](const QString& name) {
            for (const QString& line : out.split(QLatin1Char('\n')))
                if (line.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
                    return line.simplified();
            return QString();
        };
        QCOMPARE(lineOf(QStringLiteral("Visiteur 1")),
                 QStringLiteral("Visiteur 1 05/03/2024 Lomé 90 00 00 1 Bè Féminin Oui Bethel"));
        QCOMPARE(lineOf(QStringLiteral("Visiteur 2")),
                 QStringLiteral("Visiteur 2 N/A Lomé 90 00 00 2 Bè Féminin Oui Bethel"));
        // The blanks around the word make it a cell of its own rather than a part of another text.
        QVERIFY(lineOf(QStringLiteral("Visiteur 3")).contains(QStringLiteral(" Non ")));
    }

    // The report states the filters its list was loaded with, not those typed since.
    void reportUsesTheFiltersOfTheShownList()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, listReply(3)));
        ScopedPrinter printer;
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        // The search for "Nouveau" fails, so the page keeps the three visitors loaded without a
        // filter, while the search field already holds the new text.
        env.server().scriptNext(kListe, ScriptedReply::respond(500, "{}"));
        screen.search()->setText(QStringLiteral("Nouveau"));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.page->errorMessage().isEmpty(), 3000);
        screen.click(QStringLiteral("imprimerButton"));
        QTRY_VERIFY(!printer.lastPdf.isEmpty());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("r.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(printer.lastPdf);
        // Closing writes out what is still buffered, so that the other process reads the complete
        // file.
        file.close();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // The total shows that the kept list was printed. The search text must not appear, as that
        // list was not loaded with it.
        QVERIFY(out.contains(QStringLiteral("Total Visiteurs: 3")));
        QVERIFY2(!out.contains(QStringLiteral("Nouveau")), qPrintable(out));
    }

    // --- entry dialog ---

    void entryDialogValidatesAndSends()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        const int before = int(screen.page->visiteurs().size());
        screen.click(QStringLiteral("ajouterButton"));
        auto* dialog = screen.find<members::SaisieVisiteurDialog>(QStringLiteral("SaisieVisiteurDialog"));
        QVERIFY(dialog);
        // Looks a text field up by name within the dialog, so the page's own fields are not found.
        // An unknown name gives null.
        const auto field = [&](const QString& name) {
            return dialog->findChild<core::ui::FilledTextField*>(name);
        };
        // The entry dialog shows and sends days as yyyy-MM-dd, unlike the filter fields of the
        // page. The field is read-only, so a day cannot be typed in.
        QCOMPARE(field(QStringLiteral("dateVisiteField"))->text(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(field(QStringLiteral("dateVisiteField"))->edit()->isReadOnly());

        env.server().clearRequests();
        const int sent = env.requestsStarted();
        // Saving the untouched form: the three missing answers must be marked together, not one at
        // a time. The date is filled in from the start and gets no error.
        screen.click(QStringLiteral("enregistrerButton"));
        QCOMPARE(field(QStringLiteral("nomPrenomField"))->errorText(),
                 QStringLiteral("Veuillez entrer le nom et le prénom."));
        QCOMPARE(dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("sexeField"))->errorText(),
                 QStringLiteral("Veuillez sélectionner le sexe."));
        QCOMPARE(dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("chretienField"))->errorText(),
                 QStringLiteral("Veuillez indiquer si la personne est chrétienne."));
        QVERIFY(field(QStringLiteral("dateVisiteField"))->errorText().isEmpty());
        QVERIFY(!dialog->isSaving());
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kEnregistrer), 0);

        // The blanks around the name and the contact are there to be trimmed; the blanks within
        // them must stay.
        field(QStringLiteral("nomPrenomField"))->setText(QStringLiteral("  Kokou Mawuli "));
        field(QStringLiteral("contactField"))->setText(QStringLiteral(" +228 90 11 22 33 "));
        dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("sexeField"))->combo()->setCurrentIndex(0);
        dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("chretienField"))
            ->combo()
            ->setCurrentIndex(1);
        // The picker opens on today and writes the picked day as yyyy-MM-dd.
        QTest::mouseClick(field(QStringLiteral("dateVisiteField"))->edit(), Qt::LeftButton);
        core::ui::DatePicker* picker = nullptr;
        QTRY_VERIFY((picker = screen.window()->findChild<core::ui::DatePicker*>()) != nullptr);
        QCOMPARE(picker->selectedDate(), QDate::currentDate());
        // The last day offered is today, so a visit cannot be dated in the future.
        QCOMPARE(picker->lastDate(), QDate::currentDate());
        // A day other than today, so that the check fails if the pick does not reach the field.
        const QDate day = QDate::currentDate().addDays(-3);
        picker->calendar()->setSelectedDate(day);
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
        QTRY_COMPARE(field(QStringLiteral("dateVisiteField"))->text(),
                     day.toString(QStringLiteral("yyyy-MM-dd")));

        env.server().clearRequests();
        screen.click(QStringLiteral("enregistrerButton"));
        // Checked right after the click and before the reply: the dialog must be locked at once,
        // or a second click could save the visitor twice.
        QVERIFY(dialog->isSaving());
        QVERIFY(!screen.find<QPushButton>(QStringLiteral("enregistrerButton"))->isEnabled());
        const auto request = env.waitForRequest(kEnregistrer);
        QVERIFY(request);
        // The form is compared as a whole, order included. Fields left blank are sent empty,
        // unlike the filters of the list. The day goes out as "date_visite", though the list
        // returns it as "dateVisite".
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("nom_prenom"), QStringLiteral("Kokou Mawuli")},
            {QStringLiteral("provenance"), QString()},
            {QStringLiteral("contact"), QStringLiteral("+228 90 11 22 33")},
            {QStringLiteral("lieu_habitation"), QString()},
            {QStringLiteral("sexe"), QStringLiteral("Masculin")},
            {QStringLiteral("chretien"), QStringLiteral("0")},
            {QStringLiteral("eglise_locale"), kBethel},
            {QStringLiteral("date_visite"), day.toString(QStringLiteral("yyyy-MM-dd"))},
        };
        QCOMPARE(request->form, expected);
        QTRY_COMPARE(screen.snackbar(), QStringLiteral("Visiteur enregistré avec succès !"));
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFF4CAF50));
        // A saved entry closes the dialog, whereas entryFailures checks that a failed one leaves
        // it open.
        QTRY_VERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
        // The list reloads through the dialog's callback, and holds the new visitor.
        QTRY_COMPARE(int(screen.page->visiteurs().size()), before + 1);
    }

    void entryFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // a prefix when it ends with ": "
        // Again the status is judged before the body, which claims success here.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true})") << false
                                    << QStringLiteral("Erreur de connexion au serveur: 500");
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"true","message":"Doublon"})") << false
            << QStringLiteral("Erreur lors de l'enregistrement: Doublon");
        QTest::newRow("refused without message")
            << 200 << QByteArray(R"({"success":false})") << false
            << QStringLiteral("Erreur lors de l'enregistrement: Une erreur inconnue est survenue.");
        // An unreadable reply to a save is told with the connection prefix, where the list uses a
        // prefix for decoding errors.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false
                                  << QStringLiteral("Erreur de connexion: ");
        QTest::newRow("not an object")
            << 200 << QByteArray("[1]") << false << QStringLiteral("Erreur de connexion: ");
        // The line broke once the save had gone out: it may have been stored.
        QTest::newRow("dropped") << 0 << QByteArray() << true << core::droppedWriteText();
    }

    void entryFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* dialog = screen.openFilledEntry(QStringLiteral("Ama"));
        auto* name = dialog->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"));
        env.server().scriptNext(kEnregistrer,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        // Forgets the first load of the list, so that the last check of this test counts only a
        // reload set off by the save.
        env.server().clearRequests();
        screen.click(QStringLiteral("enregistrerButton"));
        QTRY_VERIFY(!screen.snackbar().isEmpty());
        if (shown.endsWith(QStringLiteral(": ")))
            QVERIFY2(screen.snackbar().startsWith(shown) && screen.snackbar().size() > shown.size(),
                     qPrintable(screen.snackbar()));
        else
            QCOMPARE(screen.snackbar(), shown);
        QCOMPARE(screen.snackbars()->currentBackground(), QColor(0xFFF44336));
        // After a failure the dialog must be ready for another try: still open, its button on
        // again, and the entered name and choice in place.
        QVERIFY(!dialog->isSaving());
        QVERIFY(screen.find<QPushButton>(QStringLiteral("enregistrerButton"))->isEnabled());
        QCOMPARE(core::ui::OverlayDialog::openDialogs(screen.window()).size(), 1);
        QCOMPARE(name->text(), QStringLiteral("Ama"));
        QCOMPARE(dialog->findChild<core::ui::ChoiceField*>(QStringLiteral("sexeField"))->value(),
                 QStringLiteral("Féminin"));
        // No failure reloads the list, not even a cut connection. The deletion differs here: it
        // reads the list again in that case.
        QCOMPARE(env.requestCount(kListe), 0);
    }

    // The name is sent trimmed: blanks alone fail in the dialog with the message of an empty name,
    // and nothing goes to the server.
    void blankNameFailsAsAnEmptyOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
        // The no-break space counts as a blank as well, so a name made of such characters is
        // refused like an empty one.
        QTest::newRow("tab and no-break space") << QStringLiteral("\t\u00A0 ");
    }

    void blankNameFailsAsAnEmptyOne()
    {
        QFETCH(QString, name);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* dialog = screen.openFilledEntry(name);
        const int sent = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerButton"));
        auto* field = dialog->findChild<core::ui::FilledTextField*>(QStringLiteral("nomPrenomField"));
        QCOMPARE(field->errorText(), QStringLiteral("Veuillez entrer le nom et le prénom."));
        // Trimming serves the check and the sent value; the field itself keeps what was entered.
        QCOMPARE(field->text(), name);
        QVERIFY(!dialog->isSaving());
        // Gives a request started late the time to show up, since the checks below are about
        // something that must not happen.
        PageDriver::settle();
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kEnregistrer), 0);
        QCOMPARE(core::ui::OverlayDialog::openDialogs(screen.window()).size(), 1);
    }

    void entryWithoutChurchSendsNothing()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        auto* dialog = screen.openFilledEntry(QStringLiteral("Ama"));
        // The session is emptied while the dialog is open, which shows that the church is looked
        // up at the time of saving and not when the dialog opens.
        env.session().clear();
        const int sent = env.requestsStarted();
        screen.click(QStringLiteral("enregistrerButton"));
        // The form is valid, so the refusal comes from the missing church alone. The text is the
        // one the list shows in the same case.
        QCOMPARE(screen.snackbar(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        QVERIFY(!dialog->isSaving());
        QCOMPARE(env.requestsStarted(), sent);
        QCOMPARE(env.requestCount(kEnregistrer), 0);
    }

    // Leaving while the save runs drops its outcome: no snackbar, no reload.
    void quitDuringSaveDropsTheOutcome()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        VisiteursScreen screen;
        QTRY_VERIFY(screen.settled());
        screen.openFilledEntry(QStringLiteral("Ama"));
        env.server().clearRequests();
        // Made after the first load has ended, so the one signal it is to count is the end of the
        // save.
        QSignalSpy answered(&env.backend(), &core::BackendClient::requestEnded);
        // The save is held until the form has gone: leaving asks first, and the answer must not come
        // while the question stands.
        env.server().holdNext(kEnregistrer);
        screen.click(QStringLiteral("enregistrerButton"));
        // The save must have reached the server before the dialog is left, or there would be no
        // held answer to release.
        QTRY_COMPARE(env.server().heldCount(kEnregistrer), 1);
        screen.leave(QStringLiteral("quitterButton"));
        // Taken after leaving, with the save already counted. A reload caused by the late answer
        // would raise it.
        const int sent = env.requestsStarted(); // the save
        // The save's answer comes back to a dialog that is gone.
        QVERIFY(env.server().release(kEnregistrer));
        // The checks below look for things that must not happen. They mean something only once the
        // client has dealt with the answer.
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(env.requestsStarted(), sent);
        QVERIFY(screen.snackbar().isEmpty());
        QCOMPARE(env.requestCount(kListe), 0);
        QVERIFY(core::ui::OverlayDialog::openDialogs(screen.window()).isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in a .cpp, so its generated moc code has to be included after it, under this file's base name.
QTEST_MAIN(VisitorsTest)
#include "tst_visitors.moc"
