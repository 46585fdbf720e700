#pragma once

#include "core/pages/ExpenseListPage.h"

namespace youth {

// The youth organisation's expenses.
class ListeDepensesScreenYULMARO : public core::pages::ExpenseListPage {
    Q_OBJECT
public:
    explicit ListeDepensesScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
