#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace youth {

// One youth of the register, as Liste_jeunes.php gives it. Each text is none when the reply left it
// out or gave null.
struct Jeune {
    std::optional<QString> id; // the text form of ID_JEUNE
    std::optional<QString> nom;
    std::optional<QString> prenom;
    std::optional<QString> civilite;
    std::optional<QString> domicile;
    std::optional<QString> profession;
    std::optional<QString> responsabilite;
    std::optional<QString> baptise;
    std::optional<QString> photo;
    std::optional<QString> telephone;
    // The object as received: the register prints it when it deletes the youth.
    QJsonObject received;

    // Throws core::DecodeError ("ligne mal formée") when one of the texts is neither text nor null.
    static Jeune fromJson(const QJsonObject& object);
    // The id, empty without one: a youth without an id can be neither changed nor deleted.
    QString idText() const { return id.value_or(QString()); }
    // The received object in compact JSON, built when asked: only the row being deleted is printed.
    QByteArray receivedText() const;
};

} // namespace youth
