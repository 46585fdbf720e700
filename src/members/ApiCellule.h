#pragma once

#include "members/Cellule.h"
#include "members/MembersApi.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"
#include "core/backend/Outcome.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace members {

// The backend of the neighbourhood cells: lists a church's cells, deletes one. Keeps nothing between
// calls; `done` runs only while `context` lives. A failure's diagnostic lines are written here, and
// so are its words, each one AppError text whose message begins "Erreur de connexion lors du
// chargement des cellules: " (list) or "Erreur de connexion lors de la suppression de la cellule: "
// (delete).
class ApiCellule {
public:
    static core::RequestOptions _headers();
    static void fetchCellules(const QString& egliseLocale, QObject* context, api::Done<QList<Cellule>> done);
    static void deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                              api::Done<core::Accepted> done);
    static QString fetchFailureText(const core::Problem& problem);
    static QString deleteFailureText(const core::Problem& problem);
};

} // namespace members
