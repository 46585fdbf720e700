#pragma once

#include "core/backend/BackendClient.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The youth activities, attendance sheets and programmes below YULMARO/: one short function per
// call. Each sends its request as the script expects it (JSON bodies with their keys in the script's
// order) and hands the raw reply to the page, which reads it in its own way.
namespace youth::activites {

using Done = core::BackendClient::Callback;

// The bodies, kept apart so that the pages' diagnostic lines print what is sent.
QByteArray listeActivitesBody(const QString& church, const QString& dateDebut, const QString& dateFin);
QByteArray presenceBody(const QString& date, const QString& type, const QString& church,
                        const QStringList& presents);
QByteArray fichesBody(const QString& church, const QString& startDate, const QString& endDate);
QByteArray ficheBody(const QString& date, const QString& type, const QString& church);

// `dateDebut` and `dateFin` are left out of the body when empty.
void listerActivites(const QString& church, const QString& dateDebut, const QString& dateFin,
                     QObject* context, Done done);
void supprimerActivite(const QString& id, QObject* context, Done done);
void saisieActivite(const QByteArray& body, QObject* context, Done done);

void listerJeunes(const QString& church, QObject* context, Done done);
void enregistrerPresence(const QByteArray& body, QObject* context, Done done);
void listerFiches(const QByteArray& body, QObject* context, Done done);
void supprimerFiche(const QByteArray& body, QObject* context, Done done);

// The church as a query component (a blank as %20), then the year in digits.
QUrl programmesUrl(const QString& church, int year);
void listerProgrammes(const QUrl& url, QObject* context, Done done);
void supprimerProgramme(qint64 id, QObject* context, Done done);
void enregistrerProgramme(const QByteArray& body, QObject* context, Done done);

} // namespace youth::activites
