#pragma once

#include "members/Cellule.h"
#include "members/FideleData.h"
#include "members/Visiteur.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The member, visitor and cell endpoints of the backend. Each call sends one request and hands its
// outcome to `done`, which runs once while `context` lives. The diagnostic lines about the request
// and its answer are written here; the wording of a problem belongs to the page.
namespace members {

// How the member pages begin the text of a failure they did not expect.
inline const QString kUnexpected = QStringLiteral("Une erreur inattendue est survenue: ");

} // namespace members

namespace members::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// --- members ---
// listeFideles.php: the members of one church, in the reply's order.
void listFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context,
                 Done<QList<FideleData>> done);
// supprimeFidele.php: the envelope when the backend confirmed.
void deleteFidele(const QString& id, QObject* context, Done<QJsonObject> done);
// enregistrerFidele.php and modifierFidele.php, multipart: the backend's own success message when
// the answer accepts the save (core::accepts, `success` true as its own flag; none when it gave no
// text). A `success` that is not a boolean in an answer that does not refuse anyway, or a refusal
// without a text `message`, is a Shape problem whose description says so; a refusal with its text is
// Refused, the text being the answer's `message`.
void saveFidele(const core::Fields& fields, const QList<core::FilePart>& files,
                const core::RequestOptions& options, QObject* context, Done<std::optional<QString>> done);
void modifyFidele(const core::Fields& fields, const QList<core::FilePart>& files, QObject* context,
                  Done<std::optional<QString>> done);

// --- visitors ---
// liste_visiteurs.php: the visitors the filters select.
void listVisiteurs(const core::Fields& fields, QObject* context, Done<QList<Visiteur>> done);
// supprimer_visiteur.php
void deleteVisiteur(qint64 id, QObject* context, Done<QJsonObject> done);
// enregistrer_visiteur.php
void saveVisiteur(const core::Fields& fields, QObject* context, Done<QJsonObject> done);

// --- cells ---
core::RequestOptions cellHeaders();
// lister_cellules.php: the cells of one church.
void listCellules(const QString& egliseLocale, QObject* context, Done<QList<Cellule>> done);
// supprimer_cellule.php: a non-200 answer is a Status problem that keeps the reply object.
void deleteCellule(const QString& id, const QString& egliseLocale, QObject* context, Done<QJsonObject> done);
// enregistrer_cellule.php: same reading as the delete.
void saveCellule(const QByteArray& body, QObject* context, Done<QJsonObject> done);

} // namespace members::api
