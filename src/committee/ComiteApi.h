#pragma once

#include "committee/MembreComite.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"
#include "shared/PageKit.h"
#include "shared/board/BoardMemberApi.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The committee endpoints of the backend. Each call sends one request and hands its outcome to
// `done`, which runs once while `context` lives. The diagnostic lines about the request and its
// answer are written here; the wording of a problem belongs to the page or the form.
namespace committee::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// The committee's list (liste_des_membre_comite.php), deletion (supprimeComite.php?id=) and entry
// (SaisieNouveau_MembreComite.php, multipart; kept on 200 or 201 with `success` JSON true), as the
// shared board pages use them.
const shared::BoardMemberRoutes& comiteRoutes();

// modifComitelocal.php, form-encoded: kept as the entry is (200 or 201 with `success` JSON true); a
// refusal is an answer whose success is false, with its message when it is text.
void modifyMembre(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done);

} // namespace committee::api
