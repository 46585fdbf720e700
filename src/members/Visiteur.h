#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace members {

// One visitor as the visitor list returns it. Read only from JSON; the fields bear their keys' names.
struct Visiteur {
    qint64 ID_VISITEUR = 0;
    bool hasId = false; // the reply gave a readable identifier: only then can the visitor be deleted
    QString nom_prenom;
    // None when the reply gave no date or one that does not read: such a visit has no known day.
    std::optional<QDateTime> dateVisite;
    QString provenance;
    QString contact;
    QString lieu_habitation;
    QString sexe;
    bool chretien = false;
    QString eglise_locale;

    // Throws core::DecodeError when a text field holds a number, a boolean, an array or an object.
    static Visiteur fromJson(const QJsonObject& json);

    // "dd/MM/yyyy", or "N/A" when the day is not known.
    QString dateVisiteText() const;
};

} // namespace members
