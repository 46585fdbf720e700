/*
 * Lists and deletes cells through the api functions, and turns their failures into diagnostic
 * lines and French texts. Both requests work alike: the callback writes its diagnostics first,
 * then hands the outcome on unchanged to the caller's done. The wording for each kind of failure
 * sits in two constant tables, one per request, which the diagnostics and the two failure text
 * methods share, so log and message agree. A caller that wants words for a failure passes the
 * outcome's problem to the method matching its request.
 */
#include "members/ApiCellule.h"

#include "members/MembersApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/Errors.h"
#include "core/backend/Json.h"
#include "core/backend/ReplyReader.h"

namespace members {

namespace {

// Marks diagnostic lines only; the texts returned by the two failure text methods do not carry it.
const QString kDebug = QStringLiteral("--- DÉBOGAGE API --- ");

// Network failures of both requests. A fixed phrase replaces an empty error text, so the prefix is
// not left with nothing after it.
QString transportText(const core::Problem& problem)
{
    return problem.errorText.isEmpty() ? QStringLiteral("Erreur réseau inconnue") : problem.errorText;
}

QString jsonText(const core::Problem& problem)
{
    return QStringLiteral("Réponse JSON invalide : ") + problem.description;
}

// Gives the description alone, without a lead-in like the one jsonText adds.
QString decodeText(const core::Problem& problem)
{
    return problem.description;
}

const QString kListPrefix = QStringLiteral("Erreur de connexion lors du chargement des cellules: ");
const QString kDeletePrefix = QStringLiteral("Erreur de connexion lors de la suppression de la cellule: ");

// Must stay defined above kListTexts, which copies it at start-up: constants of one file are
// initialised in the order of their definitions.
const QString kListRefusalGeneral = QStringLiteral("Format de réponse API inattendu ou succès false.");

// The bare reason of a refused list request, for the diagnostics. It uses the same general text
// and message form as kListTexts, so both settle on the same reason.
QString listRefusalMessage(const core::Problem& problem)
{
    return core::refusalWords(problem, kListRefusalGeneral, core::MessageForm::AnyValue);
}

// The text that follows kListPrefix.
const core::FailureTexts kListTexts{
    .general = kListRefusalGeneral,
    .refusalLeadIn = core::AppError(QStringLiteral("Erreur de l'API des cellules: ")).text(),
    .messageForm = core::MessageForm::AnyValue,
    .transport = transportText,
    .status =
        [](const core::Problem& problem) {
            // Already an AppError text, which fetchFailureText puts after kListPrefix inside a
            // second one: the status and body end up nested in the connection message.
            return core::AppError(QStringLiteral("Échec du chargement des cellules. Statut: ") +
                                  problem.statusText() + QStringLiteral(", Corps: ") + problem.body)
                .text();
        },
    .notJson = jsonText,
    .shape = decodeText,
};

// The text that follows kDeletePrefix. A status other than 200 is worded like a refusal.
QString deleteRefusalMessage(const core::Problem& problem)
{
    return core::refusalWords(problem, QStringLiteral("Échec de la suppression de la cellule."),
                              core::MessageForm::AnyValue);
}

// Serves both the status and the refused entry of kDeleteTexts. It joins the status and the reason
// with a dash, so a failure keeps its status even when the reason is only the general sentence.
QString deleteRefusal(const core::Problem& problem)
{
    return core::AppError(QStringLiteral("Erreur lors de la suppression de la cellule: ") +
                          problem.statusText() + QStringLiteral(" - ") + deleteRefusalMessage(problem))
        .text();
}

const core::FailureTexts kDeleteTexts{
    .transport = transportText,
    .status = deleteRefusal,
    .notJson = jsonText,
    .shape = decodeText,
    .refused = deleteRefusal,
    .deletion = true,
};

} // namespace

core::RequestOptions ApiCellule::_headers()
{
    return api::cellHeaders();
}

// Looks up the words by the kind of problem, then adds the prefix and wraps the whole as one
// AppError text.
QString ApiCellule::fetchFailureText(const core::Problem& problem)
{
    return core::AppError(kListPrefix + kListTexts.text(problem)).text();
}

QString ApiCellule::deleteFailureText(const core::Problem& problem)
{
    return core::AppError(kDeletePrefix + kDeleteTexts.text(problem)).text();
}

void ApiCellule::fetchCellules(const QString& egliseLocale, QObject* context, api::Done<QList<Cellule>> done)
{
    // The callback takes over done by move, because the reply arrives after this method has
    // returned and its parameters are gone.
    api::listCellules(
        egliseLocale, context, [done = std::move(done)](const core::Outcome<QList<Cellule>>& outcome) {
            if (!outcome) {
                const core::Problem& problem = outcome.problem();
                // A bad status or a refusal gets a line of its own with its details, followed by
                // the general line that any failure gets. Other kinds write the general line
                // alone.
                if (problem.kind == core::ProblemKind::Status)
                    core::diag(kDebug + QStringLiteral("Erreur HTTP Statut (GET): ") + problem.statusText() +
                               QStringLiteral(", Corps: ") + problem.body);
                else if (problem.kind == core::ProblemKind::Refused)
                    core::diag(kDebug + QStringLiteral("Erreur API Cellules (GET): ") +
                               listRefusalMessage(problem));
                core::diag(kDebug + kListPrefix + kListTexts.text(problem));
            }
            // Runs once for success and failure alike, after the diagnostics, so the log already
            // explains a failure when the caller reacts to it.
            done(outcome);
        });
}

void ApiCellule::deleteCellule(const QString& id, const QString& egliseLocale, QObject* context,
                               api::Done<core::Accepted> done)
{
    api::deleteCellule(
        id, egliseLocale, context, [done = std::move(done)](const core::Outcome<core::Accepted>& outcome) {
            if (outcome) {
                core::diag(kDebug +
                           QStringLiteral("Cellule signalée comme supprimée avec succès par le serveur."));
            } else {
                const core::Problem& problem = outcome.problem();
                // One line covers both kinds here, since kDeleteTexts words them alike too; the
                // list request tells them apart.
                if (problem.kind == core::ProblemKind::Status || problem.kind == core::ProblemKind::Refused)
                    core::diag(kDebug + QStringLiteral("Erreur retournée par l'API (Suppression): Statut ") +
                               problem.statusText() + QStringLiteral(", Message: ") +
                               deleteRefusalMessage(problem));
                core::diag(kDebug +
                           QStringLiteral("Erreur de connexion/traitement local lors de la suppression: ") +
                           kDeleteTexts.text(problem));
            }
            done(outcome);
        });
}

} // namespace members
