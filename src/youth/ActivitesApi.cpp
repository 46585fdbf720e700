/*
 * Builds the JSON bodies and query of the youth scripts and passes each request to the
 * application's shared backend client, leaving the reply unread for the caller's callback.
 * Activity lists and deletions, youths and attendance sheets go through postUtf8Json, which sets
 * the content type; saving an activity and the programme calls use the client's defaults. Nothing
 * is kept between calls, so they can be made in any order once the backend exists.
 */
#include "youth/ActivitesApi.h"

#include "core/AppContext.h"
#include "core/backend/Encoding.h"
#include "core/backend/Json.h"

#include <QJsonArray>

namespace youth::activites {

namespace {

// Dereferences the application's backend without a test, so it must be set before any function
// here is called.
core::BackendClient& activitesBackend()
{
    return *core::app().backend;
}

// The scripts of the activity and attendance pages name the charset themselves.
void postUtf8Json(const QString& path, const QByteArray& body, QObject* context, Done done)
{
    core::RequestOptions options;
    options.headers = {{"Content-Type", "application/json; charset=UTF-8"}};
    activitesBackend().postJson(path, body, context, std::move(done), options);
}

} // namespace

// An empty date adds no key at all, so a call with only dateDebut sends eglise_locale and
// date_debut.
QByteArray listeActivitesBody(const QString& church, const QString& dateDebut, const QString& dateFin)
{
    core::JsonObjectWriter body;
    body.add(QStringLiteral("eglise_locale"), church);
    if (!dateDebut.isEmpty())
        body.add(QStringLiteral("date_debut"), dateDebut);
    if (!dateFin.isEmpty())
        body.add(QStringLiteral("date_fin"), dateFin);
    return body.toJson();
}

// The key type_actibvite is spelled the same way in ficheBody; respelling it in one place would
// make the two bodies disagree. With nobody present, jeunes_presents is still sent, as an empty
// array.
QByteArray presenceBody(const QString& date, const QString& type, const QString& church,
                        const QStringList& presents)
{
    return core::JsonObjectWriter()
        .add(QStringLiteral("dateActivite"), date)
        .add(QStringLiteral("type_actibvite"), type)
        .add(QStringLiteral("eglise_locale"), church)
        .add(QStringLiteral("jeunes_presents"), QJsonArray::fromStringList(presents))
        .toJson();
}

// Unlike listeActivitesBody, both date keys are added even when the dates are empty.
QByteArray fichesBody(const QString& church, const QString& startDate, const QString& endDate)
{
    return core::JsonObjectWriter()
        .add(QStringLiteral("eglise_locale"), church)
        .add(QStringLiteral("start_date"), startDate)
        .add(QStringLiteral("end_date"), endDate)
        .toJson();
}

// A sheet has no id here: date, type and church together name it.
QByteArray ficheBody(const QString& date, const QString& type, const QString& church)
{
    return core::JsonObjectWriter()
        .add(QStringLiteral("dateActivite"), date)
        .add(QStringLiteral("type_actibvite"), type)
        .add(QStringLiteral("eglise_locale"), church)
        .toJson();
}

void listerActivites(const QString& church, const QString& dateDebut, const QString& dateFin,
                     QObject* context, Done done)
{
    postUtf8Json(QStringLiteral("YULMARO/lister_activites_jeunesse.php"),
                 listeActivitesBody(church, dateDebut, dateFin), context, std::move(done));
}

void supprimerActivite(const QString& id, QObject* context, Done done)
{
    postUtf8Json(QStringLiteral("YULMARO/supprimer_activite_jeunesse.php"),
                 core::JsonObjectWriter().add(QStringLiteral("id_activite"), id).toJson(), context,
                 std::move(done));
}

// Sends the caller's bytes unchanged and without the explicit charset header that postUtf8Json
// adds.
void saisieActivite(const QByteArray& body, QObject* context, Done done)
{
    activitesBackend().postJson(QStringLiteral("YULMARO/saisie_activite_jeunesse.php"), body, context,
                                std::move(done));
}

void listerJeunes(const QString& church, QObject* context, Done done)
{
    postUtf8Json(QStringLiteral("YULMARO/lister_jeunes_yulmaro.php"),
                 core::JsonObjectWriter().add(QStringLiteral("eglise_locale"), church).toJson(), context,
                 std::move(done));
}

// The body comes ready made, so the bytes a caller prints are the bytes sent; presenceBody builds
// one with the attendance keys.
void enregistrerPresence(const QByteArray& body, QObject* context, Done done)
{
    postUtf8Json(QStringLiteral("YULMARO/enregistrer_presence.php"), body, context, std::move(done));
}

void listerFiches(const QByteArray& body, QObject* context, Done done)
{
    postUtf8Json(QStringLiteral("YULMARO/lister_fiches_presence.php"), body, context, std::move(done));
}

void supprimerFiche(const QByteArray& body, QObject* context, Done done)
{
    postUtf8Json(QStringLiteral("YULMARO/supprimer_fiche_presence.php"), body, context, std::move(done));
}

// The church is encoded before it is joined, so an "&" in a name cannot end the parameter: "A & B"
// with 2024 gives eglise_locale=A%20%26%20B&annee=2024. The client method takes the query as
// already encoded; encoding it again would turn %20 into %2520.
QUrl programmesUrl(const QString& church, int year)
{
    return activitesBackend().urlWithEncodedQuery(QStringLiteral("YULMARO/lister_programmes.php"),
                                                  "eglise_locale=" + core::uriComponentEncode(church) +
                                                      "&annee=" + QByteArray::number(year));
}

// Takes the finished address, as programmesUrl returns it, so the caller can print the same URL it
// requests.
void listerProgrammes(const QUrl& url, QObject* context, Done done)
{
    activitesBackend().get(url, context, std::move(done));
}

void supprimerProgramme(qint64 id, QObject* context, Done done)
{
    activitesBackend().postJson(QStringLiteral("YULMARO/supprimer_programme.php"),
                                core::JsonObjectWriter().add(QStringLiteral("id_programme"), id).toJson(),
                                context, std::move(done));
}

void enregistrerProgramme(const QByteArray& body, QObject* context, Done done)
{
    activitesBackend().postJson(QStringLiteral("YULMARO/enregistrer_programme.php"), body, context,
                                std::move(done));
}

} // namespace youth::activites
