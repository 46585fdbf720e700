#pragma once

#include "core/backend/BackendClient.h"

#include <QObject>
#include <QString>

#include <functional>

// The national bureaus' endpoints. Each call sends one request and hands the answer to `done`,
// which runs once while `context` lives; reading the answer, and wording its problems, belongs to
// the page, as every page words them its own way.
namespace national::api {

using Done = std::function<void(const core::Reply& reply)>;

// The figures and counts.
void tableauDeBordBn(const QString& churchName, const QString& typeAdmin, QObject* context, Done done);
void dashboardDataYulmaro(QObject* context, Done done);
void effectifsFidelesParEglise(QObject* context, Done done);
void effectifsJeunesParEglise(QObject* context, Done done);

// The church list of the pickers, and what a picked church holds.
void getEglises(QObject* context, Done done);
void listeFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context, Done done);
void listeJeunes(const QString& nomEglise, const QString& typeAdmin, QObject* context, Done done);
void comiteLocal(const QString& nomEglise, QObject* context, Done done);
// `day`: "yyyy-MM-dd", or empty for every day.
void effectifsCulte(const QString& egliseLocale, const QString& day, QObject* context, Done done);
void listePasteurs(QObject* context, Done done);

// The searches across every church; the name travels as a URI component.
void rechercheFidele(const QString& nom, QObject* context, Done done);
void recherchePasteur(const QString& nom, QObject* context, Done done);

// The bureau's own members: list, deletion by id, entry with an optional photo.
enum class Bureau { Ulmaro, Yulmaro };
void listeMembresBureau(Bureau bureau, QObject* context, Done done);
void supprimerMembreBureau(Bureau bureau, qint64 id, QObject* context, Done done);
void saisieMembreBureau(Bureau bureau, const QString& nomPrenom, const QString& poste,
                        const QList<core::FilePart>& photo, QObject* context, Done done);
// The folder below the backend root that a bare photo file name of the bureau lives in.
QString photoFolder(Bureau bureau);

} // namespace national::api
