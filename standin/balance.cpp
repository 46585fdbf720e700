#include "ServerImpl.h"

#include <QDate>
#include <QRegularExpression>

namespace standin {

namespace {

// One total of the balance: the SQL sum (in hundredths of a franc) over its table's day column.
struct BalanceSum {
    const char* key;        // in the reply's `data`
    const char* hundredths; // SQL expression
    const char* table;
    const char* dayColumn;
};

// Every income and expense sum the four actions answer, by action. The table and column names are
// those of the income and expense families (income.cpp, expenses.cpp), whose routes are registered
// before this one; nothing of the request goes into them.
QList<BalanceSum> balanceSums(const QString& action)
{
    if (action == u"total_dimes_offrandes")
        return {{"total_dimes", "dimes * 100", "dimes_offrandes", "date"},
                {"total_offrandes", "offrandes * 100", "dimes_offrandes", "date"}};
    if (action == u"total_collectes_speciales")
        return {{"total_montant", "montant_centimes", "collectes_speciales", "dateCollecte"}};
    if (action == u"total_dons")
        return {{"total_montant", "valeur * 100", "dons", "dateDon"}};
    if (action == u"total_depenses")
        return {{"total_montant", "montant_centimes", "depenses", "dateDepense"}};
    return {};
}

std::optional<QString> balanceBound(const QJsonObject& body, const QString& key, bool* bad)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined())
        return std::nullopt;
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    const QString text = value.toString();
    if (!value.isString() || !shape.match(text).hasMatch() ||
        !QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid())
        *bad = true;
    return text;
}

void bilanApi(Exchange& exchange)
{
    const std::optional<QJsonObject> body = exchange.requireJsonObject();
    if (!body)
        return;
    const QJsonValue church = body->value(QStringLiteral("eglise_locale"));
    if (!church.isString() || isBlank(church.toString())) {
        exchange.fail(400, QStringLiteral("Le champ « eglise_locale » est obligatoire."));
        return;
    }
    const QList<BalanceSum> sums = balanceSums(body->value(QStringLiteral("action")).toString());
    if (sums.isEmpty()) {
        exchange.reply(200, JsonReply::failure(QStringLiteral("Action inconnue.")));
        return;
    }
    bool bad = false;
    const std::optional<QString> debut = balanceBound(*body, QStringLiteral("date_debut"), &bad);
    const std::optional<QString> fin = balanceBound(*body, QStringLiteral("date_fin"), &bad);
    if (bad) {
        exchange.fail(400, QStringLiteral("Date invalide : le format attendu est AAAA-MM-JJ."));
        return;
    }
    JsonReply data;
    for (const BalanceSum& sum : sums) {
        const QString day = QStringLiteral("substr(%1, 1, 10)").arg(QLatin1String(sum.dayColumn));
        QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0) AS total FROM %2 WHERE eglise_locale = ?")
                          .arg(QLatin1String(sum.hundredths), QLatin1String(sum.table));
        QVariantList params{church.toString()};
        if (debut) {
            sql += QStringLiteral(" AND ") + day + QStringLiteral(" >= ?");
            params.append(*debut);
        }
        if (fin) {
            sql += QStringLiteral(" AND ") + day + QStringLiteral(" <= ?");
            params.append(*fin);
        }
        const SqlResult result = exchange.server.db.run(sql, params);
        if (!result.ok) {
            exchange.fail(500, kInternalError);
            return;
        }
        // A whole total goes as a JSON integer, one with centimes as a JSON number that keeps them.
        const QByteArray amount =
            expenseAmountJson(result.first()->value(QStringLiteral("total")).toLongLong());
        data.add(QLatin1String(sum.key), QJsonValue(amount.contains('.') ? QJsonValue(amount.toDouble())
                                                                         : QJsonValue(amount.toLongLong())));
    }
    exchange.reply(200, JsonReply().add(QStringLiteral("success"), true).add(QStringLiteral("data"), data));
}

} // namespace

void registerBalanceRoutes(Server::Impl& server)
{
    server.router.post(QStringLiteral("bilan_api.php"), bilanApi);
}

} // namespace standin
