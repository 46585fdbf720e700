#pragma once

#include "core/backend/Outcome.h"

#include <QString>

namespace core {

// An entry of FailureTexts that says the same words whatever the problem of its kind.
inline FailureTexts::Text fixedWords(const QString& words)
{
    return [words](const Problem&) { return words; };
}

// The texts of a page that says `words` for every failure but a refusal, told in its own words
// (`words` when it said none).
inline FailureTexts wordsUnlessRefused(const QString& words)
{
    return {.general = words, .messageForm = MessageForm::TextOnly, .otherwise = fixedWords(words)};
}

} // namespace core
