#pragma once

#include <QString>

#include <optional>

namespace members {

// Checks of the member forms' fields.
class FormValidators {
public:
    // None when the phone number is valid; otherwise the message shown under the field. An
    // optional "+" first, then at least eight digits, blanks or hyphens; tested as typed.
    static std::optional<QString> validatePhone(const std::optional<QString>& value);
};

} // namespace members
