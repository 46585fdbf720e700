#pragma once

#include "AppContext.h"
#include "backend/BackendClient.h"
#include "platform/ConnectivityMonitor.h"
#include "platform/UrlLauncher.h"
#include "session/AppSettings.h"
#include "session/SessionStore.h"

namespace app {

// The program's real services, installed in core::app() for as long as this object lives.
class AppServices {
public:
    AppServices() : backend(core::AppSettings::backendRoot())
    {
        core::app().backend = &backend;
        core::app().session = &session;
        core::app().connectivity = &connectivity;
        core::app().urlLauncher = &urlLauncher;
    }
    ~AppServices() { core::app() = {}; }
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    core::BackendClient backend;
    core::SessionStore session;
    core::QtConnectivityMonitor connectivity;
    core::DesktopUrlLauncher urlLauncher;
};

} // namespace app
