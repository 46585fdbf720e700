/*
 * Checks the announcements feature at three levels: the text helpers called directly, the list
 * page driven inside a main window, and the test server's own answer to a bad upload. Page tests
 * build a TestEnv first, prepare its session, settings or scripted replies, and only then create
 * the screen, because the page starts loading without further prompting. Declared in that order,
 * the screen is also destroyed before the environment it talks to. Waits come before the checks,
 * since replies arrive through the event loop.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "committee/ListePublicationsDovuduzScreen.h"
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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using committee::ListePublicationsDovuduzScreen;
using standin::ScriptedReply;

namespace {

const QString kBethel = QStringLiteral("Église Locale de Bethel");
// Relative to the server's root URL: the same text keys a scripted reply, looks up the last
// request and completes a URL.
const QString kListe = QStringLiteral("listePublication.php");
const QString kPublier = QStringLiteral("publicationAnnonce.php");

// The base is initialised before `page`, so the window already exists when top() is asked for its
// page. `page` is a borrowed pointer, null if the top page has another type.
struct PublicationsScreen : PageDriver {
    ListePublicationsDovuduzScreen* page;

    PublicationsScreen()
        : PageDriver(std::make_unique<app::MainWindow>(new ListePublicationsDovuduzScreen)),
          page(qobject_cast<ListePublicationsDovuduzScreen*>(top()))
    {
    }
    // True for every state but Pending, a failed load included, so callers pair it with a request
    // count or a non-empty list.
    bool loaded() const { return page->loadState() != ListePublicationsDovuduzScreen::LoadState::Pending; }
    QString title() const { return find<QLabel>(QStringLiteral("publicationsTitle"))->text(); }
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
        // 199 letters plus a two-unit emoji make 201 units. Cutting at 200 would leave half a
        // surrogate pair, so the preview stops at 199.
        QTest::newRow("pair across the cut")
            << QString(199, u'a') + emoji << QString(199, u'a') + QStringLiteral("...");
        // Here 198 + 2 is exactly 200 units: the emoji stays whole and only the b is hidden.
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
        // A space or a T may separate the time, or it may be missing; only the day is kept, turned
        // from year-first to day-first.
        QCOMPARE(committee::publicationDateText(QStringLiteral("2024-03-05 14:30:00")),
                 QStringLiteral("05/03/2024"));
        QCOMPARE(committee::publicationDateText(QStringLiteral("2024-03-05T14:30:00")),
                 QStringLiteral("05/03/2024"));
        QCOMPARE(committee::publicationDateText(QStringLiteral("2024-03-05")), QStringLiteral("05/03/2024"));
        QCOMPARE(committee::publicationDateText(QStringLiteral("hier")), QStringLiteral("Date invalide"));
    }

    // --- the list page ---

    void theChurchComesFromTheSessionOrTheSettings()
    {
        {
            // The inner scope ends this screen and its environment before the second pair is
            // built.
            TestEnv env;
            PublicationsScreen screen;
            QVERIFY(env.waitUntilQuiet());
            QVERIFY(screen.waitForSnackbar(
                QStringLiteral("Nom de l'église non défini. Impossible de charger les publications.")));
            // Meaningful only after the quiet wait: zero then means no request was made, not that
            // one is still to come.
            QCOMPARE(env.requestsStarted(), 0);
            QCOMPARE(screen.title(), QStringLiteral("Publications (0)"));
        }
        TestEnv env;
        env.writeSetting(QStringLiteral("announcements/defaultChurch"), QStringLiteral("Église Centrale"));
        // Scripted before the screen exists, so the page's first request already finds this reply.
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
        // Cards are recognised by their image count, not by position; should several have five
        // images, the last one found is used.
        for (auto* candidate : screen.findAll<committee::PublicationCard>())
            if (candidate->imageCount() == 5)
                card = candidate;
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("imageBadge"))->text(), QStringLiteral("1 / 5"));
        // Stepping back from the first image wraps to the last, and the next step wraps forward
        // again. The badge counts from 1 while imageIndex() counts from 0.
        card->findChild<QToolButton*>(QStringLiteral("imagePrecedente"))->click();
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("imageBadge"))->text(), QStringLiteral("5 / 5"));
        card->findChild<QToolButton*>(QStringLiteral("imageSuivante"))->click();
        QCOMPARE(card->imageIndex(), 0);

        // While an image's bytes have not come, no share is shown; once they have, the image is.
        const QUrl second(first.images.at(1).value_or(QString()));
        // The server names held files relative to its root, so "/taviro/x.png" becomes "x.png".
        const QString path = second.path().mid(QStringLiteral("/taviro/").size());
        // The hold must precede the step to the next image; otherwise the bytes could arrive
        // before the Loading state is observed.
        env.server().holdNext(path);
        card->_nextImage();
        QTRY_COMPARE(env.server().heldCount(path), 1);
        QCOMPARE(card->image()->state(), core::ui::NetworkImage::State::Loading);
        // The fraction is absent rather than zero while nothing has arrived.
        QVERIFY(!card->image()->progressFraction());
        QVERIFY(env.server().release(path));
        QTRY_COMPARE(card->image()->state(), core::ui::NetworkImage::State::Loaded);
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
        // A valid image goes first, then one with only the PNG signature: a single bad image must
        // refuse the whole post, and the signature alone must not pass.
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
        // The multipart has to outlive the transfer, so the reply takes ownership and both are
        // freed together.
        multipart->setParent(reply.get());
        QTRY_VERIFY(reply->isFinished());
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        QCOMPARE(answer.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
        QCOMPARE(answer.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Chaque image doit être une image PNG, JPEG ou GIF."));
        // Listing the same church shows that the refused post left nothing behind, not even the
        // part with the valid image. Its name has spaces and an accent, hence the percent
        // encoding.
        std::unique_ptr<QNetworkReply> list(network.get(
            QNetworkRequest(QUrl(env.server().rootUrl() + kListe + QStringLiteral("?nom_eglise=") +
                                 QUrl::toPercentEncoding(kBethel)))));
        QTRY_VERIFY(list->isFinished());
        QCOMPARE(list->readAll(), QByteArray("[]"));
    }
};

QTEST_MAIN(AnnouncementsTest)
#include "tst_announcements.moc"
