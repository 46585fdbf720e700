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
    static_cast<void>(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    return result.value_or(core::Reply{});
}
