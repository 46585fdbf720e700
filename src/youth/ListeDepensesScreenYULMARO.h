/*
 * Declares an expense list page that differs from its shared base by constructor settings and
 * entry form.
 */
#pragma once

#include "shared/expenses/ExpenseListPage.h"

namespace youth {

// The youth organisation's expenses.
class ListeDepensesScreenYULMARO : public shared::ExpenseListPage {
    Q_OBJECT
public:
    explicit ListeDepensesScreenYULMARO(QWidget* parent = nullptr);

protected:
    QWidget* makeEntryForm() const override;
};

} // namespace youth
