#include "support/TestEnv.h"

#include "SeededDemo.h"
#include "core/AppContext.h"
#include "support/PageDriver.h"

#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>

namespace {

// A table of page tests starts a stand-in with the demo per row: the demo is seeded once, then copied.
const bool kDemoSeededOnce = [] {
    standin::reuseSeededDemo(true);
    return true;
}();

standin::Options withDemo(bool demo)
{
    standin::Options options;
    options.demo = demo;
    return options;
}

} // namespace

TestEnv::TestEnv(bool demo) : TestEnv(withDemo(demo)) {}

TestEnv::TestEnv(standin::Options options) : m_config(std::make_unique<ConfigSandbox>())
{
    m_session = std::make_unique<core::SessionStore>();
    m_session->clear();

    options.host = QStringLiteral("127.0.0.1");
    // Accounts made in tests need no costly hash; the check is the same either way.
    options.fastPasswordHashing = true;
    options.port = 0;
    m_server = std::make_unique<standin::Server>(std::move(options));
    if (!m_server->start())
        qFatal("TestEnv: the stand-in backend could not start");

    m_backend = std::make_unique<core::BackendClient>(QUrl(m_server->rootUrl()));
    QObject::connect(m_backend.get(), &core::BackendClient::requestEnded, m_backend.get(),
                     [this] { ++m_repliesFinished; });
    m_connectivity = std::make_unique<core::FakeConnectivityMonitor>();
    m_urlLauncher = std::make_unique<core::FakeUrlLauncher>();

    core::AppContext& context = core::app();
    context.backend = m_backend.get();
    context.session = m_session.get();
    context.connectivity = m_connectivity.get();
    context.urlLauncher = m_urlLauncher.get();
}

TestEnv::~TestEnv()
{
    core::app() = {};
    // The client goes first: requests still in flight are dropped without running their callbacks.
    m_backend.reset();
    m_server->stop();
    m_server.reset();
    m_connectivity.reset();
    m_urlLauncher.reset();
    m_session.reset();
    m_config.reset();
}

void TestEnv::signIn(const QString& nomEglise, const QString& typeAdmin, const QString& idAdmin)
{
    m_session->setValue(core::SessionStore::kNomEglise, nomEglise);
    m_session->setValue(core::SessionStore::kTypeAdmin, typeAdmin);
    m_session->setValue(core::SessionStore::kIdAdmin, idAdmin);
}

std::optional<standin::RecordedRequest> TestEnv::waitForRequest(const QString& relativePath, int timeoutMs)
{
    if (!QTest::qWaitFor([&] { return m_server->lastRequest(relativePath).has_value(); }, timeoutMs))
        return std::nullopt;
    return m_server->lastRequest(relativePath);
}

int TestEnv::requestCount(const QString& relativePath) const
{
    const QString suffix = QLatin1Char('/') + relativePath;
    int n = 0;
    for (const standin::RecordedRequest& request : m_server->requests())
        n += request.path.endsWith(suffix);
    return n;
}

void TestEnv::holdUntilTimeOut(const QString& relativePath)
{
    const int heldBefore = m_server->heldCount(relativePath);
    m_server->holdNext(relativePath);
    // The stand-in serves on a thread of its own: its holding is looked at from the test's event loop.
    auto* watch = new QTimer(m_backend.get());
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, watch, [this, watch, relativePath, heldBefore] {
        if (m_server->heldCount(relativePath) <= heldBefore)
            return;
        watch->stop();
        watch->deleteLater();
        m_backend->timeOutNow(relativePath);
    });
    watch->start();
}

int TestEnv::requestsStarted()
{
    PageDriver::settle();
    return m_backend->requestsStarted();
}

bool TestEnv::waitUntilQuiet(int timeoutMs)
{
    return QTest::qWaitFor([this] { return requestsStarted() == m_repliesFinished; }, timeoutMs);
}
