#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/MyApp.h"

#include "core/platform/Allocator.h"
#include "core/session/SessionStore.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    core::keepFreedMemoryForReuse();
    QApplication application(argc, argv);
    // The settings file may hold the access token, and an earlier run's session names who logged in:
    // both are the user's alone from the start, not from the first login.
    core::SessionStore::closeFilesToOthers();
    app::MyApp::prepare(application);
    app::AppServices services;

    std::unique_ptr<app::MainWindow> window(app::MyApp::build());
    window->show();
    window->raise();
    window->activateWindow();
    return application.exec();
}
