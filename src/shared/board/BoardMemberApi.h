#pragma once

#include "core/backend/BackendClient.h"
#include "core/backend/Outcome.h"
#include "core/backend/ReplyReader.h"
#include "shared/board/BoardMember.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The board endpoints of one family (its list, deletion and entry) and the calls on them. Each call
// sends one request and hands its outcome to `done`, which runs once while `context` lives. The
// diagnostic lines about the request and its answer are written here; the wording of a problem
// belongs to the page or the form.
namespace shared {

template <typename T> using BoardDone = std::function<void(const core::Outcome<T>& outcome)>;

// How a family's entry answer says the member was kept: that endpoint's own flag, added to the rule
// every save follows (core::accepts: `success` false or an `error` refuses whatever the flag says).
enum class BoardSaveRule {
    // 200 or 201 with `success` JSON true; both statuses are read as one.
    SuccessFlag,
    // 200 or 201 with `status` "success". A body that is not a JSON object reads as
    // {status: "error", message: "Réponse serveur invalide ou vide."}; any other status is a Status
    // problem whose answer holds the object so read.
    StatusText,
};

struct BoardMemberRoutes {
    QString list;   // GET, `nom_eglise` form-encoded
    QString remove; // GET, `id` in decimal
    QString save;   // POST multipart
    BoardMemberReading reading;
    QString listStatusLine; // followed by the status
    QString listBodyLine;   // followed by the body
    QString removeBodyLine;
    QString removeStatusLine; // followed by a status other than 200
    BoardSaveRule saveRule = BoardSaveRule::SuccessFlag;
};

// The board of one church, in the reply's order. A body that is not a JSON array, or an element
// that does not read as a member, is a Shape or NotJson problem.
void listBoardMembers(const BoardMemberRoutes& routes, const QString& nomEglise, QObject* context,
                      BoardDone<QList<BoardMember>> done);
// What an accepted delete or save answer says: its `message` when it is text.
using BoardAnswer = core::ActionReply;
// Accepted when the answer accepts it (core::readEnvelope: `success` JSON true, no `error`).
void deleteBoardMember(const BoardMemberRoutes& routes, qint64 id, QObject* context,
                       BoardDone<BoardAnswer> done);
// Accepted as the routes' saveRule says.
void saveBoardMember(const BoardMemberRoutes& routes, const core::Fields& fields,
                     const QList<core::FilePart>& files, QObject* context, BoardDone<BoardAnswer> done);

// A save answer read by its rule: the reply object when the member was kept, else the problem.
core::Outcome<QJsonObject> readBoardSave(BoardSaveRule rule, const core::Reply& reply);

} // namespace shared
