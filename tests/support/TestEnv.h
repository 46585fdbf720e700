#pragma once

#include "StandinServer.h"
#include "core/backend/BackendClient.h"
#include "core/platform/ConnectivityMonitor.h"
#include "core/platform/UrlLauncher.h"
#include "core/session/SessionStore.h"
#include "support/ConfigSandbox.h"

#include <memory>
#include <optional>

// Everything a page test needs, in place for the life of one object:
//   - an empty configuration folder (settings file absent, session empty), see ConfigSandbox;
//   - the stand-in backend on a free loopback port, optionally with the demo data;
//   - a BackendClient on the stand-in's root, a SessionStore and a FakeConnectivityMonitor ("wifi"),
//     installed in core::app() and removed from it again at the end.
// Declare it before the page under test so that the page goes first.
class TestEnv {
public:
    explicit TestEnv(bool demo = false);
    explicit TestEnv(standin::Options options);
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    standin::Server& server() { return *m_server; }
    core::BackendClient& backend() { return *m_backend; }
    core::SessionStore& session() { return *m_session; }
    core::FakeConnectivityMonitor& connectivity() { return *m_connectivity; }
    core::FakeUrlLauncher& urlLauncher() { return *m_urlLauncher; }
    ConfigSandbox& config() { return *m_config; }

    // Writes one key of the settings file (backend/root, viewer/host, backend/accessToken,
    // announcements/defaultChurch). The backend client keeps the stand-in's root whatever the file says.
    void writeSetting(const QString& key, const QVariant& value) { m_config->writeSetting(key, value); }

    // The session a login leaves behind.
    void signIn(const QString& nomEglise, const QString& typeAdmin, const QString& idAdmin);

    // Waits until the stand-in has received a request to relativePath ("connexion.php") and returns the
    // last one; none after timeoutMs. Call server().clearRequests() first to wait for a new one.
    std::optional<standin::RecordedRequest> waitForRequest(const QString& relativePath, int timeoutMs = 5000);
    // How many requests to relativePath the stand-in has received.
    int requestCount(const QString& relativePath) const;

    // The next request to relativePath is held by the stand-in and ends on the client's time-out once
    // it is held: the time-out starts only when the request has arrived, so that a busy machine can
    // never end it before. Call it before the action that sends the request.
    void holdUntilTimeOut(const QString& relativePath);

    // How many requests the pages' client has started, once the work already due has run (see
    // PageDriver::settle(): a debounce shortened to nothing has run too). Taken before and after an
    // action, it shows at once that the action sent nothing.
    int requestsStarted();
    // Waits until every request the client has started has ended and its caller been told (the due
    // work run first, so that a load about to start is counted); false when one is still out after
    // timeoutMs.
    bool waitUntilQuiet(int timeoutMs = 5000);

private:
    std::unique_ptr<ConfigSandbox> m_config;
    std::unique_ptr<standin::Server> m_server;
    std::unique_ptr<core::BackendClient> m_backend;
    std::unique_ptr<core::SessionStore> m_session;
    std::unique_ptr<core::FakeConnectivityMonitor> m_connectivity;
    std::unique_ptr<core::FakeUrlLauncher> m_urlLauncher;
    int m_repliesFinished = 0;
};
