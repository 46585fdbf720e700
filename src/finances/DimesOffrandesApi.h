#pragma once

#include "finances/DimeOffrande.h"

#include "core/backend/Outcome.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The tithes-and-offerings endpoints. Each call sends one request and hands its outcome to `done`,
// which runs once while `context` lives; the wording of a problem belongs to the page.
namespace finances::dimes {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// liste_dimes_offrandes.php: a bare JSON array, in the reply's order. A bound left out is not sent.
void listDimesOffrandes(const QString& church, const std::optional<QDate>& debut,
                        const std::optional<QDate>& fin, QObject* context, Done<QList<DimeOffrande>> done);
// supprimer_dime_offrande.php: the envelope when `success` is true.
void deleteDimeOffrande(qint64 id, QObject* context, Done<QJsonObject> done);
// enregistrer_dimes_offrande.php: `dimes` and `offrandes` are whole francs in digits.
void saveDimesOffrandes(const QDate& date, const QString& dimes, const QString& offrandes,
                        const QString& church, QObject* context, Done<QJsonObject> done);

} // namespace finances::dimes
