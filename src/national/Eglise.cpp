/*
 * Reads one church's member counts from JSON, strictly for most numbers and leniently for the
 * children. A count that is present but not an integer rejects the record by throwing, while a
 * missing one counts 0.
 */
#include "national/Eglise.h"

#include "core/backend/Errors.h"
#include "core/backend/Json.h"

namespace national {

namespace {

// The text form of a count must be a decimal integer; missing or null counts 0.
qint64 churchCount(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    const std::optional<QString> text = core::textForm(value);
    // Stays false when the value has no text form, and toLongLong also clears it for words or a
    // number beyond 64 bits; each case throws.
    bool ok = false;
    const qint64 number = text ? text->toLongLong(&ok) : 0;
    if (!ok)
        throw core::DecodeError(core::replyFault::notAnInteger(text.value_or(QString())));
    return number;
}

} // namespace

// Gives a church known by name alone; its counts keep their default of 0.
Eglise Eglise::named(const QString& name)
{
    Eglise eglise;
    eglise.nom_eglise = name;
    return eglise;
}

Eglise Eglise::fromJson(const QJsonObject& object)
{
    Eglise eglise;
    eglise.nom_eglise = core::textForm(object.value(QStringLiteral("nom_eglise")))
                            .value_or(QStringLiteral("Nom non spécifié"));
    eglise.total_hommes = churchCount(object, QStringLiteral("total_hommes"));
    eglise.total_femmes = churchCount(object, QStringLiteral("total_femmes"));
    eglise.total_baptises = churchCount(object, QStringLiteral("total_baptises"));
    eglise.total_non_baptises = churchCount(object, QStringLiteral("total_non_baptises"));
    eglise.effectif_total = churchCount(object, QStringLiteral("effectif_total"));
    // The id is read for its check alone: a bad one throws, a good one is not stored.
    if (object.contains(QStringLiteral("id_eglise")))
        churchCount(object, QStringLiteral("id_eglise"));
    // An unreadable children's count leaves the field empty instead of throwing, unlike the other
    // totals.
    const QJsonValue enfants = object.value(QStringLiteral("total_enfants"));
    if (enfants.isUndefined() || enfants.isNull())
        eglise.total_enfants = 0;
    else
        eglise.total_enfants = core::intFromTextForm(enfants);
    return eglise;
}

} // namespace national
