#include "committee/ComiteApi.h"

#include "core/AppContext.h"
#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"

namespace committee::api {

const shared::BoardMemberRoutes& comiteRoutes()
{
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

// A change is read by the entry's rule; the refusal it gives is an answer, with its words.
core::Outcome<shared::ActionReply> readMembreChange(const core::Reply& reply)
{
    const core::Outcome<QJsonObject> read = shared::readBoardSave(shared::BoardSaveRule::SuccessFlag, reply);
    if (read) {
        const QJsonValue message = read.value().value(QStringLiteral("message"));
        return shared::ActionReply{true, message.isString() ? std::optional<QString>(message.toString())
                                                            : std::nullopt};
    }
    if (read.problem().kind == core::ProblemKind::Refused)
        return shared::ActionReply{false, core::refusalMessage(read.problem())};
    return read.problem();
}

} // namespace

void modifyMembre(const core::Fields& fields, QObject* context, Done<shared::ActionReply> done)
{
    core::app().backend->postForm(
        QStringLiteral("modifComitelocal.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered())
                core::diag(QStringLiteral("Réponse brute de l'API (modification): "), reply.body);
            done(readMembreChange(reply));
        });
}

} // namespace committee::api
