#pragma once

#include "finances/Depense.h"

#include "core/pages/ExpenseListPage.h"

namespace finances {

// The local church's expenses.
class ListeDepensesScreen : public core::pages::ExpenseListPage {
    Q_OBJECT
public:
    explicit ListeDepensesScreen(QWidget* parent = nullptr);
};

} // namespace finances
