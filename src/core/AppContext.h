#pragma once

#include <QCoreApplication>

#include <functional>

namespace core {

class BackendClient;
class SessionStore;
class ConnectivityMonitor;
class UrlLauncher;

// The services every page reaches: set once by main(), or by a test fixture.
struct AppContext {
    BackendClient* backend = nullptr;
    SessionStore* session = nullptr;
    ConnectivityMonitor* connectivity = nullptr;
    UrlLauncher* urlLauncher = nullptr;
    // Ends the process; tests replace it to survive a logout.
    std::function<void(int code)> exitProcess;
};

AppContext& app();

inline void exitProcess(int code)
{
    if (app().exitProcess)
        app().exitProcess(code);
    else
        QCoreApplication::exit(code);
}

} // namespace core
