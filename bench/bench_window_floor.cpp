// The floor for bench_startup: the least a Qt Widgets program does before its first window is on
// screen (a QApplication and one empty QWidget), timed the same way as the program's own start.
#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ExposeWatcher watcher;
    application.installEventFilter(&watcher);
    QWidget window;
    window.show();
    return application.exec();
}
