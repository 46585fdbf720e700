#pragma once

#include "shared/socialcases/SocialCaseReport.h"

namespace finances {

using shared::buildCasSocialReport;
using shared::casSocialFiltersLine;
using shared::CasSocialReportFilters;

} // namespace finances
