/*
 * Describes the youth bureau to the shared board code: the script paths, the key of a member's id
 * and the wording of the diagnostic lines. It sends no request itself. bureauRoutes hands out one
 * constant table, whose reading part is built by bureauReading with the help of the two JSON
 * functions.
 */
#include "youth/BureauApi.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace youth::api {

namespace {

// QJsonDocument writes arrays and objects only, so the value is wrapped in an array and both
// brackets are cut off again: true becomes [true], then true.
QByteArray bureauJsonText(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

// The default also covers null and undefined, but the bad-id line deals with those and with texts
// before it calls this.
QString bureauJsonType(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("booléen");
    case QJsonValue::Double:
        return QStringLiteral("nombre");
    case QJsonValue::Array:
        return QStringLiteral("liste");
    case QJsonValue::Object:
        return QStringLiteral("objet");
    default:
        return QStringLiteral("texte");
    }
}

// How the bureau list names the id (ID_BUREAU) and what it prints while reading a member.
shared::BoardMemberReading bureauReading()
{
    return {
        .idKey = QStringLiteral("ID_BUREAU"),
        .receivedLine = QStringLiteral("JSON reçu par MembreComite.fromJson: "),
        .badIdLine =
            [](const QJsonValue& id, const QJsonObject& json) {
                // Each branch returns the line's wording and the bytes that go with it. An id of
                // "abc" gives "abc - pas un nombre entier"; an id of true is reported as a
                // "booléen" with its value.
                if (id.isUndefined() || id.isNull())
                    return std::pair(QStringLiteral("Champ 'ID_BUREAU' absent ou nul dans le JSON: "),
                                     QJsonDocument(json).toJson(QJsonDocument::Compact));
                if (id.isString())
                    return std::pair(QStringLiteral("Erreur de conversion de l'ID en int depuis String: "),
                                     id.toString().toUtf8() + " - pas un nombre entier");
                return std::pair(QStringLiteral("Type d'ID inattendu pour ID_BUREAU: ") + bureauJsonType(id) +
                                     QStringLiteral(", valeur: "),
                                 bureauJsonText(id));
            },
        .idLabel = QStringLiteral("MembreComite parsé: ID="),
        .nameLabel = QStringLiteral(", Nom="),
        .postLabel = QStringLiteral(", Poste="),
        .photoLabel = QStringLiteral(", Photo URL="),
    };
}

} // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference.
const shared::BoardMemberRoutes& bureauRoutes()
{
    static const shared::BoardMemberRoutes routes{
        .list = QStringLiteral("YULMARO/liste_des_membre_bureau.php"),
        .remove = QStringLiteral("YULMARO/supprimeBureau.php"),
        .save = QStringLiteral("YULMARO/EnregistreBureauDovuduz.php"),
        .reading = bureauReading(),
        .listStatusLine = QStringLiteral("Code de statut de la réponse : "),
        .listBodyLine = QStringLiteral("Corps de la réponse : "),
        .removeBodyLine = QStringLiteral("Réponse brute de l'API (supprimerMembre): "),
        .removeStatusLine = QStringLiteral("Erreur HTTP (supprimerMembre): "),
        .saveRule = shared::BoardSaveRule::StatusText,
    };
    return routes;
}

} // namespace youth::api
