#pragma once

#include "members/Cellule.h"
#include "members/FideleData.h"
#include "members/Visiteur.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The member, visitor and cell endpoints of the backend. Each call sends one request and hands its
// outcome to `done`, which runs once while `context` lives. The diagnostic lines about the request
// and its answer are written here; the wording of a problem belongs to the page.
namespace members {

// How the member pages begin the text of a failure they did not expect.
inline const QString kUnexpected = QStringLiteral("Une erreur inattendue est survenue: ");

} // namespace members

namespace members::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// --- members ---
// listeFideles.php: the members of one church, in the reply's order.
void listFideles(const QString& nomEglise, const QString& typeAdmin, QObject* context,
                 Done<QList<FideleData>> done);
// supprimeFidele.php: the envelope when the backend confirmed.
void deleteFidele(const QString& id, QObject* context, Done<QJsonObject> done);
// enregistrerFidele.php and modifierFidele.php, multipart: the backend's own success message when
// the answer accepts the save (core::accepts, `success` true as its own flag; none when it gave no
// text). A `success` that is not a boolean in an answer that does not refuse anyway, or a refusal
// whose `message` is of another type than text, null or a boolean and that has no words of its own
// (core::refusalMessage), is a Shape problem whose description says so; any other refusal is Refused,
// its words read by core::refusalMessage.
// A member as both forms send it: the fields as typed, the choices' values (empty when none) and
// the church.
struct FideleEntry {
    QString nom;
    QString prenom;
    QString profession;
    QString egliseLocale;
    QString telephone;
    QString domicile;
    QString responsabilite;
    QString baptise;
    QString civilite;
};
void saveFidele(const FideleEntry& entry, const QList<core::FilePart>& files,
                const core::RequestOptions& options, QObject* context, Done<std::optional<QString>> done);
void modifyFidele(const QString& id, const FideleEntry& entry, const QList<core::FilePart>& files,
                  QObject* context, Done<std::optional<QString>> done);

// --- visitors ---
// What the visitor list asks for: the visitors of one church, by name and by day of visit where
// those are given.
struct VisiteurFilter {
    QString egliseLocale;
    std::optional<QString> nom; // sent only when not empty
    std::optional<QDate> dateDebut;
    std::optional<QDate> dateFin;
};
// liste_visiteurs.php: the visitors the filter selects.
void listVisiteurs(const VisiteurFilter& filter, QObject* context, Done<QList<Visiteur>> done);
// supprimer_visiteur.php
void deleteVisiteur(qint64 id, QObject* context, Done<core::Accepted> done);
// A new visitor, as the entry sends it: the texts as typed (trimmed by the form), the choices'
// values, the session church and the day of visit the form holds.
struct VisiteurEntry {
    QString nomPrenom;
    QString provenance;
    QString contact;
    QString lieuHabitation;
    QString sexe;
    QString chretien;
    QString egliseLocale;
    QDate dateVisite; // sent as yyyy-MM-dd
};
// enregistrer_visiteur.php
void saveVisiteur(const VisiteurEntry& entry, QObject* context, Done<core::Accepted> done);

// --- cells ---
core::RequestOptions cellHeaders();
// lister_cellules.php: the cells of one church.
void listCellules(const QString& egliseLocale, QObject* context, Done<QList<Cellule>> done);
// supprimer_cellule.php: a non-200 answer is a Status problem that keeps the reply object.
void deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                   Done<core::Accepted> done);
// A new cell, as its entry sends it (the texts trimmed by the form).
struct CelluleEntry {
    QString nomCellule;
    QString responsable;
    QString quartier;
    QString jour;
    QString horaire;
    QString egliseLocale;
};
// enregistrer_cellule.php: same reading as the delete; the backend's `message` when it is a text
// that is not empty.
void saveCellule(const CelluleEntry& entry, QObject* context, Done<std::optional<QString>> done);

} // namespace members::api
