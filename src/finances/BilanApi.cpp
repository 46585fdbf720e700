/*
 * Asks the balance endpoint for one total and turns its reply into a BilanTotal or a described
 * problem. bilanTotal writes the JSON body, posts it and passes the reply through readBilanTotal
 * before calling `done`. The reader checks the reply's shape step by step and reads the amounts
 * last, so amounts are returned only from a reply that passed all the checks.
 */
#include "finances/BilanApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

namespace finances::bilan {

namespace {

// A key that is absent yields an undefined JSON value; when amountByValue gets no amount from a
// value, the default Money stands in, so a single bad amount does not fail the reply.
core::format::Money bilanAmount(const QJsonObject& data, const QString& key)
{
    return core::format::amountByValue(data.value(key)).value_or(core::format::Money());
}

// The total's rule: a JSON object at 200 that does not refuse (core::saysRefused) and whose `success`
// is the boolean true, with a `data` object.
core::Outcome<BilanTotal> readBilanTotal(const core::Reply& reply)
{
    // The checks go from the outside in, and each relies on the one before: `success` can be
    // looked up only once the body is known to be an object.
    return core::readJson(reply).then([&](const QJsonValue& json) -> core::Outcome<BilanTotal> {
        if (!json.isObject())
            return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas un objet JSON"));
        const QJsonObject object = json.toObject();
        // A refusal is one whatever its `success` looks like: an `error` alone refuses too.
        if (core::saysRefused(object))
            return core::refusal(reply, object);
        // This tests the type, not the value: a `success` of 1 or "true" that gets this far is a
        // shape problem.
        if (!object.value(QStringLiteral("success")).isBool())
            return core::shapeProblem(reply, QStringLiteral("« success » n'est pas un booléen"));
        BilanTotal total;
        const QJsonValue data = object.value(QStringLiteral("data"));
        if (!data.isObject())
            return core::shapeProblem(reply, QStringLiteral("« data » manque à la réponse"));
        // All three keys are read whatever the action was. A reply that carries only total_montant
        // therefore has zero for the other two, and the caller must know which amounts its action
        // fills.
        total.totalDimes = bilanAmount(data.toObject(), QStringLiteral("total_dimes"));
        total.totalOffrandes = bilanAmount(data.toObject(), QStringLiteral("total_offrandes"));
        total.totalMontant = bilanAmount(data.toObject(), QStringLiteral("total_montant"));
        return total;
    });
}

} // namespace

void bilanTotal(const QString& action, const QString& church, const std::optional<QDate>& start,
                const std::optional<QDate>& end, int timeoutMs, QObject* context, Done<BilanTotal> done)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church).add(QStringLiteral("action"), action);
    // Each bound is independent, and a missing one leaves its key out of the body instead of
    // sending null. With a start and no end, only date_debut is sent.
    if (start)
        body.add(QStringLiteral("date_debut"), core::format::wireDate(*start));
    if (end)
        body.add(QStringLiteral("date_fin"), core::format::wireDate(*end));
    core::RequestOptions options;
    options.timeoutMs = timeoutMs;
    // The request is a POST because of its JSON body, yet it only asks for totals, so it is marked
    // as a read.
    options.readOnly = true;
    core::app().backend->postJson(
        QStringLiteral("bilan_api.php"), body.toJson(), context,
        [done = std::move(done)](const core::Reply& reply) { done(readBilanTotal(reply)); }, options);
}

} // namespace finances::bilan
