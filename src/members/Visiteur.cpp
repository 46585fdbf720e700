/*
 * Turns one visitor object of the server's reply into a Visiteur and words its visit date for
 * display. Text fields and the date fail differently: a text field of the wrong type stops the
 * whole read with an exception, while a bad date is logged and leaves the visitor without a day.
 */
#include "members/Visiteur.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

namespace members {

namespace {

const QString kNotAvailable = QStringLiteral("N/A");

// An absent text is replaced here, once, so the table and the report can show the field as it
// stands.
QString textOrNa(const QJsonObject& json, const QString& key)
{
    return core::optText(json, key).value_or(kNotAvailable);
}

// Undefined, null and empty text mean "no date" and pass silently; a value that is present but
// cannot be read also gives none, but leaves a diagnostic line.
std::optional<QDateTime> readVisitDate(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<QString> text = core::textForm(value);
    if (text && text->isEmpty())
        return std::nullopt;
    // This wording stands when the value has no text form, since the parser, which is handed
    // `error` to fill, is then not run.
    QString error = QStringLiteral("type de valeur inattendu");
    if (text) {
        if (auto parsed = core::format::parseIsoDateTime(*text, &error))
            return parsed;
    }
    core::diag(QStringLiteral("Erreur de parsing de la date du visiteur: ") + text.value_or(QString()) +
               QStringLiteral(" - ") + error);
    return std::nullopt;
}

} // namespace

Visiteur Visiteur::fromJson(const QJsonObject& json)
{
    Visiteur v;
    if (const std::optional<qint64> id = core::jsonId(json.value(QStringLiteral("ID_VISITEUR")))) {
        v.ID_VISITEUR = *id;
        v.hasId = true;
    }
    v.nom_prenom = textOrNa(json, QStringLiteral("nom_prenom"));
    v.provenance = textOrNa(json, QStringLiteral("provenance"));
    v.contact = textOrNa(json, QStringLiteral("contact"));
    v.lieu_habitation = textOrNa(json, QStringLiteral("lieu_habitation"));
    v.sexe = textOrNa(json, QStringLiteral("sexe"));
    v.eglise_locale = textOrNa(json, QStringLiteral("eglise_locale"));
    // Only the text "1" means yes: the number 1 and every other value mean no.
    v.chretien = json.value(QStringLiteral("chretien")) == QJsonValue(QStringLiteral("1"));
    v.dateVisite = readVisitDate(json.value(QStringLiteral("dateVisite")));
    return v;
}

QString Visiteur::dateVisiteText() const
{
    return dateVisite ? core::format::frenchDate(dateVisite->date()) : kNotAvailable;
}

} // namespace members
