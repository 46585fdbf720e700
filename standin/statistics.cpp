#include "ServerImpl.h"

namespace standin {

namespace {

// The figures are counted from the member register (members.cpp), as the backend's statistics
// scripts do: they keep nothing of their own. A church without members has only zeros.
const QString kMembers = QStringLiteral("fideles");

std::optional<QString> churchName(Exchange& exchange)
{
    std::optional<QString> church = exchange.request.queryValue(QStringLiteral("church_name"));
    if (!church)
        exchange.fail(400, QStringLiteral("Paramètre manquant : church_name."));
    return church;
}

// `figures`: the reply's keys, each with the SQL condition that counts it among the church's
// members. Bound parameters only: the church is never part of the statement.
void replyCounts(Exchange& exchange, const QList<QPair<QString, QString>>& figures)
{
    const std::optional<QString> church = churchName(exchange);
    if (!church)
        return;
    Database& db = exchange.server.db;
    const SqlResult registerFound =
        db.run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {kMembers});
    if (!registerFound.ok) {
        exchange.fail(500, QStringLiteral("Erreur interne du serveur."));
        return;
    }
    QVariantMap counts;
    if (!registerFound.rows.isEmpty()) {
        QStringList columns;
        for (const auto& [key, condition] : figures)
            columns.append(QStringLiteral("COALESCE(SUM(%1), 0) AS %2").arg(condition, key));
        const SqlResult found = db.run(QStringLiteral("SELECT %1 FROM %2 WHERE eglise_locale = ?")
                                           .arg(columns.join(QStringLiteral(", ")), kMembers),
                                       {*church});
        if (!found.ok || !found.first()) {
            exchange.fail(500, QStringLiteral("Erreur interne du serveur."));
            return;
        }
        counts = *found.first();
    }
    JsonReply data;
    for (const auto& [key, condition] : figures)
        data.add(key, counts.value(key).toLongLong());
    exchange.reply(200, JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), data));
}

void tableauDeBord(Exchange& exchange)
{
    replyCounts(exchange, {{QStringLiteral("total_fideles"), QStringLiteral("1")},
                           {QStringLiteral("total_baptises"), QStringLiteral("baptise = 'Oui'")},
                           {QStringLiteral("total_non_baptises"), QStringLiteral("baptise = 'Non'")}});
}

void decompte(Exchange& exchange)
{
    replyCounts(exchange, {{QStringLiteral("hommes"), QStringLiteral("civilite = 'Homme'")},
                           {QStringLiteral("femmes"), QStringLiteral("civilite = 'Femme'")},
                           {QStringLiteral("enfants"), QStringLiteral("civilite = 'Enfant'")}});
}

} // namespace

void registerStatisticsRoutes(Server::Impl& server)
{
    server.router.get(QStringLiteral("tableau_de_bord.php"), tableauDeBord);
    server.router.get(QStringLiteral("decompte.php"), decompte);
}

} // namespace standin
