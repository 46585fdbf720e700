#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"

#include "core/platform/Allocator.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    core::keepFreedMemoryForReuse();
    QApplication application(argc, argv);
    app::MyApp::prepare(application);
    app::AppServices services;

    std::unique_ptr<app::MainWindow> window(app::MyApp::build());
    window->show();
    window->raise();
    window->activateWindow();
    return application.exec();
}
