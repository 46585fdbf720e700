/*
 * Turns one JSON head count into texts ready for display. A value that cannot be read becomes a
 * placeholder, so one bad field does not cost the whole record. The date is kept twice, raw and as
 * a French day.
 */
#include "national/Effectif.h"

#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

#include <QDateTime>

namespace national {

Effectif Effectif::fromJson(const QJsonObject& object)
{
    Effectif effectif;
    const QJsonValue date = object.value(QStringLiteral("dateEffectif"));
    // A date that is not a text leaves this field unset, while the day below still gets its
    // placeholder.
    if (date.isString())
        effectif.dateEffectif = date.toString();
    effectif.day = dayText(date);
    effectif.eglise_locale = core::textForm(object.value(QStringLiteral("eglise_locale")))
                                 .value_or(QStringLiteral("Église inconnue"));
    effectif.hommes = countText(object.value(QStringLiteral("effectif_homme")));
    effectif.femmes = countText(object.value(QStringLiteral("effectif_femmes")));
    effectif.enfants = countText(object.value(QStringLiteral("effectif_enfants")));
    effectif.visiteurs = countText(object.value(QStringLiteral("effectif_visiteurs")));
    return effectif;
}

QString Effectif::dayText(const QJsonValue& value)
{
    // A number or null is not parsed at all and ends as the unknown date.
    const std::optional<QDateTime> when =
        value.isString() ? core::format::parseIsoDateTime(value.toString()) : std::nullopt;
    if (!when)
        return QStringLiteral("Date inconnue");
    const QDate day = when->date();
    // Day and year are padded with zeros: 5 March 2024 gives "05", the month's name and "2024".
    return QStringLiteral("%1 %2 %3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(core::format::frenchMonth(day.month()))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString Effectif::countText(const QJsonValue& value)
{
    // A missing count shows the placeholder, never "null".
    return core::textForm(value).value_or(QStringLiteral("N/A"));
}

} // namespace national
