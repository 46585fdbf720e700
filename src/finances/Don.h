#pragma once

#include "core/format/Money.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace finances {

// One donation as the donation list returns it; its texts come HTML-escaped and are held decoded.
struct Don {
    // The text form of `id`; none when the reply gave none: such a donation offers no deletion.
    std::optional<QString> id;
    // None when `dateDon` is missing, null or not a date: the card says "Date inconnue".
    std::optional<QDate> dateDon;
    // Read as people write amounts ("25 000", "25.000", "25000.00"); none when no digit is left,
    // and then shown as 0 and left out of the total.
    std::optional<core::format::Money> valeur;
    std::optional<QString> nature; // none when missing or null
    std::optional<QString> donateur;
    std::optional<QString> commentaire;

    static Don fromJson(const QJsonObject& json);
};

} // namespace finances
