#pragma once

#include "finances/Don.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"
#include "shared/PageKit.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The donation endpoints. Each call sends one request and hands its outcome to `done`, which runs
// once while `context` lives; the wording of a problem belongs to the page.
namespace finances::dons {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// What the list says of the shapes it cannot use (Problem::description of a Shape problem); the
// page tells them apart by Problem::shapeFault.
inline const QString kNotAnObject = QStringLiteral("la réponse n'est pas un objet JSON");
inline const QString kDonsNotAList = QStringLiteral("« dons » n'est pas une liste");
inline const QString kDonNotAnObject = QStringLiteral("un don n'est pas un objet JSON");

struct DonsPage {
    QList<Don> dons;
    core::format::Money total; // the amounts that were read; the others count nothing
};

// lister_dons.php: every bound goes out, an unset one empty. A refusal whose `message` is not text is
// a Shape problem; core::refusalMessage reads the one that is.
void listDons(const QString& church, const std::optional<QDate>& debut, const std::optional<QDate>& fin,
              QObject* context, Done<DonsPage> done);
// supprimer_don.php: what its envelope says (core::readEnvelopeReply).
void deleteDon(const QString& id, QObject* context, Done<shared::ActionReply> done);

struct NouveauDon {
    core::format::Money valeur; // whole francs, sent in digits
    QString nature;
    QString eglise_locale;
    QString commentaire;
    QString donateur;
    QDate dateDon; // sent as yyyy-MM-dd
};
// enregistrer_don.php, as JSON in this key order; the answer is read as the deletion's.
void saveDon(const NouveauDon& don, QObject* context, Done<shared::ActionReply> done);

} // namespace finances::dons
