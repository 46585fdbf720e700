#pragma once

#include "core/platform/PrintNotice.h"

namespace members {

using core::notifyPrintOutcome;
using core::PrintNotices;
using Notify = core::PrintNotify;

} // namespace members
