#pragma once

#include "core/backend/BackendClient.h"
#include "core/format/Money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The youth dues service: the dues of a church by year and month, their deletion, the youths and
// the due types a due is recorded with, the check for a due already recorded and the addition of a
// due. Every failure reaches the caller as one message, whose text form is "Exception: " + message.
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

// A value, or the message of the failure that kept the call from giving one.
template <typename T> struct Result {
    std::optional<T> value;
    QString message;

    bool ok() const { return value.has_value(); }
    // The failure's text form.
    QString errorText() const { return QStringLiteral("Exception: ") + message; }
};

struct Nothing {};

template <typename T> using Done = std::function<void(const Result<T>&)>;

// The French month names, January first.
const QStringList& frenchMonths();

void getCotisations(int annee, const QString& church, const std::optional<QString>& mois, QObject* context,
                    Done<QList<Cotisation>> done);
// Done only when the backend answered 200 with `success` true.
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
// The reply object of a recorded due: only a 200 with `success` true.
void addCotisation(const NewCotisation& due, QObject* context, Done<QJsonObject> done);

// Whether the same due is recorded already: a 200 with `success` true and a boolean `exists`;
// anything else is a failure. `message` is the reply's, when it has one.
struct Existence {
    bool exists = false;
    std::optional<QString> message;
};
void checkCotisationExists(int annee, qint64 idJeune, qint64 idType, const QString& mois, QObject* context,
                           Done<Existence> done);

// The due types page and its entry form, and the youth balance, read their replies themselves.
using RawDone = std::function<void(const core::Reply&)>;
// POST {eglise_locale, annee?}: `annee` only while a year is chosen.
void listTypesCotisation(const QString& church, const std::optional<int>& annee, QObject* context,
                         RawDone done);
// POST {ID_TYPE_COTISATION}.
void deleteTypeCotisation(qint64 id, QObject* context, RawDone done);
// POST {libelle, montant, eglise_locale, annee}, the amount and the year as JSON integers.
void addTypeCotisation(const QString& libelle, qint64 montant, const QString& church, qint64 annee,
                       QObject* context, RawDone done);
// GET ?eglise_locale=&annee=[&mois=]; `url` receives the address asked, for the diagnostic line.
void bilanParPeriode(const QString& church, int annee, const std::optional<QString>& mois, QObject* context,
                     RawDone done, QUrl* url = nullptr);

} // namespace youth::cotisations
