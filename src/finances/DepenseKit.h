#pragma once

// The expense, category, social-case and balance pages' small pieces live with the page bodies the
// youth pages share; the finance pages keep calling them by their family names.

#include "shared/PageKit.h"

namespace finances {

using shared::TextAreaField;

} // namespace finances
