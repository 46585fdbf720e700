#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/EnregistrerReunionPage.h"
#include "committee/ListeReunionsDovuduzScreen.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/SnackbarHost.h"
#include "youth/EnregistrerReunionPage.h"
#include "youth/ListeReunionsDovuduzScreenYULMARO.h"

#include "shared/meetings/MeetingCard.h"
#include "shared/meetings/MeetingListPage.h"
#include "support/FamilyPages.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"
#include "viewer/PdfWebViewPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

using shared::MeetingListPage;
using shared::Reunion;
using standin::ScriptedReply;

// The meeting list both families show, the church committee's ("local") and the youth's ("youth"):
// each behaviour they share is one table, a row per family. What only one family's list does stays
// with its tests (tst_meetings, tst_youth_meetings).

namespace {

// What tells one family's meeting list from the other's.
struct MeetingFamily {
    QString admin;       // the session's kind of administrator
    QString liste;       // the list endpoint
    QString supprimer;   // the delete endpoint
    QString otherDelete; // the other family's delete endpoint, never asked
    QByteArray meetings; // five meetings (see below)
    std::function<MeetingListPage*()> page;
    std::function<QWidget*()> entry; // the meeting entry form
};

const MeetingFamily& meetingFamily(const QString& name)
{
    // Five meetings: a plain day, a day with a time, one without a date, one whose date is no date
    // (written day first), and one on a later day without an id of this family.
    static const MeetingFamily local{
        QStringLiteral("ULMARO"),
        QStringLiteral("listeReunions.php"),
        QStringLiteral("supprimerReunion.php"),
        QStringLiteral("YULMARO/supprimerReunionYULMARO.php"),
        QByteArray(
            R"([{"ID_REUNION":1,"date_reunion":"2024-03-05","heure_debut":"09:00","heure_fin":"10:00",)"
            R"("ordre_du_jour":"Budget","nombre_participant":12,"fichier_joint":"reunion_2024/pv.pdf","eglise_locale":"B"},)"
            R"({"ID_REUNION":"2","date_reunion":"2024-03-05 18:30:00","ordre_du_jour":"Soir","nombre_participant":"7"},)"
            R"({"ID_REUNION":3,"date_reunion":null,"ordre_du_jour":"Sans date","fichier_joint":""},)"
            R"({"ID_REUNION":4,"date_reunion":"05/03/2024","ordre_du_jour":"Illisible"},)"
            R"({"date_reunion":"2024-03-06","ordre_du_jour":"Sans id","nombre_participant":"douze",)"
            R"("fichier_joint":"https://docs.example.org/a.pdf"}])"),
        [] { return new committee::ListeReunionsDovuduzScreen; },
        [] { return new committee::EnregistrerReunionPage({}); },
    };
    static const MeetingFamily youth{
        QStringLiteral("YULMARO"),
        QStringLiteral("YULMARO/listeReunionsYULMARO.php"),
        QStringLiteral("YULMARO/supprimerReunionYULMARO.php"),
        QStringLiteral("supprimerReunion.php"),
        QByteArray(
            R"([{"ID_REUNION_YULMARO":31,"date_reunion":"2024-03-05","heure_debut":"15:00","heure_fin":"17:00",)"
            R"("ordre_du_jour":"Camp","nombre_participant":"23","fichier_joint":"pv camp.pdf"},)"
            R"({"ID_REUNION_YULMARO":"32","date_reunion":"2024-03-05 16:00:00","ordre_du_jour":"Chorale"},)"
            R"({"ID_REUNION_YULMARO":33,"ordre_du_jour":"Sans date"},)"
            R"({"ID_REUNION_YULMARO":34,"date_reunion":"06/03/2024","ordre_du_jour":"Jour en tête"},)"
            R"({"ID_REUNION":35,"date_reunion":"2024-03-07","ordre_du_jour":"Clé locale",)"
            R"("fichier_joint":"https://docs.example.org/v.pdf"}])"),
        [] { return new youth::ListeReunionsDovuduzScreenYULMARO; },
        [] { return new youth::EnregistrerReunionPage({}); },
    };
    return familyNamed(name, local, youth);
}

struct MeetingScreen : PageDriver {
    MeetingListPage* page;

    explicit MeetingScreen(const MeetingFamily& family)
        : PageDriver(std::make_unique<app::MainWindow>(family.page())),
          page(qobject_cast<MeetingListPage*>(top()))
    {
    }
    bool loaded() const { return page->loadState() != MeetingListPage::LoadState::Pending; }
    QString title() const { return find<QLabel>(QStringLiteral("reunionsTitle"))->text(); }
    QString content() const { return shownIn(QStringLiteral("reunionsContent")); }
    QStringList agendas() const
    {
        QStringList shown;
        for (const Reunion& reunion : page->shownReunions())
            shown.append(reunion.ordreDuJour.value_or(QString()));
        return shown;
    }
    QList<shared::MeetingCard*> cards() const { return findAll<shared::MeetingCard>(); }
    shared::MeetingCard* card(const QString& agenda) const
    {
        for (shared::MeetingCard* card : cards())
            if (card->reunion().ordreDuJour == agenda)
                return card;
        return nullptr;
    }
};

} // namespace

class MeetingListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void filtersByDay_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QStringList>("shown");
        const auto row = familyRow;
        // Without a bound every meeting shows, the undated and the unreadable included.
        row("local", "no bound") << QString() << QString()
                                 << QStringList{QStringLiteral("Budget"), QStringLiteral("Soir"),
                                                QStringLiteral("Sans date"), QStringLiteral("Illisible"),
                                                QStringLiteral("Sans id")};
        // Calendar days: the meeting with a time counts on its day; unreadable dates leave.
        row("local", "same day both bounds")
            << "2024-03-05"
            << "2024-03-05" << QStringList{QStringLiteral("Budget"), QStringLiteral("Soir")};
        row("local", "start only") << "2024-03-06" << QString() << QStringList{QStringLiteral("Sans id")};
        row("local", "end only") << QString() << "2024-03-05"
                                 << QStringList{QStringLiteral("Budget"), QStringLiteral("Soir")};
        row("local", "day before the end") << QString() << "2024-03-04" << QStringList{};
        row("local", "start after end") << "2024-03-06"
                                        << "2024-03-05" << QStringList{};
        row("local", "wide range") << "2024-01-01"
                                   << "2024-12-31"
                                   << QStringList{QStringLiteral("Budget"), QStringLiteral("Soir"),
                                                  QStringLiteral("Sans id")};
        row("youth", "no bound") << QString() << QString()
                                 << QStringList{QStringLiteral("Camp"), QStringLiteral("Chorale"),
                                                QStringLiteral("Sans date"), QStringLiteral("Jour en tête"),
                                                QStringLiteral("Clé locale")};
        row("youth", "same day both bounds")
            << "2024-03-05"
            << "2024-03-05" << QStringList{QStringLiteral("Camp"), QStringLiteral("Chorale")};
        row("youth", "start only") << "2024-03-06" << QString() << QStringList{QStringLiteral("Clé locale")};
        row("youth", "end only") << QString() << "2024-03-05"
                                 << QStringList{QStringLiteral("Camp"), QStringLiteral("Chorale")};
        row("youth", "day before the end") << QString() << "2024-03-04" << QStringList{};
        row("youth", "last day included") << "2024-03-06"
                                          << "2024-03-07" << QStringList{QStringLiteral("Clé locale")};
        row("youth", "start after end") << "2024-03-07"
                                        << "2024-03-05" << QStringList{};
    }

    void filtersByDay()
    {
        QFETCH(QString, family);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QStringList, shown);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
        MeetingScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        screen.find<QLineEdit>(QStringLiteral("dateDebutField"))->setText(debut);
        screen.find<QLineEdit>(QStringLiteral("dateFinField"))->setText(fin);
        QCOMPARE(screen.agendas(), shown);
    }

    void aFailedLoadShowsAFailureWithRetry_data()
    {
        QTest::addColumn<QString>("family");
        addFamilyRows();
    }

    // A failed load, the first or a later one, is a failure with "Réessayer": never the empty panel,
    // and never the meetings of an earlier load as if they were current.
    void aFailedLoadShowsAFailureWithRetry()
    {
        QFETCH(QString, family);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        const QString shown =
            QStringLiteral("Erreur lors de l'actualisation des réunions : Exception: Erreur de "
                           "connexion lors du chargement des réunions");
        const QString failure = QStringLiteral("Oops ! Une erreur s'est produite : \nException: Erreur de "
                                               "connexion lors du chargement des réunions");
        env.server().scriptNext(f.liste, ScriptedReply::respond(500, "{}"));
        MeetingScreen screen(f);
        QVERIFY(screen.waitForSnackbar(shown));
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.content(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), failure);
        QCOMPARE(screen.title(), QStringLiteral("Réunions (Erreur)"));
        // "Réessayer" loads again.
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
        screen.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(screen.page->shownReunions().size(), 5);
        QCOMPARE(screen.cards().size(), 5);
        for (const ScriptedReply& reply :
             {ScriptedReply::respond(500, "{}"), ScriptedReply::respond(201, "[]"),
              ScriptedReply::respond(200, "<html>"), ScriptedReply::respond(200, R"([{"ordre_du_jour":3}])"),
              ScriptedReply::drop()}) {
            env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
            screen.click(QStringLiteral("actualiserReunionsButton"));
            // The meetings of the last round stay listed while this load runs: wait for its end,
            // or the next request may overtake it and take its scripted reply.
            QTRY_VERIFY(screen.loaded() && screen.page->shownReunions().size() == 5);
            env.server().scriptNext(f.liste, reply);
            screen.click(QStringLiteral("actualiserReunionsButton"));
            QVERIFY(screen.waitForSnackbar(shown));
            QTRY_VERIFY(screen.loaded());
            QCOMPARE(screen.content(), QStringLiteral("errorView"));
            QVERIFY(screen.page->shownReunions().isEmpty());
            // A filter chosen now brings back none of the earlier meetings.
            screen.find<QLineEdit>(QStringLiteral("dateDebutField"))->setText(QStringLiteral("2024-03-01"));
            QVERIFY(screen.page->shownReunions().isEmpty());
            QCOMPARE(screen.content(), QStringLiteral("errorView"));
            screen.click(QStringLiteral("effacerFiltresButton"));
        }
        // "Réessayer" after a failed reload brings the meetings back.
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
        screen.click(QStringLiteral("retryButton"));
        QTRY_COMPARE(screen.page->shownReunions().size(), 5);
        // An empty body is no meeting.
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, ""));
        screen.click(QStringLiteral("actualiserReunionsButton"));
        QTRY_VERIFY(screen.loaded() && screen.page->shownReunions().isEmpty());
        QCOMPARE(screen.content(), QStringLiteral("emptyView"));
        QCOMPARE(screen.title(), QStringLiteral("Toutes les Réunions"));
    }

    // The list is asked for the session's church as written and its kind of administrator; each
    // meeting keeps its family's own id, one without it offers no change and no deletion, and the
    // attachments lie below the family's folder, each segment encoded, complete addresses unchanged.
    void loadsAndOpensAttachments_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("withId");     // a meeting with an id and an attachment
        QTest::addColumn<qint64>("id");          // ... its id
        QTest::addColumn<QString>("idless");     // a meeting without an id of this family
        QTest::addColumn<QString>("attachment"); // the withId attachment's address, below the root
        QTest::addColumn<QString>("complete");   // the idless attachment, a complete address
        QTest::addColumn<QString>("openText");   // the text of the button that opens an attachment
        QTest::newRow("local") << QStringLiteral("local") << QStringLiteral("Budget") << qint64(1)
                               << QStringLiteral("Sans id") << QStringLiteral("reunion/reunion_2024/pv.pdf")
                               << QStringLiteral("https://docs.example.org/a.pdf")
                               << QStringLiteral("Voir le PDF");
        QTest::newRow("youth") << QStringLiteral("youth") << QStringLiteral("Camp") << qint64(31)
                               << QStringLiteral("Clé locale")
                               << QStringLiteral("YULMARO/reunion_YULMARO/pv%20camp.pdf")
                               << QStringLiteral("https://docs.example.org/v.pdf")
                               << QStringLiteral("Lire le fichier");
    }
    void loadsAndOpensAttachments()
    {
        QFETCH(QString, family);
        QFETCH(QString, withId);
        QFETCH(qint64, id);
        QFETCH(QString, idless);
        QFETCH(QString, attachment);
        QFETCH(QString, complete);
        QFETCH(QString, openText);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env;
        env.signIn(QStringLiteral("Église A+B"), f.admin, QStringLiteral("1"));
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
        MeetingScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        const auto request = env.server().lastRequest(f.liste);
        QVERIFY(request);
        QCOMPARE(request->query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nom_eglise"), QStringLiteral("Église A+B")},
                                                 {QStringLiteral("typeAdmin"), f.admin}}));
        QCOMPARE(screen.page->shownReunions().size(), 5);

        shared::MeetingCard* with = screen.card(withId);
        shared::MeetingCard* without = screen.card(idless);
        QVERIFY(with && without);
        QCOMPARE(with->reunion().id, std::optional<qint64>(id));
        QVERIFY(with->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton")));
        QVERIFY(!without->reunion().id);
        QVERIFY(!without->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton")));
        QVERIFY(!without->findChild<QToolButton*>(QStringLiteral("modifierReunionButton")));
        // A missing or empty file shows no button.
        QVERIFY(!screen.card(QStringLiteral("Sans date"))
                     ->findChild<QPushButton*>(QStringLiteral("voirPdfButton")));
        QCOMPARE(with->attachmentUrl()->toString(QUrl::FullyEncoded), env.server().rootUrl() + attachment);
        QCOMPARE(without->attachmentUrl()->toString(), complete);

        // The button pushes the document viewer.
        auto* open = with->findChild<QPushButton*>(QStringLiteral("voirPdfButton"));
        QVERIFY(open);
        QCOMPARE(open->text(), openText);
        ScopedUrlLauncher launcher;
        open->click();
        QTRY_VERIFY(qobject_cast<viewer::PdfWebViewPage*>(screen.top()));
    }

    // The page's own width (the room beside the shell's side menu): from the narrowest window on,
    // a card is never so narrow that its lines or its attachment button are cut; two cards share a
    // line only when both keep that room.
    void cardsKeepTheirRoom_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        for (const QString& family : {QStringLiteral("local"), QStringLiteral("youth")}) {
            const auto row = [&](int width, int columns) {
                QTest::newRow(qPrintable(family + QStringLiteral(" ") + QString::number(width)))
                    << family << width << columns;
            };
            row(550, 1);
            row(690, 1);
            row(800, 2);
            row(1150, 3);
        }
    }
    void cardsKeepTheirRoom()
    {
        QFETCH(QString, family);
        QFETCH(int, width);
        QFETCH(int, columns);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
        MeetingScreen screen(f);
        screen.window()->resize(width, 700);
        QTRY_VERIFY(screen.loaded());
        QTRY_COMPARE(screen.cards().size(), 5);
        PageDriver::settle();
        const QList<shared::MeetingCard*> cards = screen.cards();
        QCOMPARE(cards.size(), 5);
        QSet<int> lefts;
        for (const shared::MeetingCard* card : cards) {
            lefts.insert(card->x());
            QVERIFY2(card->width() >= 320, qPrintable(QString::number(card->width())));
            for (const QPushButton* button : card->findChildren<QPushButton*>())
                QVERIFY2(showsWhole(button), qPrintable(button->objectName()));
        }
        QCOMPARE(lefts.size(), columns);
    }

    // In an 800x600 window (the page's room beside the menu and under the title bar), the last
    // meetings' buttons scroll clear of the floating "Ajouter Réunion".
    void lastCardsScrollClearOfTheAddButton_data()
    {
        QTest::addColumn<QString>("family");
        addFamilyRows();
    }

    void lastCardsScrollClearOfTheAddButton()
    {
        QFETCH(QString, family);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.meetings));
        MeetingScreen screen(f);
        screen.window()->resize(550, 545);
        QTRY_VERIFY(screen.loaded());
        // The first answer may come while the page still asks for its church: what is judged is the
        // list once its cards show.
        QTRY_COMPARE(screen.content(), QStringLiteral("reunionsList"));
        QVERIFY(!screen.cards().isEmpty());
        PageDriver::settle();
        QTRY_VERIFY(endsClearOf(screen.find<QScrollArea>(QStringLiteral("reunionsList")),
                                screen.find<QWidget>(QStringLiteral("ajouterReunionButton"))));
    }

    // The entry form's file line shows a picked file's name whole while there is room for it, and
    // ends it with "…" (the whole name in its tooltip) only when the window is too narrow, after a
    // resize as well as on a pick.
    void entryFileLineElidesOnlyWhenNarrow_data()
    {
        QTest::addColumn<QString>("family");
        addFamilyRows();
    }

    void entryFileLineElidesOnlyWhenNarrow()
    {
        QFETCH(QString, family);
        const MeetingFamily& setup = meetingFamily(family);
        TestEnv env;
        signInFamily(env, setup.admin);
        const QString name = QStringLiteral("proces-verbal de la reunion du comite elargi de mars.pdf");
        ScopedFilePicker picker;
        picker.nextPath = QStringLiteral("/tmp/") + name;
        PageDriver screen(setup.entry(), QSize(1200, 800));
        QVERIFY(env.waitUntilQuiet());
        auto* line = screen.find<core::ui::ElidedLabel>(QStringLiteral("fichierName"));
        screen.click(QStringLiteral("choisirPdfButton"));
        QTRY_COMPARE(line->fullText(), name);
        PageDriver::settle();
        QCOMPARE(line->text(), name);
        QCOMPARE(line->toolTip(), name);
        screen.window()->resize(420, 800);
        PageDriver::settle();
        QVERIFY(line->text().endsWith(QChar(0x2026)));
        QVERIFY(line->text().size() < name.size());
        screen.window()->resize(1200, 800);
        PageDriver::settle();
        QCOMPARE(line->text(), name);
    }

    void deletesAfterConfirmation_data()
    {
        QTest::addColumn<QString>("family");
        addFamilyRows();
    }

    // The deletion names the meeting by its family's own id, on its family's endpoint.
    void deletesAfterConfirmation()
    {
        QFETCH(QString, family);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        MeetingScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && !screen.page->shownReunions().isEmpty());
        const int before = int(screen.page->shownReunions().size());
        const qint64 id = *screen.page->shownReunions().first().id;
        const QList<QPair<QString, QString>> query{{QStringLiteral("id"), QString::number(id)}};

        // A refusal, and a reply whose success is the text "true", are failures; the list is not reloaded.
        for (const QByteArray& refusal :
             {QByteArray(R"({"success":false})"), QByteArray(R"({"success":"true"})")}) {
            env.server().scriptNext(f.supprimer, ScriptedReply::respond(200, refusal));
            screen.cards()
                .first()
                ->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton"))
                ->click();
            QVERIFY(screen.dialog());
            screen.click(QStringLiteral("confirmerSuppression"));
            QVERIFY(screen.waitForSnackbar(QStringLiteral("Échec de la suppression de la réunion.")));
            const auto request = env.server().lastRequest(f.supprimer);
            QVERIFY(request);
            QCOMPARE(request->query, query);
            QCOMPARE(env.requestCount(f.liste), 1);
        }

        screen.cards().first()->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton"))->click();
        screen.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Réunion supprimée avec succès !")));
        const auto request = env.server().lastRequest(f.supprimer);
        QVERIFY(request);
        QCOMPARE(request->query, query);
        QTRY_COMPARE(screen.page->shownReunions().size(), before - 1);
        QCOMPARE(env.requestCount(f.otherDelete), 0);
    }

    // The outcome of a delete replaces "Suppression en cours..." and shows for its whole time, its
    // text laid out; "Ajouter Réunion" rises clear of it and comes back once it has gone.
    void deleteOutcomeShowsForItsTime_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("refused");
        for (const char* family : {"local", "youth"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted").arg(QLatin1String(family))))
                << QString::fromLatin1(family) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, refused").arg(QLatin1String(family))))
                << QString::fromLatin1(family) << true;
        }
    }

    void deleteOutcomeShowsForItsTime()
    {
        // The snackbar's time stands still, so that a busy machine cannot run it out before the checks.
        const core::ui::SnackbarHost::ScopedHeldTime heldTime;
        QFETCH(QString, family);
        QFETCH(bool, refused);
        const MeetingFamily& f = meetingFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        MeetingScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && !screen.page->shownReunions().isEmpty());
        PageDriver::settle();
        auto* add = screen.find<QWidget>(QStringLiteral("ajouterReunionButton"));
        const QPoint resting = add->pos();
        if (refused)
            env.server().scriptNext(f.supprimer, ScriptedReply::respond(200, R"({"success":false})"));
        screen.cards().first()->findChild<QPushButton*>(QStringLiteral("supprimerReunionButton"))->click();
        screen.click(QStringLiteral("confirmerSuppression"));
        const QString outcome = refused ? QStringLiteral("Échec de la suppression de la réunion.")
                                        : QStringLiteral("Réunion supprimée avec succès !");
        core::ui::SnackbarHost* host = screen.snackbars();
        QTRY_COMPARE(host->currentMessage(), outcome);
        QVERIFY(env.waitUntilQuiet());
        PageDriver::settle();
        QCOMPARE(host->currentMessage(), outcome);
        QVERIFY(host->isVisible());
        auto* text = host->findChild<QLabel*>(QStringLiteral("snackbarText"));
        QVERIFY(text->isVisible() && !text->size().isEmpty());
        QVERIFY(host->remainingMs() > 2000);
        const QRect addInWindow(add->mapTo(screen.window(), QPoint(0, 0)), add->size());
        QVERIFY(!host->geometry().intersects(addInWindow));
        host->expireCurrent();
        PageDriver::settle();
        QVERIFY(!host->isShowing());
        QCOMPARE(add->pos(), resting);
    }
};

QTEST_MAIN(MeetingListTest)
#include "tst_meeting_list.moc"
