/*
 * Sends the list, delete and save requests of a board and turns each reply into an Outcome for the
 * caller's `done`. Every call follows the same path: build the request from the routes, log status
 * or body if an answer came, read the reply, hand over the result. Only the save differs by
 * family, through readBoardSave.
 */
#include "shared/board/BoardMemberApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"

#include <QJsonArray>

namespace shared {

namespace {

core::Outcome<QJsonObject> readBoardSuccessFlag(const core::Reply& reply)
{
    // Works on a copy, so the caller's reply keeps its real status. A 201 whose body has `success`
    // true is read exactly as a 200 would be.
    core::Reply accepted = reply;
    if (accepted.status == 201)
        accepted.status = 200;
    return core::readEnvelope(accepted);
}

core::Outcome<QJsonObject> readBoardStatusText(const core::Reply& reply)
{
    // Without an answer there is no status to dereference further down, so the connection's
    // problem is returned first.
    if (!reply.answered())
        return core::readObject(reply);
    // The body is read whatever the status, so that the message sent along with an error status is
    // not lost.
    const core::Outcome<QJsonObject> read = core::readObject(reply, core::StatusCheck::Never);
    if (!read)
        core::diag(QStringLiteral("Erreur de décodage JSON: ") + core::problemCause(read.problem()));
    const QJsonObject answer =
        read ? read.value()
             : QJsonObject{{QStringLiteral("status"), QStringLiteral("error")},
                           {QStringLiteral("message"), QStringLiteral("Réponse serveur invalide ou vide.")}};
    if (*reply.status != 200 && *reply.status != 201) {
        // The kind is forced to Status after the refusal is built. A 500 with an HTML body thus
        // ends as a Status problem carrying the substitute object, not as a JSON problem.
        core::Problem problem = core::refusal(reply, answer);
        problem.kind = core::ProblemKind::Status;
        return problem;
    }
    return core::acceptance(reply, answer,
                            answer.value(QStringLiteral("status")) == QJsonValue(QStringLiteral("success")));
}

} // namespace

core::Outcome<QJsonObject> readBoardSave(BoardSaveRule rule, const core::Reply& reply)
{
    switch (rule) {
    case BoardSaveRule::StatusText:
        return readBoardStatusText(reply);
    case BoardSaveRule::SuccessFlag:
        break;
    }
    return readBoardSuccessFlag(reply);
}

void listBoardMembers(const BoardMemberRoutes& routes, const QString& nomEglise, QObject* context,
                      BoardDone<QList<BoardMember>> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(routes.list, {{QStringLiteral("nom_eglise"), nomEglise}});
    // The routes are captured by value because the reply arrives after this function has returned.
    backend->get(url, context, [routes, done = std::move(done)](const core::Reply& reply) {
        if (reply.answered()) {
            core::diag(routes.listStatusLine + core::statusText(reply));
            core::diag(routes.listBodyLine, reply.body);
        }
        done(core::readJson(reply).then([&](const QJsonValue& json) -> core::Outcome<QList<BoardMember>> {
            // Checked before the array test: a refusal comes as an object and would otherwise be
            // reported as a list of the wrong shape, losing its message.
            if (std::optional<core::Problem> refused = core::refusedRead(reply))
                return *refused;
            if (!json.isArray())
                return core::shapeProblem(reply, QStringLiteral("la réponse n'est pas une liste."));
            const QJsonArray list = json.toArray();
            if (list.isEmpty())
                core::diag(QStringLiteral("Réponse JSON vide."));
            return core::readRecordsWith<BoardMember>(
                reply, list, QStringLiteral("un membre n'est pas un objet JSON"),
                [&](const QJsonObject& object) { return BoardMember::fromJson(object, routes.reading); });
        }));
    });
}

namespace {

core::Outcome<BoardAnswer> boardAnswerOf(const core::Outcome<QJsonObject>& read)
{
    // Runs for an accepted answer; a problem passes through unchanged to the caller.
    return read.then([](const QJsonObject& answer) {
        BoardAnswer board;
        board.message = core::acceptedMessage(answer);
        return core::Outcome<BoardAnswer>(board);
    });
}

} // namespace

void deleteBoardMember(const BoardMemberRoutes& routes, qint64 id, QObject* context,
                       BoardDone<BoardAnswer> done)
{
    core::BackendClient* backend = core::app().backend;
    const QUrl url = backend->url(routes.remove, {{QStringLiteral("id"), QString::number(id)}});
    // The deletion travels as a GET but changes data, hence getWrite and not the plain get used
    // for the list.
    backend->getWrite(url, context, [routes, done = std::move(done)](const core::Reply& reply) {
        if (reply.answered())
            core::diag(routes.removeBodyLine, reply.body);
        if (reply.answered() && reply.status != 200)
            core::diag(routes.removeStatusLine + core::statusText(reply));
        done(boardAnswerOf(core::readEnvelope(reply)));
    });
}

void saveBoardMember(const BoardMemberRoutes& routes, const core::Fields& fields,
                     const QList<core::FilePart>& files, QObject* context, BoardDone<BoardAnswer> done)
{
    core::app().backend->postMultipart(
        routes.save, fields, files, context, [routes, done = std::move(done)](const core::Reply& reply) {
            if (reply.answered()) {
                core::diag(QStringLiteral("Statut de la réponse: ") + core::statusText(reply));
                core::diag(QStringLiteral("Corps de la réponse: "), reply.body);
            }
            // The rule is taken from the captured routes, so one function serves both kinds of
            // entry endpoint.
            done(boardAnswerOf(readBoardSave(routes.saveRule, reply)));
        });
}

} // namespace shared
