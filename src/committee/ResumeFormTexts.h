#pragma once

#include "core/backend/Outcome.h"

#include <QString>

namespace committee {

// The words of a failed save of a summary form (a new one, a change): a refusal after
// `refusalLeadIn` in its own words ("Réponse API inattendue." when it said none), a status after
// `statusLead`, a line at fault in one sentence, and anything else after `unexpectedLead`.
core::FailureTexts resumeSaveFailureTexts(const QString& refusalLeadIn, const QString& statusLead,
                                          const QString& unexpectedLead);

} // namespace committee
