/*
 * Supplies the key and log wording with which the shared board member reader decodes a committee
 * member. The decoding itself is left to the base type, whose result is then wrapped as a
 * committee member.
 */
#include "committee/MembreComite.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace committee {

const shared::BoardMemberReading& MembreComite::reading()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const shared::BoardMemberReading comite{
        .idKey = QStringLiteral("ID_COMITE_LOCAL"),
        .receivedLine = QStringLiteral("Données reçues pour MembreComite: "),
        .badIdLine =
            [](const QJsonValue& id, const QJsonObject&) {
                // A JSON document holds an array or an object, not a bare value, so the id is
                // wrapped: "abc" prints as ["abc"].
                return std::pair(
                    QStringLiteral("ID_COMITE_LOCAL manquant, de type inattendu ou non analysable: "),
                    QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
            },
        .idLabel = QStringLiteral("MembreComite converti: id="),
        .nameLabel = QStringLiteral(", nom="),
        .postLabel = QStringLiteral(", poste="),
        .photoLabel = QStringLiteral(", photo="),
    };
    return comite;
}

MembreComite MembreComite::fromJson(const QJsonObject& json)
{
    return shared::BoardMember::fromJson(json, reading());
}

} // namespace committee
