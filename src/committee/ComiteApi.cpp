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

void modifyMembre(const core::Fields& fields, QObject* context, Done<QJsonObject> done)
{
    core::app().backend->postForm(
        QStringLiteral("modifComitelocal.php"), fields, context,
        [done = std::move(done)](const core::Reply& reply) {
            if (reply.answered())
                core::diag(QStringLiteral("Réponse brute de l'API (modification): "), reply.body);
            done(shared::readBoardSave(shared::BoardSaveRule::SuccessFlag, reply));
        });
}

} // namespace committee::api
