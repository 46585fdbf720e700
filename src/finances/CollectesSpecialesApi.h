#pragma once

#include "finances/CollecteSpeciale.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"
#include "shared/PageKit.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The special-collection endpoints. Each call sends one request and hands its outcome to `done`,
// which runs once while `context` lives; the wording of a problem belongs to the page.
namespace finances::collectes {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// lister_collectes_speciales.php: a bound is sent only when set. `success` true without the list is
// a refusal (Problem::answer holds the reply); one whose `message` is not text is a Shape problem, and
// core::refusalMessage reads the one that is.
void listCollectes(const QString& church, const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                   QObject* context, Done<QList<CollecteSpeciale>> done);
// supprimer_collecte_speciale.php: the id goes as a JSON string; what the envelope says is read by
// core::readEnvelopeReply.
void deleteCollecte(const QString& id, QObject* context, Done<shared::ActionReply> done);
// ajouter_collecte_speciale.php: the amount goes as a JSON real (150000.0); the answer is read as the
// deletion's.
void saveCollecte(const QString& church, const core::format::Money& montant, const QDate& date,
                  const QString& commentaire, QObject* context, Done<shared::ActionReply> done);

} // namespace finances::collectes
