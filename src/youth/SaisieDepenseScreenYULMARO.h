#pragma once

#include "shared/expenses/ExpenseEntryPage.h"

namespace youth {

// Records one expense of the youth organisation.
class SaisieDepenseScreenYULMARO : public shared::ExpenseEntryPage {
    Q_OBJECT
public:
    explicit SaisieDepenseScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
