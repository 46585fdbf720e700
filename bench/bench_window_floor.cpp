// The floor for bench_startup: the least a Qt Widgets program does before its first window is on
// screen (a QApplication and one empty QWidget), timed the same way as the program's own start.
#include "ExposeWatcher.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ExposeWatcher watcher;
    application.installEventFilter(&watcher);
    QWidget window;
    window.show();
    return application.exec();
}
