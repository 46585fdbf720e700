/*
 * Owns the service objects and publishes their addresses through the global core::app() context,
 * which owns none of them. Create it before code that reads that context.
 */
#pragma once

#include "app/ShellForAdminType.h"
#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/AppSettings.h"
#include "core/session/SessionStore.h"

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
        core::app().shellForAdminType = &shellForAdminType;
    }
    // The body runs before the members are destroyed, so the context is emptied while its pointers
    // are still valid.
    ~AppServices() { core::app() = {}; }
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    core::BackendClient backend;
    core::SessionStore session;
    core::QtConnectivityMonitor connectivity;
    core::DesktopUrlLauncher urlLauncher;
};

} // namespace app
