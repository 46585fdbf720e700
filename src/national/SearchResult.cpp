/*
 * Turns the JSON object of one national search hit into a SearchResult, with one reader for
 * members and one for pastors. Both take their texts through searchText, which puts French
 * placeholder words where a field is missing or null, and both end by type-checking fields they do
 * not keep. They differ in the id: the member reader throws on an unreadable one, the pastor
 * reader falls back to 0.
 */
#include "national/SearchResult.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"

namespace national {

namespace {

// A text field of a result: its text, the default when missing or null; any other type throws.
QString searchText(const QJsonObject& object, const QString& key, const QString& absent)
{
    return core::optText(object, key).value_or(absent);
}

// Reads the named fields only so that optText throws on one of a wrong type; the texts themselves
// are dropped.
void searchAccepts(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        core::optText(object, QString::fromLatin1(key));
}

} // namespace

SearchResult fideleFromJson(const QJsonObject& object)
{
    SearchResult result;
    // A missing or null id is let through and keeps the 0 of SearchResult; only a present value
    // that jsonInteger cannot read fails the member.
    const QJsonValue id = object.value(QStringLiteral("id_fidele"));
    if (!id.isUndefined() && !id.isNull()) {
        const std::optional<qint64> number = core::jsonInteger(id);
        if (!number)
            throw core::DecodeError(core::replyFault::nonNumericId());
        result.id = *number;
    }
    result.nom = searchText(object, QStringLiteral("nom"), QStringLiteral("Nom inconnu"));
    result.prenom = searchText(object, QStringLiteral("prenom"), QStringLiteral("Prénom inconnu"));
    result.eglise_locale =
        searchText(object, QStringLiteral("eglise_locale"), QStringLiteral("Non spécifiée"));
    result.telephone = searchText(object, QStringLiteral("telephone"), QStringLiteral("Non disponible"));
    result.photo = core::optText(object, QStringLiteral("photo"));
    searchAccepts(object, {"profession", "domicile", "responsabilite", "baptise"});
    return result;
}

SearchResult pasteurFromJson(const QJsonObject& object)
{
    SearchResult result;
    const QJsonValue id = object.value(QStringLiteral("id_pasteur"));
    result.id = core::jsonId(id).value_or(0);
    result.nom = searchText(object, QStringLiteral("nom"), QStringLiteral("Nom inconnu"));
    result.prenom = searchText(object, QStringLiteral("prenom"), QStringLiteral("Prénom inconnu"));
    result.eglise_locale =
        searchText(object, QStringLiteral("eglise_locale"), QStringLiteral("Non spécifiée"));
    result.telephone = searchText(object, QStringLiteral("telephone"), QStringLiteral("Non disponible"));
    // Kept for pastors, while the member reader only checks this field's type and leaves the text
    // empty.
    result.responsabilite =
        searchText(object, QStringLiteral("responsabilite"), QStringLiteral("Non spécifiée"));
    result.photo = core::optText(object, QStringLiteral("photo"));
    searchAccepts(object, {"profession", "domicile"});
    return result;
}

} // namespace national
