/*
 * Drives the youth activity and programme lists and their entry forms against a local scripted
 * server, checking both what the user sees and the exact requests sent. A typical test signs in,
 * queues answers where it needs special ones, then creates the page in a PageDriver, because the
 * lists load by themselves. Loads and saves are asynchronous, so the tests poll the shown view,
 * wait for a snackbar or wait for a request. Before claiming that nothing was sent, they wait
 * until the traffic is quiet. Data tables hold the variants of failures, keys and widths.
 */
#include "youth/ListeActivitesJeunesseScreen.h"
#include "youth/ListeProgrammesPage.h"
#include "youth/SaisieActiviteScreen.h"
#include "youth/SaisieProgrammeJeunessePage.h"

#include "ActivityFixture.h"

#include "app/MyApp.h"
#include "core/backend/Errors.h"
#include "core/ui/ChoiceField.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/ScaleBox.h"
#include "support/ChoiceListLook.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace youthtest;
using standin::ScriptedReply;

namespace {

// These routes are the keys for scripting answers, counting requests and reading the last request.
// The pages have to call precisely these paths, otherwise a queued answer is never used and the
// counts stay at zero.
const QString kActivities = QStringLiteral("YULMARO/lister_activites_jeunesse.php");
const QString kDeleteActivity = QStringLiteral("YULMARO/supprimer_activite_jeunesse.php");
const QString kSaveActivity = QStringLiteral("YULMARO/saisie_activite_jeunesse.php");
const QString kProgrammes = QStringLiteral("YULMARO/lister_programmes.php");
const QString kDeleteProgramme = QStringLiteral("YULMARO/supprimer_programme.php");
const QString kSaveProgramme = QStringLiteral("YULMARO/enregistrer_programme.php");

// Returns the accessible names of the info rows, which hold label and value as one text such as
// "Lieu: Temple". With a name in `within`, the rows of every widget of that name are joined in one
// flat list, so a caller takes the first card's rows with mid().
QStringList rows(const PageDriver& p, const QString& within = QString())
{
    QStringList texts;
    const QList<QWidget*> holders =
        within.isEmpty() ? QList<QWidget*>{p.window()} : QList<QWidget*>(p.findAll<QWidget>(within));
    for (QWidget* holder : holders) {
        for (QWidget* row : holder->findChildren<QWidget*>(QStringLiteral("infoRow")))
            texts.append(row->accessibleName());
    }
    return texts;
}

// Fills every required field of the activity form.
void fillActivityForm(const PageDriver& p)
{
    // Sets the value directly and leaves the combo box out; typeChosenByTheKeysIsSent covers the
    // choice by keyboard.
    p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->setValue(QStringLiteral("Évangélisation"));
    // A QVERIFY that fails here records the failure and returns from this helper, not from the
    // test that called it.
    QVERIFY(pickDate(p, QStringLiteral("dateField"), QDate(2025, 6, 14)));
    QVERIFY(pickTime(p, QStringLiteral("startTimeField"), QTime(9, 5)));
    QVERIFY(pickTime(p, QStringLiteral("endTimeField"), QTime(18, 30)));
    setField(p, QStringLiteral("leaderField"), QStringLiteral("Frère Konan"));
    setField(p, QStringLiteral("participantsField"), QStringLiteral("40"));
    // The tags are ordinary text to the form: the request body is later compared with them
    // unchanged.
    setField(p, QStringLiteral("placeField"), QStringLiteral("Quartier <b>Abobo</b>"));
}

} // namespace

namespace {

// Whether `widget` lies whole inside each of its ancestors up to the window or to the viewport of
// the scroll area that holds it (the view scrolls to the rest): what a layout squeezed clips away.
bool liesWholeInside(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        // A scroll area's direct child on this path is its viewport. Stopping before the
        // containment check matters, since a widget scrolled out of sight lies outside the
        // viewport without being cut by a layout.
        if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()))
            return true; // the viewport: the rest is scrolled to
        if (!parent->rect().contains(QRect(widget->mapTo(parent, QPoint()), widget->size())))
            return false;
        // Tested after the containment check, so the window itself also has to hold the widget.
        if (parent->isWindow())
            return true;
    }
    return true;
}

// Each field of the programme form in error shows its message line where it can be seen.
bool programmeMessagesHaveRoom(const PageDriver& p)
{
    // The type is a ChoiceField and the others are FilledTextFields, so the list holds plain
    // QWidget pointers. A field that was not found enters as null and is reported in the loop
    // below.
    QList<QWidget*> fields{p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))};
    for (const char* name : {"dateField", "placeField", "leaderField", "speakerField", "startTimeField",
                             "endTimeField", "yearField"})
        fields.append(p.find<core::ui::FilledTextField>(QString::fromLatin1(name)));
    PageDriver::settle();
    for (QWidget* field : fields) {
        auto* line = field ? field->findChild<QLabel*>(QStringLiteral("fieldError")) : nullptr;
        if (!line || !line->isVisible()) {
            // The warning names the field in the test log, because the caller sees only false.
            qWarning("%s: no message line shows", field ? qPrintable(field->objectName()) : "a field");
            return false;
        }
        // Polls for up to two seconds, so a layout or a growing card that is still moving gets
        // time to reach its final place.
        if (!QTest::qWaitFor([&] { return liesWholeInside(line); }, 2000)) {
            qWarning("%s: its message is cut away", qPrintable(field->objectName()));
            return false;
        }
    }
    return true;
}

} // namespace

// The tests that need a server each build their own TestEnv, so requests and queued answers do not
// pass from one to the next. The environment is declared before the PageDriver, which makes the
// page go first when the test ends.
class YouthActivitiesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so that the pages are created in an application prepared
    // like the real one.
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- activity list ---

    void activityListLoadsTheChurchActivitiesNewestFirst()
    {
        // With true the server has sample data: this test counts on 48 activities for the church.
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeActivitesJeunesseScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        const auto request = env.server().lastRequest(kActivities);
        // The whole body is compared, which also proves that no date filter is sent when none is
        // chosen.
        QCOMPARE(request->body, QByteArray("{\"eglise_locale\":\"" + kChurch.toUtf8() + "\"}"));
        QCOMPARE(request->header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/json; charset=UTF-8"));
        QCOMPARE(page->activities().size(), 48);
        // ISO dates sort as text in date order, so comparing strings is enough. The strict sign
        // also demands that the two ends of the list differ, and a missing date would count as the
        // empty, smallest text.
        QVERIFY(page->activities().first().date.value_or(QString()) >
                page->activities().last().date.value_or(QString()));
        QCOMPARE(p.findAll<QWidget>(QStringLiteral("activityCard")).size(), 48);
        QCOMPARE(p.find<QLabel>(QStringLiteral("pageTitle"))->text(), QStringLiteral("Activités Jeunesse"));
    }

    // Beside a side menu in an 800-px window the title stands clear of "Ajouter", whole; wide, it
    // is centred over the bar.
    void activityTitleClearsItsButtons()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // 520 px is what an 800-px window leaves beside a side menu of 280 px.
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")), QSize(520, 600));
        PageDriver::settle();
        auto* title = p.find<QLabel>(QStringLiteral("pageTitle"));
        auto* add = p.find<QWidget>(QStringLiteral("addActivity"));
        QCOMPARE(title->text(), QStringLiteral("Activités Jeunesse"));
        // Right end of a text centred in its label: half of the label's width plus half of the
        // text's, from the label's left edge. A label at 0, 300 wide, with a text 200 wide ends
        // its text at (300 + 200) / 2 = 250.
        const int textRight =
            title->x() + (title->width() + title->fontMetrics().horizontalAdvance(title->text())) / 2;
        QVERIFY2(textRight <= add->x(), qPrintable(QStringLiteral("%1 > %2").arg(textRight).arg(add->x())));
        p.window()->resize(1200, 600);
        PageDriver::settle();
        // The label fills its whole parent when there is room, so text centred in the label is
        // centred over the bar as well.
        QCOMPARE(title->geometry(), title->parentWidget()->rect());
    }

    void activityListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The status decides here: the body is not JSON, yet the message speaks of the code and
        // not of an unreadable answer.
        QTest::newRow("500") << 500 << QByteArray("oops")
                             << QStringLiteral("Erreur de connexion au serveur: 500");
        // A refusal without a message falls back to the page's own text, while the next row shows
        // the server's message unchanged.
        QTest::newRow("refused, no message")
            << 200 << QByteArray(R"({"success":false})") << QStringLiteral("Erreur inconnue du serveur.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Église inconnue"})")
                                 << QStringLiteral("Église inconnue");
        // An answer that cannot be read is no failure of the line.
        QTest::newRow("not json") << 200 << QByteArray("<html>")
                                  << QStringLiteral("Réponse du serveur invalide : ce n'est pas du JSON.");
        // The text "true" is not accepted for the boolean, even with a valid list beside it.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","activites":[]})")
                                         << QStringLiteral("Réponse du serveur invalide.");
        // An object where the list belongs is an invalid answer and must not pass for an empty
        // list.
        QTest::newRow("activites not a list") << 200 << QByteArray(R"({"success":true,"activites":{}})")
                                              << QStringLiteral("Réponse du serveur invalide.");
    }

    void activityListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Queued before the page exists, because the page starts its first load by itself. It
        // serves one request, which leaves the retry to the server's normal answer.
        env.server().scriptNext(kActivities, reply(status, body));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeActivitesJeunesseScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        QCOMPARE(p.error(), text);
        // "Réessayer" reads the list again, with the stand-in's own answer this time.
        p.click(QStringLiteral("retryButton"));
        // Either a list or an empty view is fine here. Excluding "loading" as well makes the test
        // wait for the answer and not just for the click.
        QTRY_VERIFY(page->shownView() != QStringLiteral("error") &&
                    page->shownView() != QStringLiteral("loading"));
        // One request from the opening and one from the retry; a page that repeated a failed load
        // by itself would raise the count.
        QCOMPARE(env.requestCount(kActivities), 2);
    }

    void activityListWithoutChurchOrActivities()
    {
        {
            // No sign-in, so the page has no church to ask for.
            TestEnv env;
            PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
            auto* page = p.find<youth::ListeActivitesJeunesseScreen>();
            // Compared without polling: the page must know at once that it cannot load.
            QCOMPARE(page->shownView(), QStringLiteral("error"));
            QCOMPARE(page->errorText(),
                     QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
            p.click(QStringLiteral("refreshButton"));
            // The wait gives a wrongly sent request time to arrive, without which the zero below
            // would prove little.
            QVERIFY(env.waitUntilQuiet());
            QCOMPARE(env.requestCount(kActivities), 0);
            // A refresh without a church words the problem differently from the first opening, so
            // both texts are pinned.
            QCOMPARE(page->errorText(),
                     QStringLiteral("Identifiant de l'église locale manquant pour charger les activités."));
        }
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // A success without the "activites" key counts as no activities, whereas the wrong type
        // under that key is an error.
        env.server().scriptNext(kActivities, reply(200, R"({"success":true})"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        QTRY_COMPARE(p.find<youth::ListeActivitesJeunesseScreen>()->shownView(), QStringLiteral("empty"));
        QCOMPARE(p.empty(), QStringLiteral("Aucune activité jeunesse trouvée."));
        QCOMPARE(p.find<QLabel>(QStringLiteral("emptyHint"))->text(),
                 QStringLiteral("Utilisez les filtres de date."));
    }

    void activityFiltersAreSentAndApplied()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeActivitesJeunesseScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // The range is taken from last year by the clock, and six activities are expected in it,
        // so the sample dates have to move with the clock too.
        const int year = QDate::currentDate().year() - 1;
        const QString from = QStringLiteral("%1-03-01").arg(year);
        const QString to = QStringLiteral("%1-05-31").arg(year);
        // The closing brace is left off so that the filters can be appended before it.
        const QByteArray church = "{\"eglise_locale\":\"" + kChurch.toUtf8() + QByteArray("\"");
        QVERIFY(pickDate(p, QStringLiteral("startDateField"), QDate(year, 3, 1)));
        // The first date alone already triggers a load, with "date_debut" and no empty "date_fin"
        // beside it.
        QTRY_COMPARE(env.server().lastRequest(kActivities)->body,
                     church + ",\"date_debut\":\"" + from.toUtf8() + "\"}");
        QVERIFY(pickDate(p, QStringLiteral("endDateField"), QDate(year, 5, 31)));
        QTRY_COMPARE(env.server().lastRequest(kActivities)->body, church + ",\"date_debut\":\"" +
                                                                      from.toUtf8() + "\",\"date_fin\":\"" +
                                                                      to.toUtf8() + "\"}");
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        QCOMPARE(page->activities().size(), 6);
        for (const youth::Activity& activity : page->activities()) {
            const QString date = activity.date.value_or(QString());
            // Both bounds are inclusive, and yyyy-MM-dd texts compare in the same order as the
            // dates they stand for.
            QVERIFY2(date >= from && date <= to, qPrintable(date));
        }
        QCOMPARE(fieldText(p, QStringLiteral("startDateField")), from);
        p.click(QStringLiteral("refreshButton"));
        // Refresh is also a reset: it clears both date fields and asks for the whole list again,
        // hence the body with the church alone and the return from 6 activities to 48.
        QTRY_COMPARE(env.server().lastRequest(kActivities)->body, church + '}');
        QCOMPARE(fieldText(p, QStringLiteral("startDateField")), QString());
        QCOMPARE(fieldText(p, QStringLiteral("endDateField")), QString());
        QTRY_COMPARE(page->activities().size(), 48);
    }

    void activityCardRows()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The first record lacks "heureFin" and has an empty place; the second has null, empty and
        // absent values. Together they show that these three cases lead to the same replacement
        // texts.
        env.server().scriptNext(
            kActivities,
            reply(
                200,
                R"({"success":true,"activites":[)"
                R"({"ID_ACTIVITE_JEUNESSE":"7","type_activite":"<i>Culte</i>","date":"2025-06-14","dirigeant":"Sœur Aya",)"
                "\"heureDebut\":\"09:00\",\"nbre_participant\":\"35\",\"lieu\":\"\",\"resume\":\"Louange et "
                "prière\"},"
                R"({"type_activite":"","date":null,"heureDebut":null,"heureFin":"12:00","resume":""}]})"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        QTRY_COMPARE(p.findAll<QWidget>(QStringLiteral("activityCard")).size(), 2);
        QWidget* first = p.findAll<QWidget>(QStringLiteral("activityCard")).at(0);
        QWidget* second = p.findAll<QWidget>(QStringLiteral("activityCard")).at(1);
        // Reads the rows of one card, where rows() would join those of both.
        const auto cardRows = [](QWidget* card) {
            QStringList texts;
            for (QWidget* row : card->findChildren<QWidget*>(QStringLiteral("infoRow")))
                texts.append(row->accessibleName());
            return texts;
        };
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("activityTitle"))->text(),
                 QStringLiteral("<i>Culte</i>"));
        // The type comes from the server and may hold tags; plain text format keeps the label from
        // rendering them as markup.
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("activityTitle"))->textFormat(), Qt::PlainText);
        // The missing end time gives "09:00 - N/A", and the empty place gives "Non spécifié". The
        // summary is absent from this list because its row carries another object name.
        QCOMPARE(cardRows(first),
                 (QStringList{QStringLiteral("Date: 2025-06-14"), QStringLiteral("Dirigeant: Sœur Aya"),
                              QStringLiteral("Heure: 09:00 - N/A"), QStringLiteral("Participants: 35"),
                              QStringLiteral("Lieu: Non spécifié")}));
        QCOMPARE(first->findChild<QWidget*>(QStringLiteral("summaryRow"))->accessibleName(),
                 QStringLiteral("Résumé: Louange et prière"));
        auto* toggle = first->findChild<QPushButton*>(QStringLiteral("summaryToggle"));
        // isHidden() reads the row's own state, so the result does not depend on whether the card
        // is scrolled into view.
        QVERIFY(first->findChild<QWidget*>(QStringLiteral("summaryRow"))->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Afficher le résumé"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!first->findChild<QWidget*>(QStringLiteral("summaryRow"))->isHidden());
        QCOMPARE(toggle->text(), QStringLiteral("Masquer le résumé"));
        QVERIFY(first->findChild<QToolButton*>(QStringLiteral("deleteActivity")));

        QCOMPARE(second->findChild<QLabel*>(QStringLiteral("activityTitle"))->text(),
                 QStringLiteral("Type d'activité non spécifié"));
        // Compares three rows out of the card's list: date, leader and time, where the absent
        // start gives "N/A - 12:00".
        QCOMPARE(cardRows(second).mid(0, 3),
                 (QStringList{QStringLiteral("Date: Non spécifié"), QStringLiteral("Dirigeant: Non spécifié"),
                              QStringLiteral("Heure: N/A - 12:00")}));
        // An empty summary leaves nothing to unfold, so the button is not created at all.
        QVERIFY(!second->findChild<QPushButton*>(QStringLiteral("summaryToggle")));
        // No id: no delete.
        QVERIFY(!second->findChild<QToolButton*>(QStringLiteral("deleteActivity")));
    }

    // Every text of a card (its title, a place, a leader, a summary) of one unbroken word, longer than
    // the card is wide, wraps inside the word in a label as high as its lines: the card keeps to its
    // list's width with its delete button in the window, at 800 and 1400 px, and no text is cut.
    void unbrokenValuesStayInTheirCard_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("width");
        // Two lists at two widths give four rows. addRow formats its name like printf, which is
        // why the list name stays a C string until it is converted for the column.
        for (const char* list : {"activities", "programmes"}) {
            QTest::addRow("%s, 800", list) << QString::fromLatin1(list) << 800;
            QTest::addRow("%s, 1400", list) << QString::fromLatin1(list) << 1400;
        }
    }
    void unbrokenValuesStayInTheirCard()
    {
        QFETCH(QString, list);
        QFETCH(int, width);
        // 300 letters without a blank offer no ordinary place to break a line, so a label that
        // wraps only between words would stretch its card.
        const QString word(300, u'x');
        const bool activities = list == QStringLiteral("activities");
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        if (activities) {
            // arg() replaces each occurrence of %1, so a single call puts the word in the title,
            // the leader, the place and the summary.
            env.server().scriptNext(
                kActivities,
                reply(200, QStringLiteral(R"({"success":true,"activites":[{"ID_ACTIVITE_JEUNESSE":"7",)"
                                          R"("type_activite":"%1","date":"2025-06-14","dirigeant":"%1",)"
                                          R"("lieu":"%1","resume":"%1"}]})")
                               .arg(word)
                               .toUtf8()));
        } else {
            // A programme has no summary; here the word fills the place, the leader, the speaker
            // and the type that serves as title.
            env.server().scriptNext(
                kProgrammes,
                reply(200,
                      QStringLiteral(R"({"success":true,"data":[{"ID_PROG_JEUNESSE":3,"date":"2025-06-14",)"
                                     R"("lieu":"%1","dirigeant":"%1","orateur":"%1","type_activite":"%1",)"
                                     R"("annee":2025,"heureDebut":"09:00","heureFin":"11:00",)"
                                     R"("eglise_locale":"E"}]})")
                          .arg(word)
                          .toUtf8()));
        }
        // The room the youth shell leaves beside its 280-px side menu and under its app bar.
        const QSize room(width - 280, (width == 800 ? 600 : 900) - 56);
        // For a width of 800 the page gets 520 x 544, for 1400 it gets 1120 x 844. The cast gives
        // both branches of the conditional a common type, since the two page classes are unrelated
        // to the compiler at that point.
        PageDriver p(activities ? static_cast<QWidget*>(
                                      new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")))
                                : new youth::ListeProgrammesPage(QStringLiteral("admin")),
                     room);
        const QString cardName =
            activities ? QStringLiteral("activityCard") : QStringLiteral("programmeCard");
        QTRY_COMPARE(p.findAll<QWidget>(cardName).size(), 1);
        QWidget* card = p.findAll<QWidget>(cardName).first();
        if (activities) {
            // The summary starts folded, so it has to be opened before its label can be measured.
            QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("summaryToggle")), Qt::LeftButton);
            PageDriver::settle();
            QVERIFY(card->findChild<QWidget*>(QStringLiteral("summaryRow"))->isVisible());
        }
        // Wrapping changes label heights, which in turn moves the rest of the card, so the layout
        // must come to rest before anything is measured.
        PageDriver::settle();
        auto* title = card->findChild<QLabel*>(activities ? QStringLiteral("activityTitle")
                                                          : QStringLiteral("programmeTitle"));
        // The label has to keep the plain word: breaks put into the text itself would fail here.
        QCOMPARE(title->text(), word);
        const QStringList faults = labelsPastTheirCard(card);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        auto* remove = card->findChild<QToolButton*>(activities ? QStringLiteral("deleteActivity")
                                                                : QStringLiteral("deleteProgramme"));
        QVERIFY(remove);
        // The right edge of the button, in window coordinates, may at most touch the window's
        // edge.
        QVERIFY2(remove->mapTo(p.window(), QPoint(remove->width(), 0)).x() <= p.window()->width(),
                 qPrintable(describeWidget(remove)));
        // Looks over the whole window and not just the card, and the first cut text found is named
        // in the failure message.
        const QList<CutText> cut = textsCutWithoutEllipsis(p.window());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
    }

    // An id that is empty, not a number or out of range is no id: that activity offers no delete.
    void anActivityWithoutAReadableIdOffersNoDelete()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Four forms of an id: empty, a number far beyond an integer's range, text that is no
        // number, and a usable 12.
        env.server().scriptNext(
            kActivities,
            reply(200, R"({"success":true,"activites":[{"ID_ACTIVITE_JEUNESSE":"","type_activite":"A"},)"
                       R"({"ID_ACTIVITE_JEUNESSE":3e82,"type_activite":"B"},)"
                       R"({"ID_ACTIVITE_JEUNESSE":"x3","type_activite":"C"},)"
                       R"({"ID_ACTIVITE_JEUNESSE":12,"type_activite":"D"}]})"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        QTRY_COMPARE(p.findAll<QWidget>(QStringLiteral("activityCard")).size(), 4);
        QStringList withBin;
        // Collects the titles of the cards that have a bin, so a failure shows which record was
        // judged wrongly.
        for (QWidget* card : p.findAll<QWidget>(QStringLiteral("activityCard"))) {
            if (card->findChild<QToolButton*>(QStringLiteral("deleteActivity")))
                withBin += card->findChild<QLabel*>(QStringLiteral("activityTitle"))->text();
        }
        QCOMPARE(withBin, QStringList{QStringLiteral("D")});
        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteActivity")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        // Queued while the dialog is open, before the confirmation that sends the request.
        env.server().scriptNext(kDeleteActivity, reply(200, R"({"success":true})"));
        p.click(QStringLiteral("confirmerSuppression"));
        // The id came as a JSON number but goes out as text, "12". Deleting a programme, in
        // contrast, sends a number.
        QCOMPARE(env.waitForRequest(kDeleteActivity)->body, QByteArray(R"({"id_activite":"12"})"));
    }

    void deletingAnActivity()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeActivitesJeunesseScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // Taken before the deletion, since afterwards the first activity is another one.
        const QString id = page->activities().first().id.value_or(QString());
        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteActivity")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("annulerSuppression"));
        QTRY_VERIFY(!p.dialog());
        // Closing the dialog does not yet prove that nothing was sent; the quiet period does.
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kDeleteActivity), 0);

        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteActivity")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Activité supprimée avec succès.")));
        QCOMPARE(env.server().lastRequest(kDeleteActivity)->body,
                 QByteArray("{\"id_activite\":\"" + id.toUtf8() + "\"}"));
        // Down from 48 by the one deleted, and polled because the list changes after the answer.
        QTRY_COMPARE(page->activities().size(), 47);

        // With status 200 a refusal shows the server's message after "Erreur: ". The 404 further
        // down shows the code instead, as its body has no message to give.
        env.server().scriptNext(kDeleteActivity, reply(200, R"({"success":false,"message":"Verrouillée"})"));
        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteActivity")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Erreur: Verrouillée")));
        env.server().scriptNext(kDeleteActivity, reply(404, "absent"));
        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteActivity")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Erreur de serveur: 404")));
        // Neither the refusal nor the 404 may take a card off the list.
        QCOMPARE(page->activities().size(), 47);
    }

    // --- activity form ---

    void activityFormChecksEveryRequiredField()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The empty braces pass no callback, which is enough here as nothing gets saved.
        PageDriver p(new youth::SaisieActiviteScreen(QStringLiteral("admin"), {}));
        p.click(QStringLiteral("submitActivity"));
        // Checked apart from the rest because the type is a ChoiceField, while fieldError() looks
        // for a FilledTextField.
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->errorText(),
                 QStringLiteral("Le type d'activité est requis."));
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("dateField"), QStringLiteral("La date est requise.")},
            {QStringLiteral("startTimeField"), QStringLiteral("Heure de début requise.")},
            {QStringLiteral("endTimeField"), QStringLiteral("Heure de fin requise.")},
            {QStringLiteral("leaderField"), QStringLiteral("Le nom du dirigeant est requis.")},
            {QStringLiteral("participantsField"), QStringLiteral("Le nombre de participants est requis.")},
            {QStringLiteral("placeField"), QStringLiteral("Le lieu est requis.")}};
        // One submit must mark all the fields in the table; a form that stopped at the first error
        // would leave later ones blank.
        for (const auto& [field, message] : expected)
            QCOMPARE(fieldError(p, field), message);
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kSaveActivity), 0);
    }

    void activityFormSendsTheActivityAndReportsIt()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // Counts the calls of the form's callback, which must come after a success and not after a
        // refusal.
        int added = 0;
        PageDriver p(new youth::SaisieActiviteScreen(QStringLiteral("admin"), [&added] { ++added; }));
        fillActivityForm(p);
        // The activity form writes hours and minutes with leading zeros, so 9:05 reads "09:05".
        // The programme form adds seconds.
        QCOMPARE(fieldText(p, QStringLiteral("startTimeField")), QStringLiteral("09:05"));
        QCOMPARE(fieldText(p, QStringLiteral("endTimeField")), QStringLiteral("18:30"));
        // Words beside the digits pass the form and go out as typed; the stand-in counts only digits.
        setField(p, QStringLiteral("participantsField"), QStringLiteral("environ 40"));
        p.click(QStringLiteral("submitActivity"));
        // The message comes back from the server: the form itself let the value through.
        QVERIFY(p.waitForSnackbar(QStringLiteral("Le nombre de participants doit être un nombre entier.")));
        QCOMPARE(added, 0);
        // The exact body, with %1 in place of the participant count. That count travels as text,
        // an empty summary is sent as an empty string and not left out, and "type_admin" is the
        // page's constructor argument.
        const QByteArray sent =
            "{\"eglise_locale\":\"" + kChurch.toUtf8() +
            "\",\"type_activite\":\"Évangélisation\",\"date\":\"2025-06-14\",\"heureDebut\":\"09:05\","
            "\"heureFin\":\"18:30\",\"dirigeant\":\"Frère Konan\",\"nbre_participant\":\"%1\","
            "\"lieu\":\"Quartier <b>Abobo</b>\",\"resume\":\"\",\"type_admin\":\"admin\"}";
        // replace() changes the array it is called on, so a copy is filled in and the pattern
        // remains usable for the second request.
        QCOMPARE(env.server().lastRequest(kSaveActivity)->body, QByteArray(sent).replace("%1", "environ 40"));
        setField(p, QStringLiteral("participantsField"), QStringLiteral("40"));
        p.click(QStringLiteral("submitActivity"));
        // The same form is submitted again after the refusal with just the count changed, which
        // shows that the other values were kept.
        QVERIFY(p.waitForSnackbar(QStringLiteral("Activité ajoutée avec succès.")));
        QCOMPARE(added, 1);
        QCOMPARE(env.server().lastRequest(kSaveActivity)->body, QByteArray(sent).replace("%1", "40"));
    }

    // Chosen by the keys alone (Space, Down, Return), the type an activity or a programme sends is
    // the entry its list showed highlighted: from the empty field, the first Down reaches the first.
    void typeChosenByTheKeysIsSent_data()
    {
        QTest::addColumn<bool>("programme");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("sent");
        // The expected text is an entry's position in the list: one Down gives the first entry,
        // two give the second. A selection that started on the first entry would be off by one.
        QTest::newRow("activity, one Down") << false << 1 << QStringLiteral("Culte");
        QTest::newRow("activity, two Downs") << false << 2 << QStringLiteral("Répétition Chorale");
        QTest::newRow("programme, one Down") << true << 1 << QStringLiteral("Culte");
        QTest::newRow("programme, two Downs") << true << 2 << QStringLiteral("Répétition Chorale");
    }
    void typeChosenByTheKeysIsSent()
    {
        QFETCH(bool, programme);
        QFETCH(int, downs);
        QFETCH(QString, sent);
        // The programme case needs sample data because it waits for the list view; the activity
        // case opens its form directly and needs none.
        TestEnv env(programme);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        const QString route = programme ? kSaveProgramme : kSaveActivity;
        // A pointer, because the two cases drive different pages and the driver has to outlive the
        // branch that creates it.
        std::unique_ptr<PageDriver> p;
        if (programme) {
            p = std::make_unique<PageDriver>(new youth::ListeProgrammesPage(QStringLiteral("admin")));
            // The form is opened once the list has loaded, so that its own request is out of the
            // way.
            QTRY_COMPARE(p->find<youth::ListeProgrammesPage>()->shownView(), QStringLiteral("list"));
            p->click(QStringLiteral("addProgramme"));
            QTRY_VERIFY(p->dialog());
            QVERIFY(pickDate(*p, QStringLiteral("dateField"), QDate(2027, 2, 6)));
            setField(*p, QStringLiteral("placeField"), QStringLiteral("Temple"));
            setField(*p, QStringLiteral("leaderField"), QStringLiteral("Sœur Aya"));
            setField(*p, QStringLiteral("speakerField"), QStringLiteral("Pasteur Yao"));
            QVERIFY(pickTime(*p, QStringLiteral("startTimeField"), QTime(9, 0)));
            QVERIFY(pickTime(*p, QStringLiteral("endTimeField"), QTime(11, 0)));
        } else {
            p = std::make_unique<PageDriver>(new youth::SaisieActiviteScreen(QStringLiteral("admin"), {}));
            fillActivityForm(*p);
            // The shared filling helper sets a type, which is taken out again so that the keys
            // start from an empty field.
            p->find<core::ui::ChoiceField>(QStringLiteral("typeField"))->setValue(std::nullopt);
        }
        auto* type = p->find<core::ui::ChoiceField>(QStringLiteral("typeField"));
        QCOMPARE(type->value(), std::nullopt);
        QVERIFY(chooseByKeys(type->combo(), downs));
        // Drops the requests of the loading phase, so what is read below can only come from the
        // save.
        env.server().clearRequests();
        p->click(programme ? QStringLiteral("saveProgramme") : QStringLiteral("submitActivity"));
        QVERIFY(env.waitForRequest(route));
        const QJsonObject body = QJsonDocument::fromJson(env.server().lastRequest(route)->body).object();
        // The body is parsed and one key is read, as the rest of it is compared in full by other
        // tests.
        QCOMPARE(body.value(QStringLiteral("type_activite")).toString(), sent);
    }

    void activityFormKeepsTheValuesAfterAFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The expected text is the beginning of the message, not always the whole of it.
        QTest::addColumn<QString>("text");
        QTest::newRow("refused, no message") << 200 << QByteArray(R"({"success":false})")
                                             << QStringLiteral("Erreur lors de l'ajout de l'activité.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Doublon"})")
                                 << QStringLiteral("Doublon");
        // The text "false" counts as a refusal and its message is shown, whereas the text "yes" in
        // the last row makes the answer unreadable.
        QTest::newRow("refused, success the text false")
            << 200 << QByteArray(R"({"success":"false","message":"Doublon"})") << QStringLiteral("Doublon");
        // An "error" key outweighs a true success.
        QTest::newRow("an error beside a true success")
            << 200 << QByteArray(R"({"success":true,"error":"Doublon"})") << QStringLiteral("Doublon");
        QTest::newRow("500 with json")
            << 500 << QByteArray(R"({"success":false,"message":"Panne"})") << QStringLiteral("Panne");
        // The status outweighs the body: with 500 the activity counts as not added, although the
        // message shown says otherwise.
        QTest::newRow("500 with a true success")
            << 500 << QByteArray(R"({"success":true,"message":"Ajouté"})") << QStringLiteral("Ajouté");
        // The detail after the colon is left open, here and in the next row.
        QTest::newRow("500 not json")
            << 500 << QByteArray("Internal Server Error") << QStringLiteral("Erreur réseau: ");
        QTest::newRow("success as text")
            << 200 << QByteArray(R"({"success":"yes"})") << QStringLiteral("Erreur réseau: ");
    }

    void activityFormKeepsTheValuesAfterAFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        int added = 0;
        PageDriver p(new youth::SaisieActiviteScreen(QStringLiteral("admin"), [&added] { ++added; }));
        fillActivityForm(p);
        // fillActivityForm leaves out the optional summary, so it is set here to check that it
        // survives too.
        p.find<QPlainTextEdit>(QStringLiteral("summaryField"))->setPlainText(QStringLiteral("Bilan"));
        env.server().scriptNext(kSaveActivity, reply(status, body));
        p.click(QStringLiteral("submitActivity"));
        auto* form = p.find<youth::SaisieActiviteScreen>();
        QTRY_VERIFY(!form->message().isEmpty());
        QVERIFY2(form->message().startsWith(text), qPrintable(form->message()));
        // The text the form keeps and the one the snackbar shows must be the same.
        QVERIFY(p.waitForSnackbar(form->message()));
        QCOMPARE(added, 0);
        // A form that stayed busy could not be sent a second time.
        QVERIFY(!form->isBusy());
        // A sample of every kind of input: free text, date, time, choice and multi-line summary.
        // None may be reset by a failure.
        QCOMPARE(fieldText(p, QStringLiteral("leaderField")), QStringLiteral("Frère Konan"));
        QCOMPARE(fieldText(p, QStringLiteral("dateField")), QStringLiteral("2025-06-14"));
        QCOMPARE(fieldText(p, QStringLiteral("startTimeField")), QStringLiteral("09:05"));
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->value(),
                 QStringLiteral("Évangélisation"));
        QCOMPARE(p.find<QPlainTextEdit>(QStringLiteral("summaryField"))->toPlainText(),
                 QStringLiteral("Bilan"));
        QVERIFY(p.find<QPushButton>(QStringLiteral("submitActivity"))->isVisible());
    }

    void activityFormWithoutChurch()
    {
        TestEnv env;
        PageDriver p(new youth::SaisieActiviteScreen(QStringLiteral("admin"), {}));
        auto* form = p.find<youth::SaisieActiviteScreen>();
        // Compared at once, since the church is looked up when the form opens and no request is
        // involved.
        QCOMPARE(form->message(),
                 QStringLiteral("Nom de l'église locale non trouvé. Veuillez vous reconnecter."));
        // Without a church there is nothing the form could send, so the button is taken away
        // instead of failing on click.
        QVERIFY(!p.find<QPushButton>(QStringLiteral("submitActivity"))->isVisible());
    }

    void addingFromTheListReloadsWithTheFiltersAndCloses()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeActivitesJeunesseScreen>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // Sets a filter that the later reload has to carry along.
        QVERIFY(pickDate(p, QStringLiteral("startDateField"), QDate(2025, 6, 1)));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        p.click(QStringLiteral("addActivity"));
        QTRY_VERIFY(p.dialog());
        QCOMPARE(p.dialog()->findChild<QLabel*>(QStringLiteral("formDialogTitle"))->text(),
                 QStringLiteral("Ajouter une Nouvelle Activité"));
        // The entry is dated 14 June 2025, which lies after the filter's 1 June, so the filtered
        // reload still returns it.
        fillActivityForm(p);
        // Forgets the loads made so far; the next list request seen must therefore be the one
        // caused by saving.
        env.server().clearRequests();
        p.click(QStringLiteral("submitActivity"));
        QTRY_VERIFY(!p.dialog());
        QVERIFY(env.waitForRequest(kActivities));
        QVERIFY(env.server().lastRequest(kActivities)->body.contains("\"date_debut\":\"2025-06-01\""));
        // The reload after adding keeps the filter on screen, unlike the refresh button, which
        // clears it.
        QCOMPARE(fieldText(p, QStringLiteral("startDateField")), QStringLiteral("2025-06-01"));
        // Polled, because the request arriving does not mean that its answer is already in the
        // list.
        QTRY_VERIFY(
            std::any_of(page->activities().cbegin(), page->activities().cend(), [](const youth::Activity& a) {
                return a.dirigeant == QStringLiteral("Frère Konan");
            }));
    }

    // --- programmes ---

    void programmeRecordsReadTheirIdentifierAndYear_data()
    {
        QTest::addColumn<QByteArray>("idAndYear");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<int>("year");
        const int now = QDate::currentDate().year();
        // The rows hold bare JSON members without braces, since the test puts them in front of the
        // other fields of a complete record.
        QTest::newRow("numbers") << QByteArray("\"ID_PROG_JEUNESSE\":12,\"annee\":2024") << qint64(12) << true
                                 << 2024;
        QTest::newRow("texts") << QByteArray("\"ID_PROG_JEUNESSE\":\"12\",\"annee\":\"2023\"") << qint64(12)
                               << true << 2023;
        // A real number without a fraction, such as 12.0, is read as the integer 12.
        QTest::newRow("real") << QByteArray("\"ID_PROG_JEUNESSE\":12.0,\"annee\":2024.0") << qint64(12)
                              << true << 2024;
        // Without an id the record keeps 0 and hasId is false; without a year it takes the current
        // one. The next row expects the same for texts that are no numbers.
        QTest::newRow("missing") << QByteArray("\"x\":1") << qint64(0) << false << now;
        QTest::newRow("not numbers") << QByteArray("\"ID_PROG_JEUNESSE\":\"douze\",\"annee\":\"l'an\"")
                                     << qint64(0) << false << now;
    }

    void programmeRecordsReadTheirIdentifierAndYear()
    {
        QFETCH(QByteArray, idAndYear);
        QFETCH(qint64, id);
        QFETCH(bool, hasId);
        QFETCH(int, year);
        // The remaining fields are valid, so a wrong result can come only from the id or the year.
        const QByteArray json = "{" + idAndYear +
                                R"(,"date":"2024-01-15","lieu":"Temple","dirigeant":"A","orateur":"B",)"
                                "\"type_activite\":\"Culte\",\"heureDebut\":\"15:00:00\",\"heureFin\":\"17:"
                                "00:00\",\"eglise_locale\":\"E\"}";
        const youth::Programme programme = youth::Programme::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(programme.ID_PROG_JEUNESSE, id);
        // Tells a missing id from the 0 that fills its place.
        QCOMPARE(programme.hasId, hasId);
        QCOMPARE(programme.annee, year);
        QCOMPARE(programme.lieu, QStringLiteral("Temple"));
    }

    void programmeDates()
    {
        // The day has two digits, and a dot stands between month and year. An abbreviated month
        // brings its own dot, hence "15 janv..2024" with two, while "mars" and "août" give one. A
        // time after the date is dropped. Text that is no date is returned unchanged, and so is
        // the impossible 30 February, while 29 February 2024 is valid in a leap year.
        const QList<QPair<QString, QString>> cases{{"2024-01-15", "15 janv..2024"},
                                                   {"2024-03-05", "05 mars.2024"},
                                                   {"2025-08-02", "02 août.2025"},
                                                   {"2025-12-20", "20 déc..2025"},
                                                   {"2024-02-29T10:00:00", "29 févr..2024"},
                                                   {"samedi prochain", "samedi prochain"},
                                                   {"2024-02-30", "2024-02-30"}};
        for (const auto& [text, shown] : cases)
            QCOMPARE(youth::programmeDate(text), shown);
    }

    void programmeListLoadsTheSelectedYear()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeProgrammesPage>();
        const int year = QDate::currentDate().year();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // The raw query is compared to pin the encoding: É is %C3%89 and a blank is %20, not a
        // plus sign.
        QCOMPARE(env.server().lastRequest(kProgrammes)->rawQuery,
                 QByteArray("eglise_locale=%C3%89glise%20Locale%20de%20Bethel&annee=") +
                     QByteArray::number(year));
        QCOMPARE(page->programmes().size(), 12);
        QCOMPARE(p.findAll<QWidget>(QStringLiteral("programmeCard")).size(), 12);
        auto* box = p.find<QComboBox>(QStringLiteral("yearBox"));
        // Ten years, from five before the current one to four after: in 2025 that would be 2020 to
        // 2029, with 2025 selected.
        QCOMPARE(box->count(), 10);
        QCOMPARE(box->itemText(0), QString::number(year - 5));
        QCOMPARE(box->itemText(9), QString::number(year + 4));
        QCOMPARE(box->currentText(), QString::number(year));
        const youth::Programme& first = page->programmes().first();
        // rows() joins the rows of all the programme cards, so the first six belong to the first
        // card. The time is shown with its seconds, as the server gave it.
        QCOMPARE(rows(p, QStringLiteral("programmeCard")).mid(0, 6),
                 (QStringList{QStringLiteral("Date: ") + youth::programmeDate(first.date),
                              QStringLiteral("Lieu: ") + first.lieu,
                              QStringLiteral("Dirigeant: ") + first.dirigeant,
                              QStringLiteral("Orateur: ") + first.orateur,
                              QStringLiteral("Heure: 15:00:00 - 17:30:00"),
                              QStringLiteral("Année: ") + QString::number(year)}));

        // Calls the page's handler directly. The combo box must then follow, which is checked
        // below.
        page->_onYearChanged(year - 1);
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        QVERIFY(env.server()
                    .lastRequest(kProgrammes)
                    ->rawQuery.endsWith("&annee=" + QByteArray::number(year - 1)));
        QCOMPARE(box->currentText(), QString::number(year - 1));
        // Three years ahead is still in the box's range but has no sample programmes, which leads
        // to the empty view.
        page->_onYearChanged(year + 3);
        QTRY_COMPARE(page->shownView(), QStringLiteral("empty"));
        QCOMPARE(p.empty(),
                 QStringLiteral("Aucun programme trouvé pour l'année sélectionnée ou votre église."));
        p.click(QStringLiteral("refreshButton"));
        // Refresh returns to the current year at once, before the answer arrives; the list itself
        // has to be awaited.
        QCOMPARE(page->selectedYear(), year);
        QCOMPARE(box->currentText(), QString::number(year));
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
    }

    void onlyTheLatestProgrammeLoadIsShown()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // The answer for the current year is held back, so that the request for another year
        // overtakes it.
        env.server().holdNext(kProgrammes);
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeProgrammesPage>();
        // Changing the year before the first request has reached the server would not give the
        // overlap this test needs.
        QTRY_COMPARE(env.server().heldCount(kProgrammes), 1);
        page->_onYearChanged(QDate::currentDate().year() + 3);
        // The later request is answered first. Its year has no programmes, so a wrongly applied
        // older answer would be easy to see.
        QTRY_COMPARE(page->shownView(), QStringLiteral("empty"));
        QVERIFY(env.server().release(kProgrammes));
        QVERIFY(env.waitUntilQuiet());
        // Lets the page handle the late answer before the view is read. Without this the checks
        // could pass merely because nothing had been processed.
        PageDriver::settle();
        QCOMPARE(page->shownView(), QStringLiteral("empty"));
        QVERIFY(page->programmes().isEmpty());
    }

    void programmeListFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The page's own lead, then what failed: never a server out of reach for an answer it gave.
        const QString lead = QStringLiteral("Erreur: ");
        QTest::newRow("500") << 500 << QByteArray("x")
                             << lead + QStringLiteral("Erreur serveur: Code 500. Réessayez plus tard.");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Année close"})")
                                 << lead + QStringLiteral("Année close");
        QTest::newRow("refused, no message") << 200 << QByteArray(R"({"success":false})")
                                             << lead + QStringLiteral("Échec du chargement des programmes.");
        // One null in a required text field fails the whole load, and the message names the field.
        // The record is not skipped or shown with a gap.
        QTest::newRow("lieu null")
            << 200
            << QByteArray(
                   R"({"success":true,"data":[{"ID_PROG_JEUNESSE":1,"date":"2024-01-15","lieu":null,"dirigeant":"A",)"
                   "\"orateur\":\"B\",\"type_activite\":\"Culte\",\"annee\":2024,\"heureDebut\":\"x\","
                   "\"heureFin\":\"y\",\"eglise_locale\":\"E\"}]}")
            << lead + QStringLiteral("Réponse du serveur invalide : Le champ lieu n'est pas un texte.");
        // An object under "data" is reported by field name as well and is not taken for an empty
        // list.
        QTest::newRow("data not a list")
            << 200 << QByteArray(R"({"success":true,"data":{}})")
            << lead + QStringLiteral("Réponse du serveur invalide : Le champ data n'est pas une liste.");
    }

    void programmeListFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kProgrammes, reply(status, body));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeProgrammesPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("error"));
        // The whole text is compared, including the lead, so a doubled or missing "Erreur: " would
        // fail.
        QCOMPARE(page->errorText(), text);
        // "Réessayer" reads the list again, with the stand-in's own answer this time.
        p.click(QStringLiteral("retryButton"));
        // "list" and "empty" are both accepted; what matters is that the load ended without an
        // error.
        QTRY_VERIFY(page->shownView() != QStringLiteral("error") &&
                    page->shownView() != QStringLiteral("loading"));
        // The opening and the retry, with no further attempt by the page itself.
        QCOMPARE(env.requestCount(kProgrammes), 2);
    }

    void programmeListChurchNames()
    {
        {
            TestEnv env;
            // Signed in, but without a church name. The page has a view of its own for this and
            // does not use "error".
            env.signIn(QString(), QStringLiteral("YULMARO"), QStringLiteral("1"));
            PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
            QCOMPARE(p.find<youth::ListeProgrammesPage>()->shownView(), QStringLiteral("nochurch"));
            QCOMPARE(
                p.find<QLabel>(QStringLiteral("noChurchMessage"))->text(),
                QStringLiteral(
                    "Impossible de charger les programmes. Le nom de l'église locale n'a pas été trouvé."));
            QVERIFY(env.waitUntilQuiet());
            QCOMPARE(env.requestCount(kProgrammes), 0);
        }
        TestEnv env;
        // The characters &, +, = and # have a meaning in a query and must be escaped to arrive as
        // part of the name.
        const QString church = QStringLiteral("Église A&B + C=D #1");
        env.signIn(church, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        QTRY_COMPARE(p.find<youth::ListeProgrammesPage>()->shownView(), QStringLiteral("empty"));
        const auto request = env.server().lastRequest(kProgrammes);
        // Compared after the server decoded it, which proves the round trip: an unescaped + would
        // come back as a blank.
        QCOMPARE(request->query.first(), qMakePair(QStringLiteral("eglise_locale"), church));
        // Church and year, nothing more: an unescaped & would have split the name into a further
        // parameter.
        QCOMPARE(request->query.size(), 2);
    }

    void deletingAProgramme()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeProgrammesPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        const qint64 id = page->programmes().first().ID_PROG_JEUNESSE;
        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteProgramme")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Programme supprimé avec succès!")));
        // The programme id is sent as a JSON number, without quotes.
        QCOMPARE(env.server().lastRequest(kDeleteProgramme)->body,
                 QByteArray(R"({"id_programme":)") + QByteArray::number(id) + "}");
        // Twelve programmes less the deleted one.
        QTRY_COMPARE(page->programmes().size(), 11);

        // A refusal with a message and a failing status have different wordings, and the status
        // one shows only the code.
        const QList<QPair<ScriptedReply, QString>> failures{
            {reply(200, R"({"success":false,"message":"Introuvable"})"),
             QStringLiteral("Échec de la suppression: Introuvable")},
            {reply(503, "busy"), QStringLiteral("Erreur serveur lors de la suppression: Code 503.")}};
        for (const auto& [answer, text] : failures) {
            env.server().scriptNext(kDeleteProgramme, answer);
            QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteProgramme")).first(),
                              Qt::LeftButton);
            // Each round needs its own dialog, since confirming closes the exchange with one
            // answer.
            QTRY_VERIFY(p.dialog());
            p.click(QStringLiteral("confirmerSuppression"));
            QVERIFY(p.waitForSnackbar(text));
        }
        env.server().scriptNext(kDeleteProgramme, reply(200, "pas du json"));
        QTest::mouseClick(p.findAll<QToolButton>(QStringLiteral("deleteProgramme")).first(), Qt::LeftButton);
        QTRY_VERIFY(p.dialog());
        p.click(QStringLiteral("confirmerSuppression"));
        // A readable status with an unreadable body is reported as a connection error. Its ending
        // holds the detail, so only the beginning is compared.
        QVERIFY(p.waitForSnackbarStartingWith(
            QStringLiteral("Erreur de connexion: Impossible de supprimer le programme. ")));
        // Still 11: none of the three failures may remove a programme.
        QCOMPARE(page->programmes().size(), 11);
    }

    void aProgrammeWithoutIdentifierOffersNoDelete()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kProgrammes,
            reply(200,
                  R"({"success":true,"data":[{"date":"2024-01-15","lieu":"T","dirigeant":"A","orateur":"B",)"
                  "\"type_activite\":\"Culte\",\"heureDebut\":\"15:00:00\",\"heureFin\":\"17:00:00\","
                  "\"eglise_locale\":\"E\"}]}"));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        QTRY_COMPARE(p.findAll<QWidget>(QStringLiteral("programmeCard")).size(), 1);
        // The one record shown has no id, so no bin may be found in the whole window.
        QVERIFY(!p.find<QToolButton>(QStringLiteral("deleteProgramme")));
        // The record has no year either, and the card shows the current one in its place.
        QVERIFY(rows(p).contains(QStringLiteral("Année: ") + QString::number(QDate::currentDate().year())));
        QVERIFY(rows(p).contains(QStringLiteral("Date: 15 janv..2024")));
    }

    // --- programme form ---

    // A church name too long for a narrow form stays on one line inside the banner, cut with an
    // ellipsis; its tooltip holds it whole.
    void programmeFormCutsALongChurchName()
    {
        TestEnv env;
        const QString church = QStringLiteral("Église Locale de la Sainte Trinité de Bethel et des Environs");
        env.signIn(church, QStringLiteral("YULMARO"), QStringLiteral("1"));
        // At 420 px the form is too narrow for this name, which forces the banner to shorten it.
        PageDriver p(new youth::SaisieProgrammeJeunessePage(QStringLiteral("admin"), {}), QSize(420, 700));
        PageDriver::settle();
        auto* banner = p.find<core::ui::ElidedLabel>(QStringLiteral("churchBanner"));
        // The label's text() gives what is displayed, so the cut shows as a final ellipsis
        // character. A line break would mean that the name was wrapped instead.
        QVERIFY2(banner->text().endsWith(QChar(0x2026)) && !banner->text().contains(QLatin1Char('\n')),
                 qPrintable(banner->text()));
        QCOMPARE(banner->toolTip(), church);
        const QWidget* box = p.find<QWidget>(QStringLiteral("churchBannerBox"));
        // The banner must lie whole inside its box, and the box in turn must not reach past the
        // window's right edge.
        QVERIFY(box->rect().contains(QRect(banner->mapTo(box, QPoint(0, 0)), banner->size())));
        QVERIFY(box->mapTo(p.window(), QPoint(box->width(), 0)).x() <= p.window()->width());
    }

    void programmeFormChecks()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::SaisieProgrammeJeunessePage(QStringLiteral("admin"), {}));
        // The year is filled in beforehand with the current one, so it has to be emptied to bring
        // out its own message.
        QCOMPARE(fieldText(p, QStringLiteral("yearField")), QString::number(QDate::currentDate().year()));
        QCOMPARE(p.find<QLabel>(QStringLiteral("churchBanner"))->text(), kChurch);
        setField(p, QStringLiteral("yearField"), QString());
        p.click(QStringLiteral("saveProgramme"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Veuillez corriger les erreurs avant d'enregistrer.")));
        // Its "OK" hides it at once.
        auto* ok = p.find<QPushButton>(QStringLiteral("snackbarAction"));
        QVERIFY(ok && ok->isVisible());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Read without polling, since the snackbar has to be gone as soon as the button is
        // clicked.
        QCOMPARE(p.snackbar(), QString());
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("dateField"), QStringLiteral("La date est requise")},
            {QStringLiteral("placeField"), QStringLiteral("Le lieu est requis")},
            {QStringLiteral("leaderField"), QStringLiteral("Le nom du dirigeant est requis")},
            {QStringLiteral("speakerField"), QStringLiteral("Le nom de l'orateur est requis")},
            {QStringLiteral("startTimeField"), QStringLiteral("Heure de début requise")},
            {QStringLiteral("endTimeField"), QStringLiteral("Heure de fin requise")},
            {QStringLiteral("yearField"), QStringLiteral("L'année est requise")}};
        // As in the activity form, a single submit marks every faulty field.
        for (const auto& [field, message] : expected)
            QCOMPARE(fieldError(p, field), message);
        QCOMPARE(p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->errorText(),
                 QStringLiteral("Le type d'activité est requis."));
        // The texts being set is not enough: each message must also be visible and not squeezed
        // out by the layout.
        QVERIFY(programmeMessagesHaveRoom(p));
        // A year that is present but no number gets a different message from an empty one.
        setField(p, QStringLiteral("yearField"), QStringLiteral("deux mille"));
        p.click(QStringLiteral("saveProgramme"));
        QCOMPARE(fieldError(p, QStringLiteral("yearField")),
                 QStringLiteral("Veuillez entrer une année valide"));
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kSaveProgramme), 0);
    }

    // Opened from the list, in its dialog, the form's messages show under their fields too.
    void programmeFormMessagesShowInTheDialog()
    {
        TestEnv env;
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        // Waits for the end of the load, whatever view it leads to, before the form opens above
        // the list.
        QTRY_VERIFY(p.find<youth::ListeProgrammesPage>()->shownView() != QStringLiteral("loading"));
        p.click(QStringLiteral("addProgramme"));
        QTRY_VERIFY(p.dialog());
        PageDriver::settle();
        // The year is cleared because programmeMessagesHaveRoom expects a message under that field
        // too.
        setField(p, QStringLiteral("yearField"), QString());
        p.click(QStringLiteral("saveProgramme"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Veuillez corriger les erreurs avant d'enregistrer.")));
        // One field confirms that the check ran in the dialog; the remaining texts are covered by
        // programmeFormChecks.
        QCOMPARE(fieldError(p, QStringLiteral("placeField")), QStringLiteral("Le lieu est requis"));
        QVERIFY(programmeMessagesHaveRoom(p));
    }

    // The form card opens at 95 % of its size and grows to the full size.
    void programmeFormCardGrowsIn()
    {
        TestEnv env;
        // The form is created apart from the driver so that its starting scale can be read before
        // it is shown.
        auto* form = new youth::SaisieProgrammeJeunessePage(QStringLiteral("admin"), {});
        QCOMPARE(form->cardScale(), 0.95);
        PageDriver p(form);
        QTRY_COMPARE(form->cardScale(), 1.0);
        auto* box = p.find<core::ui::ScaleBox>(QStringLiteral("programmeCardScale"));
        // At full scale the child and its box have the same size, so no margin of the growing
        // phase is left behind.
        QCOMPARE(box->child()->size(), box->size());
    }

    void programmeFormSendsTheYearAsAnInteger()
    {
        TestEnv env(true);
        env.signIn(kChurch, QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeProgrammesPage(QStringLiteral("admin")));
        auto* page = p.find<youth::ListeProgrammesPage>();
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        // A year that differs from both today's and the new entry's, so the reload at the end
        // shows which one the list uses.
        const int shownYear = QDate::currentDate().year() - 1;
        page->_onYearChanged(shownYear);
        QTRY_COMPARE(page->shownView(), QStringLiteral("list"));
        p.click(QStringLiteral("addProgramme"));
        QTRY_VERIFY(p.dialog());
        QVERIFY(pickDate(p, QStringLiteral("dateField"), QDate(2027, 2, 6)));
        // Picking a date overwrites the year that was filled in, here with 2027.
        QCOMPARE(fieldText(p, QStringLiteral("yearField")), QStringLiteral("2027"));
        p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))
            ->setValue(QStringLiteral("Répétition Chorale"));
        setField(p, QStringLiteral("placeField"), QStringLiteral("Temple"));
        setField(p, QStringLiteral("leaderField"), QStringLiteral("Sœur Aya"));
        setField(p, QStringLiteral("speakerField"), QStringLiteral("Pasteur Yao"));
        // Midnight is a valid time and must not be taken for an unset one; it reads "00:00:00".
        QVERIFY(pickTime(p, QStringLiteral("startTimeField"), QTime(0, 0)));
        QVERIFY(pickTime(p, QStringLiteral("endTimeField"), QTime(21, 15)));
        QCOMPARE(fieldText(p, QStringLiteral("startTimeField")), QStringLiteral("00:00:00"));

        // Three attempts follow from the same open dialog: an error status, a refusal and a
        // success. The values are typed once, so the final body also proves that the failures lost
        // nothing.
        env.server().scriptNext(kSaveProgramme, reply(503, "indisponible"));
        p.click(QStringLiteral("saveProgramme"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Erreur serveur: Code 503. Réessayez plus tard.")));
        QCOMPARE(fieldText(p, QStringLiteral("placeField")), QStringLiteral("Temple"));
        env.server().scriptNext(kSaveProgramme, reply(200, R"({"success":false,"message":"Date prise"})"));
        p.click(QStringLiteral("saveProgramme"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Échec de l'enregistrement: Date prise")));
        QCOMPARE(fieldText(p, QStringLiteral("endTimeField")), QStringLiteral("21:15:00"));
        // A failed save leaves the dialog open, so that the user can correct and send again.
        QVERIFY(p.dialog());

        // Clears the earlier requests, including the two failed saves and the first loads of the
        // list.
        env.server().clearRequests();
        p.click(QStringLiteral("saveProgramme"));
        QVERIFY(p.waitForSnackbar(QStringLiteral("Programme enregistré avec succès!")));
        QTRY_VERIFY(!p.dialog());
        // The order of the keys counts in this comparison. The year is the bare number 2027, while
        // the date and the times are texts.
        QCOMPARE(env.server().lastRequest(kSaveProgramme)->body,
                 QByteArray(
                     R"({"date":"2027-02-06","lieu":"Temple","dirigeant":"Sœur Aya","orateur":"Pasteur Yao",)"
                     "\"type_activite\":\"Répétition Chorale\",\"annee\":2027,\"heureDebut\":\"00:00:00\","
                     "\"heureFin\":\"21:15:00\",\"eglise_locale\":\"" +
                     kChurch.toUtf8() + "\",\"type_admin\":\"admin\"}"));
        // The list reloads the year it shows, not the year of the new entry.
        QVERIFY(env.waitForRequest(kProgrammes));
        QVERIFY(env.server()
                    .lastRequest(kProgrammes)
                    ->rawQuery.endsWith("&annee=" + QByteArray::number(shownYear)));
    }

    void programmeFormWithoutChurchSendsNothing()
    {
        TestEnv env;
        PageDriver p(new youth::SaisieProgrammeJeunessePage(QStringLiteral("admin"), {}));
        // Without a church the banner is hidden and not shown empty.
        QVERIFY(p.find<QLabel>(QStringLiteral("churchBanner"))->isHidden());
        QVERIFY(pickDate(p, QStringLiteral("dateField"), QDate(2026, 3, 7)));
        p.find<core::ui::ChoiceField>(QStringLiteral("typeField"))->setValue(QStringLiteral("Culte"));
        // The text "x" is written straight into the fields, time fields included, past the
        // pickers. The form asks only that they are filled, so its own checks pass and the missing
        // church is what stops the save.
        for (const QString& field :
             {QStringLiteral("placeField"), QStringLiteral("leaderField"), QStringLiteral("speakerField"),
              QStringLiteral("startTimeField"), QStringLiteral("endTimeField")})
            setField(p, field, QStringLiteral("x"));
        p.click(QStringLiteral("saveProgramme"));
        QVERIFY(p.waitForSnackbar(
            QStringLiteral("Erreur: Nom de l'église non trouvé. Impossible d'enregistrer.")));
        QVERIFY(env.waitUntilQuiet());
        // The refusal happens in the form, before any request is made.
        QCOMPARE(env.requestCount(kSaveProgramme), 0);
    }

    void standInRefusesBadActivitiesAndProgrammes()
    {
        TestEnv env;
        // Each pair is a route and a body that it must turn down: an impossible date, missing
        // fields, a year sent as text, an id that is no number, an id out of range, a filter that
        // is no date, and a body that is no JSON.
        const QList<QPair<QString, QByteArray>> bad{
            {kSaveActivity,
             R"({"eglise_locale":"E","type_activite":"Culte","date":"2025-02-30","heureDebut":"09:00",)"
             "\"heureFin\":\"10:00\",\"dirigeant\":\"A\",\"nbre_participant\":\"3\",\"lieu\":\"L\","
             "\"resume\":\"\",\"type_admin\":\"admin\"}"},
            {kSaveActivity, R"({"eglise_locale":"E","type_activite":"Culte"})"},
            {kSaveProgramme,
             R"({"date":"2025-02-01","lieu":"L","dirigeant":"A","orateur":"B","type_activite":"Culte",)"
             "\"annee\":\"2025\",\"heureDebut\":\"15:00:00\",\"heureFin\":\"16:00:00\",\"eglise_locale\":"
             "\"E\",\"type_admin\":\"admin\"}"},
            {kDeleteProgramme, R"({"id_programme":"1; DROP TABLE programmes_jeunesse"})"},
            {kDeleteProgramme, R"({"id_programme":1e300})"},
            {kActivities, R"({"eglise_locale":"E","date_debut":"hier"})"},
            {kActivities, "pas du json"}};
        // Posts straight to the server, since the forms would not produce these bodies.
        QNetworkAccessManager network;
        for (const auto& [path, body] : bad) {
            QNetworkRequest request(env.backend().url(path));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            QNetworkReply* answer = network.post(request, body);
            // The reply is asynchronous, so its status and body can be read only once it has
            // finished.
            QTRY_VERIFY(answer->isFinished());
            QCOMPARE(answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
            const QJsonObject object = QJsonDocument::fromJson(answer->readAll()).object();
            // Compares with a JSON boolean, so the text "false" would not do.
            QCOMPARE(object.value(QStringLiteral("success")), QJsonValue(false));
            QVERIFY(object.value(QStringLiteral("message")).isString());
            answer->deleteLater();
        }
        // Signs in as the church named in the refused bodies. The list being empty shows that none
        // of the refused activities was stored.
        env.signIn(QStringLiteral("E"), QStringLiteral("YULMARO"), QStringLiteral("1"));
        PageDriver p(new youth::ListeActivitesJeunesseScreen(QStringLiteral("admin")));
        QTRY_COMPARE(p.find<youth::ListeActivitesJeunesseScreen>()->shownView(), QStringLiteral("empty"));
    }
};

// Creates the QApplication and runs the slots of the class; a data function supplies the rows of
// the test that shares its name.
QTEST_MAIN(YouthActivitiesTest)
#include "tst_youth_activities.moc"
