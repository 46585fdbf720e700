#pragma once

#include "shared/expenses/ExpenseCategoryListPage.h"

namespace finances {

// The local church's expense categories.
class ListeTypeDepenseScreen : public shared::ExpenseCategoryListPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreen(QWidget* parent = nullptr);
};

} // namespace finances
