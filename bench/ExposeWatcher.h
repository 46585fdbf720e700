#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>

#include <cstdio>

// Prints the wall-clock time at which the first window was first exposed, then ends the program.
// The start-up benchmark and its floor time their windows with this same watcher.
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
