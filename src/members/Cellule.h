#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace members {

// A neighbourhood cell of a church: seven texts, fixed once read.
struct Cellule {
    QString ID_CELLULE_QUARTIER;
    QString nom_cellule;
    QString responsable;
    QString quartier;
    QString jour;
    QString horaire;
    QString eglise_locale;

    // Throws core::DecodeError, whose description is the message, when the identifier is missing,
    // null or empty. A missing or null text reads as "Non spécifié".
    static Cellule fromJson(const QJsonObject& json);
    // The seven keys in the order above.
    QByteArray toJson() const;
};

} // namespace members
