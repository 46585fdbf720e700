/*
 * Provides the log lines and failure messages for two uses of the church list, and loads the names
 * with either set. Both sets go through the same request; only the wording differs. The result
 * reaches the caller through one callback, as names or as a message ready to show.
 */
#include "national/ChurchNames.h"

#include "national/NationalApi.h"

namespace national {

ChurchListTexts personChurchTexts()
{
    // The values are matched by position: first the three log prefixes, then the six failure
    // messages. Swapping two would still compile but show the wrong text.
    return {
        {QStringLiteral("Appel API Églises: "), QStringLiteral("Statut de la réponse API Églises: "),
         QStringLiteral("Corps de la réponse API Églises: ")},
        {QStringLiteral("Erreur du serveur lors de la récupération des églises: "),
         QStringLiteral("Aucune église trouvée ou format de réponse invalide."),
         QStringLiteral("Votre connexion est inactive. Impossible de récupérer la liste des églises."),
         QStringLiteral("Impossible de contacter le serveur pour la liste des églises."),
         QStringLiteral("Réponse du serveur invalide pour la liste des églises."),
         QStringLiteral("Une erreur inattendue est survenue lors de la récupération des églises: ")},
    };
}

ChurchListTexts committeeChurchTexts()
{
    return {
        {QStringLiteral("Appel API Églises pour Comité: "),
         QStringLiteral("Statut de la réponse API Églises pour Comité: "),
         QStringLiteral("Corps de la réponse API Églises pour Comité: ")},
        {QStringLiteral("Erreur du serveur lors de la récupération des églises pour le comité: "),
         QStringLiteral("Aucune église trouvée pour le comité ou format de réponse invalide."),
         QStringLiteral(
             "Votre connexion est inactive. Impossible de récupérer la liste des églises pour le comité."),
         QStringLiteral("Impossible de contacter le serveur pour la liste des églises du comité."),
         QStringLiteral("Réponse du serveur invalide pour la liste des églises du comité."),
         QStringLiteral(
             "Une erreur inattendue est survenue lors de la récupération des églises du comité: ")},
    };
}

// `done` gets the names with an empty message, or no names with the message drawn from `texts` for
// the problem met. Callers should test the optional, not the message.
void loadChurchNames(QObject* context, const ChurchListTexts& texts, ChurchNamesDone done)
{
    api::getEglises(texts.lines, context,
                    [texts, done = std::move(done)](const core::Outcome<QStringList>& names) {
                        if (names)
                            done(names.value(), QString());
                        else
                            done(std::nullopt, listReadFailureTexts(texts.failures).text(names.problem()));
                    });
}

} // namespace national
