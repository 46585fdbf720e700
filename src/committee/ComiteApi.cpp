/*
 * Describes the committee's endpoints for the shared board code and sends the change of a member
 * itself. The list, deletion and entry appear here only as a table of routes and log lines. A
 * change is posted as a form, its raw answer logged, and the reply then turned into an outcome for
 * the caller.
 */
#include "committee/ComiteApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"

namespace committee::api {

const shared::BoardMemberRoutes& comiteRoutes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const shared::BoardMemberRoutes routes{
        .list = QStringLiteral("liste_des_membre_comite.php"),
        .remove = QStringLiteral("supprimeComite.php"),
        .save = QStringLiteral("SaisieNouveau_MembreComite.php"),
        .reading = MembreComite::reading(),
        .listStatusLine = QStringLiteral("Statut de la réponse API Comité: "),
        .listBodyLine = QStringLiteral("Corps de la réponse API Comité: "),
        .removeBodyLine = QStringLiteral("Réponse brute de suppression: "),
        .removeStatusLine = QStringLiteral("Erreur HTTP lors de la suppression: "),
    };
    return routes;
}

namespace {

// A change is read by the entry's rule; a refusal is a Refused problem.
core::Outcome<shared::ActionReply> readMembreChange(const core::Reply& reply)
{
    return shared::readBoardSave(shared::BoardSaveRule::SuccessFlag, reply)
        .then([](const QJsonObject& object) -> core::Outcome<shared::ActionReply> {
            return shared::ActionReply{core::acceptedMessage(object)};
        });
}

} // namespace

void modifyMembre(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done)
{
    core::app().backend->postForm(
        QStringLiteral("modifComitelocal.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            // Without an answer there is no body to log, but done still receives the outcome.
            if (reply.answered())
                core::diag(QStringLiteral("Réponse brute de l'API (modification): "), reply.body);
            done(readMembreChange(reply));
        });
}

} // namespace committee::api
