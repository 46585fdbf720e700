/*
 * Turns one JSON record of the summary list into a ResumeCulte and formats its day. Missing texts
 * become "N/A" so they can be shown as they are, while a missing or unreadable date stays an empty
 * optional until dateText() is asked for it.
 */
#include "committee/ResumeCulte.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/format/DateText.h"
#include "core/format/IsoDateTime.h"

namespace committee {

namespace {

const QString kResumeNotAvailable = QStringLiteral("N/A");

QString resumeTextOrNa(const QJsonObject& json, const QString& key)
{
    return core::optText(json, key).value_or(kResumeNotAvailable);
}

// Unlike a text key of the wrong type, a bad date does not throw: it is logged and the rest of the
// record is kept.
std::optional<QDate> readServiceDay(const QJsonValue& value)
{
    const std::optional<QString> text = core::textForm(value);
    // Stands for a missing or empty value; the parser is given the same string to report its own
    // error.
    QString error = QStringLiteral("date absente");
    if (text && !text->isEmpty()) {
        // Only the day is kept: "2024-05-12T10:30:00" gives 12 May 2024.
        if (const std::optional<QDateTime> parsed = core::format::parseIsoDateTime(*text, &error))
            return parsed->date();
    }
    core::diag(QStringLiteral("Erreur de parsing de la date: ") + text.value_or(QString()) +
               QStringLiteral(" - ") + error);
    return std::nullopt;
}

} // namespace

ResumeCulte ResumeCulte::fromJson(const QJsonObject& json)
{
    ResumeCulte r;
    r.ID_RESUME_CULTE = core::jsonId(json.value(QStringLiteral("ID_RESUME_CULTE")));
    r.jour = resumeTextOrNa(json, QStringLiteral("jour"));
    r.dirigeant = resumeTextOrNa(json, QStringLiteral("dirigeant"));
    r.predicateur = resumeTextOrNa(json, QStringLiteral("predicateur"));
    r.passage_biliques = resumeTextOrNa(json, QStringLiteral("passage_biliques"));
    r.theme = resumeTextOrNa(json, QStringLiteral("theme"));
    r.resumer = resumeTextOrNa(json, QStringLiteral("resumer"));
    // Not kept, but a value of another type makes the reply unreadable all the same.
    core::optText(json, QStringLiteral("eglise_locale"));
    r.date_culte = readServiceDay(json.value(QStringLiteral("date_culte")));
    return r;
}

QString ResumeCulte::dateText() const
{
    return date_culte ? core::format::frenchDate(*date_culte) : kResumeNotAvailable;
}

} // namespace committee
