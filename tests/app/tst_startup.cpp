#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/SplashScreen.h"

#include "core/session/SessionStore.h"
#include "core/ui/Navigator.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/Theme.h"
#include "core/ui/Timing.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { app::MyApp::prepare(*qApp); }

    void windowOptions()
    {
        TestEnv env;
        std::unique_ptr<app::MainWindow> window(app::MyApp::build());
        QCOMPARE(window->windowTitle(), QStringLiteral("TAVIRO"));
        QCOMPARE(window->size(), QSize(1200, 800));
        QVERIFY(
            !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)));
        QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(window->navigator()->top()->objectName(), QStringLiteral("SplashScreen"));
        // Nothing holds the window to its first size.
        window->show();
        window->resize(700, 500);
        QTRY_COMPARE(window->size(), QSize(700, 500));
    }

    void frenchLocale()
    {
        QCOMPARE(QLocale().language(), QLocale::French);
        QCOMPARE(QLocale().territory(), QLocale::France);
        // Qt's own dialog texts come translated.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    }

    // The success texts end with a party popper: it must be drawn in colour from an installed
    // emoji face, not as an empty box.
    void emojiOfTheSuccessTextsIsDrawnInColour()
    {
        QLabel label(QStringLiteral("🎉"));
        label.setFont(core::theme::font(core::theme::kPoppins, 32));
        label.resize(64, 64);
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - c.green()) > 40 || qAbs(c.green() - c.blue()) > 40)
                    ++coloured;
            }
        QVERIFY2(coloured > 50, qPrintable(QStringLiteral("%1 coloured pixels").arg(coloured)));
    }

    void splashShowsItsTexts()
    {
        TestEnv env;
        app::SplashScreen splash;
        splash.show();
        auto* loading = splash.findChild<QLabel*>(QStringLiteral("splashLoading"));
        QVERIFY(loading);
        QCOMPARE(loading->text(), QStringLiteral("Chargement en cours..."));
    }

    // The program's splash stays 4 s.
    void splashDelayIsFourSeconds() { QCOMPARE(core::ui::interval(core::ui::Interval::SplashDelay), 4000); }

    // A session left by an earlier run skips nothing: the login follows the splash once its delay is
    // out, not before (the delay shortened here, the same timer).
    void splashGivesWayToLoginAfterItsDelay()
    {
        constexpr int kDelayMs = 300;
        const core::ui::ScopedInterval shortSplash(core::ui::Interval::SplashDelay, kDelayMs);
        TestEnv env;
        env.session().setValue(core::SessionStore::kNomEglise, QStringLiteral("Église de Test"));
        env.session().setValue(core::SessionStore::kTypeAdmin, QStringLiteral("ULMARO"));
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<app::MainWindow> window(app::MyApp::build());
        window->show();
        QCOMPARE(window->navigator()->top()->objectName(), QStringLiteral("SplashScreen"));
        QTRY_COMPARE_WITH_TIMEOUT(window->navigator()->top()->objectName(), QStringLiteral("ConnexionPage"),
                                  3000);
        QVERIFY(clock.elapsed() >= kDelayMs);
        // The splash left the stack: no way back to it.
        QCOMPARE(window->navigator()->depth(), 1);
    }

    // Closing the window while a form holds what the user typed asks first: going on keeps the
    // window and the form; giving up closes it. With nothing typed it closes at once.
    void closingWithTypedInputAsksFirst()
    {
        app::MainWindow window(new QWidget);
        window.resize(800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        auto* name = new QLineEdit(form);
        column->addWidget(name);
        column->addWidget(new QPushButton(QStringLiteral("Annuler"), form));
        core::ui::OverlayDialog::show(&window, form);
        QTest::keyClicks(name, QStringLiteral("Kouassi"));

        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        auto* goOn = window.findChild<QPushButton*>(QStringLiteral("continuerSaisie"));
        QVERIFY(goOn && goOn->isVisible());
        QTest::mouseClick(goOn, Qt::LeftButton);
        QVERIFY(window.isVisible());
        QCOMPARE(name->text(), QStringLiteral("Kouassi"));

        QVERIFY(!window.close());
        QPushButton* giveUp = nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("abandonnerSaisie")))
            if (button->isVisible())
                giveUp = button;
        QVERIFY(giveUp);
        QTest::mouseClick(giveUp, Qt::LeftButton);
        QTRY_VERIFY(!window.isVisible());

        app::MainWindow empty(new QWidget);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        QVERIFY(empty.close());
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
