#pragma once

#include "national/Bureau.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace national {

// A member of a national bureau.
struct MembreBureau {
    std::optional<qint64> id;
    QString nom_prenom;
    QString poste;
    QString photo_path; // as the reply gives it; empty for none

    static MembreBureau fromJson(const QJsonObject& object, api::Bureau bureau);
};

} // namespace national
