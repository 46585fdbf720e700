#pragma once

#include "committee/MembreComite.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The committee endpoints of the backend. Each call sends one request and hands its outcome to
// `done`, which runs once while `context` lives. The diagnostic lines about the request and its
// answer are written here; the wording of a problem belongs to the page or the form.
namespace committee::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// liste_des_membre_comite.php: the committee of one church, in the reply's order. A body that is
// not a JSON array, or an element that does not read as a member, is a Shape or NotJson problem.
void listMembresComite(const QString& nomEglise, QObject* context, Done<QList<MembreComite>> done);
// supprimeComite.php?id=: the reply object when `success` is JSON true.
void deleteMembre(qint64 id, QObject* context, Done<QJsonObject> done);
// SaisieNouveau_MembreComite.php, multipart: the reply object when the status is 200 or 201 and
// `success` is JSON true.
void saveMembre(const core::Fields& fields, const QList<core::FilePart>& files, QObject* context,
                Done<QJsonObject> done);
// modifComitelocal.php, form-encoded: read like the entry.
void modifyMembre(const core::Fields& fields, QObject* context, Done<QJsonObject> done);

} // namespace committee::api
