#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace national {

// A member of a church's local committee, as the national bureau sees it.
struct MembreComiteLocal {
    std::optional<qint64> id;
    QString nom_prenom;
    QString poste;
    QString photo_path; // as the reply gives it; empty for none

    // A value of another type than text for the name, the post or the photo throws DecodeError.
    static MembreComiteLocal fromJson(const QJsonObject& object);
};

} // namespace national
