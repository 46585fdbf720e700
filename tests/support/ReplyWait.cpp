/*
 * Turns the client's callback-style post into a blocking call by running the event loop until the
 * callback has filled a local optional.
 */
#include "support/ReplyWait.h"

#include "support/TestEnv.h"

#include <QObject>
#include <QTest>

#include <optional>

core::Reply postAndWait(TestEnv& env, const QString& path, const QByteArray& body)
{
    std::optional<core::Reply> result;
    QObject context;
    env.backend().postJson(path, body, &context, [&](const core::Reply& reply) { result = reply; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
        return core::Reply{};
    return *result;
}
