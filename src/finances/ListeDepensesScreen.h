/*
 * Declares the expense list that adds only its own construction and entry form to the shared page.
 */
#pragma once

#include "finances/Depense.h"

#include "shared/expenses/ExpenseListPage.h"

namespace finances {

// The local church's expenses.
class ListeDepensesScreen : public shared::ExpenseListPage {
    Q_OBJECT
public:
    explicit ListeDepensesScreen(QWidget* parent = nullptr);

protected:
    QWidget* makeEntryForm() const override;
};

} // namespace finances
