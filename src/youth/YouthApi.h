#pragma once

#include "youth/BasicDashboardData.h"
#include "youth/Group.h"
#include "youth/Jeune.h"
#include "youth/Youth.h"
#include "youth/YouthGroup.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The youth organisation's backend scripts, below YULMARO/: one short function per script. Each sends
// its request as the script expects it, prints the lines its page prints about the answer, and hands
// its outcome to `done`, which runs once while `context` lives. Each answer is read by the named
// reader beside its function; the wording of a problem belongs to the page.
namespace youth::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;
// What a save, a delete or an assignment gives back: the answer's `message`, none when it had none.
using Saved = std::optional<QString>;

// The address a youth photo is shown and printed from: a full http(s) address as it is, anything else
// below YULMARO/photo_jeune/ with each segment percent-encoded. None for no photo, or a value that
// would leave the backend's folders.
std::optional<QUrl> jeunePhotoUrl(const QString& photo);

// --- statistics ---
// get_yulmaro_dashboard_data.php: at 200 `success` must be a boolean; when true, `data` must be an
// object read by BasicDashboardData::fromJson (a Shape problem otherwise, described as the page prints
// it); when false, Refused (a `message` that is neither text nor null is a Shape problem).
core::Outcome<BasicDashboardData> readDashboardData(const core::Reply& reply);
void dashboardData(const QString& church, QObject* context, Done<BasicDashboardData> done);

// --- the register ---
// Liste_jeunes.php: `success` must be a boolean and `jeunes` a list of youths (Jeune::fromJson);
// anything else is a Shape problem described "réponse inattendue", "jeunes n'est pas une liste" or
// "ligne mal formée". A body that is not JSON is NotJson, an empty one too (with an empty body).
core::Outcome<QList<Jeune>> readJeunes(const core::Reply& reply);
void listeJeunes(const QString& church, QObject* context, Done<QList<Jeune>> done);
// The answer to a save or a delete of a youth: saved at 200 when the answer accepts it
// (core::accepts, `success` true as its own flag), whatever its `message` holds. A `success` that is
// not a boolean, in an answer that does not refuse anyway, is a Shape problem described "la réponse
// n'a pas de champ success booléen".
core::Outcome<Saved> readJeuneSave(const core::Reply& reply);
// The same for the delete, whose `success` that is not a boolean is described "success n'est pas un
// booléen".
core::Outcome<Saved> readJeuneDelete(const core::Reply& reply);
void supprimerJeune(const QString& idJeune, QObject* context, Done<Saved> done);
void saisieJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context,
                 Done<Saved> done);
void modifierJeune(const core::Fields& fields, const QList<core::FilePart>& photo, QObject* context,
                   Done<Saved> done);

// --- the groups ---
// The answer to a group save, delete or assignment: saved at 200 when the answer accepts it
// (core::accepts, `success` JSON true as its own flag), whatever its `message` holds. The status and
// the body of every answer are printed first.
core::Outcome<Saved> readGroupSave(const core::Reply& reply);
// liste_des_groupes.php as the group list reads it: a reply without `groups` has no group yet.
core::Outcome<QList<ListedGroup>> readListedGroups(const core::Reply& reply);
void listeDesGroupes(const QString& church, QObject* context, Done<QList<ListedGroup>> done);
// liste_des_groupes.php as the assignment reads it: `groups` must be a list of Group.
core::Outcome<QList<Group>> readGroups(const core::Reply& reply);
void listeDesGroupesPourAffectation(const QString& church, QObject* context, Done<QList<Group>> done);
// liste_jeunes_par_groupe.php: `groups` must be a list of YouthGroup.
core::Outcome<QList<YouthGroup>> readYouthGroups(const core::Reply& reply);
void listeJeunesParGroupe(const QString& church, QObject* context, Done<QList<YouthGroup>> done);
// liste_tous_les_jeunes.php: `youth` must be a list of Youth.
core::Outcome<QList<Youth>> readAllYouth(const core::Reply& reply);
void listeTousLesJeunes(const QString& church, QObject* context, Done<QList<Youth>> done);

void supprimeGroupe(const QString& idGroupe, const QString& church, QObject* context, Done<Saved> done);
// creation_groupe.php; an answer with another status than 200 also prints its status and body.
void creationGroupe(const QString& nom, const QString& church, QObject* context, Done<Saved> done);
void supprimerJeuneDuGroupe(qint64 idJeune, qint64 idJeuneParGroupe, QObject* context, Done<Saved> done);
void affecterJeunes(const QStringList& ids, const QString& groupName, const QString& church, QObject* context,
                    Done<Saved> done);

} // namespace youth::api
