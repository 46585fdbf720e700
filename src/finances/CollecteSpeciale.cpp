/*
 * Turns one JSON object of the collection list into a record, field by field. The id, amount,
 * comment and designation have fallbacks, while a bad day or church throws, so the caller gets no
 * half-filled record.
 */
#include "finances/CollecteSpeciale.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/format/IsoDateTime.h"

namespace finances {

CollecteSpeciale CollecteSpeciale::fromJson(const QJsonObject& json)
{
    CollecteSpeciale collecte;
    collecte.ID_COLLECTE_SPECIALE =
        core::jsonIdText(json.value(QStringLiteral("ID_COLLECTE_SPECIALE"))).value_or(QStringLiteral("null"));
    collecte.montant =
        core::format::amountByValue(json.value(QStringLiteral("montant"))).value_or(core::format::Money());
    const QJsonValue date = json.value(QStringLiteral("dateCollecte"));
    const std::optional<QDate> day =
        date.isString() ? core::format::parseIsoDay(date.toString()) : std::nullopt;
    // A value that is not a text never reaches the parser, and a text the parser cannot read gives
    // none, so both cases end in this one throw.
    if (!day)
        throw core::DecodeError(QStringLiteral("dateCollecte n'est pas une date ISO 8601"));
    collecte.dateCollecte = *day;
    collecte.commentaire =
        core::optText(json, QStringLiteral("commentaire")).value_or(QStringLiteral("Aucun"));
    const QJsonValue church = json.value(QStringLiteral("eglise_locale"));
    // An empty church text passes; only a missing key or another JSON type throws.
    if (!church.isString())
        throw core::DecodeError(QStringLiteral("eglise_locale n'est pas un texte"));
    collecte.eglise_locale = church.toString();
    collecte.designation =
        core::optText(json, QStringLiteral("designation")).value_or(QStringLiteral("Collecte Spéciale"));
    return collecte;
}

} // namespace finances
