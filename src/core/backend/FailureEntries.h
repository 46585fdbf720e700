#pragma once

#include "core/backend/Outcome.h"

#include <QString>

namespace core {

// An entry of FailureTexts that says the same words whatever the problem of its kind.
inline FailureTexts::Text fixedWords(const QString& words)
{
    return [words](const Problem&) { return words; };
}

// An entry of FailureTexts for a status the server answered: `lead`, the status code, then `tail`
// ("Erreur serveur: " 500 ".").
inline FailureTexts::Text statusWords(const QString& lead, const QString& tail = QString())
{
    return [lead, tail](const Problem& problem) { return lead + problem.statusText() + tail; };
}

// As statusWords, followed by the body of the answer as it came, after `beforeBody`
// ("Erreur serveur: " 500 ". Réponse: " <body>).
inline FailureTexts::Text statusWordsWithBody(const QString& lead, const QString& beforeBody)
{
    return [lead, beforeBody](const Problem& problem) {
        return lead + problem.statusText() + beforeBody + problem.body;
    };
}

// The texts of a page that says `words` for every failure but a refusal, told in its own words
// (`words` when it said none).
inline FailureTexts wordsUnlessRefused(const QString& words)
{
    return {.general = words, .messageForm = MessageForm::TextOnly, .otherwise = fixedWords(words)};
}

} // namespace core
