#pragma once

#include "core/format/Money.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace shared {

// One expense of the list reply. The amount keeps its centimes, so that the rows add up to the
// total the list and the report show; a missing or unreadable date stays unknown.
struct Depense {
    QString ID_DEPENSE;
    core::format::Money montant;
    std::optional<QDate> dateDepense; // the day
    QString typeDepense;
    QString commentaire;

    // Throws core::DecodeError when a field holds a JSON value of the wrong type.
    // The id is read under `idKey`, which each family's list names its own way.
    static Depense fromJson(const QJsonObject& json, const QString& idKey = QStringLiteral("ID_DEPENSE"));
};

// The card's and the report's date of an expense: "dd MMMM yyyy" in French on the card.
QString depenseCardDate(const Depense& depense);

} // namespace shared
