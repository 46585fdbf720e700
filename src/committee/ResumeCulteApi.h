#pragma once

#include "committee/ResumeCulte.h"

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"

#include <QDate>
#include <QJsonObject>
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
// supprimeResumeCulte.php (DELETE): the reply object when `success` is true, else Refused.
void deleteResume(qint64 id, QObject* context, Done<QJsonObject> done);
// enregistrer_resume_culte.php: the reply object of a 200 answer; the form judges its message.
void saveResume(const core::Fields& fields, QObject* context, Done<QJsonObject> done);
// modifierResumeCulte.php: the reply object when `success` is true, else Refused.
void modifyResume(const core::Fields& fields, QObject* context, Done<QJsonObject> done);

} // namespace committee::resumes
