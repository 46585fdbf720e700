// Process start to the splash window on screen. The parent starts this same program as a child
// many times; the child runs the program's own start-up and prints the wall-clock time at which
// the splash window was first exposed; the parent takes the median of the differences.
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

class ExposeWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Paint) {
            std::printf("%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            qApp->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }
};

int child(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::MyApp::prepare(application);
    app::AppServices services;
    ExposeWatcher watcher;
    application.installEventFilter(&watcher);
    std::unique_ptr<app::MainWindow> window(app::MyApp::build());
    window->show();
    return application.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv);

    QCoreApplication application(argc, argv);
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    QList<qint64> samples;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(env);
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!process.waitForFinished(30000)) {
            std::fprintf(stderr, "child did not finish\n");
            return 1;
        }
        const QByteArray out = process.readAllStandardOutput().trimmed();
        const QList<QByteArray> lines = out.split('\n');
        const qint64 shown = lines.isEmpty() ? 0 : lines.last().toLongLong();
        if (shown <= 0) {
            std::fprintf(stderr, "no window shown: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        samples.append(shown - started);
    }
    std::sort(samples.begin(), samples.end());
    std::printf("start to splash window shown: median %lld ms (min %lld, max %lld, %d runs)\n",
                static_cast<long long>(samples[samples.size() / 2]), static_cast<long long>(samples.first()),
                static_cast<long long>(samples.last()), int(samples.size()));
    return 0;
}
