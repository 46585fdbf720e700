#pragma once

#include "core/backend/Outcome.h"
#include "core/backend/ReplyReader.h"

#include <QString>

#include <optional>

namespace finances {

// The income lists read a refusal's `message` as text: a refusal whose message is something else
// becomes the Shape problem that says why. Any other outcome passes through unchanged.
template <typename T> core::Outcome<T> withTextRefusal(const core::Outcome<T>& outcome)
{
    if (outcome || outcome.problem().kind != core::ProblemKind::Refused)
        return outcome;
    const core::Outcome<std::optional<QString>> message =
        core::readText(outcome.problem().answer, QStringLiteral("message"));
    if (message)
        return outcome;
    core::Problem unreadable = outcome.problem();
    unreadable.kind = core::ProblemKind::Shape;
    unreadable.description = message.problem().description;
    return unreadable;
}

// The `message` of a refusal withTextRefusal let through; none when the answer gave none.
inline std::optional<QString> refusalMessage(const core::Problem& problem)
{
    const core::Outcome<std::optional<QString>> message =
        core::readText(problem.answer, QStringLiteral("message"));
    return message ? message.value() : std::nullopt;
}

} // namespace finances
