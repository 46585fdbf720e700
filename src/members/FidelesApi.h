#pragma once

#include "members/FideleData.h"

#include "core/backend/Json.h"
#include "core/backend/Outcome.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace members {

// What a load of the member list gives: the members in the reply's order, or an error whose text
// form ("Exception: " + message) is what the page prints and shows.
struct FidelesLoad {
    QList<FideleData> fideles;
    std::optional<core::AppError> error;
};

// Loads the members of one church from listeFideles.php. `done` runs once, while `context` lives.
void fetchFideles(const QString& nomEglise, const std::optional<QString>& typeAdmin, QObject* context,
                  std::function<void(const FidelesLoad& load)> done);

// The error a failed load of the member list gives (exposed for tests).
core::AppError fidelesLoadFailure(const core::Problem& problem);

// Reads a 200 body of the member list (exposed for tests and the benchmark); throws
// core::FormatError for a body that is not a JSON list (an empty body included) or
// core::DecodeError, as the load reports them.
QList<FideleData> decodeFidelesBody(const QByteArray& body);

// Deletes one member through supprimeFidele.php: accepted when the backend confirmed.
void deleteFidele(const QString& id, QObject* context,
                  std::function<void(const core::Outcome<core::Accepted>& outcome)> done);

// The text the member list shows when a deletion failed; after a time-out, that the member may be
// gone all the same and the list is to be checked first.
QString deleteFideleFailureText(const core::Problem& problem);

} // namespace members
