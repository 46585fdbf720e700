#pragma once

#include "members/Cellule.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Json.h"

#include <QList>

#include <functional>
#include <optional>

namespace members {

// The backend of the neighbourhood cells: lists a church's cells, deletes one. Keeps nothing between
// calls. Every failure reaches the caller as one AppError whose message begins "Erreur de connexion
// lors du chargement des cellules: " (list) or "Erreur de connexion lors de la suppression de la
// cellule: " (delete). Callbacks run only while `context` lives.
class ApiCellule {
public:
    struct FetchResult {
        QList<Cellule> cellules;
        std::optional<core::AppError> failure;
    };
    using FetchCallback = std::function<void(const FetchResult& result)>;
    using DeleteCallback = std::function<void(const std::optional<core::AppError>& failure)>;

    static core::RequestOptions _headers();
    static void fetchCellules(const QString& egliseLocale, QObject* context, FetchCallback done);
    static void deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                              DeleteCallback done);
};

} // namespace members
