#pragma once

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"
#include "shared/PageKit.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace committee {

// One standing worship programme of a church, as the list reads it. The day and the time are free
// texts, shown as they were typed.
struct ProgrammeCulte {
    std::optional<QString> jour;
    std::optional<QString> libelle;
    std::optional<QString> heure;
    std::optional<QString> id; // any JSON value in its text form
    std::optional<QString> egliseLocale;

    // Throws core::DecodeError when a text key holds another type.
    static ProgrammeCulte fromJson(const QJsonObject& json);
};

} // namespace committee

// The worship programme endpoints. Each call sends one request and hands its outcome to `done`,
// which runs once while `context` lives; the diagnostic lines are written here, the wording of a
// problem belongs to the page.
namespace committee::programmes {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// afficheProgrammeCulte.php: the programmes of that church alone, in the reply's order. Anything but
// a 200 is a Status problem; a body that is not a list of programmes is a Shape problem.
void fetchProgrammes(const QString& nomEglise, QObject* context, Done<QList<ProgrammeCulte>> done);

// supprimeProgrameCulte.php (HTTP DELETE): whether the reply accepts the deletion (core::accepts,
// with `success` true as its own flag), and the reply's message in its text form.
void deleteProgramme(const QString& id, QObject* context, Done<shared::ActionReply> done);

// enregistrer.php: the backend's `message` when the save counts as done: a 200 whose object holds a
// `message` that is not null, and neither `success` false nor an `error`. A reply that says it failed
// is Refused; one without a message is Refused too, its answer holding no verdict (see
// core::saysRefused).
void saveProgramme(const QString& jour, const QString& libelle, const QString& heure,
                   const QString& nomEglise, QObject* context, Done<QString> done);

} // namespace committee::programmes
