#pragma once

#include "core/backend/BackendClient.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The youth organisation's backend scripts, below YULMARO/: one short function per call. Each sends
// its request as the script expects it and hands the raw reply to the page, which reads it in its
// own way.
namespace youth::api {

using Done = core::BackendClient::Callback;

// The address a youth photo is shown and printed from: a full http(s) address as it is, anything else
// below YULMARO/photo_jeune/ with each segment percent-encoded. None for no photo, or a value that
// would leave the backend's folders.
std::optional<QUrl> jeunePhotoUrl(const QString& photo);

// The statistics of a church; `url` receives the address asked, for the page's diagnostic line.
void dashboardData(const QString& church, QObject* context, Done done, QUrl* url = nullptr);

void listeJeunes(const QString& church, QObject* context, Done done);
void supprimerJeune(const QString& idJeune, QObject* context, Done done);
void saisieJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context, Done done);
void modifierJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context,
                   Done done);

// The GET scripts that name the church as a URI component (a blank as %20).
QUrl listeDesGroupesUrl(const QString& church);
QUrl listeJeunesParGroupeUrl(const QString& church);
QUrl listeTousLesJeunesUrl(const QString& church);
void get(const QUrl& url, QObject* context, Done done);

void supprimeGroupe(const QString& idGroupe, const QString& church, QObject* context, Done done);
void creationGroupe(const QString& nom, const QString& church, QObject* context, Done done);
void supprimerJeuneDuGroupe(qint64 idJeune, qint64 idJeuneParGroupe, QObject* context, Done done);
void affecterJeunes(const QStringList& ids, const QString& groupName, const QString& church, QObject* context,
                    Done done);

} // namespace youth::api
