#pragma once

#include "finances/DimeOffrande.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"
#include "shared/PageKit.h"

#include <QDate>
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
// supprimer_dime_offrande.php: what its envelope says (core::readEnvelopeReply).
void deleteDimeOffrande(qint64 id, QObject* context, Done<shared::ActionReply> done);
// enregistrer_dimes_offrande.php: `dimes` and `offrandes` are whole francs, sent in digits; the answer
// is read as the deletion's.
void saveDimesOffrandes(const QDate& date, core::format::Money dimes, core::format::Money offrandes,
                        const QString& church, QObject* context, Done<shared::ActionReply> done);

} // namespace finances::dimes
