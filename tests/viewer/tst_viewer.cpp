/*
 * Checks that a PDF page builds the right web viewer address, hands it to the system's launcher
 * and reports how that went. The address test calls the static builder directly, while the others
 * put a page in a real MainWindow and read the launches that TestEnv records. Opening is
 * asynchronous: a page is busy first, then shows its info text or an error, so results are polled
 * with QTRY macros. Settings and launcher state have to be in place before the window is shown.
 */
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "viewer/PdfWebViewPage.h"

#include "core/ui/Navigator.h"
#include "support/PageDriver.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class ViewerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void address_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray prefix = "https://docs.example.org/gview?embedded=true&url=";
        QTest::newRow("plain") << QStringLiteral("https://h.org/taviro/r/a.pdf")
                               << prefix + "https%3A%2F%2Fh.org%2Ftaviro%2Fr%2Fa.pdf";
        // The blank becomes %20 and the document's own ?, = and & become %3F, %3D and %26. A bare
        // & would end the url value and start another parameter of the viewer.
        QTest::newRow("blank, & and ?")
            << QStringLiteral("https://h.org/r/compte rendu.pdf?v=1&x=2")
            << prefix + "https%3A%2F%2Fh.org%2Fr%2Fcompte%20rendu.pdf%3Fv%3D1%26x%3D2";
        // Each é goes out as its two UTF-8 bytes, %C3%A9, while the apostrophe stays as it is.
        QTest::newRow("accents") << QStringLiteral("https://h.org/réunion d'été.pdf")
                                 << prefix + "https%3A%2F%2Fh.org%2Fr%C3%A9union%20d'%C3%A9t%C3%A9.pdf";
        // A bare # would start a fragment and cut "p=2" off the value, so it has to arrive as %23.
        QTest::newRow("kept marks and #") << QStringLiteral("https://h.org/a(1)!~*.pdf#p=2")
                                          << prefix + "https%3A%2F%2Fh.org%2Fa(1)!~*.pdf%23p%3D2";
    }

    // The document travels whole, as one query value.
    void address()
    {
        QFETCH(QString, document);
        QFETCH(QByteArray, expected);
        const QUrl url = viewer::PdfWebViewPage::viewerAddress(document, QStringLiteral("docs.example.org"));
        // Compares the encoded bytes, since a decoded form could hide a missing escape.
        QCOMPARE(url.toEncoded(), expected);
    }

    void opensTheViewerAndRetries()
    {
        TestEnv env;
        env.writeSetting(QStringLiteral("viewer/host"), QStringLiteral("docs.example.org"));
        auto* page = new viewer::PdfWebViewPage(QStringLiteral("https://h.org/r/ordre du jour.pdf"),
                                                QStringLiteral("Réunion"));
        app::MainWindow window(page);
        window.show();
        // Checked without polling, because running the event loop could let the pending launch
        // finish first.
        QVERIFY(page->isBusy());
        QTRY_COMPARE(env.urlLauncher().launched.size(), 1);
        QCOMPARE(env.urlLauncher().launched.first().toEncoded(),
                 QByteArray("https://docs.example.org/gview?embedded=true&url="
                            "https%3A%2F%2Fh.org%2Fr%2Fordre%20du%20jour.pdf"));
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("infoText"))->isVisible());
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("appBarTitle"))->text(), QStringLiteral("Réunion"));

        // The launch list is never cleared here, so the reload must bring it to 2 and the
        // open-again button to 3.
        QTest::mouseClick(page->findChild<QToolButton*>(QStringLiteral("reloadButton")), Qt::LeftButton);
        QVERIFY(page->isBusy());
        QTRY_COMPARE(env.urlLauncher().launched.size(), 2);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("openAgainButton")), Qt::LeftButton);
        QTRY_COMPARE(env.urlLauncher().launched.size(), 3);
    }

    void cannotLaunch()
    {
        TestEnv env;
        env.writeSetting(QStringLiteral("viewer/host"), QStringLiteral("docs.example.org"));
        // Set before the page is shown, so that its first attempt already fails.
        env.urlLauncher().able = false;
        auto* page = new viewer::PdfWebViewPage(QStringLiteral("https://h.org/a.pdf"), QStringLiteral("Doc"));
        app::MainWindow window(page);
        window.show();
        QTRY_VERIFY(!page->errorText().isEmpty());
        QCOMPARE(
            page->errorText(),
            QStringLiteral("Erreur lors de l'ouverture du document: Impossible de lancer "
                           "https://docs.example.org/gview?embedded=true&url=https%3A%2F%2Fh.org%2Fa.pdf. "
                           "Assurez-vous d'avoir une application pour ouvrir les liens web."));
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("errorText"))->isVisible());
        QVERIFY(!page->findChild<QLabel*>(QStringLiteral("infoText"))->isVisible());
        QVERIFY(env.urlLauncher().launched.isEmpty());

        // Once something can open it, "Réessayer" gets through.
        env.urlLauncher().able = true;
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("retryButton")), Qt::LeftButton);
        // The refused attempt recorded no launch, so the retry makes the count exactly 1.
        QTRY_COMPARE(env.urlLauncher().launched.size(), 1);
        QTRY_VERIFY(page->errorText().isEmpty());
    }

    // No viewer host: the document's own web address goes to the browser, and nothing else does.
    void withoutViewerHost()
    {
        // One environment serves both windows and no viewer host is written. The launch list
        // carries over from the first window to the second.
        TestEnv env;
        {
            auto* page =
                new viewer::PdfWebViewPage(QStringLiteral("https://h.org/r/a b.pdf"), QStringLiteral("Doc"));
            app::MainWindow window(page);
            window.show();
            QTRY_COMPARE(env.urlLauncher().launched.size(), 1);
            QCOMPARE(env.urlLauncher().launched.first().toEncoded(), QByteArray("https://h.org/r/a%20b.pdf"));
        }
        auto* page = new viewer::PdfWebViewPage(QStringLiteral("file:///etc/passwd"), QStringLiteral("Doc"));
        app::MainWindow window(page);
        window.show();
        QTRY_VERIFY(!page->errorText().isEmpty());
        // Still the one launch of the first window: a file address ends in an error text and
        // reaches no launcher.
        QCOMPARE(env.urlLauncher().launched.size(), 1);
    }

    // A long title is elided to the room the bar has: the window keeps its width, before and after
    // "Retour", and the title keeps its whole text.
    void aLongTitleKeepsTheWindowWidth_data()
    {
        QTest::addColumn<QString>("title");
        // 39 characters six times over give 234 with blanks between words; the second row gives
        // 300 with no place to break.
        QTest::newRow("a long agenda")
            << QStringLiteral("Ordre du jour de la réunion du conseil ").repeated(6);
        QTest::newRow("one long word") << QString(300, QLatin1Char('W'));
    }
    void aLongTitleKeepsTheWindowWidth()
    {
        QFETCH(QString, title);
        TestEnv env;
        // The plain widget is the bottom page, so that the back button has something to return to.
        app::MainWindow window(new QWidget);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.navigator()->push(new viewer::PdfWebViewPage(QStringLiteral("https://h.org/a.pdf"), title));
        PageDriver::settle();
        QCOMPARE(window.width(), 800);
        // A label that asked for its full text width would raise this minimum above 800 and force
        // the window wider.
        QVERIFY(window.minimumSizeHint().width() <= 800);
        auto* label = window.navigator()->top()->findChild<QLabel*>(QStringLiteral("appBarTitle"));
        QVERIFY(label);
        QCOMPARE(label->text(), title);
        QVERIFY(label->width() < 800);
        QTest::mouseClick(window.navigator()->top()->findChild<QToolButton*>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        PageDriver::settle();
        QCOMPARE(window.width(), 800);
    }

    // The back arrow returns to the page below, even while an opening is pending.
    void backArrow()
    {
        TestEnv env;
        auto* below = new QWidget;
        below->setObjectName(QStringLiteral("below"));
        app::MainWindow window(below);
        window.show();
        window.navigator()->push(
            new viewer::PdfWebViewPage(QStringLiteral("https://h.org/a.pdf"), QStringLiteral("D")));
        // Clicked straight after the push, with no wait between, so the opening has not been
        // awaited.
        QTest::mouseClick(window.navigator()->top()->findChild<QToolButton*>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(window.navigator()->top()->objectName(), QStringLiteral("below"));
        // Lets work that is still queued run, to prove that a late opening neither brings the page
        // back nor upsets the stack.
        PageDriver::settle();
        QCOMPARE(window.navigator()->depth(), 1);
    }
};

// Supplies the main function with a QApplication, which qApp refers to in initTestCase.
QTEST_MAIN(ViewerTest)
#include "tst_viewer.moc"
