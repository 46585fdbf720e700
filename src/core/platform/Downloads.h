#pragma once

#include <QString>

#include <optional>

namespace core {

// The user's Downloads folder, for saving into it: made (with its parents) when it does not exist yet;
// an empty text when the platform offers none.
QString downloadsFolder();

// Tests only: a folder in place of the user's (an empty text: "the platform offers none");
// none restores the platform's answer.
void setDownloadsFolderForTests(const std::optional<QString>& folder);

} // namespace core
