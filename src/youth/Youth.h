#pragma once

#include <QJsonObject>
#include <QString>

namespace youth {

// A youth of the assignment page.
struct Youth {
    QString id;         // the text form of ID_JEUNE, "null" without one
    bool hasId = false; // without an id the youth cannot be assigned
    QString nom;
    QString prenom;
    QString affecte; // empty: in no group

    static Youth fromJson(const QJsonObject& object);
    QString fullName() const { return nom + QLatin1Char(' ') + prenom; }
    bool operator==(const Youth& other) const { return id == other.id; }
};

} // namespace youth
