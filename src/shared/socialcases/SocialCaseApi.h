#pragma once

#include "shared/PageKit.h"
#include "shared/socialcases/SocialCase.h"

#include "core/backend/Outcome.h"
#include "core/format/Money.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The social-case endpoints. Each family names its own paths; the calls, the way their answers are
// read and the diagnostic lines about them are the same. Each call hands its outcome to `done`, which
// runs once while `context` lives; the wording of a problem belongs to the page.
namespace shared::socialcases {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// The cases of a church: a JSON list of cases at status 200. Transport, Status for any other status,
// NotJson, or Shape for another shape.
void listCases(const QString& path, const QString& idKey, const QString& church, QObject* context,
               Wanted wanted, Done<QList<CasSocial>> done);

// A delete is done at 200 with a `message` and nothing against it (core::acceptance). A 200 that
// says it failed or has no `message`, and a 400 (the id was not taken), are Refused problems (the
// status tells them apart); any other status is a Status problem.
void deleteCase(const QString& path, qint64 id, QObject* context, Done<core::Accepted> done);

struct NewCase {
    QString personne;
    QDate date;
    core::format::Money valeur; // whole francs
    QString resume;
    QString church;
};
// A save is answered at 200 or 201 (any other status is a Status problem with the body), both read
// alike.
void saveCase(const QString& path, const NewCase& newCase, QObject* context, Done<ActionReply> done);

} // namespace shared::socialcases
