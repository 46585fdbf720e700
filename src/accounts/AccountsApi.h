#pragma once

#include "core/backend/Outcome.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>

// The account endpoints of the backend. Each call hands its outcome to `done` while `context` lives;
// the wording of a problem belongs to the page.
namespace accounts::api {

// The two halves of the statistics page. A request that got no answer is the problem of both.
struct Statistics {
    core::Outcome<QJsonObject> totals; // the `data` object of tableau_de_bord.php
    core::Outcome<QJsonObject> split;  // the `data` object of decompte.php
};

// Both requests leave at once; when both have come back and `wanted` still holds, their answers are
// logged and read.
void fetchStatistics(const QString& statsPath, const QString& distributionPath, const QString& churchName,
                     QObject* context, std::function<bool()> wanted,
                     std::function<void(const Statistics&)> done);

} // namespace accounts::api
