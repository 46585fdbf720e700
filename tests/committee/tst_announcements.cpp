#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListePublicationsDovuduzScreen.h"
#include "committee/PublicationAnnonceDialog.h"
#include "committee/PublicationApi.h"
#include "committee/PublicationCard.h"

#include "core/ui/NetworkImage.h"
#include "core/ui/OverlayDialog.h"
#include "support/Images.h"
#include "support/PageDriver.h"
#include "support/Seams.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using committee::ListePublicationsDovuduzScreen;
using standin::ScriptedReply;

namespace {

const QString kBethel = QStringLiteral("Église Locale de Bethel");
const QString kListe = QStringLiteral("listePublication.php");
const QString kSupprimer = QStringLiteral("supprimerPublication.php");
const QString kPublier = QStringLiteral("publicationAnnonce.php");

// Image files on disk, as the picker hands them over.
struct ImageFiles {
    QTemporaryDir folder;
    QStringList paths;
    QList<QByteArray> contents;

    explicit ImageFiles(const QStringList& names)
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

struct PublicationsScreen : PageDriver {
    ListePublicationsDovuduzScreen* page;

    PublicationsScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new ListePublicationsDovuduzScreen)),
          page(qobject_cast<ListePublicationsDovuduzScreen*>(top()))
    {
    }
    bool loaded() const { return page->loadState() != ListePublicationsDovuduzScreen::LoadState::Pending; }
    QString title() const { return find<QLabel>(QStringLiteral("publicationsTitle"))->text(); }
    QString view() const { return shownIn(QStringLiteral("publicationsContent")); }
    QStringList cardTitles() const
    {
        QStringList titles;
        for (committee::PublicationCard* card : findAll<committee::PublicationCard>())
            titles.append(card->findChild<QLabel*>(QStringLiteral("publicationTitre"))->text());
        return titles;
    }
    committee::PublicationAnnonceDialog* openDialog() const
    {
        click(QStringLiteral("ajouterPublicationButton"));
        return find<committee::PublicationAnnonceDialog>(QStringLiteral("PublicationAnnonceDialog"));
    }
};

} // namespace

class AnnouncementsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    // --- what a card shows ---

    void foldsLongDescriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("preview");
        const QString exact(200, u'a');
        QTest::newRow("exactly 200") << exact << exact;
        QTest::newRow("201") << exact + u'b' << exact + QStringLiteral("...");
        // A character of two units across the cut goes whole to the hidden part.
        const QString emoji = QStringLiteral("😀");
        QTest::newRow("pair across the cut")
            << QString(199, u'a') + emoji << QString(199, u'a') + QStringLiteral("...");
        QTest::newRow("pair before the cut")
            << QString(198, u'a') + emoji + u'b' << QString(198, u'a') + emoji + QStringLiteral("...");
    }

    void foldsLongDescriptions()
    {
        QFETCH(QString, description);
        QFETCH(QString, preview);
        QCOMPARE(committee::publicationPreview(description), preview);
    }

    void writesThePublicationDay()
    {
        QCOMPARE(committee::publicationDateText(QStringLiteral("2024-03-05 14:30:00")),
                 QStringLiteral("05/03/2024"));
        QCOMPARE(committee::publicationDateText(QStringLiteral("2024-03-05T14:30:00")),
                 QStringLiteral("05/03/2024"));
        QCOMPARE(committee::publicationDateText(QStringLiteral("2024-03-05")), QStringLiteral("05/03/2024"));
        QCOMPARE(committee::publicationDateText(QStringLiteral("hier")), QStringLiteral("Date invalide"));
    }

    // --- the list page ---

    void listsNewestFirstAndFiltersByDay()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(
            kListe, ScriptedReply::respond(200, R"([{"id_publication":1,"titre":"A"},)"
                                                R"({"id_publication":2,"titre":"B"},)"
                                                R"({"titre":"C","datePublication":"2024-03-05 14:30:00"}])"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(screen.title(), QStringLiteral("Publications (3)"));
        QCOMPARE(screen.cardTitles(),
                 (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
        QCOMPARE(env.server().lastRequest(kListe)->query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nom_eglise"), kBethel}}));
        // F10: "C" has no id and offers no deletion.
        int deletable = 0;
        for (auto* card : screen.findAll<committee::PublicationCard>())
            deletable += card->findChild<QToolButton*>(QStringLiteral("supprimerPublicationButton")) ? 1 : 0;
        QCOMPARE(deletable, 2);

        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        screen.page->selectDay(QDate(2024, 3, 5));
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(env.server().lastRequest(kListe)->query,
                 (QList<QPair<QString, QString>>{{QStringLiteral("nom_eglise"), kBethel},
                                                 {QStringLiteral("date"), QStringLiteral("2024-03-05")}}));
        QCOMPARE(screen.view(), QStringLiteral("emptyView"));
        QCOMPARE(screen.find<QLabel>(QStringLiteral("emptyMessage"))->text(),
                 QStringLiteral("Aucune publication trouvée pour le 05/03/2024."));
        QCOMPARE(screen.find<QToolButton>(QStringLiteral("filtrerDateButton"))->toolTip(),
                 QStringLiteral("Date sélectionnée: 05/03/2024"));
        // The same day again asks nothing.
        const int sent = env.requestsStarted();
        screen.page->selectDay(QDate(2024, 3, 5));
        QCOMPARE(env.requestsStarted(), sent);
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        screen.click(QStringLiteral("effacerDateButton"));
        QTRY_VERIFY(screen.loaded());
        QCOMPARE(env.server().lastRequest(kListe)->query.size(), 1);
        QCOMPARE(screen.find<QLabel>(QStringLiteral("emptyMessage"))->text(),
                 QStringLiteral("Aucune publication trouvée pour le moment.\nRevenez plus tard !"));
        QCOMPARE(screen.title(), QStringLiteral("Publications (0)"));
    }

    void aFailedLoadSaysSo()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        for (const ScriptedReply& reply :
             {ScriptedReply::respond(500, "[]"), ScriptedReply::respond(200, "{}"),
              ScriptedReply::respond(200, "[1]"), ScriptedReply::drop()}) {
            env.server().scriptNext(kListe, reply);
            PublicationsScreen screen;
            QVERIFY(env.waitUntilQuiet());
            QTRY_VERIFY(screen.loaded());
            QCOMPARE(screen.view(), QStringLiteral("errorView"));
            QCOMPARE(screen.find<QLabel>(QStringLiteral("errorMessage"))->text(),
                     QStringLiteral(
                         "Oops ! Une erreur s'est produite : \nException: Error fetching publications"));
            QCOMPARE(screen.title(), QStringLiteral("Publications (Erreur)"));
        }
    }

    void theChurchComesFromTheSessionOrTheSettings()
    {
        {
            TestEnv env;
            PublicationsScreen screen;
            QVERIFY(env.waitUntilQuiet());
            QVERIFY(screen.waitForSnackbar(
                QStringLiteral("Nom de l'église non défini. Impossible de charger les publications.")));
            QCOMPARE(env.requestsStarted(), 0);
            QCOMPARE(screen.title(), QStringLiteral("Publications (0)"));
        }
        TestEnv env;
        env.writeSetting(QStringLiteral("announcements/defaultChurch"), QStringLiteral("Église Centrale"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && env.requestsStarted() == 1);
        QCOMPARE(env.server().lastRequest(kListe)->query.at(0).second, QStringLiteral("Église Centrale"));
    }

    void carouselAndRealByteProgress()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && !screen.page->publications().isEmpty());
        // The demo's last announcement, shown first, has five images.
        const committee::Publication first = screen.page->publications().last();
        QCOMPARE(first.images.size(), 5);
        committee::PublicationCard* card = nullptr;
        for (auto* candidate : screen.findAll<committee::PublicationCard>())
            if (candidate->imageCount() == 5)
                card = candidate;
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("imageBadge"))->text(), QStringLiteral("1 / 5"));
        card->findChild<QToolButton*>(QStringLiteral("imagePrecedente"))->click();
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("imageBadge"))->text(), QStringLiteral("5 / 5"));
        card->findChild<QToolButton*>(QStringLiteral("imageSuivante"))->click();
        QCOMPARE(card->imageIndex(), 0);

        // While an image's bytes have not come, no share is shown; once they have, the image is.
        const QUrl second(first.images.at(1).value_or(QString()));
        const QString path = second.path().mid(QStringLiteral("/taviro/").size());
        env.server().holdNext(path);
        card->_nextImage();
        QTRY_COMPARE(env.server().heldCount(path), 1);
        QCOMPARE(card->image()->state(), core::ui::NetworkImage::State::Loading);
        QVERIFY(!card->image()->progressFraction());
        QVERIFY(env.server().release(path));
        QTRY_COMPARE(card->image()->state(), core::ui::NetworkImage::State::Loaded);
    }

    void deletesAfterConfirmation()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded() && !screen.page->publications().isEmpty());
        const int before = int(screen.page->publications().size());
        env.server().scriptNext(kSupprimer, ScriptedReply::respond(200, R"({"success":1})"));
        screen.findAll<committee::PublicationCard>()
            .first()
            ->findChild<QToolButton*>(QStringLiteral("supprimerPublicationButton"))
            ->click();
        screen.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Échec de la suppression de la publication.")));
        screen.findAll<committee::PublicationCard>()
            .first()
            ->findChild<QToolButton*>(QStringLiteral("supprimerPublicationButton"))
            ->click();
        screen.click(QStringLiteral("confirmerSuppression"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("Publication supprimée avec succès !")));
        QTRY_VERIFY(screen.loaded() && screen.page->publications().size() == before - 1);
    }

    // --- the dialog ---

    void publishesTheImagesInOrder()
    {
        TestEnv env(true);
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        const int before = int(screen.page->publications().size());
        ImageFiles files({QStringLiteral("photo.JPG"), QStringLiteral("b.png"), QStringLiteral("c.png")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog();
        QVERIFY(dialog);
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages(), files.paths);
        // Removing the second keeps the first and the third in order.
        dialog->_removeImage(1);
        QCOMPARE(dialog->chosenImages(), (QStringList{files.paths.at(0), files.paths.at(2)}));
        // A blank title passes and is sent as typed.
        screen.find<QLineEdit>(QStringLiteral("titreField"))->setText(QStringLiteral(" Pâques "));
        screen.find<QPlainTextEdit>(QStringLiteral("descriptionField"))
            ->setPlainText(QStringLiteral("Culte à 8 h"));
        screen.click(QStringLiteral("publierAnnonceButton"));
        const auto request = env.waitForRequest(kPublier);
        QVERIFY(request);
        QCOMPARE(request->parts.size(), 5);
        QCOMPARE(request->parts.at(0).name, QStringLiteral("titre"));
        QCOMPARE(request->parts.at(0).content, QStringLiteral(" Pâques ").toUtf8());
        QCOMPARE(request->parts.at(1).name, QStringLiteral("description"));
        QCOMPARE(request->parts.at(2).name, QStringLiteral("eglise_locale"));
        QCOMPARE(request->parts.at(2).content, kBethel.toUtf8());
        QCOMPARE(request->parts.at(3).name, QStringLiteral("images[]"));
        QCOMPARE(request->parts.at(3).fileName, QStringLiteral("photo.JPG"));
        QCOMPARE(request->parts.at(3).contentType, QStringLiteral("image/jpg"));
        QCOMPARE(request->parts.at(3).content, files.contents.at(0));
        QCOMPARE(request->parts.at(4).fileName, QStringLiteral("c.png"));
        QCOMPARE(request->parts.at(4).contentType, QStringLiteral("image/png"));
        QCOMPARE(request->parts.at(4).content, files.contents.at(2));
        QTRY_VERIFY(!screen.dialog());
        QTRY_VERIFY(screen.loaded() && screen.page->publications().size() == before + 1);
        QCOMPARE(screen.page->publications().last().images.size(), 2);
        QCOMPARE(screen.snackbar(), QStringLiteral("Annonce publiée avec succès !"));
    }

    void aFailedPublicationKeepsTheDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << 200 << QByteArray(R"({"status":"error","message":"Trop tard"})") << false
                                 << QStringLiteral("Erreur: Trop tard");
        QTest::newRow("no status, no message")
            << 200 << QByteArray("{}") << false << QStringLiteral("Erreur: null");
        QTest::newRow("not json")
            << 200 << QByteArray("<html>") << false
            << QStringLiteral("Une erreur est survenue lors de l'analyse de la réponse du serveur.");
        QTest::newRow("server error") << 500 << QByteArray(R"({"status":"success"})") << false
                                      << QStringLiteral("Erreur serveur: Impossible de publier l'annonce.");
        QTest::newRow("dropped") << 0 << QByteArray() << true
                                 << QStringLiteral(
                                        "Une erreur de connexion est survenue. Veuillez réessayer.");
    }

    void aFailedPublicationKeepsTheDialog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        ImageFiles files({QStringLiteral("a.png"), QStringLiteral("b.png")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog();
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages().size(), 2);
        screen.find<QLineEdit>(QStringLiteral("titreField"))->setText(QStringLiteral("Titre"));
        screen.find<QPlainTextEdit>(QStringLiteral("descriptionField"))
            ->setPlainText(QStringLiteral("Texte"));
        env.server().scriptNext(kPublier,
                                drop ? ScriptedReply::drop() : ScriptedReply::respond(status, body));
        screen.click(QStringLiteral("publierAnnonceButton"));
        QVERIFY(dialog->isBusy());
        QVERIFY(screen.waitForSnackbar(shown));
        // F9: still open, with the texts and the images, ready to try again.
        QCOMPARE(screen.dialog()->content(), dialog);
        QVERIFY(!dialog->isBusy());
        QCOMPARE(dialog->chosenImages(), files.paths);
        QCOMPARE(screen.find<QLineEdit>(QStringLiteral("titreField"))->text(), QStringLiteral("Titre"));
        QCOMPARE(env.requestCount(kListe), 1);
        // "Quitter" closes with false, and the list says so.
        screen.click(QStringLiteral("quitterAnnonceButton"));
        QVERIFY(screen.waitForSnackbar(QStringLiteral("La publication a été annulée ou a échoué.")));
    }

    // A session without a real church publishes nothing: the dialog says so and sends no request.
    void publishingNeedsAChurch_data()
    {
        QTest::addColumn<QString>("church");
        QTest::newRow("empty") << QString();
        QTest::newRow("placeholder") << QStringLiteral("Non spécifié");
    }
    void publishingNeedsAChurch()
    {
        QFETCH(QString, church);
        TestEnv env;
        env.signIn(church, QStringLiteral("ULMARO"), QStringLiteral("1"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QCOMPARE(env.requestCount(kListe), 0);
        ImageFiles files({QStringLiteral("a.png")});
        ScopedImagePicker picker;
        picker.nextPaths = files.paths;
        auto* dialog = screen.openDialog();
        QVERIFY(dialog);
        screen.click(QStringLiteral("zoneImages"));
        QTRY_COMPARE(dialog->chosenImages().size(), 1);
        screen.find<QLineEdit>(QStringLiteral("titreField"))->setText(QStringLiteral("Titre"));
        screen.find<QPlainTextEdit>(QStringLiteral("descriptionField"))
            ->setPlainText(QStringLiteral("Texte"));
        const int before = env.requestsStarted();
        screen.click(QStringLiteral("publierAnnonceButton"));
        QVERIFY(
            screen.waitForSnackbar(QStringLiteral("Veuillez sélectionner au moins une image, remplir tous "
                                                  "les champs et assurez-vous d'être connecté.")));
        QCOMPARE(env.requestsStarted(), before);
        QCOMPARE(screen.dialog()->content(), dialog);
    }

    void choosingImages()
    {
        TestEnv env;
        env.signIn(kBethel, QStringLiteral("ULMARO"), QStringLiteral("1"));
        env.server().scriptNext(kListe, ScriptedReply::respond(200, "[]"));
        PublicationsScreen screen;
        QVERIFY(env.waitUntilQuiet());
        QTRY_VERIFY(screen.loaded());
        ImageFiles files({QStringLiteral("1.png"), QStringLiteral("2.png"), QStringLiteral("3.png"),
                          QStringLiteral("4.png"), QStringLiteral("5.png"), QStringLiteral("6.png"),
                          QStringLiteral("7.png")});
        ScopedImagePicker picker;
        auto* dialog = screen.openDialog();
        // Nothing chosen: publishing is refused without a request.
        const int sent = env.requestsStarted();
        screen.find<QLineEdit>(QStringLiteral("titreField"))->setText(QStringLiteral("Titre"));
        screen.find<QPlainTextEdit>(QStringLiteral("descriptionField"))
            ->setPlainText(QStringLiteral("Texte"));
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
        // Each remove badge removes its own image.
        thumbnails.at(0)->findChild<QToolButton*>(QStringLiteral("retirerImage"))->click();
        QCOMPARE(dialog->chosenImages(), files.paths.mid(1, 4));
    }

    // --- the stand-in ---

    void theStandinRefusesBadImages()
    {
        TestEnv env;
        QNetworkAccessManager network;
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] :
             QList<QPair<QString, QByteArray>>{{QStringLiteral("titre"), "T"},
                                               {QStringLiteral("description"), "D"},
                                               {QStringLiteral("eglise_locale"), kBethel.toUtf8()}}) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value);
            multipart->append(part);
        }
        for (const QByteArray& content :
             {pngBytes(QSize(12, 8), Qt::red), QByteArray("\x89PNG\r\n\x1a\nnot an image")}) {
            QHttpPart image;
            image.setHeader(QNetworkRequest::ContentDispositionHeader,
                            QStringLiteral("form-data; name=\"images[]\"; filename=\"../a.png\""));
            image.setBody(content);
            multipart->append(image);
        }
        std::unique_ptr<QNetworkReply> reply(
            network.post(QNetworkRequest(QUrl(env.server().rootUrl() + kPublier)), multipart));
        multipart->setParent(reply.get());
        QTRY_VERIFY(reply->isFinished());
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
        QCOMPARE(answer.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Chaque image doit être une image PNG, JPEG ou GIF."));
        std::unique_ptr<QNetworkReply> list(network.get(
            QNetworkRequest(QUrl(env.server().rootUrl() + kListe + QStringLiteral("?nom_eglise=") +
                                 QUrl::toPercentEncoding(kBethel)))));
        QTRY_VERIFY(list->isFinished());
        QCOMPARE(list->readAll(), QByteArray("[]"));
    }
};

QTEST_MAIN(AnnouncementsTest)
#include "tst_announcements.moc"
