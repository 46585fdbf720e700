#pragma once

// A stand-in in a process of its own, as the backend is: its threads' memory and work are not the
// benchmark's.
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace bench {

// Forks the stand-in's process. There `serve` builds and starts the server, then calls the function it
// is given with the server's root address, which serves until the benchmark ends the process; a
// `serve` that returns without calling it gives up. The address is written to `root`. Returns the
// child's id, or -1 when it could not start.
inline pid_t startStandinProcess(int argc, char* argv[],
                                 const std::function<void(const std::function<void(const QString&)>&)>& serve,
                                 QUrl* root)
{
    int url[2];
    if (pipe(url) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(url[0]);
        if (!freopen("/dev/null", "w", stdout))
            _exit(1);
        QCoreApplication application(argc, argv);
        serve([&](const QString& address) {
            const QByteArray line = address.toUtf8() + '\n';
            if (write(url[1], line.constData(), size_t(line.size())) != line.size())
                _exit(1);
            close(url[1]);
            application.exec(); // until the benchmark ends it
            _exit(0);
        });
        _exit(1);
    }
    close(url[1]);
    QByteArray line;
    char c = 0;
    while (read(url[0], &c, 1) == 1 && c != '\n')
        line.append(c);
    close(url[0]);
    *root = QUrl(QString::fromUtf8(line));
    return line.isEmpty() ? -1 : child;
}

} // namespace bench
