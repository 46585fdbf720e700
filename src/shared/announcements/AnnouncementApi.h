#pragma once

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

// Where the announcement pages talk to, kept together so that each organisation's announcement
// pages are given theirs.
struct PublicationEndpoints {
    QString list = QStringLiteral("listePublication.php");
    QString remove = QStringLiteral("supprimerPublication.php");
    QString publish = QStringLiteral("publicationAnnonce.php");
};

// One announcement of the list reply. A text key that holds another type reads as none.
struct Publication {
    std::optional<qint64> id; // id_publication read by value
    std::optional<QString> titre;
    std::optional<QString> description;
    std::optional<QString> datePublication;
    // The image addresses in order; an element that is not text keeps its place as none.
    QList<std::optional<QString>> images;

    static Publication fromJson(const QJsonObject& json);
};

// The announcement's id as the deletion names it, none when absent.
std::optional<qint64> publicationId(const Publication& publication);

// A description cut for the folded card: its first `units` UTF-16 units and "...", never cutting a
// character in two; the whole text when it is no longer than that.
QString publicationPreview(const QString& description, int units = 200);

// The chip's date: "05/03/2024" from an ISO date or date-time, "Date invalide" for another text.
QString publicationDateText(const QString& datePublication);
// The chip's date with its time: "05/03/2024 14:07", "Date invalide" for another text.
QString publicationDateTimeText(const QString& datePublication);

} // namespace shared

// The announcement endpoints. Each call sends one request and hands its outcome to `done`, which
// runs once while `context` lives; the diagnostic lines are written here.
namespace shared::publications {

// The announcements of the church (of that day alone when one is given), in the reply's order. Any
// status but 200 and any body that is not a JSON array of objects is a problem.
void fetchPublications(const PublicationEndpoints& endpoints, const QString& nomEglise,
                       const std::optional<QDate>& day, QObject* context,
                       std::function<void(const core::Outcome<QList<Publication>>& outcome)> done);

// Accepted when a 200 answer accepts it (core::readEnvelope: `success` JSON true, no `error`); any
// other status is a Status problem, an answer that does not accept it a Refused one. Without an id nothing is
// sent: a Shape problem.
void deletePublication(const PublicationEndpoints& endpoints, const std::optional<qint64>& id,
                       QObject* context,
                       std::function<void(const core::Outcome<core::Accepted>& outcome)> done);

// One image part of a publication: the file name is sent as its base name, the type is "image/"
// and the lower-case extension.
core::FilePart publicationImagePart(const QString& fileName, const QByteArray& content);

// The multipart publication: titre, description, eglise_locale, then one images[] part per image in
// order. Accepted when a 200 answer accepts it (core::acceptance, with its `status` the text
// "success" as its own flag); an answer that does not is a Refused problem, any other status a
// Status problem.
void publishAnnonce(const PublicationEndpoints& endpoints, const QString& titre, const QString& description,
                    const QString& egliseLocale, const QList<core::FilePart>& images, QObject* context,
                    std::function<void(const core::Outcome<core::Accepted>& outcome)> done);

} // namespace shared::publications
