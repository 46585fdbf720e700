/*
 * Builds the table of failure words for saving a summary form, joining the caller's lead-ins to
 * fixed French sentences.
 */
#include "committee/ResumeFormTexts.h"

#include "core/backend/FailureEntries.h"

namespace committee {

core::FailureTexts resumeSaveFailureTexts(const QString& refusalLeadIn, const QString& statusLead,
                                          const QString& unexpectedLead)
{
    // Both lambdas copy `unexpectedLead`, as they run after this call returns, when a reference
    // could dangle. The error text follows the lead directly, so the lead must bring its own
    // closing space.
    return {
        .general = QStringLiteral("Réponse API inattendue."),
        .refusalLeadIn = refusalLeadIn,
        .messageForm = core::MessageForm::TextOnly,
        .connection = core::fixedWords(
            QStringLiteral("Votre connexion est inactive. Veuillez vérifier votre connexion Internet.")),
        .transport = [unexpectedLead](const core::Problem& p) { return unexpectedLead + p.errorText; },
        .status = core::statusWords(statusLead),
        .otherwise = [unexpectedLead](const core::Problem& p) { return unexpectedLead + p.description; },
        .write = true,
    };
}

} // namespace committee
