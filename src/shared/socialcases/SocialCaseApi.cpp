/*
 * Sends the list, delete and save requests for social cases and turns each reply into an outcome
 * for the caller's callback. Each call pairs with one reader function that holds the status rule
 * of its endpoint, so the callback sees a value or a problem and not a raw reply. Nothing is kept
 * between calls: what a reply handler needs is copied or moved into its lambda, because the answer
 * comes after the call has returned.
 */
#include "shared/socialcases/SocialCaseApi.h"

#include "core/AppContext.h"
#include "core/backend/BackendClient.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"
#include "core/format/DateText.h"

#include <QJsonArray>

namespace shared::socialcases {

namespace {

// Built by hand for the delete and the save, whose accepted statuses are pairs (200 or 400, 200 or
// 201). The body goes along so that the page can quote it.
core::Problem caseStatusProblem(const core::Reply& reply)
{
    core::Problem problem;
    problem.kind = core::ProblemKind::Status;
    problem.status = reply.status;
    problem.body = reply.text();
    return problem;
}

// The list's rule: a list of cases at 200.
core::Outcome<QList<CasSocial>> readCaseList(const core::Reply& reply, const QString& idKey)
{
    if (!reply.answered())
        core::diag(QStringLiteral("Erreur réseau: ") + reply.errorText);
    return core::readJson(reply).then([&](const QJsonValue& value) -> core::Outcome<QList<CasSocial>> {
        // A refusal is looked for before the shape is checked. In the other order, an object that
        // explains why there is no list would be reported as a mere wrong shape and its words
        // lost.
        if (std::optional<core::Problem> refused = core::refusedRead(reply))
            return *refused;
        if (!value.isArray())
            return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas une liste"));
        return core::readRecordsWith<CasSocial>(
            reply, value.toArray(), QStringLiteral("un cas social n'est pas un objet"),
            [&](const QJsonObject& json) { return CasSocial::fromJson(json, idKey); });
    });
}

// The delete's rule: 200 or 400 with a JSON object; a `message` is a success only when the answer
// says nothing against it, and a 400 never is.
core::Outcome<core::Accepted> readCaseDeletion(const core::Reply& reply)
{
    if (!reply.answered()) {
        core::diag(reply.errorText);
        return core::readObject(reply).problem();
    }
    if (reply.status != 200 && reply.status != 400)
        return caseStatusProblem(reply);
    // The status was judged just above, so readObject must not judge it again: a 400 has to reach
    // the acceptance test with its body. There a `message` counts for 200 and not for 400.
    return core::readObject(reply, core::StatusCheck::Never).then([&](const QJsonObject& answer) {
        return core::accepted(core::acceptance(
            reply, answer, reply.status == 200 && answer.contains(QStringLiteral("message"))));
    });
}

// The save's rule: 201 is read like 200.
core::Outcome<ActionReply> readCaseSave(const core::Reply& reply)
{
    if (reply.answered() && reply.status != 200 && reply.status != 201)
        return caseStatusProblem(reply);
    return core::readActionReply(reply, core::StatusCheck::Never);
}

void printCaseAnswer(const core::Reply& reply)
{
    core::diag(QStringLiteral("Statut: ") + core::statusText(reply));
    core::diag(QStringLiteral("Réponse: "), reply.body);
}

} // namespace

void listCases(const QString& path, const QString& idKey, const QString& church, QObject* context,
               Wanted wanted, Done<QList<CasSocial>> done)
{
    const QUrl url = core::app().backend->url(path, {{QStringLiteral("eglise_locale"), church}});
    core::diag(QStringLiteral("Chargement des cas sociaux: ") + url.toString());
    core::app().backend->get(
        url, context, [idKey, wanted = std::move(wanted), done = std::move(done)](const core::Reply& reply) {
            // Asked before the answer is printed or decoded, so an unwanted reply leaves no trace
            // and does not reach `done`. An empty `wanted` lets the reply through.
            if (wanted && !wanted())
                return;
            printCaseAnswer(reply);
            done(readCaseList(reply, idKey));
        });
}

void deleteCase(const QString& path, qint64 id, QObject* context, Done<core::Accepted> done)
{
    const QUrl url = core::app().backend->url(path, {{QStringLiteral("id"), QString::number(id)}});
    core::diag(QStringLiteral("Suppression du cas social: ") + url.toString());
    core::app().backend->deleteResource(url, context, [done = std::move(done)](const core::Reply& reply) {
        printCaseAnswer(reply);
        done(readCaseDeletion(reply));
    });
}

void saveCase(const QString& path, const NewCase& newCase, QObject* context, Done<ActionReply> done)
{
    const QByteArray body =
        core::JsonObjectWriter()
            .add(QStringLiteral("personne_assistee"), newCase.personne)
            .add(QStringLiteral("dateCas"), core::format::wireDate(newCase.date))
            .add(QStringLiteral("valeur_assistance"), QJsonValue(newCase.valeur.roundedUnits()))
            .add(QStringLiteral("resume"), newCase.resume)
            .add(QStringLiteral("eglise_locale"), newCase.church)
            .toJson();
    core::app().backend->postJson(path, body, context, [done = std::move(done)](const core::Reply& reply) {
        done(readCaseSave(reply));
    });
}

} // namespace shared::socialcases
