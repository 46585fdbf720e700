#pragma once

#include "finances/Depense.h"

#include "core/pages/ExpenseReport.h"

namespace finances {

using core::pages::buildDepenseReport;
using core::pages::depensePeriodLine;
using core::pages::printDepenseReport;

} // namespace finances
