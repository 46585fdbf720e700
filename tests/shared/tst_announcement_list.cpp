#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListePublicationsDovuduzScreen.h"
#include "youth/ListePublicationsDovuduzScreenYULMARO.h"

#include "core/ui/OverlayDialog.h"
#include "shared/announcements/AnnouncementCard.h"
#include "shared/announcements/AnnouncementDialog.h"
#include "shared/announcements/AnnouncementListPage.h"
#include "support/FamilyPages.h"
#include "support/Images.h"
#include "support/LayoutChecks.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using shared::AnnouncementListPage;
using standin::ScriptedReply;

// The announcement list and its publish dialog, as both families show them: the church committee's
// ("local") and the youth's ("youth"). Each behaviour they share is one table, a row per family. What
// only one family's list does stays with its tests (tst_announcements, tst_youth_meetings).

namespace {

// What tells one family's announcements from the other's.
struct AnnouncementFamily {
    QString admin;       // the session's kind of administrator
    QString liste;       // the list endpoint
    QString supprimer;   // the delete endpoint
    QString publier;     // the publish endpoint
    QString otherListe;  // the other family's list endpoint, never asked
    QString otherDelete; // the other family's delete endpoint, never asked
    QString dialogName;  // the object name of the publish dialog
    QString leave;       // the text of the button that leaves it
    QString imageFolder; // where the stand-in keeps a published image, below its root
    std::function<AnnouncementListPage*()> page;
};

const AnnouncementFamily& announcementFamily(const QString& name)
{
    static const AnnouncementFamily local{
        QStringLiteral("ULMARO"),
        QStringLiteral("listePublication.php"),
        QStringLiteral("supprimerPublication.php"),
        QStringLiteral("publicationAnnonce.php"),
        QStringLiteral("YULMARO/listePublicationYULMARO.php"),
        QStringLiteral("YULMARO/supprimerPublicationYULMARO.php"),
        QStringLiteral("PublicationAnnonceDialog"),
        QStringLiteral("Quitter"),
        QStringLiteral("/taviro/annonce/"),
        [] { return new committee::ListePublicationsDovuduzScreen; },
    };
    static const AnnouncementFamily youth{
        QStringLiteral("YULMARO"),
        QStringLiteral("YULMARO/listePublicationYULMARO.php"),
        QStringLiteral("YULMARO/supprimerPublicationYULMARO.php"),
        QStringLiteral("YULMARO/publicationAnnonceYULMARO.php"),
        QStringLiteral("listePublication.php"),
        QStringLiteral("supprimerPublication.php"),
        QStringLiteral("PublicationAnnonceDialogYULMARO"),
        QStringLiteral("Annuler"),
        QStringLiteral("/taviro/YULMARO/annonce_YULMARO/"),
        [] { return new youth::ListePublicationsDovuduzScreenYULMARO; },
    };
    return familyNamed(name, local, youth);
}

// Image files on disk, as the picker hands them over, each of its own colour.
struct AnnouncementImages {
    QTemporaryDir folder;
    QStringList paths;
    QList<QByteArray> contents;

    explicit AnnouncementImages(const QStringList& names)
    {
        int i = 0;
        for (const QString& name : names) {
            const QByteArray bytes = pngBytes(QSize(12, 8), QColor::fromHsv(40 * i++, 200, 200));
            QFile file(folder.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            paths.append(file.fileName());
            contents.append(bytes);
        }
    }
};

struct AnnouncementScreen : PageDriver {
    AnnouncementListPage* page;

    explicit AnnouncementScreen(const AnnouncementFamily& family)
        : PageDriver(std::make_unique<app::MainWindow>(family.page())),
          page(qobject_cast<AnnouncementListPage*>(top()))
    {
    }
    bool loaded() const { return page->loadState() != AnnouncementListPage::LoadState::Pending; }
    QString title() const { return find<QLabel>(QStringLiteral("publicationsTitle"))->text(); }
    QString content() const { return shownIn(QStringLiteral("publicationsContent")); }
    QStringList cardTitles() const
    {
        QStringList titles;
        for (shared::AnnouncementCard* card : findAll<shared::AnnouncementCard>())
            titles.append(card->findChild<QLabel*>(QStringLiteral("publicationTitre"))->text());
        return titles;
    }
    // Asks to delete the first card and confirms.
    void deleteFirst() const
    {
        findAll<shared::AnnouncementCard>()
            .first()
            ->findChild<QToolButton*>(QStringLiteral("supprimerPublicationButton"))
            ->click();
        click(QStringLiteral("confirmerSuppression"));
    }
    shared::AnnouncementDialog* openDialog(const AnnouncementFamily& family) const
    {
        click(QStringLiteral("ajouterPublicationButton"));
        return find<shared::AnnouncementDialog>(family.dialogName);
    }
    // Fills the dialog's texts.
    void write(const QString& titre, const QString& description) const
    {
        find<QLineEdit>(QStringLiteral("titreField"))->setText(titre);
        find<QPlainTextEdit>(QStringLiteral("descriptionField"))->setPlainText(description);
    }
};

void familyColumnOnly()
{
    QTest::addColumn<QString>("family");
    familyRow("local", "list");
    familyRow("youth", "list");
}

} // namespace

class AnnouncementListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- the list ---

    // Newest first, asked for the session's church as it is written; a day narrows the list through
    // the backend, the same day again asks nothing and clearing it asks for every day.
    void listsNewestFirstAndFiltersByDay_data() { familyColumnOnly(); }
    void listsNewestFirstAndFiltersByDay()
    {
        QFETCH(QString, family);
        const AnnouncementFamily& f = announcementFamily(family);
        const QString church = QStringLiteral("Église A+B");
        TestEnv env;
        env.signIn(church, f.admin, QStringLiteral("1"));
        env.server().scriptNext(
            f.liste,
            ScriptedReply::respond(200, R"([{"id_publication":1,"titre":"A"},)"
                                        R"({"id_publication":2,"titre":"B"},)"
                                        R"({"titre":"C","datePublication":"2024-03-05 14:30:00"}])"));
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.title(), QStringLiteral("Publications (3)"));
        QCOMPARE(screen.cardTitles(),
                 (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
        QCOMPARE(env.server().lastRequest(f.liste)->query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nom_eglise"), church}}));
        QCOMPARE(env.requestCount(f.otherListe), 0);
        // "C" has no id and offers no deletion.
        int deletable = 0;
        for (auto* card : screen.findAll<shared::AnnouncementCard>())
            deletable += card->findChild<QToolButton*>(QStringLiteral("supprimerPublicationButton")) ? 1 : 0;
        QCOMPARE(deletable, 2);

        env.server().scriptNext(f.liste, ScriptedReply::respond(200, "[]"));
        screen.page->selectDay(QDate(2024, 3, 5));
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(env.server().lastRequest(f.liste)->query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nom_eglise"), church},
                                                 {QStringLiteral("date"), QStringLiteral("2024-03-05")}}));
        QCOMPARE(screen.content(), QStringLiteral("emptyView"));
        QCOMPARE(screen.empty(), QStringLiteral("Aucune publication trouvée pour le 05/03/2024."));
        QCOMPARE(screen.find<QToolButton>(QStringLiteral("filtrerDateButton"))->toolTip(),
                 QStringLiteral("Date sélectionnée: 05/03/2024"));
        // The same day again asks nothing.
        const int sent = env.requestsStarted();
        screen.page->selectDay(QDate(2024, 3, 5));
        QCOMPARE(env.requestsStarted(), sent);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, "[]"));
        screen.click(QStringLiteral("effacerDateButton"));
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(env.server().lastRequest(f.liste)->query.size(), 1);
        QCOMPARE(screen.empty(),
                 QStringLiteral("Aucune publication trouvée pour le moment.\nRevenez plus tard !"));
        QCOMPARE(screen.title(), QStringLiteral("Publications (0)"));
    }

    // A failed load, the first or a reload after a good one, shows the page's failure text, never
    // an empty list.
    void aFailedLoadSaysSo_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("status"); // 0: the connection drops
        QTest::addColumn<QByteArray>("body");
        for (const char* family : {"local", "youth"}) {
            familyRow(family, "server error") << 500 << QByteArray("[]");
            familyRow(family, "not found") << 404 << QByteArray("absent");
            familyRow(family, "object") << 200 << QByteArray("{}");
            familyRow(family, "not an announcement") << 200 << QByteArray("[1]");
            familyRow(family, "dropped") << 0 << QByteArray();
        }
    }
    void aFailedLoadSaysSo()
    {
        QFETCH(QString, family);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const AnnouncementFamily& f = announcementFamily(family);
        const ScriptedReply failure = status ? ScriptedReply::respond(status, body) : ScriptedReply::drop();
        const QString text =
            QStringLiteral("Oops ! Une erreur s'est produite : \nException: Error fetching publications");
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, failure);
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.content(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), text);
        QCOMPARE(screen.title(), QStringLiteral("Publications (Erreur)"));

        env.server().scriptNext(f.liste,
                                ScriptedReply::respond(200, R"([{"id_publication":7,"titre":"Camp"}])"));
        screen.page->_refreshPublications();
        QTRY_VERIFY(screen.loaded() && screen.cardTitles() == QStringList{QStringLiteral("Camp")});
        env.server().scriptNext(f.liste, failure);
        screen.page->_refreshPublications();
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.content(), QStringLiteral("errorView"));
        QCOMPARE(screen.error(), text);
    }

    // A deletion asks to confirm; an answer other than a true success is a failure that keeps the
    // card, and the id goes to the family's own endpoint.
    void deletesAfterConfirmation_data() { familyColumnOnly(); }
    void deletesAfterConfirmation()
    {
        QFETCH(QString, family);
        const AnnouncementFamily& f = announcementFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && !screen.page->publications().isEmpty());
        const int before = int(screen.page->publications().size());
        // The first card is the newest: the last one listed.
        const std::optional<qint64> id = screen.page->publications().last().id;
        QVERIFY(id);
        // A refusal in words is told in them, as the meeting list tells its own; one that says
        // nothing, in the page's words.
        const QString failed = QStringLiteral("Échec de la suppression de la publication.");
        const QList<std::pair<QByteArray, QString>> refusals{
            {R"({"success":1})", failed},
            {R"({"success":"true"})", failed},
            {R"({"success":false,"message":"Publication verrouillée."})",
             QStringLiteral("Publication verrouillée.")},
        };
        for (const auto& [refusal, words] : refusals) {
            env.server().scriptNext(f.supprimer, ScriptedReply::respond(200, refusal));
            screen.deleteFirst();
            QVERIFY(screen.waitForSnackbar(words));
            QCOMPARE(int(screen.page->publications().size()), before);
            QCOMPARE(env.server().lastRequest(f.supprimer)->query,
                     (QList<QPair<QString, QString>>{{QStringLiteral("id"), QString::number(*id)}}));
        }
        screen.deleteFirst();
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Publication supprimée avec succès !")));
        QTRY_VERIFY(screen.loaded() && screen.page->publications().size() == before - 1);
        QCOMPARE(env.requestCount(f.otherDelete), 0);
    }

    // A long description shows its first 200 characters; "Lire la suite" shows the whole of it and
    // the card grows to hold every line (no line cut), at the width of a large and of a small window;
    // "Réduire" folds it again. A title of one long word breaks where its lines end, inside the card.
    void aLongDescriptionUnfoldsWhole_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QSize>("window");
        for (const char* family : {"local", "youth"}) {
            familyRow(family, "1400") << QSize(1400, 900);
            familyRow(family, "800") << QSize(800, 600);
        }
    }
    void aLongDescriptionUnfoldsWhole()
    {
        QFETCH(QString, family);
        QFETCH(QSize, window);
        const AnnouncementFamily& f = announcementFamily(family);
        QString description;
        for (int i = 0; description.size() < 1500; ++i)
            description +=
                QStringLiteral("Phrase %1 de l'annonce, assez longue pour remplir une ligne. ").arg(i);
        description = description.trimmed();
        QJsonObject record{{QStringLiteral("id_publication"), 1},
                           {QStringLiteral("titre"), QStringLiteral("Camp") + QString(80, QLatin1Char('W'))},
                           {QStringLiteral("description"), description}};
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(
            f.liste,
            ScriptedReply::respond(200, QJsonDocument(QJsonArray{record}).toJson(QJsonDocument::Compact)));
        AnnouncementScreen screen(f);
        screen.window()->resize(window);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && screen.cardTitles().size() == 1);
        PageDriver::settle();
        auto* card = screen.findAll<shared::AnnouncementCard>().first();
        auto* text = card->findChild<QLabel*>(QStringLiteral("publicationDescription"));
        auto* toggle = card->findChild<QPushButton*>(QStringLiteral("lireLaSuiteButton"));
        QCOMPARE(text->text(), description.left(200) + QStringLiteral("..."));
        QCOMPARE(toggle->text(), QStringLiteral("Lire la suite"));
        // A screen reader tells it apart from the other cards' by the announcement it unfolds.
        QCOMPARE(toggle->accessibleDescription(), record.value(QStringLiteral("titre")).toString());
        const int folded = card->height();
        QVERIFY2(labelsPastTheirCard(card).isEmpty(), qPrintable(labelsPastTheirCard(card).join(u'\n')));
        const QList<CutText> cut = textsCutWithoutEllipsis(card);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.isEmpty() ? QString() : cut.first().detail));

        toggle->click();
        PageDriver::settle();
        QCOMPARE(toggle->text(), QStringLiteral("Réduire"));
        QCOMPARE(text->text(), description);
        // Every line of the text fits in the label, and the label and the button in the card.
        QTRY_VERIFY2(
            text->height() >= text->heightForWidth(text->width()),
            qPrintable(
                QStringLiteral("%1 < %2").arg(text->height()).arg(text->heightForWidth(text->width()))));
        QVERIFY(card->height() > folded);
        QVERIFY(text->geometry().bottom() < toggle->geometry().top());
        QVERIFY(toggle->geometry().bottom() < card->height());
        QVERIFY(card->geometry().bottom() < card->parentWidget()->height());

        toggle->click();
        PageDriver::settle();
        QCOMPARE(text->text(), description.left(200) + QStringLiteral("..."));
        QTRY_COMPARE(card->height(), folded);
    }

    // --- the publish dialog ---

    // The texts go as typed, then the images in the order chosen, each with the type its extension
    // names; the stand-in keeps its own copies in the family's folder, and the other family's list
    // does not hold the announcement.
    void publishesTheImagesInOrder_data() { familyColumnOnly(); }
    void publishesTheImagesInOrder()
    {
        QFETCH(QString, family);
        const AnnouncementFamily& f = announcementFamily(family);
        TestEnv env(true);
        signInFamily(env, f.admin);
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        const int before = int(screen.page->publications().size());
        AnnouncementImages files(
            {QStringLiteral("photo.JPG"), QStringLiteral("b.png"), QStringLiteral("affiche.JPEG")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog(f);
        QVERIFY(dialog);
        QCOMPARE(screen.find<QPushButton>(QStringLiteral("quitterAnnonceButton"))->text(), f.leave);
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages(), files.paths);
        // Removing the second keeps the first and the third in order.
        dialog->_removeImage(1);
        QCOMPARE(dialog->chosenImages(), (QStringList{files.paths.at(0), files.paths.at(2)}));
        // A blank title passes and is sent as typed.
        screen.write(QStringLiteral(" Pâques "), QStringLiteral("Culte à 8 h"));
        screen.click(QStringLiteral("publierAnnonceButton"));
        const auto request = env.waitForRequest(f.publier);
        QVERIFY(request);
        const QStringList names{QStringLiteral("titre"), QStringLiteral("description"),
                                QStringLiteral("eglise_locale"), QStringLiteral("images[]"),
                                QStringLiteral("images[]")};
        QCOMPARE(request->parts.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(request->parts.at(i).name, names.at(i));
        QCOMPARE(request->parts.at(0).content, QStringLiteral(" Pâques ").toUtf8());
        QCOMPARE(request->parts.at(2).content, kFamilyChurch.toUtf8());
        QCOMPARE(request->parts.at(3).fileName, QStringLiteral("photo.JPG"));
        QCOMPARE(request->parts.at(3).contentType, QStringLiteral("image/jpg"));
        QCOMPARE(request->parts.at(3).content, files.contents.at(0));
        QCOMPARE(request->parts.at(4).fileName, QStringLiteral("affiche.JPEG"));
        QCOMPARE(request->parts.at(4).contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(request->parts.at(4).content, files.contents.at(2));
        QTRY_VERIFY(!screen.dialog());
        QTRY_VERIFY(screen.loaded() && screen.page->publications().size() == before + 1);
        QCOMPARE(screen.snackbar(), QStringLiteral("Annonce publiée avec succès !"));

        const QList<std::optional<QString>> images = screen.page->publications().last().images;
        QCOMPARE(images.size(), 2);
        QNetworkAccessManager network;
        for (int i = 0; i < images.size(); ++i) {
            const std::optional<QString>& image = images.at(i);
            QVERIFY(image && image->contains(f.imageFolder));
            QVERIFY(!image->contains(QStringLiteral("affiche")) && !image->contains(QStringLiteral("photo")));
            std::unique_ptr<QNetworkReply> served(network.get(QNetworkRequest(QUrl(*image))));
            QTRY_VERIFY(served->isFinished());
            QCOMPARE(served->readAll(), files.contents.at(i * 2));
        }
        std::unique_ptr<QNetworkReply> other(network.get(
            QNetworkRequest(QUrl(env.server().rootUrl() + f.otherListe + QStringLiteral("?nom_eglise=") +
                                 QUrl::toPercentEncoding(kFamilyChurch)))));
        QTRY_VERIFY(other->isFinished());
        QVERIFY(!other->readAll().contains("Culte à 8 h"));
    }

    // A failed publication keeps the dialog open with its texts and images, ready to try again;
    // leaving it then tells the list so.
    void aFailedPublicationKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        for (const char* family : {"local", "youth"}) {
            familyRow(family, "refused") << 200 << QByteArray(R"({"status":"error","message":"Trop tard"})")
                                         << false << QStringLiteral("Erreur: Trop tard");
            // A refusal that says nothing, or says it in a blank or in no text, shows a text of ours.
            familyRow(family, "no status, no message")
                << 200 << QByteArray("{}") << false
                << QStringLiteral("Erreur: Une erreur inconnue est survenue.");
            familyRow(family, "blank message")
                << 200 << QByteArray(R"({"status":"error","message":"  "})") << false
                << QStringLiteral("Erreur: Une erreur inconnue est survenue.");
            familyRow(family, "error only") << 200 << QByteArray(R"({"error":"Trop tard"})") << false
                                            << QStringLiteral("Erreur: Trop tard");
            familyRow(family, "not json")
                << 200 << QByteArray("<html>") << false
                << QStringLiteral("Une erreur est survenue lors de l'analyse de la réponse du serveur.");
            familyRow(family, "server error")
                << 500 << QByteArray(R"({"status":"success"})") << false
                << QStringLiteral("Erreur serveur: Impossible de publier l'annonce.");
            // The line broke once the publication had gone out: it may have been stored.
            familyRow(family, "dropped") << 0 << QByteArray() << true << core::droppedWriteText();
        }
    }
    void aFailedPublicationKeepsTheDialog()
    {
        QFETCH(QString, family);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        const AnnouncementFamily& f = announcementFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, "[]"));
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        AnnouncementImages files({QStringLiteral("a.png"), QStringLiteral("b.png")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog(f);
        QVERIFY(dialog);
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages().size(), 2);
        screen.write(QStringLiteral("Titre"), QStringLiteral("Texte"));
        env.server().scriptNext(f.publier,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("publierAnnonceButton"));
        QVERIFY(dialog->isBusy());
        QVERIFY(screen.waitForSnackbar(shown));
        QCOMPARE(screen.dialog()->content(), dialog);
        QVERIFY(!dialog->isBusy());
        QCOMPARE(dialog->chosenImages(), files.paths);
        QCOMPARE(screen.find<QLineEdit>(QStringLiteral("titreField"))->text(), QStringLiteral("Titre"));
        QCOMPARE(env.requestCount(f.liste), 1);
        // Leaving closes with false, and the list says so.
        screen.leave(QStringLiteral("quitterAnnonceButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("La publication a été annulée ou a échoué.")));
    }

    // After a refused publication, in the smallest window and a large one, the dialog still shows its
    // heading whole and the button that keeps the focus in view, so that Return publishes again.
    void aRefusedPublicationKeepsTheHeadingAndTheButtonInView_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QSize>("size");
        for (const char* family : {"local", "youth"}) {
            familyRow(family, "800x600") << QSize(800, 600);
            familyRow(family, "1400x900") << QSize(1400, 900);
        }
    }
    void aRefusedPublicationKeepsTheHeadingAndTheButtonInView()
    {
        QFETCH(QString, family);
        QFETCH(QSize, size);
        const AnnouncementFamily& f = announcementFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, "[]"));
        AnnouncementScreen screen(f);
        screen.window()->resize(size);
        QApplication::setActiveWindow(screen.window());
        QVERIFY(QTest::qWaitForWindowActive(screen.window()));
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        AnnouncementImages files({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                                  QStringLiteral("d.png")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog(f);
        QVERIFY(dialog);
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages().size(), 4);
        screen.write(QStringLiteral("Titre"), QStringLiteral("Texte"));
        env.server().scriptNext(f.publier,
                                ScriptedReply::respond(200, R"({"status":"error","message":"Trop tard"})"));
        auto* publish = screen.find<QPushButton>(QStringLiteral("publierAnnonceButton"));
        publish->setFocus(Qt::TabFocusReason);
        QTest::keyClick(publish, Qt::Key_Return);
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Erreur: Trop tard")));
        PageDriver::settle();
        QCOMPARE(QApplication::focusWidget(), publish);
        const auto wholeInView = [](const QWidget* widget) {
            return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
        };
        QTRY_VERIFY2(wholeInView(publish), qPrintable(describeWidget(publish)));
        auto* heading = screen.find<QLabel>(QStringLiteral("annonceHeading"));
        QVERIFY2(wholeInView(heading), qPrintable(describeWidget(heading)));
        QVERIFY(heading->height() >= heading->heightForWidth(heading->width()));
    }

    // A session without a real church publishes nothing: the dialog says so and sends no request.
    void publishingNeedsAChurch_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("church");
        for (const char* family : {"local", "youth"}) {
            familyRow(family, "empty") << QString();
            familyRow(family, "placeholder") << QStringLiteral("Non spécifié");
        }
    }
    void publishingNeedsAChurch()
    {
        QFETCH(QString, family);
        QFETCH(QString, church);
        const AnnouncementFamily& f = announcementFamily(family);
        TestEnv env;
        env.signIn(church, f.admin, QStringLiteral("1"));
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(f.liste), 0);
        AnnouncementImages files({QStringLiteral("a.png")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog(f);
        QVERIFY(dialog);
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages().size(), 1);
        screen.write(QStringLiteral("Titre"), QStringLiteral("Texte"));
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("publierAnnonceButton"));
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Veuillez sélectionner au moins une image, remplir tous "
                                                  "les champs et assurez-vous d'être connecté.")));
        QCOMPARE(env.requestsStarted(), before);
        QCOMPARE(screen.dialog()->content(), dialog);
    }

    // At least one image and at most five; a picker closed without a choice keeps those chosen, and
    // each thumbnail's badge removes its own.
    void choosingImages_data() { familyColumnOnly(); }
    void choosingImages()
    {
        QFETCH(QString, family);
        const AnnouncementFamily& f = announcementFamily(family);
        TestEnv env;
        signInFamily(env, f.admin);
        env.server().scriptNext(f.liste, ScriptedReply::respond(200, "[]"));
        AnnouncementScreen screen(f);
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        AnnouncementImages files({QStringLiteral("1.png"), QStringLiteral("2.png"), QStringLiteral("3.png"),
                                  QStringLiteral("4.png"), QStringLiteral("5.png"), QStringLiteral("6.png"),
                                  QStringLiteral("7.png")});
        ScopedImagePicker picker;
        auto* dialog = screen.openDialog(f);
        QVERIFY(dialog);
        // Nothing chosen: publishing is refused without a request.
        const int sent = env.requestsStarted();
        screen.write(QStringLiteral("Titre"), QStringLiteral("Texte"));
        screen.click(QStringLiteral("publierAnnonceButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Veuillez sélectionner au moins une image, remplir "
                                                      "tous les champs et assurez-vous d'être connecté.")));
        QCOMPARE(env.requestsStarted(), sent);

        picker.nextPaths = files.paths;
        screen.click(QStringLiteral("zoneImages"));
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Seules les 5 premières images ont été sélectionnées.")));
        QCOMPARE(dialog->chosenImages(), files.paths.mid(0, 5));
        // A picker closed without a choice keeps the images chosen.
        picker.nextPaths.reset();
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(picker.opened, 2);
        PageDriver::settle();
        QCOMPARE(dialog->chosenImages().size(), 5);
        // All five thumbnails lie inside the chooser, whose dialog scrolls to them.
        auto* area = screen.find<QPushButton>(QStringLiteral("zoneImages"));
        const auto thumbnails = area->findChildren<QWidget*>(QStringLiteral("annonceThumbnail"));
        QCOMPARE(thumbnails.size(), 5);
        for (QWidget* thumbnail : thumbnails)
            QVERIFY(area->rect().contains(QRect(thumbnail->mapTo(area, QPoint(0, 0)), thumbnail->size())));
        // Each remove badge is told apart by a screen reader, by the place and the file of its image.
        QSet<QString> said;
        for (int i = 0; i < thumbnails.size(); ++i) {
            auto* remove = thumbnails.at(i)->findChild<QToolButton*>(QStringLiteral("retirerImage"));
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(remove);
            QVERIFY(reader);
            QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Retirer l'image"));
            const QString description = reader->text(QAccessible::Description);
            QVERIFY2(description.contains(QFileInfo(dialog->chosenImages().at(i)).fileName()),
                     qPrintable(description));
            said.insert(description);
        }
        QCOMPARE(int(said.size()), int(thumbnails.size()));
        // Each remove badge removes its own image.
        thumbnails.at(0)->findChild<QToolButton*>(QStringLiteral("retirerImage"))->click();
        QCOMPARE(dialog->chosenImages(), files.paths.mid(1, 4));
    }
};

QTEST_MAIN(AnnouncementListTest)
#include "tst_announcement_list.moc"
