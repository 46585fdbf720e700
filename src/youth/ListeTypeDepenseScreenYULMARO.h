#pragma once

#include "shared/expenses/ExpenseCategoryListPage.h"

namespace youth {

// The youth organisation's expense categories.
class ListeTypeDepenseScreenYULMARO : public shared::ExpenseCategoryListPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
