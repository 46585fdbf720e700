#pragma once

#include "finances/Depense.h"

#include "shared/expenses/ExpenseReport.h"

namespace finances {

using shared::buildDepenseReport;
using shared::depensePeriodLine;
using shared::printDepenseReport;

} // namespace finances
