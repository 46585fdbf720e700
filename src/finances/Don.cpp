/*
 * Turns one JSON object of the donation list into a Don, field by field, so that a missing or odd
 * value leaves its own field unset instead of rejecting the whole donation.
 */
#include "finances/Don.h"

#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/HtmlEntities.h"
#include "core/format/IsoDateTime.h"

namespace finances {

namespace {

// Decodes only a value that has a text form; an absent text stays nullopt and does not turn into
// an empty string.
std::optional<QString> donText(const QJsonObject& json, const QString& key)
{
    const std::optional<QString> text = core::textForm(json.value(key));
    return text ? std::optional<QString>(core::format::decodeHtmlEntities(*text)) : std::nullopt;
}

} // namespace

Don Don::fromJson(const QJsonObject& json)
{
    Don don;
    don.id = core::jsonIdText(json.value(QStringLiteral("id")));
    const QJsonValue date = json.value(QStringLiteral("dateDon"));
    // A null or a number never reaches the date parser; the date then stays unset.
    if (date.isString())
        don.dateDon = core::format::parseIsoDay(date.toString());
    don.valeur = core::format::amountAsWritten(json.value(QStringLiteral("valeur")));
    don.nature = donText(json, QStringLiteral("nature"));
    don.donateur = donText(json, QStringLiteral("donateur"));
    don.commentaire = donText(json, QStringLiteral("commentaire"));
    return don;
}

} // namespace finances
