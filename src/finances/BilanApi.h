#pragma once

#include "core/backend/Outcome.h"
#include "core/format/Money.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The balance endpoint (bilan_api.php): one total per call, named by its `action`.
namespace finances::bilan {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// What one call gave: the amounts under `data`, read by value (missing, null or unreadable is 0). An
// answer that refuses (core::saysRefused) is a Refused problem.
struct BilanTotal {
    core::format::Money totalDimes;
    core::format::Money totalOffrandes;
    core::format::Money totalMontant;
};

// Any status but 200 is a Status problem; a body that is not JSON a NotJson problem. An answer that
// breaks the contract is a Shape problem whose description says how: it is not an object, its
// `success` is not a boolean, or a successful one lacks its `data` object.
void bilanTotal(const QString& action, const QString& church, const std::optional<QDate>& start,
                const std::optional<QDate>& end, int timeoutMs, QObject* context, Done<BilanTotal> done);

} // namespace finances::bilan
