// The login screen: a full login round trip against the in-process stand-in (button pressed to
// the shell shown), and the processor time the idle screen takes while it animates.
// `bench_login --country N` instead logs a national bureau in over a country of N members (500000:
// half a million), the stand-in in a process of its own as the backend is: the time from the button
// to every page of the shell loaded, and the client's peak memory.
#include "accounts/ConnexionPage.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"
#include "app/ShellForAdminType.h"

#include "Country.h"
#include "StandinProcess.h"
#include "StandinServer.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/platform/Allocator.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/session/SessionStore.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor share of one core over `ms` of the event loop.
double coreShare(int ms)
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(ms);
    return 100.0 * (cpuSeconds() - before) / (double(wall.elapsed()) / 1000.0);
}

double median(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The floor of an animated screen: a shown window of the same size whose 16 ms frame clock
// repaints a single pixel.
class FrameClockFloor : public QWidget {
public:
    FrameClockFloor()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { update(QRect(0, 0, 1, 1)); });
    }

protected:
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }

private:
    QTimer m_timer;
};

// Fills the login page's fields and presses its button.
void logIn(accounts::ConnexionPage* page, const QString& login, const QString& password)
{
    page->findChild<core::ui::FilledTextField*>(QStringLiteral("identifiantField"))->edit()->setText(login);
    page->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"))->edit()->setText(password);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The stand-in over a country of `members` members, in a process of its own so that its memory is
// not the client's, with a national bureau's account; its address is written to `root`.
pid_t startCountryStandin(int argc, char* argv[], int members, QUrl* root)
{
    return bench::startStandinProcess(
        argc, argv,
        [members](const std::function<void(const QString&)>& serveAt) {
            QTemporaryDir data;
            standin::Options options;
            options.record = false;
            options.fastPasswordHashing = true;
            options.databasePath = data.filePath(QStringLiteral("taviro.sqlite"));
            options.mediaDir = data.filePath(QStringLiteral("media"));
            standin::Server server(options);
            if (!server.errorString().isEmpty() ||
                !bench::seedCountry(options.databasePath, members, int(qint64(members) * 2 / 5)) ||
                !server.addAccount(QStringLiteral("bn"), QStringLiteral("bn-password"),
                                   QStringLiteral("Bureau National Ulmaro"), QStringLiteral("BN-ULMARO")) ||
                !server.start())
                return;
            serveAt(server.rootUrl());
        },
        root);
}

// A national bureau's login over a country of `members`, as the program runs it (the C library set
// as at its start): from the button to the shell shown and every request of its pages answered.
int countryLogin(int argc, char* argv[], int members)
{
    core::keepFreedMemoryForReuse();
    QElapsedTimer seeding;
    seeding.start();
    QUrl root;
    const pid_t standinProcess = startCountryStandin(argc, argv, members, &root);
    if (standinProcess < 0) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    const double seeded = double(seeding.elapsed()) / 1e3;
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (!freopen("/dev/null", "w", stdout)) // the pages' diagnostic lines, reply bodies among them
        return 1;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    int result = 1;
    {
        QApplication application(argc, argv);
        app::MyApp::prepare(application);
        core::BackendClient backend{root};
        core::SessionStore session;
        core::FakeConnectivityMonitor connectivity;
        core::app().backend = &backend;
        core::app().session = &session;
        core::app().connectivity = &connectivity;
        core::app().shellForAdminType = &app::shellForAdminType;
        auto* page = new accounts::ConnexionPage;
        app::MainWindow window(page);
        window.resize(1200, 800);
        window.show();
        QTest::qWait(200);
        const long peakBefore = peakMegabytes();
        QElapsedTimer clock;
        clock.start();
        logIn(page, QStringLiteral("bn"), QStringLiteral("bn-password"));
        // Loaded once the shell is up and no reply has been out for a second.
        const auto repliesOut = [&backend] {
            return !backend.network()->findChildren<QNetworkReply*>().isEmpty();
        };
        qint64 lastOut = 0;
        while (qobject_cast<accounts::ConnexionPage*>(window.navigator()->top()) ||
               clock.elapsed() - lastOut < 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (repliesOut())
                lastOut = clock.elapsed();
            if (clock.elapsed() > 120000) {
                std::fprintf(stderr, "the national login did not finish\n");
                break;
            }
        }
        if (clock.elapsed() <= 120000) {
            std::fprintf(out,
                         "national bureau login over %d members (stand-in seeded in %.1f s): every page "
                         "loaded %lld ms after the button; client peak memory %ld MB (%ld MB before the "
                         "login)\n",
                         members, seeded, static_cast<long long>(lastOut), peakMegabytes(), peakBefore);
            result = 0;
        }
        core::app() = {};
    }
    std::fclose(out);
    kill(standinProcess, SIGTERM);
    waitpid(standinProcess, nullptr, 0);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--country") == 0) {
            const int members = std::atoi(argv[i + 1]);
            if (members < bench::kChurches) {
                std::fprintf(stderr, "usage: bench_login [--country N], N at least %d\n", bench::kChurches);
                return 2;
            }
            return countryLogin(argc, argv, members);
        }
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication application(argc, argv);
    app::MyApp::prepare(application);

    standin::Server server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    server.addAccount(QStringLiteral("bench"), QStringLiteral("bench-password"), QStringLiteral("Église"),
                      QStringLiteral("ULMARO"));
    core::BackendClient backend{QUrl(server.rootUrl())};
    core::SessionStore session;
    core::FakeConnectivityMonitor connectivity;
    core::app().backend = &backend;
    core::app().session = &session;
    core::app().connectivity = &connectivity;
    core::app().shellForAdminType = &app::shellForAdminType;

    // Idle screen: processor time over a few seconds of animation in a shown window, in turn with
    // the floor so that both see the same load on a shared machine.
    {
        app::MainWindow window(new accounts::ConnexionPage);
        window.resize(1200, 800);
        window.show();
        QTest::qWait(1500); // past the entrance animation
        FrameClockFloor floor;
        floor.resize(1200, 800);
        QList<double> idle;
        QList<double> floorIdle;
        for (int i = 0; i < 5; ++i) {
            idle.append(coreShare(2000));
            window.hide();
            floor.show();
            QTest::qWait(200);
            floorIdle.append(coreShare(2000));
            floor.hide();
            window.show();
            QTest::qWait(200);
        }
        const double login = median(idle);
        const double base = median(floorIdle);
        std::printf("idle login screen: %.1f %% of one core (median of %d)\n", login, int(idle.size()));
        std::printf("floor, a shown window with a 16 ms frame clock: %.1f %% of one core\n", base);
        std::printf("ratio to the floor: %.2fx\n", login / qMax(0.1, base));
    }

    QList<qint64> samples;
    for (int i = 0; i < 15; ++i) {
        auto* page = new accounts::ConnexionPage;
        app::MainWindow window(page);
        window.resize(1200, 800);
        window.show();
        page->findChild<core::ui::FilledTextField*>(QStringLiteral("identifiantField"))
            ->edit()
            ->setText(QStringLiteral("bench"));
        page->findChild<core::ui::FilledTextField*>(QStringLiteral("motDePasseField"))
            ->edit()
            ->setText(QStringLiteral("bench-password"));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
        while (window.navigator()->top()->objectName() != QStringLiteral("DashboardScreen")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (clock.elapsed() > 20000) {
                std::fprintf(stderr, "login did not finish\n");
                return 1;
            }
        }
        samples.append(clock.elapsed());
    }
    std::sort(samples.begin(), samples.end());
    std::printf("login round trip (button to shell): median %lld ms (min %lld, max %lld)\n",
                static_cast<long long>(samples[samples.size() / 2]), static_cast<long long>(samples.first()),
                static_cast<long long>(samples.last()));
    core::app() = {};
    return 0;
}
