#pragma once

#include <QString>

#include <optional>

namespace youth {

// What the backend said of a save or a delete: whether it was done by the call's own rule, and its
// `message` when it gave one.
struct Verdict {
    bool done = false;
    std::optional<QString> message;
};

} // namespace youth
