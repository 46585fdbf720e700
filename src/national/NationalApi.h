#pragma once

#include "national/BasicDashboardData.h"
#include "national/Bureau.h"
#include "national/Effectif.h"
#include "national/Eglise.h"
#include "national/EgliseJeunes.h"
#include "national/Fidele.h"
#include "national/Membre.h"
#include "national/MembreBureau.h"
#include "national/MembreComiteLocal.h"
#include "national/SearchResult.h"
#include "national/YouthDashboardData.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The national bureaus' endpoints. Each call sends one request and hands its outcome to `done`,
// which runs once while `context` lives. Each endpoint's own rule of what it accepts (which
// statuses, what `success` must say) and the diagnostic lines about its answer are written here,
// beside it; the wording of a problem belongs to the page, as every page words them its own way.
//
// The problems a call gives, unless its comment says more: Transport when nothing was answered;
// Status (with the body) for an answer it does not accept by its status; NotJson for a body that
// is not JSON and Shape for JSON of another shape, both with the reader's words in `description`
// (an error the reader raises itself reads "Exception: " and its message); Refused when the reply
// says it failed, the reply object in `answer`.
namespace national::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// Whether the page still waits for an answer (the one of its latest request): an answer it no
// longer waits for is dropped before a line about it is printed. Empty: always waited for.
using Wanted = std::function<bool()>;
// Bytes of a reply received so far, and its whole size (-1 when not announced).
using Progress = std::function<void(qint64 received, qint64 total)>;

// --- the figures and counts ---
// BN/tableau_de_bord_bn.php: the eight totals when `success` is true. A total of another kind than
// an integer, or a `message` that is not a text, is a Shape problem.
void tableauDeBordBn(const QString& churchName, const QString& typeAdmin, QObject* context, Wanted wanted,
                     Done<BasicDashboardData> done);
// get_dashboard_data_YULMARO.php: the youth figures when `success` is true and `data` is given;
// a `data` that is not an object is a Shape problem.
void dashboardDataYulmaro(QObject* context, Wanted wanted, Done<YouthDashboardData> done);
// BN/efectif_des_eglise_ppar_eglise.php: the churches with their counts (or their names only). A
// reply without `success` true and a `data` list, or whose list is empty or holds neither names
// nor objects, is a Shape problem.
void effectifsFidelesParEglise(QObject* context, Done<QList<Eglise>> done);
// BN_YULMARO/efectif_des_jeunes_par_eglise.php: the churches with their youth counts. A reply that
// is not an object whose `success` is true and whose `data` is a list of objects is a Shape problem.
void effectifsJeunesParEglise(QObject* context, Wanted wanted, Done<QList<EgliseJeunes>> done);

// --- the church list of the pickers, and what a picked church holds ---
// The diagnostic lines printed about an answer: each is followed by the URL, the status and the
// body.
struct AnswerLines {
    QString call;
    QString status;
    QString body;
};
// BN/getEglises.php, as the member, youth and committee pickers read it: names only. A refusal, or
// a `data` that is not a list, is Refused.
void getEglises(const AnswerLines& lines, QObject* context, Done<QStringList> done);
// BN/getEglises.php, as the worship head counts read it: texts, or objects' `nom_eglise`; other
// elements are left out. A `message` that is not a text is a Shape problem.
void getEglisesLocales(QObject* context, Done<QStringList> done);
// BN/listeFidelesBN.php and BN_YULMARO/listeJeunesBN.php: a list of persons, each id under its
// key (ID_FIDELE, ID_JEUNE). A blank body is NotJson. `progress` hears the bytes of a long list as
// they arrive.
void listeFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context, Wanted wanted,
                  Done<QList<Fidele>> done, const Progress& progress = {});
void listeJeunes(const QString& nomEglise, const QString& typeAdmin, QObject* context, Wanted wanted,
                 Done<QList<Fidele>> done, const Progress& progress = {});
// liste_des_membre_comite.php: the list of a church's committee members.
void comiteLocal(const QString& nomEglise, QObject* context, Wanted wanted,
                 Done<QList<MembreComiteLocal>> done);
// BN/liste_effectifs_culteBN.php: the head counts when `success` is true and `data` is given.
// `day`: "yyyy-MM-dd", or empty for every day.
void effectifsCulte(const QString& egliseLocale, const QString& day, QObject* context, Wanted wanted,
                    Done<QList<Effectif>> done);
// BN/liste_des_pasteurs.php: the persons whose profession is "pasteur", in the reply's order.
void listePasteurs(QObject* context, Wanted wanted, Done<QList<Membre>> done);

// --- the searches across every church; the name travels as a URI component ---
// {"message":"no_data"} is the backend's "nobody has this name": no result. A Status problem
// carries the status line's words in `description`.
void rechercheFidele(const QString& nom, QObject* context, Done<QList<SearchResult>> done);
// A blank body or "[]" is no result; any other answer that is not a list (an object, "no_data"
// included) is a failure.
void recherchePasteur(const QString& nom, QObject* context, Done<QList<SearchResult>> done);

// --- the bureau's own members: list, deletion by id, entry with an optional photo ---
// A blank body or "[]" is no member.
void listeMembresBureau(Bureau bureau, QObject* context, Wanted wanted, Done<QList<MembreBureau>> done);
// The answer's `message` in its text form ("null" when it has none) when it accepts the deletion
// (core::accepts, with `success` true as its own flag).
void supprimerMembreBureau(Bureau bureau, qint64 id, QObject* context, Done<QString> done);
// A save counts only when the backend kept it: a JSON object that core::accepts, with this
// endpoint's own flags (status 200 or 201, and no `status` "error") added to the rule. The value:
// the answer's `message` when it is a text. A body that is not JSON is NotJson, other JSON than an
// object Shape; an object that refuses, or another status, is Refused.
void saisieMembreBureau(Bureau bureau, const QString& nomPrenom, const QString& poste,
                        const QList<core::FilePart>& photo, QObject* context, Wanted wanted,
                        Done<std::optional<QString>> done);
// The folder below the backend root that a bare photo file name of the bureau lives in.
QString photoFolder(Bureau bureau);

} // namespace national::api
