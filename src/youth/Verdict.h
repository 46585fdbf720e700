#pragma once

#include <QString>

#include <optional>

namespace youth {

// What the backend said of a save or a delete it did (by the call's own rule): its `message` when it
// gave one. A refusal is never a Verdict: it is a Refused problem, whose words core::refusalWords reads.
struct Verdict {
    std::optional<QString> message;
};

} // namespace youth
