#pragma once

#include "core/format/Money.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

namespace finances {

// One special collection as the collection list returns it.
struct CollecteSpeciale {
    QString ID_COLLECTE_SPECIALE; // the text form of the key; "null" when missing or null
    // Read by value: 1500, "1500" and "1500.00" are 1 500, 1500.5 keeps its half; anything else is 0.
    core::format::Money montant;
    QDate dateCollecte;  // the day of the text; a moment with a zone, the day it falls on here
    QString commentaire; // "Aucun" when null or missing
    QString eglise_locale;
    QString designation; // "Collecte Spéciale" when null or missing

    bool hasId() const { return ID_COLLECTE_SPECIALE != QLatin1String("null"); }

    // Throws core::DecodeError when `dateCollecte` is not an ISO date text, `eglise_locale` is not a
    // text, or `commentaire` or `designation` is neither a text nor null.
    static CollecteSpeciale fromJson(const QJsonObject& json);
};

} // namespace finances
