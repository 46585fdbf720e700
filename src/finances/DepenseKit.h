#pragma once

// The expense, category, social-case and balance pages' small pieces live with the page bodies the
// youth pages share; the finance pages keep calling them by their family names.

#include "core/pages/PageKit.h"

namespace finances {

using core::pages::redDeleteActions;
using core::pages::replyMessage;
using core::pages::sessionChurch;
using core::pages::showPlainSnackBar;
using core::pages::showRoundedSnackBar;
using core::pages::TextAreaField;

} // namespace finances
