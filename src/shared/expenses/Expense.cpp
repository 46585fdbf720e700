/*
 * Reads one expense from JSON and writes its date for the card. An amount of the wrong type stops
 * the reading, while absent fields fall back to defaults.
 */
#include "shared/expenses/Expense.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

namespace shared {

Depense Depense::fromJson(const QJsonObject& json, const QString& idKey)
{
    Depense depense;
    depense.ID_DEPENSE = core::jsonIdText(json.value(idKey)).value_or(QString());
    const QJsonValue montant = json.value(QStringLiteral("montant"));
    // Missing or null keeps the default amount; a text such as "12" throws.
    if (!montant.isUndefined() && !montant.isNull()) {
        if (!montant.isDouble())
            throw core::DecodeError(QStringLiteral("la clé « montant » n'est pas un nombre"));
        depense.montant = core::format::amountByValue(montant).value_or(core::format::Money());
    }
    const QJsonValue date = json.value(QStringLiteral("dateDepense"));
    // Without a readable day the field stays empty, and depenseCardDate prints "N/A".
    if (const std::optional<QString> text = core::textForm(date))
        depense.dateDepense = core::format::parseIsoDay(*text);
    depense.typeDepense = core::optText(json, QStringLiteral("typeDepense")).value_or(QStringLiteral("N/A"));
    depense.commentaire = core::optText(json, QStringLiteral("commentaire")).value_or(QString());
    // The result is dropped: only optText's own handling of a wrongly typed value matters here.
    core::optText(json, QStringLiteral("eglise_locale"));
    return depense;
}

QString depenseCardDate(const Depense& depense)
{
    return depense.dateDepense ? core::format::frenchLongDate(*depense.dateDepense) : QStringLiteral("N/A");
}

} // namespace shared
