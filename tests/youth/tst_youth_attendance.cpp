/*
 * Tests youth attendance from the grouping of rows and the French dates up to the entry sheet, the
 * activity list and the details screen, which are driven through their widgets against a test
 * server. A screen test makes a TestEnv, signs a church in unless its absence is the subject,
 * scripts the replies it needs, and only then builds the screen in a PageDriver, because the first
 * load starts without a click. Requests are answered asynchronously, so the tests wait with the
 * QTRY_ macros before they compare texts, screen state and request bodies. A reply has to be
 * scripted before the action that asks for it.
 */
#include "youth/FichePresenceScreen.h"
#include "youth/ListeFichesPresenceScreen.h"

#include "ActivityFixture.h"

#include "app/MyApp.h"
#include "core/ui/AlertCard.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace youthtest;

namespace {

// These paths are the keys by which the test server is told which request to script, count or look
// up.
const QString kJeunes = QStringLiteral("YULMARO/lister_jeunes_yulmaro.php");
const QString kSave = QStringLiteral("YULMARO/enregistrer_presence.php");
const QString kFiches = QStringLiteral("YULMARO/lister_fiches_presence.php");
const QString kDeleteFiche = QStringLiteral("YULMARO/supprimer_fiche_presence.php");

// The title and the text of the alert on top.
QStringList alertTexts(const PageDriver& p)
{
    // Labels come in the order findChildren gives them, and blank ones are dropped, so callers can
    // compare the whole list or take first() as the title and last() as the message. Without a
    // dialog the list is empty, and first() or last() must not be called on it.
    QStringList texts;
    if (!p.dialog())
        return texts;
    for (QLabel* label : p.dialog()->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

// Waits until the dialog has gone, so that the next click reaches the page. A failing QTRY_VERIFY
// returns from this helper only: the test is marked as failed, but its caller runs on.
void closeAlert(const PageDriver& p)
{
    p.click(QStringLiteral("resultOk"));
    QTRY_VERIFY(!p.dialog());
}

// Builds rows through AttendanceRow::fromJson, as a server answer would. A row needs three cells:
// date, type and name. A null cell leaves its key out of the object, which differs from sending an
// empty text: {"2024-05-10", n, n} becomes an object holding dateActivite alone.
QList<youth::AttendanceRow> attendanceRows(const QList<QStringList>& rows)
{
    QList<youth::AttendanceRow> array;
    for (const QStringList& row : rows) {
        QJsonObject object;
        if (!row.at(0).isNull())
            object.insert(QStringLiteral("dateActivite"), row.at(0));
        if (!row.at(1).isNull())
            object.insert(QStringLiteral("type_actibvite"), row.at(1));
        if (!row.at(2).isNull())
            object.insert(QStringLiteral("nom_prenom"), row.at(2));
        array.append(youth::AttendanceRow::fromJson(object));
    }
    return array;
}

// Matches the whole text of the box, case included, and returns the first one when several youths
// share a name. The result is null when no box bears the name, and the callers use it unchecked,
// so the name has to be on show.
QCheckBox* checkFor(const PageDriver& p, const QString& name)
{
    for (QCheckBox* box : p.findAll<QCheckBox>(QStringLiteral("presenceCheck"))) {
        if (box->text() == name)
            return box;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once per row.
class YouthAttendanceTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The application object already exists by then, since
    // QTEST_MAIN creates it before running the slots.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- grouping and dates ---

    void rowsAreGroupedByDateAndType()
    {
        // A default QString is null, not merely empty, and that is what makes attendanceRows leave
        // the key out.
        const QString n; // a missing key
        // Ten rows that must give eight groups. The three "2024-03-01" and "Culte" rows are spread
        // out to show that rows need not be adjacent to be grouped, and "Kouassi Ama" comes twice
        // among them to show that repeated names are kept.
        const QList<youth::AttendanceRow> rows = attendanceRows({
            {"2024-03-01", "Culte", "Kouassi Ama"},
            {"2024-05-10", "Culte", "Yao Marc"},
            {"2024-03-01", "Culte", "Bamba Awa"},
            {"2024-03-01", "Chorale", "Kouassi Ama"},
            {"2024-04-02", "culte", "Yao Marc"},
            {"2024-04-02", "culte ", n},
            {n, "Culte", "Koné Ali"},
            {"2024-03-01", "Culte", "Kouassi Ama"},
            {"2024-3-1", "Culte", "Diallo Fanta"},
            {"2024-05-10", n, n},
        });
        const QList<youth::ActivityGroup> groups = youth::groupAttendanceRows(rows);
        // Newest date first; activities of one date keep the order in which they first appear, so
        // "Culte" precedes "Chorale". Types are compared as they stand, so "culte" and "culte "
        // stay apart. A missing name still makes a group, with no youths. Texts that are not
        // yyyy-MM-dd dates go last in order of appearance: a plain descending text sort would have
        // put "Date Inconnue" first, as 'D' sorts after '2'.
        const QList<youth::ActivityGroup> expected{
            {"2024-05-10", "Culte", {"Yao Marc"}},
            {"2024-05-10", "Type Inconnu", {}},
            {"2024-04-02", "culte", {"Yao Marc"}},
            {"2024-04-02", "culte ", {}},
            {"2024-03-01", "Culte", {"Kouassi Ama", "Bamba Awa", "Kouassi Ama"}},
            {"2024-03-01", "Chorale", {"Kouassi Ama"}},
            {"Date Inconnue", "Culte", {"Koné Ali"}},
            {"2024-3-1", "Culte", {"Diallo Fanta"}},
        };
        QCOMPARE(groups, expected);
        // A type that only joins the two texts differently is another activity.
        const QList<youth::ActivityGroup> joined =
            youth::groupAttendanceRows(attendanceRows({{"a-b", "c", "X"}, {"a", "b-c", "Y"}}));
        // Joined with a hyphen, both pairs would read "a-b-c" and fall into one group, so the key
        // has to hold date and type separately.
        QCOMPARE(joined.size(), 2);
    }

    void frenchLongDates()
    {
        // Input, card text, details text. The day keeps two digits, a time after the date is
        // dropped, and a text that is no real date, such as 30 February, comes back unchanged from
        // both functions.
        const QList<std::tuple<QString, QString, QString>> cases{
            {"2025-06-14", "14 juin 2025", "samedi 14 juin 2025"},
            {"2024-02-01", "01 février 2024", "jeudi 01 février 2024"},
            {"2024-08-15", "15 août 2024", "jeudi 15 août 2024"},
            {"2023-12-31", "31 décembre 2023", "dimanche 31 décembre 2023"},
            {"2025-01-05 10:30:00", "05 janvier 2025", "dimanche 05 janvier 2025"},
            {"Date Inconnue", "Date Inconnue", "Date Inconnue"},
            {"2024-02-30", "2024-02-30", "2024-02-30"},
        };
        for (const auto& [text, card, details] : cases) {
            QCOMPARE(youth::attendanceCardDate(text), card);
            QCOMPARE(youth::attendanceDetailsDate(text), details);
        }
    }

    // --- attendance sheet ---

    void sheetListsSearchesAndSendsTheNamesChecked()
    {
        // With true, the server has youths and sheets of its own to answer with. In the tests that
        // leave it out, a load that is not scripted finds nothing.
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::FichePresenceScreen);
        auto* sheet = p.find<youth::FichePresenceScreen>();
        // The names arrive asynchronously, so nothing about them can be read before the view has
        // become "list".
        QTRY_COMPARE(sheet->shownView(), QStringLiteral("list"));
        // The body is compared byte for byte, which also fixes the order of the keys and the
        // absence of blanks.
        QCOMPARE(env.server().lastRequest(kJeunes)->body,
                 QByteArray("{\"eglise_locale\":\"" + kChurch.toUtf8() + "\"}"));
        QCOMPARE(env.server().lastRequest(kJeunes)->header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/json; charset=UTF-8"));
        const int loaded = sheet->loadedCount();
        QCOMPARE(loaded, 60);
        QCOMPARE(sheet->countText(), QStringLiteral("Marquez les jeunes présents : (0 / 60)"));
        // The unfiltered order is kept as the reference for the search, for the order of the names
        // sent and for the sheet after saving.
        const QStringList all = sheet->shownNames();
        const QString target = all.at(7);
        // The first word counts as the surname and the rest as the first name, which is enough to
        // build a query that spans the blank between them.
        const QString surname = target.section(QLatin1Char(' '), 0, 0);
        const QString first = target.section(QLatin1Char(' '), 1);
        // The end of the surname, the blank and the start of the first name, in another case.
        const QString query = QStringLiteral("  ") + surname.right(2).toUpper() + QLatin1Char(' ') +
                              first.left(2) + QStringLiteral(" ");
        p.find<core::ui::FilledTextField>(QStringLiteral("searchField"))->setText(query);
        // Other youths may match the same few letters, so the target only has to be among the
        // names shown, while the loop checks that no name without the query slipped in.
        QVERIFY(sheet->shownNames().contains(target));
        for (const QString& name : sheet->shownNames())
            QVERIFY(name.toLower().contains(query.trimmed().toLower()));
        // Ticked while the filter is on. The next search hides this youth, so the tick can only
        // survive if it is kept apart from the rows on show.
        checkFor(p, target)->setChecked(true);
        p.find<core::ui::FilledTextField>(QStringLiteral("searchField"))->setText(QStringLiteral("zzz"));
        QCOMPARE(sheet->shownView(), QStringLiteral("empty"));
        QCOMPARE(p.empty(), QStringLiteral("Aucun jeune ne correspond à votre recherche."));
        p.find<core::ui::FilledTextField>(QStringLiteral("searchField"))->setText(QString());
        QCOMPARE(sheet->shownNames(), all);
        // The box is looked up again after the search is cleared, since the earlier one may not
        // have outlived the filtering.
        QVERIFY(checkFor(p, target)->isChecked());
        checkFor(p, all.at(2))->setChecked(true);
        QCOMPARE(sheet->countText(), QStringLiteral("Marquez les jeunes présents : (2 / 60)"));

        // Missing date or type: nothing is sent.
        p.click(QStringLiteral("submitPresence"));
        QTRY_VERIFY(p.dialog());
        QCOMPARE(alertTexts(p),
                 (QStringList{
                     QStringLiteral("Champs manquants"),
                     QStringLiteral("Veuillez remplir la date, le type d'activité et l'église locale.")}));
        closeAlert(p);
        QVERIFY(pickDate(p, QStringLiteral("dateField"), QDate(2025, 6, 14)));
        // The angle brackets and the accent must reach the server as typed, with no HTML escaping,
        // and come back the same when the list is read below.
        setField(p, QStringLiteral("typeField"), QStringLiteral("Sortie <détente>"));
        // Counting at once could miss a request still on its way, so the test lets the traffic end
        // before it asserts that there was none.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kSave), 0);

        p.click(QStringLiteral("submitPresence"));
        QTRY_VERIFY(p.dialog());
        QCOMPARE(alertTexts(p).first(), QStringLiteral("Succès"));
        // The expected names follow the order of the list, not the order of ticking: index 7 was
        // ticked before index 2, yet index 2 is sent first.
        QJsonArray names;
        for (const QString& name : all) {
            if (name == target || name == all.at(2))
                names.append(name);
        }
        QCOMPARE(env.server().lastRequest(kSave)->body,
                 QByteArray("{\"dateActivite\":\"2025-06-14\",\"type_actibvite\":\"Sortie "
                            "<détente>\",\"eglise_locale\":\"" +
                            kChurch.toUtf8() + "\",\"jeunes_presents\":" +
                            QJsonDocument(names).toJson(QJsonDocument::Compact) + "}"));
        closeAlert(p);
        // The sheet starts again, without loading the youths again.
        QCOMPARE(fieldText(p, QStringLiteral("dateField")), QString());
        QCOMPARE(fieldText(p, QStringLiteral("typeField")), QString());
        QCOMPARE(sheet->checkedCount(), 0);
        QCOMPARE(sheet->shownNames(), all);
        // Counted since the start of the test, so the single request is the one made when the
        // sheet opened.
        QCOMPARE(env.requestCount(kJeunes), 1);

        // The stand-in stored one row per name for that day and type.
        env.server().clearRequests();
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The list is opened as a second page on the same server, so that it reads back what the
        // sheet has just saved.
        PageDriver list(new youth::ListeFichesPresenceScreen);
        auto* page = list.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // The activity is searched by its type, because the server's own sheets are in the list
        // too and the position of this one is not assumed.
        const auto stored =
            std::find_if(page->groups().cbegin(), page->groups().cend(), [](const youth::ActivityGroup& g) {
                return g.typeActivite == QStringLiteral("Sortie <détente>");
            });
        // Has to come before the iterator is used, since end() cannot be dereferenced.
        QVERIFY(stored != page->groups().cend());
        QCOMPARE(stored->dateActivite, QStringLiteral("2025-06-14"));
        // Two rows, one for each youth, are folded back into one activity with two names.
        QCOMPARE(stored->presentJeunes.size(), 2);
    }

    void youthsOfOneNameShareOneCheck()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Five youths come in and three rows must remain. Both parts are trimmed, so the first two
        // entries read "Kouassi Ama"; the entries with blank, null or missing parts are left out;
        // "Yao" has no first name and gets no trailing blank.
        env.server().scriptNext(
            kJeunes,
            reply(
                200,
                R"({"success":true,"jeunes":[{"nom":"Kouassi","prenom":"Ama"},{"nom":" Kouassi","prenom":"Ama "},)"
                R"({"nom":"  ","prenom":null},{"prenom":""},{"nom":"Yao"}]})"));
        PageDriver p(new youth::FichePresenceScreen);
        auto* sheet = p.find<youth::FichePresenceScreen>();
        QTRY_COMPARE(sheet->shownView(), QStringLiteral("list"));
        QCOMPARE(sheet->shownNames(), (QStringList{QStringLiteral("Kouassi Ama"),
                                                   QStringLiteral("Kouassi Ama"), QStringLiteral("Yao")}));
        QList<QCheckBox*> boxes = p.findAll<QCheckBox>(QStringLiteral("presenceCheck"));
        QCOMPARE(boxes.size(), 3);
        // Presence is kept by name, so ticking one of two boxes with the same name has to tick the
        // other as well.
        boxes.at(0)->setChecked(true);
        QVERIFY(boxes.at(1)->isChecked());
        // The first number counts distinct ticked names and the second counts rows, hence 1 of 3
        // although two boxes are ticked.
        QCOMPARE(sheet->countText(), QStringLiteral("Marquez les jeunes présents : (1 / 3)"));
        QCOMPARE(sheet->checkedNames(), QStringList{QStringLiteral("Kouassi Ama")});

        // Nothing checked: nothing is sent.
        boxes.at(1)->setChecked(false);
        // The link works both ways: unticking the second box clears the first, which was the one
        // clicked.
        QVERIFY(!boxes.at(0)->isChecked());
        QVERIFY(pickDate(p, QStringLiteral("dateField"), QDate(2025, 1, 4)));
        // Three blanks pass as a type. The alert that follows is about the youths and not about
        // missing fields, and the blanks are later sent untrimmed.
        setField(p, QStringLiteral("typeField"), QStringLiteral("   "));
        p.click(QStringLiteral("submitPresence"));
        QTRY_VERIFY(p.dialog());
        QCOMPARE(alertTexts(p), (QStringList{QStringLiteral("Aucun jeune coché"),
                                             QStringLiteral("Veuillez cocher au moins un jeune présent.")}));
        closeAlert(p);

        // A failed save keeps everything; each failure has its dialog.
        boxes.at(2)->setChecked(true);
        // Status, body, title and start of the message. A 502 is reported by its status, whatever
        // its body holds. A success that is the number 1 rather than a boolean is treated as a
        // connection failure, not as a refusal.
        const QList<std::tuple<int, QByteArray, QString, QString>> failures{
            {200, R"({"success":false})", "Erreur", "Échec de l'enregistrement de la présence."},
            {200, R"({"success":false,"message":"Déjà saisie"})", "Erreur", "Déjà saisie"},
            {502, "gateway", "Erreur Serveur", "Erreur de serveur: 502"},
            {200, R"({"success":1})", "Erreur Réseau", "Impossible de se connecter au serveur: "}};
        for (const auto& [status, body, title, message] : failures) {
            // The click sends the request, so its reply must be waiting by then. One reply is
            // scripted per round.
            env.server().scriptNext(kSave, reply(status, body));
            p.click(QStringLiteral("submitPresence"));
            QTRY_VERIFY(p.dialog());
            const QStringList texts = alertTexts(p);
            QCOMPARE(texts.first(), title);
            // Only the start is compared, because the connection message goes on after its colon
            // with details that the test does not fix.
            QVERIFY2(texts.last().startsWith(message), qPrintable(texts.last()));
            closeAlert(p);
            // Checked after each failure, so that the user can send again without entering
            // anything twice.
            QCOMPARE(sheet->checkedNames(), QStringList{QStringLiteral("Yao")});
            QCOMPARE(fieldText(p, QStringLiteral("dateField")), QStringLiteral("2025-01-04"));
            QCOMPARE(fieldText(p, QStringLiteral("typeField")), QStringLiteral("   "));
        }
        QCOMPARE(
            env.server().lastRequest(kSave)->body,
            QByteArray("{\"dateActivite\":\"2025-01-04\",\"type_actibvite\":\"   \",\"eglise_locale\":\"" +
                       kChurch.toUtf8() + "\",\"jeunes_presents\":[\"Yao\"]}"));
    }

    void sheetLoadFailures_data()
    {
        // The column names and types have to match the QFETCH lines of sheetLoadFailures, which
        // look them up by name while the test runs.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("Erreur inconnue lors du chargement des jeunes.");
        QTest::newRow("refused with words")
            << 200 << QByteArray(R"({"success":false,"message":"Non"})") << QStringLiteral("Non");
        QTest::newRow("500") << 500 << QByteArray("x")
                             << QStringLiteral("Erreur de connexion au serveur (lister_jeunes).");
        // The status is 200 here, but a "jeunes" that is not a list cannot be read, and the sheet
        // shows the same kind of message as for a lost connection.
        QTest::newRow("jeunes not a list")
            << 200 << QByteArray(R"({"success":true,"jeunes":"x"})")
            << QStringLiteral("Impossible de se connecter au serveur (lister_jeunes).");
    }

    void sheetLoadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The first load has to succeed, so that there is a youth to tick and the failure strikes
        // a sheet already filled.
        env.server().scriptNext(kJeunes,
                                reply(200, R"({"success":true,"jeunes":[{"nom":"Yao","prenom":"Marc"}]})"));
        PageDriver p(new youth::FichePresenceScreen);
        auto* sheet = p.find<youth::FichePresenceScreen>();
        QTRY_COMPARE(sheet->shownView(), QStringLiteral("list"));
        sheet->setPresent(QStringLiteral("Yao Marc"), true);
        env.server().scriptNext(kJeunes, reply(status, body));
        // Starts the second load directly, as the retry button is only wanted once the error is on
        // show.
        sheet->_fetchJeunes();
        QTRY_COMPARE(sheet->shownView(), QStringLiteral("error"));
        QCOMPARE(p.error(), text);
        // isHidden() reports whether the label itself was hidden, whereas isVisible() would also
        // be false merely because a parent is not shown.
        QVERIFY(p.find<QLabel>(QStringLiteral("countLine"))->isHidden());
        // The youths and their checks stay until a load succeeds, which unchecks them.
        QCOMPARE(sheet->checkedNames(), QStringList{QStringLiteral("Yao Marc")});
        // No reply is scripted for this load, so the server answers with no youths. That is a
        // success: the view becomes "empty" and the old tick goes.
        p.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(sheet->shownView(), QStringLiteral("empty"));
        QCOMPARE(p.empty(), QStringLiteral("Aucun jeune trouvé pour cette église."));
        QCOMPARE(sheet->checkedCount(), 0);
    }

    // The missing-church message stands alone: no "(0 / 0)" beside it.
    void sheetWithoutChurch()
    {
        // Nobody signs in here, which leaves the sheet without a church name.
        TestEnv env;
        PageDriver p(new youth::FichePresenceScreen);
        auto* sheet = p.find<youth::FichePresenceScreen>();
        // A plain comparison is enough, since the sheet knows that the church is missing as soon
        // as it is built and waits for no answer.
        QCOMPARE(sheet->shownView(), QStringLiteral("error"));
        QCOMPARE(sheet->errorText(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        QVERIFY(p.find<QLabel>(QStringLiteral("countLine"))->isHidden());
        // Retrying cannot help without a church, so it must not send a request either.
        p.click(QStringLiteral("retryButton"));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kJeunes), 0);
    }

    // --- attendance list ---

    void listGroupsTheDemoSheetsNewestFirst()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeFichesPresenceScreen);
        auto* page = p.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // With no filter set, both dates are still sent, as empty texts.
        QCOMPARE(env.server().lastRequest(kFiches)->body,
                 QByteArray("{\"eglise_locale\":\"" + kChurch.toUtf8() +
                            "\",\"start_date\":\"\",\"end_date\":\"\"}"));
        QCOMPARE(page->groups().size(), 36);
        // Starts at 1 to compare each activity with the one before it. Equal dates are allowed,
        // and comparing texts is the same as comparing dates here because they are written
        // yyyy-MM-dd.
        for (qsizetype i = 1; i < page->groups().size(); ++i)
            QVERIFY(page->groups().at(i - 1).dateActivite >= page->groups().at(i).dateActivite);
        // Held by reference into the page's groups, so it is read only up to the closing of the
        // details, which loads the list again.
        const youth::ActivityGroup& newest = page->groups().first();
        QWidget* card = p.findAll<QWidget>(QStringLiteral("attendanceCard")).first();
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardType"))->text(), newest.typeActivite);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardDate"))->text(),
                 QStringLiteral("Date: ") + youth::attendanceCardDate(newest.dateActivite));
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardCount"))->text(),
                 QString::number(newest.presentJeunes.size()) + QStringLiteral(" jeune(s) présent(s)"));

        // The details of the newest activity; closing them reloads the list.
        env.server().clearRequests();
        p.click(QStringLiteral("detailsButton"));
        QTRY_COMPARE(p.topName(), QStringLiteral("DetailsPresenceActiviteScreen"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("detailsDate"))->text(),
                 QStringLiteral("Date: ") + youth::attendanceDetailsDate(newest.dateActivite));
        QCOMPARE(p.find<QLabel>(QStringLiteral("detailsChurch"))->text(),
                 QStringLiteral("Église: ") + kChurch);
        QCOMPARE(p.find<QLabel>(QStringLiteral("detailsHeading"))->text(),
                 QStringLiteral("Jeunes présents (%1) :").arg(newest.presentJeunes.size()));
        // The names are gathered in label order and compared as a list, so order and repeated
        // names count too.
        QStringList shown;
        for (QLabel* label : p.top()->findChildren<QLabel*>(QStringLiteral("youthName")))
            shown.append(label->text());
        QCOMPARE(shown, newest.presentJeunes);
        PageDriver::leave(p.top()->findChild<QToolButton*>(QStringLiteral("closeButton")));
        QTRY_COMPARE(p.topName(), QStringLiteral("ListeFichesPresenceScreen"));
        // The requests were cleared before the details opened, so one found here can only come
        // from the reload.
        QVERIFY(env.waitForRequest(kFiches));

        // Last year is used so that the whole range from January to March lies in the past,
        // whatever day the test runs.
        const int year = QDate::currentDate().year() - 1;
        QVERIFY(pickDate(p, QStringLiteral("startDateField"), QDate(year, 1, 1)));
        // Choosing one date is enough to load again; the end date stays an empty text until it is
        // picked.
        QTRY_VERIFY(env.server().lastRequest(kFiches)->body.contains(
            QStringLiteral("\"start_date\":\"%1-01-01\",\"end_date\":\"\"").arg(year).toUtf8()));
        QVERIFY(pickDate(p, QStringLiteral("endDateField"), QDate(year, 3, 31)));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        QCOMPARE(page->groups().size(), 5);
        // Characters 5 and 6 of yyyy-MM-dd are the month: "2024-02-18" gives "02", which is not
        // above "03".
        for (const youth::ActivityGroup& group : page->groups())
            QVERIFY(group.dateActivite.startsWith(QString::number(year)) &&
                    group.dateActivite.mid(5, 2) <= QStringLiteral("03"));
    }

    // From the room beside the menu of an 800 px window up, the filters show their dates' labels and
    // both buttons whole, and each card has the room for its type on two lines.
    void listShowsWholeByWidth_data()
    {
        // The helper has to declare the int column "width" as well, since the row below is added
        // without declaring one.
        addWindowWidthRows();
        QTest::newRow("550") << 550;
    }

    void listShowsWholeByWidth()
    {
        QFETCH(int, width);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeFichesPresenceScreen, QSize(width, 600));
        auto* page = p.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // Sizes are only final once pending layout work is done, so nothing is measured before
        // this.
        PageDriver::settle();
        for (const QString& name : {QStringLiteral("refreshButton"), QStringLiteral("newSheetButton")})
            QVERIFY2(showsWhole(p.find<QPushButton>(name)), qPrintable(name));
        for (const QString& name : {QStringLiteral("startDateField"), QStringLiteral("endDateField")}) {
            // A field squeezed below its minimum size hint would cut its label.
            auto* field = p.find<QWidget>(name);
            QVERIFY2(field->width() >= field->minimumSizeHint().width(), qPrintable(name));
        }
        for (QWidget* card : p.findAll<QWidget>(QStringLiteral("attendanceCard"))) {
            auto* type = card->findChild<QLabel*>(QStringLiteral("cardType"));
            // The smaller of the wrapped height and two lines. With a line spacing of 20, a type
            // that fits on one line needs 20, while one that would wrap to three lines needs 40
            // and not 60.
            const int needed =
                qMin(type->heightForWidth(type->width()), 2 * type->fontMetrics().lineSpacing());
            QVERIFY2(type->height() >= needed, qPrintable(type->text()));
        }
    }

    void deletingAnActivitySheet()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeFichesPresenceScreen);
        auto* page = p.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // A copy this time, because it is still used after the deletion has taken the activity out
        // of the page's list.
        const youth::ActivityGroup newest = page->groups().first();
        p.click(QStringLiteral("deleteSheet"));
        QTRY_VERIFY(p.dialog());
        // The question names the activity by its stored date, yyyy-MM-dd, and not by the French
        // form shown on the card.
        QVERIFY(alertTexts(p).contains(
            QStringLiteral(
                "Voulez-vous vraiment supprimer toutes les entrées de présence pour l'activité \"") +
            newest.typeActivite + QStringLiteral("\" du ") + newest.dateActivite +
            QStringLiteral(" ? Cette action est irréversible.")));
        p.click(QStringLiteral("annulerSuppression"));
        QTRY_VERIFY(!p.dialog());
        // Lets stray traffic finish, so that a zero count proves that cancelling sent nothing.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kDeleteFiche), 0);

        p.click(QStringLiteral("deleteSheet"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        // The number of entries removed equals the number of names, as the server keeps one row
        // for each youth present.
        QVERIFY(p.waitForSnackbar(
            QStringLiteral("Fiche de présence supprimée (%1 entrée(s)).").arg(newest.presentJeunes.size())));
        // No identifier is sent: date, type and church together name the rows to delete, just as
        // the list groups them.
        QCOMPARE(env.server().lastRequest(kDeleteFiche)->body,
                 QByteArray("{\"dateActivite\":\"" + newest.dateActivite.toUtf8() +
                            "\",\"type_actibvite\":\"" + newest.typeActivite.toUtf8() +
                            "\",\"eglise_locale\":\"" + kChurch.toUtf8() + "\"}"));
        // One fewer than the 36 activities the server starts with. The list is refreshed after the
        // message, hence the waiting comparison.
        QTRY_COMPARE(page->groups().size(), 35);
        QVERIFY(page->groups().first() != newest);

        // A plain refusal has a fixed message. A success that is a text instead of a boolean is an
        // unreadable answer, whose message ends with details, so only its start is compared.
        const QList<std::pair<QByteArray, QString>> failures{
            {R"({"success":false})", QStringLiteral("Échec de la suppression de l'activité de présence.")},
            {R"({"success":"oui"})",
             QStringLiteral("Erreur lors de la suppression de l'activité de présence: ")}};
        for (const auto& [body, text] : failures) {
            env.server().scriptNext(kDeleteFiche, reply(200, body));
            p.click(QStringLiteral("deleteSheet"));
            QTRY_VERIFY(p.dialog());
            p.click(QStringLiteral("confirmerSuppression"));
            QVERIFY2(p.waitForSnackbarStartingWith(text), qPrintable(p.snackbar()));
            // A failed deletion must leave the activities on show as they were.
            QCOMPARE(page->groups().size(), 35);
        }
        env.server().scriptNext(kDeleteFiche, reply(500, "x"));
        p.click(QStringLiteral("deleteSheet"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Erreur de serveur (supprimer_fiche_presence): 500")));
    }

    void listFailuresAndEdges_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Names the expected view, which also decides whether the test reads the error text or the
        // empty text.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false})") << QStringLiteral("error")
                                 << QStringLiteral(
                                        "Erreur inconnue lors du chargement des fiches de présence.");
        QTest::newRow("404") << 404 << QByteArray("x") << QStringLiteral("error")
                             << QStringLiteral(
                                    "Erreur de connexion au serveur (lister_fiches_presence): 404");
        // One entry that is not an object makes the whole answer unreadable; it is not skipped.
        QTest::newRow("row not an object")
            << 200 << QByteArray(R"({"success":true,"fiches_presence":[3]})") << QStringLiteral("error")
            << QStringLiteral("Impossible de se connecter au serveur.");
        // A success without the "fiches_presence" key counts as an empty list and not as an error.
        QTest::newRow("no rows")
            << 200 << QByteArray(R"({"success":true})") << QStringLiteral("empty")
            << QStringLiteral("Aucune activité de présence trouvée pour cette église ou cette période.");
    }

    void listFailuresAndEdges()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, view);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kFiches, reply(status, body));
        PageDriver p(new youth::ListeFichesPresenceScreen);
        auto* page = p.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), view);
        QCOMPARE(view == QStringLiteral("error") ? p.error() : p.empty(), text);
    }

    void aSheetWithoutNamesOrDate()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The rows of the first load and of the reload after the details close.
        for (int i = 0; i < 2; ++i)
            env.server().scriptNext(
                kFiches, reply(200, R"({"success":true,"fiches_presence":[{"type_actibvite":"Culte"}]})"));
        PageDriver p(new youth::ListeFichesPresenceScreen);
        auto* page = p.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("cardDate"))->text(), QStringLiteral("Date: Date Inconnue"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("cardCount"))->text(),
                 QStringLiteral("0 jeune(s) présent(s)"));
        p.click(QStringLiteral("detailsButton"));
        QTRY_COMPARE(p.topName(), QStringLiteral("DetailsPresenceActiviteScreen"));
        QCOMPARE(p.find<QLabel>(QStringLiteral("noYouthMessage"))->text(),
                 QStringLiteral("Aucun jeune enregistré pour cette activité."));
        QCOMPARE(p.find<QLabel>(QStringLiteral("detailsDate"))->text(),
                 QStringLiteral("Date: Date Inconnue"));
        PageDriver::leave(p.top()->findChild<QToolButton*>(QStringLiteral("closeButton")));
        QTRY_COMPARE(p.topName(), QStringLiteral("ListeFichesPresenceScreen"));
        // The second scripted reply is used up by this reload, which puts the card back so that
        // its delete button can be clicked.
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        p.click(QStringLiteral("deleteSheet"));
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        // The deletion itself is not scripted: the server holds no such rows, and removing none
        // gets its own message instead of the usual count.
        QVERIFY(p.waitForSnackbar(QStringLiteral("Aucune fiche de présence pour cette activité.")));
        // The text shown for a missing date is also what is sent as the date, so such a request
        // names a day that no row has.
        QCOMPARE(env.server().lastRequest(kDeleteFiche)->body,
                 QByteArray(
                     "{\"dateActivite\":\"Date Inconnue\",\"type_actibvite\":\"Culte\",\"eglise_locale\":\"" +
                     kChurch.toUtf8() + "\"}"));
    }

    // A long activity type shows on two lines at most, ending with an ellipsis, on the card and on
    // the details screen; neither line is sliced.
    void aLongTypeShowsOnTwoLines_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        // Adds numbered phrases until the text reaches 240 characters, far more than two lines can
        // hold. It has blanks to wrap at, unlike the row of 200 W's, which must be cut inside a
        // word.
        QString words;
        for (int i = 0; words.size() < 240; ++i)
            words += QStringLiteral("Rencontre de prière numéro %1 ").arg(i);
        for (const int width : {800, 1400}) {
            QTest::addRow("words %d", width) << words.trimmed() << width;
            QTest::addRow("one word %d", width) << QString(200, u'W') << width;
        }
    }
    void aLongTypeShowsOnTwoLines()
    {
        QFETCH(QString, type);
        QFETCH(int, width);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Built as JSON objects rather than as raw text, so that the type is escaped correctly
        // whatever it contains.
        QJsonObject row{{QStringLiteral("dateActivite"), QStringLiteral("2025-06-14")},
                        {QStringLiteral("type_actibvite"), type},
                        {QStringLiteral("nom_prenom"), QStringLiteral("ADOU Ama")}};
        const QJsonObject answer{{QStringLiteral("success"), true},
                                 {QStringLiteral("fiches_presence"), QJsonArray{row}}};
        env.server().scriptNext(kFiches, reply(200, QJsonDocument(answer).toJson(QJsonDocument::Compact)));
        PageDriver p(new youth::ListeFichesPresenceScreen, QSize(width, width == 800 ? 600 : 900));
        auto* page = p.find<youth::ListeFichesPresenceScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // Runs on the card and again on the details screen, looking the label up in the page on
        // top. The QVERIFY2 and QCOMPARE macros return from the lambda alone, so the caller has to
        // check for a failure itself.
        const auto showsTwoLinesAtMost = [&](const QString& name) {
            PageDriver::settle();
            auto* label = p.top()->findChild<QLabel*>(name);
            QVERIFY2(label && label->isVisible(), qPrintable(name));
            const QString shown = label->text();
            QVERIFY2(shown.count(u'\n') <= 1, qPrintable(shown));
            // The types are too long for two lines, so an ellipsis at the end shows that the text
            // was shortened rather than sliced by the label's edge.
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            const int needed = label->heightForWidth(label->width());
            // Two pixels of tolerance are allowed over two line spacings.
            QVERIFY2(needed <= 2 * label->fontMetrics().lineSpacing() + 2, qPrintable(shown));
            QVERIFY2(label->height() >= needed, qPrintable(shown));
            // The shortened text is for the eye only; the accessible name keeps the full type for
            // screen readers.
            QCOMPARE(label->accessibleName(), type);
        };
        showsTwoLinesAtMost(QStringLiteral("cardType"));
        // Without this, a failed check on the card would not stop the test, and it would go on to
        // the details screen.
        if (QTest::currentTestFailed())
            return;
        p.click(QStringLiteral("detailsButton"));
        QTRY_COMPARE(p.topName(), QStringLiteral("DetailsPresenceActiviteScreen"));
        showsTwoLinesAtMost(QStringLiteral("detailsType"));
    }

    void newSheetOpensOverTheListAndReloadsOnClose()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeFichesPresenceScreen);
        QTRY_COMPARE(p.find<youth::ListeFichesPresenceScreen>()->shownView(), QStringLiteral("list"));
        p.click(QStringLiteral("newSheetButton"));
        QTRY_COMPARE(p.topName(), QStringLiteral("FichePresenceScreen"));
        // The sheet's own load is awaited before the requests are cleared. The list's first load
        // is wiped with it, so the request found at the end must come from the reload.
        QVERIFY(env.waitForRequest(kJeunes));
        env.server().clearRequests();
        PageDriver::leave(p.top()->findChild<QToolButton*>(QStringLiteral("closeButton")));
        QTRY_COMPARE(p.topName(), QStringLiteral("ListeFichesPresenceScreen"));
        QVERIFY(env.waitForRequest(kFiches));
    }

    // Escape leaves the new sheet as its close button does, from wherever the keys are on it: at
    // once while nothing is entered; once a type is typed or a youth ticked, only after asking, and
    // going on with the entry keeps it.
    void escapeLeavesTheNewSheet_data()
    {
        QTest::addColumn<QString>("entered"); // "", "type" or "tick"
        // A null text is also empty, which is what the test asks about when it decides whether a
        // question should appear.
        QTest::newRow("nothing entered") << QString();
        QTest::newRow("a type typed") << QStringLiteral("type");
        QTest::newRow("a youth ticked") << QStringLiteral("tick");
    }

    void escapeLeavesTheNewSheet()
    {
        QFETCH(QString, entered);
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeFichesPresenceScreen);
        // focusWidget() is null while no window of the application is active, so the window must
        // be active before keys are sent to whatever has the focus.
        QApplication::setActiveWindow(p.window());
        QVERIFY(QTest::qWaitForWindowActive(p.window()));
        QTRY_COMPARE(p.find<youth::ListeFichesPresenceScreen>()->shownView(), QStringLiteral("list"));
        p.click(QStringLiteral("newSheetButton"));
        QTRY_COMPARE(p.topName(), QStringLiteral("FichePresenceScreen"));
        auto* sheet = p.find<youth::FichePresenceScreen>();
        QTRY_COMPARE(sheet->shownView(), QStringLiteral("list"));
        PageDriver::settle();
        if (entered == QLatin1String("type")) {
            // The focus goes to the inner edit, the widget that receives the typing, and not to
            // the field around it.
            p.find<core::ui::FilledTextField>(QStringLiteral("typeField"))
                ->edit()
                ->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sortie"));
        } else if (entered == QLatin1String("tick")) {
            QCheckBox* box = p.findAll<QCheckBox>(QStringLiteral("presenceCheck")).first();
            box->setFocus(Qt::TabFocusReason);
            // The box is ticked by the space bar, so it keeps the focus and the Escape below
            // starts from it.
            QTest::keyClick(box, Qt::Key_Space);
            QCOMPARE(sheet->checkedCount(), 1);
        } else {
            // Where the sheet put the keys as it opened.
            QVERIFY(QApplication::focusWidget() && sheet->isAncestorOf(QApplication::focusWidget()));
        }
        QWidget* focus = QApplication::focusWidget();
        // Sent to the widget that has the focus, so Escape has to work from the text field, the
        // check box and the sheet's opening focus alike.
        QTest::keyClick(focus, Qt::Key_Escape);
        PageDriver::settle();
        if (entered.isEmpty()) {
            QTRY_COMPARE(p.topName(), QStringLiteral("ListeFichesPresenceScreen"));
            // Nothing was entered, so the sheet closes without a question and the rest does not
            // apply.
            return;
        }
        QTRY_VERIFY(p.dialog());
        QVERIFY2(alertTexts(p).contains(QStringLiteral("Abandonner la saisie ?")),
                 qPrintable(alertTexts(p).join(u'|')));
        p.click(QStringLiteral("continuerSaisie"));
        QTRY_VERIFY(!p.dialog());
        PageDriver::settle();
        QCOMPARE(p.topName(), QStringLiteral("FichePresenceScreen"));
        // Ticks are compared in both cases: one after the space bar, none when only a type was
        // typed.
        QCOMPARE(sheet->checkedCount(), entered == QLatin1String("tick") ? 1 : 0);
        // The focus is read again because the dialog has come and gone since. The second Escape
        // must ask anew, as the earlier answer only kept the entry.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("abandonnerSaisie"));
        QTRY_COMPARE(p.topName(), QStringLiteral("ListeFichesPresenceScreen"));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a Q_OBJECT class defined in a .cpp file has its generated code compiled as part of that
// file.
QTEST_MAIN(YouthAttendanceTest)
#include "tst_youth_attendance.moc"
