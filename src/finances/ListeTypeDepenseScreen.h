#pragma once

#include "core/pages/ExpenseCategoryListPage.h"

namespace finances {

// The local church's expense categories.
class ListeTypeDepenseScreen : public core::pages::ExpenseCategoryListPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreen(QWidget* parent = nullptr);
};

} // namespace finances
