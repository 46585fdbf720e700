#pragma once

#include "core/pages/SocialCaseReport.h"

namespace finances {

using core::pages::buildCasSocialReport;
using core::pages::casSocialFiltersLine;
using core::pages::CasSocialReportFilters;

} // namespace finances
