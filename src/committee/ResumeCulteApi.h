#pragma once

#include "committee/ResumeCulte.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"
#include "shared/PageKit.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The service summary endpoints. Each call sends one request and hands its outcome to `done`, which
// runs once while `context` lives. The diagnostic lines about the request and its answer are
// written here; the wording of a problem belongs to the page or form.
namespace committee::resumes {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// listeResume_desCulteDovuduz.php: the church's summaries within the bounds, in the reply's order.
void listResumes(const QString& nomEglise, const std::optional<QDate>& debut, const std::optional<QDate>& fin,
                 QObject* context, Done<QList<ResumeCulte>> done);
// supprimeResumeCulte.php (DELETE): whether the reply accepts it (core::accepts, with `success` true
// as its own flag), and the reply's message when it is text.
void deleteResume(qint64 id, QObject* context, Done<shared::ActionReply> done);
// enregistrer_resume_culte.php: a 200 answer holding an object; saved when it accepts the save
// (core::accepts) and its message (text) tells of a success ("avec succès").
void saveResume(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done);
// modifierResumeCulte.php: read as the deletion's answer.
void modifyResume(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done);

} // namespace committee::resumes
