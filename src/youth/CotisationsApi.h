#pragma once

#include "youth/Verdict.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// The youth dues service: the dues of a church by year and month, their deletion, the youths and
// the due types a due is recorded with, the check for a due already recorded and the addition of a
// due; the due types by year with their deletion and addition; the balance of a period. Each call
// writes the diagnostic lines about its exchange and hands its outcome to `done`, which runs once
// while `context` lives.
namespace youth {

// One due type of the due types page; every key must be there with its exact JSON type.
struct TypeCotisation {
    qint64 idTypeCotisation = 0;
    QString libelle;
    qint64 montant = 0;
    QString egliseLocale;
    qint64 annee = 0;

    // Throws core::DecodeError for a row of another shape.
    static TypeCotisation fromJson(const QJsonObject& object);
};

} // namespace youth

namespace youth::cotisations {

// One youth as the dues entry offers it.
struct Jeune {
    qint64 id = 0;
    QString nom;
    QString prenom;

    // Throws core::DecodeError for a row of the wrong shape.
    static Jeune fromJson(const QJsonObject& object);
    bool operator==(const Jeune& other) const { return id == other.id; }
    // "Nom Prénom (ID: 12)"
    QString toString() const;
};

// One due type as the dues entry offers it.
struct CotisationType {
    qint64 id = 0;
    QString libelle;
    core::format::Money montant;

    static CotisationType fromJson(const QJsonObject& object);
    bool operator==(const CotisationType& other) const { return id == other.id; }
};

// One recorded due as the dues list shows it.
struct Cotisation {
    qint64 id = 0;
    QString typeCotisation;
    core::format::Money montant;
    qint64 annee = 0;
    QString mois;
    QString nom;
    QString prenom;
    QDateTime datePaiement;

    static Cotisation fromJson(const QJsonObject& object);
};

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// The failure of a call of this service as one message: its problem's description, which begins
// with the call's own words. The text form is "Exception: " + that message.
QString failureMessage(const core::Problem& problem);
QString failureText(const core::Problem& problem);

// A deletion has nothing to give back.
struct Nothing {};

// The French month names, January first.
const QStringList& frenchMonths();

void getCotisations(int annee, const QString& church, const std::optional<QString>& mois, QObject* context,
                    Done<QList<Cotisation>> done);
// Done only when the backend answered 200 with `success` true and nothing refuses it (core::accepts).
void deleteCotisation(qint64 id, QObject* context, Done<Nothing> done);
void getJeunes(const QString& church, QObject* context, Done<QList<Jeune>> done);
void getCotisationTypes(const QString& church, QObject* context, Done<QList<CotisationType>> done);

struct NewCotisation {
    int annee = 0;
    QDate datePaiement;
    QString church;
    qint64 idJeune = 0;
    QString mois;
    core::format::Money montant;
    QString nom;
    QString prenom;
    QString typeCotisation; // the due type's label
};
// The reply's `message`, when it is text, of a recorded due: only a 200 with `success` true that
// core::accepts.
void addCotisation(const NewCotisation& due, QObject* context, Done<std::optional<QString>> done);

// Whether the same due is recorded already: a 200 with `success` true and a boolean `exists`;
// anything else is a failure. `message` is the reply's, when it has one.
struct Existence {
    bool exists = false;
    std::optional<QString> message;
};
void checkCotisationExists(int annee, qint64 idJeune, qint64 idType, const QString& mois, QObject* context,
                           Done<Existence> done);

// The due types page and its entry form. Their problems are worded by the pages.
// POST {eglise_locale, annee?}: `annee` only while a year is chosen. The types when `success` is true
// and `types_cotisation` a list; a Refused problem otherwise (its `message` must be text when given).
void listTypesCotisation(const QString& church, const std::optional<int>& annee, QObject* context,
                         Done<QList<TypeCotisation>> done);
// POST {ID_TYPE_COTISATION}: done when a 200 says `success` true and core::accepts the answer.
void deleteTypeCotisation(qint64 id, QObject* context, Done<Verdict> done);
// POST {libelle, montant, eglise_locale, annee}, the amount (whole francs) and the year as JSON
// integers. The body is read at any status: done when a 201 or a 200 says `success` true and
// core::accepts the answer.
void addTypeCotisation(const QString& libelle, core::format::Money montant, const QString& church,
                       qint64 annee, QObject* context, Done<Verdict> done);

// The youth balance of a period: absent or null figures count as 0.
struct Bilan {
    core::format::Money totalCotisations;
    core::format::Money totalDepenses;
    core::format::Money soldeRestant;
};
// GET ?eglise_locale=&annee=[&mois=]. Its failures are worded like the service's, with the balance's
// own beginning.
void bilanParPeriode(const QString& church, int annee, const std::optional<QString>& mois, QObject* context,
                     Done<Bilan> done);

} // namespace youth::cotisations
