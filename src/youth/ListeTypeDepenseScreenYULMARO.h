#pragma once

#include "core/pages/ExpenseCategoryListPage.h"

namespace youth {

// The youth organisation's expense categories.
class ListeTypeDepenseScreenYULMARO : public core::pages::ExpenseCategoryListPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
