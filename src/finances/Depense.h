#pragma once

#include "shared/expenses/Expense.h"

namespace finances {

using shared::Depense;
using shared::depenseCardDate;

} // namespace finances
