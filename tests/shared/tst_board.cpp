#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListeMembresComite.h"
#include "youth/ListeMembresBureauYULMARO.h"

#include "core/backend/BackendClient.h"
#include "core/ui/OverlayDialog.h"
#include "shared/board/BoardMemberListPage.h"
#include "support/FamilyPages.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

#include <functional>

using standin::ScriptedReply;

// The board page both families show, the church committee's ("local") and the youth bureau's
// ("youth"): each behaviour they share is one table, a row per family. What only one board does
// stays with its family's tests (tst_committee, tst_youth_bureau).

namespace {

// What tells one family's board from the other's.
struct BoardFamily {
    QString admin;       // the session's kind of administrator
    QString liste;       // the list endpoint
    QString supprimer;   // the delete endpoint
    QString otherListe;  // the other family's list endpoint, never asked
    QString otherDelete; // the other family's delete endpoint, never asked
    std::function<shared::BoardMemberListPage*()> page;
    QByteArray membersReply; // three members, the last without an id
    QStringList names;       // the names of that reply, in order
    int demoCount;           // members of the demo board
    QString photoFolder;     // where the demo photos are served
    int demoPhotos;          // demo members with a photo; -1: some
    QString ownMember;       // a demo member of this board...
    QString otherMember;     // ... and one of the other family's board
    bool editable;           // the cards offer a change
};

const BoardFamily& boardFamily(const QString& name)
{
    static const BoardFamily local{
        QStringLiteral("ULMARO"),
        QStringLiteral("liste_des_membre_comite.php"),
        QStringLiteral("supprimeComite.php"),
        QStringLiteral("YULMARO/liste_des_membre_bureau.php"),
        QStringLiteral("YULMARO/supprimeBureau.php"),
        [] { return new committee::ListeMembresComite; },
        QByteArrayLiteral(R"([{"ID_COMITE_LOCAL":3,"nom_prenom":"Paul Traoré","poste":"Trésorier",)"
                          R"("photo_path":"comite/p.png"},)"
                          R"({"ID_COMITE_LOCAL":"7","nom_prenom":"Ruth Bamba","poste":"Secrétaire",)"
                          R"("photo_path":null},)"
                          R"({"ID_COMITE_LOCAL":"x","nom_prenom":"Sans Id","poste":"Diacre"}])"),
        {QStringLiteral("Paul Traoré"), QStringLiteral("Ruth Bamba"), QStringLiteral("Sans Id")},
        12,
        QStringLiteral("comite/"),
        10,
        QStringLiteral("Jean-Marc KOUASSI"),
        QStringLiteral("Kévin ASSI"),
        true,
    };
    static const BoardFamily youth{
        QStringLiteral("YULMARO"),
        QStringLiteral("YULMARO/liste_des_membre_bureau.php"),
        QStringLiteral("YULMARO/supprimeBureau.php"),
        QStringLiteral("liste_des_membre_comite.php"),
        QStringLiteral("supprimeComite.php"),
        [] { return new youth::ListeMembresBureauYULMARO; },
        QByteArrayLiteral(R"([{"ID_BUREAU":4,"nom_prenom":"Kévin Assi","poste":"TRESORIER",)"
                          R"("photo_path":"YULMARO/photo_bureau/k.png"},)"
                          R"({"ID_BUREAU":"9","nom_prenom":"Ange Kouadio","poste":"Trésorière"},)"
                          R"({"ID_COMITE_LOCAL":5,"nom_prenom":"Sans Id","poste":"Conseiller"}])"),
        {QStringLiteral("Kévin Assi"), QStringLiteral("Ange Kouadio"), QStringLiteral("Sans Id")},
        8,
        QStringLiteral("YULMARO/photo_bureau/"),
        -1,
        QStringLiteral("Kévin ASSI"),
        QStringLiteral("Jean-Marc KOUASSI"),
        false,
    };
    return familyNamed(name, local, youth);
}

QString boardPdfText(const QByteArray& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    process.write(pdf);
    process.closeWriteChannel();
    process.waitForFinished(10000);
    // The title wraps on two lines at its size: the words are read as one line.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

struct BoardScreen : PageDriver {
    shared::BoardMemberListPage* page;

    explicit BoardScreen(const BoardFamily& family)
        : PageDriver(std::make_unique<app::MainWindow>(family.page())),
          page(qobject_cast<shared::BoardMemberListPage*>(top()))
    {
    }
    QStringList cardNames() const { return texts(QStringLiteral("membreNom")); }
    // The card button `name` ("modifierButton", "supprimerButton") of the member called `member`.
    QToolButton* cardButton(const QString& member, const QString& name) const
    {
        for (const QLabel* label : findAll<QLabel>(QStringLiteral("membreNom"))) {
            if (label->text() == member)
                return label->parentWidget()->findChild<QToolButton*>(name);
        }
        return nullptr;
    }
};

} // namespace

class BoardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- loading ---

    void loadsTheDemoBoard_data()
    {
        QTest::addColumn<QString>("family");
        addFamilyRows();
    }

    void loadsTheDemoBoard()
    {
        QFETCH(QString, family);
        const BoardFamily& f = boardFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        BoardScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.view(), QStringLiteral("comiteScroll"));
        QCOMPARE(screen.page->membres().size(), f.demoCount);
        QCOMPARE(screen.cardNames().size(), f.demoCount);
        QCOMPARE(screen.total(), QStringLiteral("Total : %1 membres").arg(f.demoCount));
        // This board's own members, not the other family's.
        QVERIFY(screen.cardNames().contains(f.ownMember));
        QVERIFY(!screen.cardNames().contains(f.otherMember));
        // The demo photos are served where the cards look for them.
        int withPhoto = 0;
        for (const shared::BoardMember& membre : screen.page->membres()) {
            if (membre.photo_path.isEmpty())
                continue;
            ++withPhoto;
            QVERIFY2(membre.photo_path.startsWith(f.photoFolder), qPrintable(membre.photo_path));
        }
        if (f.demoPhotos < 0)
            QVERIFY(withPhoto > 0);
        else
            QCOMPARE(withPhoto, f.demoPhotos);
        // A delete action on every card; a change action only where the board allows it.
        QVERIFY(screen.cardButton(f.ownMember, QStringLiteral("supprimerButton")));
        QCOMPARE(screen.findAll<QToolButton>(QStringLiteral("modifierButton")).isEmpty(), !f.editable);
        QCOMPARE(env.requestCount(f.otherListe), 0);
        // F5 reloads, with the placeholders.
        screen.page->setFocus();
        QTest::keyClick(screen.page, Qt::Key_F5);
        QVERIFY(screen.page->isBusy());
        QTRY_VERIFY(!screen.page->isBusy());
        QCOMPARE(env.requestCount(f.liste), 2);
    }

    // From the page's narrowest width (beside the shell's side menu) up, the title shows whole, on a
    // line above the buttons when the three do not fit on one, and the buttons show their labels.
    void headerShowsWhole_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("width");
        for (const QString& family : {QStringLiteral("local"), QStringLiteral("youth")})
            for (const int width : {550, 800, 1200})
                QTest::newRow(qPrintable(family + QStringLiteral(" ") + QString::number(width)))
                    << family << width;
    }
    void headerShowsWhole()
    {
        QFETCH(QString, family);
        QFETCH(int, width);
        const BoardFamily& f = boardFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.membersReply));
        BoardScreen screen(f);
        screen.window()->resize(width, 700);
        QTRY_VERIFY(!screen.page->isLoading());
        PageDriver::settle();
        const QLabel* title = screen.find<QLabel>(QStringLiteral("titreComite"));
        QCOMPARE(title->text(), QStringLiteral("Liste des Membres du Comité"));
        const int left = title->mapTo(title->window(), QPoint(0, 0)).x();
        QVERIFY(title->width() >= title->sizeHint().width() && left >= 0 &&
                left + title->width() <= title->window()->width());
        for (const QString& name : {QStringLiteral("ajouterButton"), QStringLiteral("imprimerButton")}) {
            auto* button = screen.find<QAbstractButton>(name);
            QVERIFY2(showsWhole(button), qPrintable(name));
            QVERIFY(button->y() >= title->y() + title->height() ||
                    button->x() >= title->x() + title->width());
        }
    }

    // In an 800x600 window (the page's room beside the menu and under the title bar), the last
    // cards' buttons scroll clear of the floating "Ajouter Membre".
    void lastCardsScrollClearOfTheAddButton_data()
    {
        QTest::addColumn<QString>("family");
        addFamilyRows();
    }

    void lastCardsScrollClearOfTheAddButton()
    {
        QFETCH(QString, family);
        const BoardFamily& f = boardFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        BoardScreen screen(f);
        screen.window()->resize(550, 545);
        QTRY_VERIFY(!screen.page->isLoading());
        PageDriver::settle();
        QTRY_VERIFY(endsClearOf(screen.find<QScrollArea>(QStringLiteral("comiteScroll")),
                                screen.find<QWidget>(QStringLiteral("ajouterMembreButton"))));
    }

    // A name and a post of one unbroken 300-letter word take two lines each inside the card, the second
    // ending with "…", in the narrowest page and a wide one: the card keeps to its cell, its buttons
    // in sight, and a screen reader still gets the whole name.
    void aLongNameAndPostTakeTwoLinesEach_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("width");
        for (const char* family : {"local", "youth"}) {
            QTest::addRow("%s 550", family) << QString::fromLatin1(family) << 550;
            QTest::addRow("%s 1200", family) << QString::fromLatin1(family) << 1200;
        }
    }
    void aLongNameAndPostTakeTwoLinesEach()
    {
        QFETCH(QString, family);
        QFETCH(int, width);
        const BoardFamily& f = boardFamily(family);
        const QString word(300, QLatin1Char('W'));
        const QString idKey = f.admin == QStringLiteral("ULMARO") ? QStringLiteral("ID_COMITE_LOCAL")
                                                                  : QStringLiteral("ID_BUREAU");
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(
            f.liste,
            ScriptedReply::respond(
                200,
                QStringLiteral(R"([{"%1":3,"nom_prenom":"%2","poste":"%2"}])").arg(idKey, word).toUtf8()));
        BoardScreen screen(f);
        screen.window()->resize(width, 700);
        QTRY_VERIFY(!screen.page->isLoading());
        PageDriver::settle();
        auto* card = screen.find<QWidget>(QStringLiteral("membreCard"));
        for (const QString& name : {QStringLiteral("membreNom"), QStringLiteral("membrePoste")}) {
            auto* label = card->findChild<QLabel*>(name);
            QCOMPARE(label->accessibleName(), word);
            QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(name));
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 2);
            for (const QString& line : lines)
                QVERIFY(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width());
        }
        const QStringList past = labelsPastTheirCard(card);
        QVERIFY2(past.isEmpty(), qPrintable(past.join(QStringLiteral("; "))));
        auto* remove = card->findChild<QAbstractButton*>(QStringLiteral("supprimerButton"));
        QVERIFY(showsWhole(remove) && !cutBy(remove));
        const QList<CutText> cut = textsCutWithoutEllipsis(card);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));
    }

    void asksForTheChurchEncodedAndReadsTheReply_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("plainSearch"); // the cards left by the search "tres"
        QTest::newRow("local") << QStringLiteral("local") << QStringList();
        QTest::newRow("youth") << QStringLiteral("youth") << QStringList{QStringLiteral("Kévin Assi")};
    }

    void asksForTheChurchEncodedAndReadsTheReply()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, plainSearch);
        const BoardFamily& f = boardFamily(family);
        TestEnv env;
        env.signIn(QStringLiteral("Église A+B & C"), f.admin, QStringLiteral("1"));
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.membersReply));
        BoardScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        const auto request = env.server().lastRequest(f.liste);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        QCOMPARE(request->query.size(), 1);
        QCOMPARE(request->query.at(0),
                 qMakePair(QStringLiteral("nom_eglise"), QStringLiteral("Église A+B & C")));
        QCOMPARE(screen.cardNames(), f.names);
        // A member without an id cannot be named to the backend: it offers neither a change nor a deletion.
        QVERIFY(screen.cardButton(f.names.at(1), QStringLiteral("supprimerButton")));
        QVERIFY(!screen.cardButton(QStringLiteral("Sans Id"), QStringLiteral("supprimerButton")));
        QVERIFY(!screen.cardButton(QStringLiteral("Sans Id"), QStringLiteral("modifierButton")));
        // Case is ignored, accents are compared as they are.
        screen.search()->setText(QStringLiteral("tres"));
        QCOMPARE(screen.cardNames(), plainSearch);
    }

    // A failure of the first load, and of a reload that had a list before it.
    void loadFailures_data()
    {
        const QString prefix = QStringLiteral("Erreur lors du chargement des membres: Exception: ");
        const QString unexpected = prefix + QStringLiteral("Une erreur inattendue est survenue: Exception: ");
        const QString decoding =
            unexpected + QStringLiteral("Erreur lors du décodage des données du serveur.");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        for (const char* family : {"local", "youth"}) {
            const auto row = [family](const char* name) -> QTestData& { return familyRow(family, name); };
            row("status 500") << 500 << QByteArray("[]") << false
                              << unexpected + QStringLiteral("Impossible de récupérer les membres du comité "
                                                             "depuis l'API. Statut: 500");
            row("status 404") << 404 << QByteArray() << false
                              << unexpected + QStringLiteral("Impossible de récupérer les membres du comité "
                                                             "depuis l'API. Statut: 404");
            row("not JSON") << 200 << QByteArray("<html>") << false << decoding;
            row("an object") << 200 << QByteArray(R"({"success":true})") << false << decoding;
            row("element not an object") << 200 << QByteArray("[1]") << false << decoding;
            row("name not a text") << 200 << QByteArray(R"([{"nom_prenom":5}])") << false << decoding;
            row("dropped") << 0 << QByteArray() << true
                           << prefix + QStringLiteral("Votre connexion est inactive");
            // A refusal in place of the list is told in its own words, or as a list that could not be read.
            row("refused in words") << 200 << QByteArray(R"({"success":false,"message":"Fermé"})") << false
                                    << QStringLiteral("Erreur lors du chargement des membres: Fermé");
            row("refused without words") << 200 << QByteArray(R"({"success":false})") << false << decoding;
        }
    }

    void loadFailures()
    {
        QFETCH(QString, family);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        const BoardFamily& f = boardFamily(family);
        const auto failure = [&] {
            return drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body);
        };
        TestEnv env;
        signInFamily(env, f.admin);

        // The first load fails.
        env.server().scriptNext(f.liste, failure());
        BoardScreen screen(f);
        QVERIFY(screen.waitForSnackbar(shown));
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), shown);

        // "Réessayer" reads the list...
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.membersReply));
        screen.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.page->membres().size(), 3);

        // ... and a reload fails: F5, a failure, not an empty board, and the earlier list is gone.
        env.server().scriptNext(f.liste, failure());
        screen.page->refreshMembres();
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.view(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), shown);
        QVERIFY(screen.page->membres().isEmpty());
        QVERIFY(screen.waitForSnackbar(shown));

        screen.click(QStringLiteral("retryButton"));
        QTRY_VERIFY(!screen.page->isLoading());
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(), QStringLiteral("Aucun membre du comité n'est enregistré pour le moment."));
    }

    // --- deletion ---

    void deletesByIdAfterConfirmation_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("index"); // of the member deleted in the demo list
        QTest::newRow("local") << QStringLiteral("local") << 1;
        QTest::newRow("youth") << QStringLiteral("youth") << 2;
    }

    void deletesByIdAfterConfirmation()
    {
        QFETCH(QString, family);
        QFETCH(int, index);
        const BoardFamily& f = boardFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        BoardScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        const shared::BoardMember target = screen.page->membres().at(index);
        screen.search()->setText(target.nom_prenom);
        QToolButton* remove = screen.cardButton(target.nom_prenom, QStringLiteral("supprimerButton"));
        QVERIFY(remove);
        remove->click();
        QVERIFY(screen.dialog());
        env.server().clearRequests();
        screen.click(QStringLiteral("confirmerSuppression"));
        const auto request = env.waitForRequest(f.supprimer);
        QVERIFY(request);
        QCOMPARE(request->method, QStringLiteral("GET"));
        QCOMPARE(request->rawQuery, QByteArray("id=") + QByteArray::number(*target.id));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Membre supprimé avec succès.")));
        QCOMPARE(screen.page->membres().size(), f.demoCount - 1);
        QVERIFY(!screen.cardNames().contains(target.nom_prenom));
        // The search text stays and applies to the reloaded list.
        QVERIFY(screen.cardNames().isEmpty());
        QCOMPARE(env.requestCount(f.liste), 1);
        QCOMPARE(env.requestCount(f.otherDelete), 0);
    }

    // A load that timed out says so, after the list's lead, never that the connection is idle.
    void timedOutLoadSaysSo()
    {
        const BoardFamily& f = boardFamily(QStringLiteral("local"));
        TestEnv env;
        signInFamily(env, f.admin);
        env.holdUntilTimeOut(f.liste);
        BoardScreen screen(f);
        const QString shown =
            QStringLiteral("Erreur lors du chargement des membres: ") + core::timedOutText();
        QVERIFY(screen.waitForSnackbar(shown, 10000));
        QCOMPARE(screen.error(), shown);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        for (const char* family : {"local", "youth"}) {
            const auto row = [family](const char* name) -> QTestData& { return familyRow(family, name); };
            row("refused") << 200 << QByteArray(R"({"success":false,"message":"Occupé"})")
                           << QStringLiteral("Erreur lors de la suppression du membre: Occupé");
            row("success as text") << 200 << QByteArray(R"({"success":"true","message":"ok"})")
                                   << QStringLiteral("Erreur lors de la suppression du membre: ok");
            row("not JSON") << 200 << QByteArray("oops")
                            << QStringLiteral("Erreur lors du traitement de la réponse du serveur.");
            row("status 500") << 500 << QByteArray(R"({"success":true})")
                              << QStringLiteral("Erreur de communication avec le serveur.");
            row("refused without words") << 200 << QByteArray(R"({"success":false})")
                                         << QStringLiteral("Erreur lors de la suppression du membre: Une "
                                                           "erreur inconnue est survenue.");
            // A message that is no text says nothing: the refusal's error speaks.
            row("message not a text") << 200 << QByteArray(R"({"success":false,"message":5,"error":"Pris"})")
                                      << QStringLiteral("Erreur lors de la suppression du membre: Pris");
        }
    }

    void deleteFailures()
    {
        QFETCH(QString, family);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        const BoardFamily& f = boardFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, f.membersReply));
        BoardScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        env.server().scriptNext(f.supprimer, ScriptedReply::respond(status, body));
        // The first two members have ids: 3 and 7 locally, 4 and 9 in the youth bureau.
        const QString target = f.names.at(family == QLatin1String("youth") ? 1 : 0);
        const QByteArray id = family == QLatin1String("youth") ? "id=9" : "id=3";
        screen.cardButton(target, QStringLiteral("supprimerButton"))->click();
        screen.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(screen.waitForSnackbar(shown));
        QCOMPARE(env.server().lastRequest(f.supprimer)->rawQuery, id);
        QCOMPARE(screen.page->membres().size(), 3);
        QCOMPARE(env.requestCount(f.liste), 1);
    }

    // --- report ---

    void reportOfTheShownMembers_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("count");       // demo members whose post says "responsable"
        QTest::addColumn<QString>("leftOut"); // a post of the demo board the search leaves out
        QTest::newRow("local") << QStringLiteral("local") << 4 << QStringLiteral("Pasteur");
        QTest::newRow("youth") << QStringLiteral("youth") << 2 << QStringLiteral("Président");
    }

    void reportOfTheShownMembers()
    {
        QFETCH(QString, family);
        QFETCH(int, count);
        QFETCH(QString, leftOut);
        const BoardFamily& f = boardFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        BoardScreen screen(f);
        QTRY_VERIFY(!screen.page->isLoading());
        ScopedPrinter printer;
        screen.search()->setText(QStringLiteral("responsable"));
        const QStringList shown = screen.cardNames();
        QCOMPARE(shown.size(), count);
        screen.click(QStringLiteral("imprimerButton"));
        QVERIFY(screen.page->isBusy());
        QTRY_COMPARE(printer.dialogs, 1);
        QTRY_VERIFY(!screen.page->isBusy());
        const QString text = boardPdfText(printer.lastPdf);
        QVERIFY2(text.contains(QStringLiteral("Liste des Membres du Comité - Église Locale de Bethel")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Photo")) && text.contains(QStringLiteral("Nom et Prénom")));
        for (const QString& name : shown)
            QVERIFY2(text.contains(name), qPrintable(name));
        QVERIFY(!text.contains(leftOut));
        QVERIFY(text.contains(QStringLiteral("Total: %1 membres").arg(count)));
    }
};

QTEST_MAIN(BoardTest)
#include "tst_board.moc"
