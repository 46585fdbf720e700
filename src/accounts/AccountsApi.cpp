#include "accounts/AccountsApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Encoding.h"
#include "core/backend/ReplyReader.h"

#include <memory>

namespace accounts::api {

void fetchStatistics(const QString& statsPath, const QString& distributionPath, const QString& churchName,
                     QObject* context, std::function<bool()> wanted,
                     std::function<void(const Statistics&)> done)
{
    core::BackendClient* backend = core::app().backend;
    const QByteArray query = "church_name=" + core::uriComponentEncode(churchName);
    struct Pending {
        std::optional<core::Reply> stats;
        std::optional<core::Reply> distribution;
    };
    auto pending = std::make_shared<Pending>();
    auto settle = [pending, wanted = std::move(wanted), done = std::move(done)] {
        if (!pending->stats || !pending->distribution || !wanted())
            return;
        const core::Reply& stats = *pending->stats;
        const core::Reply& distribution = *pending->distribution;
        for (const core::Reply* reply : {&stats, &distribution}) {
            if (!reply->answered()) {
                const core::Problem problem = core::readBody(*reply).problem();
                done({problem, problem});
                return;
            }
        }
        core::diag(QStringLiteral("Statistiques API - Code de statut: ") + core::statusText(stats) +
                   QStringLiteral(", Corps de la réponse: ") + stats.text());
        core::diag(QStringLiteral("Distribution API - Code de statut: ") + core::statusText(distribution) +
                   QStringLiteral(", Corps de la réponse: ") + distribution.text());
        done({core::readEnvelopeObject(stats), core::readEnvelopeObject(distribution)});
    };
    backend->get(backend->urlWithEncodedQuery(statsPath, query), context,
                 [pending, settle](const core::Reply& reply) {
                     pending->stats = reply;
                     settle();
                 });
    backend->get(backend->urlWithEncodedQuery(distributionPath, query), context,
                 [pending, settle](const core::Reply& reply) {
                     pending->distribution = reply;
                     settle();
                 });
}

} // namespace accounts::api
