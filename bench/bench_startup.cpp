// Process start to the splash window on screen. The parent starts this same program as a child
// many times; the child runs the program's own start-up and prints the wall-clock time at which
// the splash window was first exposed; the parent takes the median of the differences. It times a
// bare Qt window (bench_window_floor) in turn with it, and gives the ratio of the two.
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"

#include "ExposeWatcher.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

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

// Milliseconds from starting `program` to its first window on screen, or -1.
qint64 timeToWindow(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        std::fprintf(stderr, "%s did not finish\n", qPrintable(program));
        return -1;
    }
    const QByteArray out = process.readAllStandardOutput().trimmed();
    const QList<QByteArray> lines = out.split('\n');
    const qint64 shown = lines.isEmpty() ? 0 : lines.last().toLongLong();
    if (shown <= 0) {
        std::fprintf(stderr, "no window shown: %s\n", process.readAllStandardError().constData());
        return -1;
    }
    return shown - started;
}

qint64 median(QList<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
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
    const int runs = qMax(5, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15);
    // The machine may be busy: the floor (a bare Qt window) runs in turn with the program, so that
    // both see the same load and their ratio means something.
    const QString floorProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_window_floor");
    QList<qint64> samples;
    QList<qint64> floorSamples;
    QList<double> pairRatios; // each run against the floor run just before it: steadier under load
    for (int i = 0; i < runs; ++i) {
        const qint64 floor = timeToWindow(floorProgram, {}, env);
        const qint64 program =
            timeToWindow(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}, env);
        if (floor < 0 || program < 0)
            return 1;
        floorSamples.append(floor);
        samples.append(program);
        pairRatios.append(double(program) / double(qMax<qint64>(1, floor)));
    }
    const qint64 programMedian = median(samples);
    const qint64 floorMedian = median(floorSamples);
    std::printf("start to splash window shown: median %lld ms (min %lld, max %lld, %d runs)\n",
                static_cast<long long>(programMedian),
                static_cast<long long>(*std::min_element(samples.begin(), samples.end())),
                static_cast<long long>(*std::max_element(samples.begin(), samples.end())),
                int(samples.size()));
    std::printf("floor, a bare Qt window shown: median %lld ms (min %lld, max %lld)\n",
                static_cast<long long>(floorMedian),
                static_cast<long long>(*std::min_element(floorSamples.begin(), floorSamples.end())),
                static_cast<long long>(*std::max_element(floorSamples.begin(), floorSamples.end())));
    std::sort(pairRatios.begin(), pairRatios.end());
    std::printf("ratio to the floor: %.2fx (medians), %.2fx (median of paired runs)\n",
                double(programMedian) / double(qMax<qint64>(1, floorMedian)),
                pairRatios[pairRatios.size() / 2]);
    return 0;
}
