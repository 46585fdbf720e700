#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace national {

// One person of a church, as the national member and youth lists read it.
struct Fidele {
    std::optional<QString> id;
    std::optional<QString> nom;
    std::optional<QString> prenom;
    std::optional<QString> telephone;
    std::optional<QString> domicile;
    std::optional<QString> responsabilite;
    std::optional<QString> profession;
    std::optional<QString> baptise;
    std::optional<QString> eglise_locale;
    std::optional<QString> photo;

    // `idKey`: ID_FIDELE or ID_JEUNE, kept as its text form. Any other value that is neither text
    // nor null throws DecodeError.
    static Fidele fromJson(const QJsonObject& object, const QString& idKey);

    // Whether the lower-case filter text is in one of the six searched fields.
    bool matches(const QString& lowerFilter) const;
    // Two letters, nom first; "?" when neither gives one.
    QString initials() const;
};

} // namespace national
