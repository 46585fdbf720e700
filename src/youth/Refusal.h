#pragma once

#include "core/backend/Json.h"
#include "core/backend/Outcome.h"

#include <QString>

#include <optional>

namespace youth {

// The `message` of the answer a refused call kept, in its text form; none when it gave none.
inline std::optional<QString> refusalMessage(const core::Problem& problem)
{
    return core::textForm(problem.answer.value(QStringLiteral("message")));
}

} // namespace youth
