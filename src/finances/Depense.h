#pragma once

#include "core/pages/Expense.h"

namespace finances {

using core::pages::Depense;
using core::pages::depenseCardDate;

} // namespace finances
