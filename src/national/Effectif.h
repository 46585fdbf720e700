#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace national {

// One worship head count of a church, with the texts its card shows.
struct Effectif {
    std::optional<QString> dateEffectif; // the day as the reply gives it, when it is a text
    QString day;                         // "05 mars 2024", or "Date inconnue"
    QString eglise_locale;               // "Église inconnue" when missing
    QString hommes;                      // each count as its text, or "N/A"
    QString femmes;
    QString enfants;
    QString visiteurs;

    static Effectif fromJson(const QJsonObject& object);
    // The day of a count as its card shows it: "05 mars 2024", or "Date inconnue" when it does not
    // read as a date.
    static QString dayText(const QJsonValue& value);
    // A count as its card shows it: its text form, or "N/A" when missing.
    static QString countText(const QJsonValue& value);
};

} // namespace national
