#pragma once

#include "core/pages/ExpenseCategoryEntryPage.h"

namespace youth {

// Adds one of the youth organisation's expense categories.
class SaisieTypeDepenseScreenYULMARO : public core::pages::ExpenseCategoryEntryPage {
    Q_OBJECT
public:
    explicit SaisieTypeDepenseScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
