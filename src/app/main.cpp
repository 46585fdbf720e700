#include "MainWindow.h"
#include "MyApp.h"

#include "AppContext.h"
#include "backend/BackendClient.h"
#include "platform/ConnectivityMonitor.h"
#include "platform/UrlLauncher.h"
#include "session/AppSettings.h"
#include "session/SessionStore.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::MyApp::prepare(application);

    core::BackendClient backend(core::AppSettings::backendRoot());
    core::SessionStore session;
    core::QtConnectivityMonitor connectivity;
    core::DesktopUrlLauncher urlLauncher;
    core::app().backend = &backend;
    core::app().session = &session;
    core::app().connectivity = &connectivity;
    core::app().urlLauncher = &urlLauncher;

    app::MainWindow* window = app::MyApp::build();
    window->show();
    window->raise();
    window->activateWindow();
    const int code = application.exec();
    delete window;
    core::app() = {};
    return code;
}
