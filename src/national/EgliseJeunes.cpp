/*
 * Reads one church's youth counts and address from JSON without rejecting the record over a bad
 * count. Missing names get a French placeholder, and a count that does not read becomes 0.
 */
#include "national/EgliseJeunes.h"

#include "core/backend/Json.h"

namespace national {

namespace {

// Missing, null and unreadable values all end as 0 here, so a shown 0 does not prove that the
// reply held one.
qint64 youthCount(const QJsonObject& object, const QString& key)
{
    return core::intFromTextForm(object.value(key)).value_or(0);
}

} // namespace

EgliseJeunes EgliseJeunes::fromJson(const QJsonObject& object)
{
    EgliseJeunes eglise;
    eglise.nom_eglise = core::textForm(object.value(QStringLiteral("nom_eglise")))
                            .value_or(QStringLiteral("Nom non spécifié"));
    eglise.adresse_eglise = core::textForm(object.value(QStringLiteral("adresse_eglise")))
                                .value_or(QStringLiteral("Adresse non spécifiée"));
    // 25.5 is not a count.
    const auto count = [&](const QString& key) {
        const QJsonValue value = object.value(key);
        // This test concerns JSON numbers alone; a count sent as text goes straight to
        // youthCount().
        if (value.isDouble() && !core::jsonInteger(value))
            return qint64(0);
        return youthCount(object, key);
    };
    eglise.total_membres = count(QStringLiteral("total_membres"));
    eglise.total_hommes = count(QStringLiteral("total_hommes"));
    eglise.total_femmes = count(QStringLiteral("total_femmes"));
    eglise.total_enfants = count(QStringLiteral("total_enfants"));
    return eglise;
}

} // namespace national
