#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace committee {

// One member of the local church's committee, as the committee list reads it.
struct MembreComite {
    std::optional<qint64> id; // ID_COMITE_LOCAL; none when missing or not a whole number
    QString nom_prenom;
    QString poste;
    // The photo as the backend gave it (a name below the backend root, or an http(s) address); empty
    // when the member has none. A change posts it back as it is.
    QString photo_path;

    // Where the photo is shown from: the backend root in front of a relative value, an http(s)
    // address as it is; empty when there is none or the value would leave the backend's folders.
    QString photoUrl() const;

    // A present name, post or photo that is not a text throws core::DecodeError.
    static MembreComite fromJson(const QJsonObject& json);
};

} // namespace committee
