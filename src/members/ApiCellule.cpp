#include "members/ApiCellule.h"

#include "members/MembersApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"

namespace members {

namespace {

const QString kDebug = QStringLiteral("--- DÉBOGAGE API --- ");

QString transportText(const core::Problem& problem)
{
    return problem.errorText.isEmpty() ? QStringLiteral("Erreur réseau inconnue") : problem.errorText;
}

QString jsonText(const core::Problem& problem)
{
    return QStringLiteral("Réponse JSON invalide : ") + problem.description;
}

QString decodeText(const core::Problem& problem)
{
    return problem.description;
}

// The text that follows "Erreur de connexion lors du chargement des cellules: ".
const core::FailureTexts kListTexts{
    .transport = transportText,
    .status =
        [](const core::Problem& problem) {
            core::diag(kDebug + QStringLiteral("Erreur HTTP Statut (GET): ") + problem.statusText() +
                       QStringLiteral(", Corps: ") + problem.body);
            return core::AppError(QStringLiteral("Échec du chargement des cellules. Statut: ") +
                                  problem.statusText() + QStringLiteral(", Corps: ") + problem.body)
                .text();
        },
    .notJson = jsonText,
    .shape = decodeText,
    .refused =
        [](const core::Problem& problem) {
            const QString message =
                core::textForm(problem.answer.value(QStringLiteral("message")))
                    .value_or(QStringLiteral("Format de réponse API inattendu ou succès false."));
            core::diag(kDebug + QStringLiteral("Erreur API Cellules (GET): ") + message);
            return core::AppError(QStringLiteral("Erreur de l'API des cellules: ") + message).text();
        },
};

// The text that follows "Erreur de connexion lors de la suppression de la cellule: ". A status other
// than 200 is worded like a refusal.
QString deleteRefusal(const core::Problem& problem)
{
    const QString message = core::textForm(problem.answer.value(QStringLiteral("message")))
                                .value_or(QStringLiteral("Échec de la suppression de la cellule."));
    core::diag(kDebug + QStringLiteral("Erreur retournée par l'API (Suppression): Statut ") +
               problem.statusText() + QStringLiteral(", Message: ") + message);
    return core::AppError(QStringLiteral("Erreur lors de la suppression de la cellule: ") +
                          problem.statusText() + QStringLiteral(" - ") + message)
        .text();
}

const core::FailureTexts kDeleteTexts{
    .transport = transportText,
    .status = deleteRefusal,
    .notJson = jsonText,
    .shape = decodeText,
    .refused = deleteRefusal,
};

} // namespace

core::RequestOptions ApiCellule::_headers()
{
    return api::cellHeaders();
}

void ApiCellule::fetchCellules(const QString& egliseLocale, QObject* context, FetchCallback done)
{
    api::listCellules(
        egliseLocale, context, [done = std::move(done)](const core::Outcome<QList<Cellule>>& outcome) {
            FetchResult result;
            if (outcome) {
                result.cellules = outcome.value();
            } else {
                const QString inner = kListTexts.text(outcome.problem());
                core::diag(kDebug + QStringLiteral("Erreur de connexion lors du chargement des cellules: ") +
                           inner);
                result.failure = core::AppError(
                    QStringLiteral("Erreur de connexion lors du chargement des cellules: ") + inner);
            }
            done(result);
        });
}

void ApiCellule::deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                               DeleteCallback done)
{
    api::deleteCellule(
        id, egliseLocale, context, [done = std::move(done)](const core::Outcome<QJsonObject>& outcome) {
            if (outcome) {
                core::diag(kDebug +
                           QStringLiteral("Cellule signalée comme supprimée avec succès par le serveur."));
                done(std::nullopt);
                return;
            }
            const QString inner = kDeleteTexts.text(outcome.problem());
            core::diag(kDebug +
                       QStringLiteral("Erreur de connexion/traitement local lors de la suppression: ") +
                       inner);
            done(core::AppError(QStringLiteral("Erreur de connexion lors de la suppression de la cellule: ") +
                                inner));
        });
}

} // namespace members
