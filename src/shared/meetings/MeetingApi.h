#pragma once

#include "shared/PageKit.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace shared {

// One meeting of the meeting list, as the list reply gives it. Texts are kept as stored.
struct Reunion {
    std::optional<qint64> id; // under the key its organisation names it with
    std::optional<QString> dateReunion;
    std::optional<QString> heureDebut;
    std::optional<QString> heureFin;
    std::optional<QString> ordreDuJour;
    std::optional<qint64> nombreParticipant;
    std::optional<QString> fichierJoint; // a name below the meeting folder, or a full address

    // Throws core::DecodeError when a text key (eglise_locale included) holds another type.
    static Reunion fromJson(const QJsonObject& json, const QString& idKey = QStringLiteral("ID_REUNION"));
};

// Where the meeting pages talk to: the endpoints, the key of a meeting's id and the folder the
// attachments are served from, kept together so that each organisation's pages are given theirs.
struct ReunionEndpoints {
    QString list = QStringLiteral("listeReunions.php");
    QString remove = QStringLiteral("supprimerReunion.php");
    QString save = QStringLiteral("enregistrer_reunion.php");
    QString attachmentFolder = QStringLiteral("reunion/");
    QString idKey = QStringLiteral("ID_REUNION");
};

// The day of a meeting: the date part of its date_reunion, with or without a time after it; none
// when it is missing or does not read as a date.
std::optional<QDate> reunionDay(const std::optional<QString>& dateReunion);

// The meetings whose day lies within the bounds, both days included, in the order given. Without a
// bound every meeting is kept, one with no readable day too; with a bound such a meeting is left out.
QList<Reunion> filterReunionsByDate(const QList<Reunion>& reunions, const std::optional<QDate>& debut,
                                    const std::optional<QDate>& fin);

// The text of an attachment as the card names it: what follows its last "/".
QString attachmentName(const QString& fichierJoint);

} // namespace shared

// The meeting endpoints. Each call sends one request and hands its outcome to `done`, which runs
// once while `context` lives; the diagnostic lines are written here, the wording belongs to the page.
namespace shared::reunions {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// The church's meetings in the reply's order. An empty body or "[]" is no meeting; anything but a 200
// is a Status problem; a body that is not a list of meetings is a NotJson or Shape problem.
void fetchReunions(const ReunionEndpoints& endpoints, const QString& nomEglise, const QString& typeAdmin,
                   QObject* context, Done<QList<Reunion>> done);

// Accepted when a 200 answer accepts it (core::readEnvelope: `success` JSON true, no `error`); any
// other status is a Status problem, an answer that does not accept it a Refused one.
void deleteReunion(const ReunionEndpoints& endpoints, qint64 id, QObject* context, Done<core::Accepted> done);

// The six text fields of a new meeting, in the order they are sent.
struct NouvelleReunion {
    QString dateReunion;
    QString heureDebut;
    QString heureFin;
    QString ordreDuJour;
    QString nombreParticipant;
    QString egliseLocale;
};

// The description of the Shape problem of a refused save whose `message` is neither text, null nor a
// boolean.
inline const QString kReunionMessageUnreadable = QStringLiteral("message illisible");

// The multipart save, with the attachment part when one is given. Whatever the status (the body
// alone decides): whether it accepts the save (core::accepts, `success` JSON true as its own flag),
// and the `message` (core::acceptedMessage). A body that is not a JSON object is a NotJson or Shape
// problem, and so is a refusal whose `message` is neither text, null nor a boolean (described by
// kReunionMessageUnreadable).
void saveReunion(const ReunionEndpoints& endpoints, const NouvelleReunion& reunion,
                 const std::optional<core::FilePart>& attachment, QObject* context, Done<ActionReply> done);

} // namespace shared::reunions
