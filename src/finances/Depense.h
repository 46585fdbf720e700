#pragma once

#include "core/format/Money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace finances {

// One expense of the list reply. The amount keeps its centimes, so that the rows add up to the
// total the list and the report show; a missing or unreadable date stays unknown.
struct Depense {
    QString ID_DEPENSE;
    core::format::Money montant;
    std::optional<QDateTime> dateDepense;
    QString typeDepense;
    QString commentaire;

    // Throws core::DecodeError when a field holds a JSON value of the wrong type.
    static Depense fromJson(const QJsonObject& json);
};

// The card's and the report's date of an expense: "dd MMMM yyyy" in French on the card.
QString depenseCardDate(const Depense& depense);

} // namespace finances
