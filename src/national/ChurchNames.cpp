#include "national/ChurchNames.h"

#include "core/backend/ReplyReader.h"

#include "national/NationalApi.h"
#include "national/NationalKit.h"

namespace national {

ChurchListTexts personChurchTexts()
{
    return {
        {QStringLiteral("Appel API Églises: "), QStringLiteral("Statut de la réponse API Églises: "),
         QStringLiteral("Corps de la réponse API Églises: ")},
        QStringLiteral("Erreur du serveur lors de la récupération des églises: "),
        QStringLiteral("Aucune église trouvée ou format de réponse invalide."),
        QStringLiteral("Votre connexion est inactive. Impossible de récupérer la liste des églises."),
        QStringLiteral("Impossible de contacter le serveur pour la liste des églises."),
        QStringLiteral("Réponse du serveur invalide pour la liste des églises."),
        QStringLiteral("Une erreur inattendue est survenue lors de la récupération des églises: "),
    };
}

ChurchListTexts committeeChurchTexts()
{
    return {
        {QStringLiteral("Appel API Églises pour Comité: "),
         QStringLiteral("Statut de la réponse API Églises pour Comité: "),
         QStringLiteral("Corps de la réponse API Églises pour Comité: ")},
        QStringLiteral("Erreur du serveur lors de la récupération des églises pour le comité: "),
        QStringLiteral("Aucune église trouvée pour le comité ou format de réponse invalide."),
        QStringLiteral(
            "Votre connexion est inactive. Impossible de récupérer la liste des églises pour le comité."),
        QStringLiteral("Impossible de contacter le serveur pour la liste des églises du comité."),
        QStringLiteral("Réponse du serveur invalide pour la liste des églises du comité."),
        QStringLiteral("Une erreur inattendue est survenue lors de la récupération des églises du comité: "),
    };
}

namespace {

QString churchListFailure(const ChurchListTexts& texts, const core::Problem& problem)
{
    switch (problem.kind) {
    case core::ProblemKind::Transport:
        if (problem.failure == core::Failure::Connection)
            return texts.connection;
        if (problem.failure == core::Failure::Protocol)
            return texts.protocol;
        return texts.unexpected + transportText(problem);
    case core::ProblemKind::Status:
        return texts.unexpected + exceptionText(texts.statusError + problem.statusText());
    case core::ProblemKind::NotJson:
        return texts.malformed;
    case core::ProblemKind::Refused:
        return texts.unexpected +
               exceptionText(core::refusalWords(problem, texts.noChurch, core::MessageForm::AnyValue));
    case core::ProblemKind::Shape:
        break;
    }
    return texts.unexpected + problem.description;
}

} // namespace

void loadChurchNames(QObject* context, const ChurchListTexts& texts, ChurchNamesDone done)
{
    api::getEglises(texts.lines, context,
                    [texts, done = std::move(done)](const core::Outcome<QStringList>& names) {
                        if (names)
                            done(names.value(), QString());
                        else
                            done(std::nullopt, churchListFailure(texts, names.problem()));
                    });
}

} // namespace national
