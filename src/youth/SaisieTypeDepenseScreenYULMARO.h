#pragma once

#include "shared/expenses/ExpenseCategoryEntryPage.h"

namespace youth {

// Adds one of the youth organisation's expense categories.
class SaisieTypeDepenseScreenYULMARO : public shared::ExpenseCategoryEntryPage {
    Q_OBJECT
public:
    explicit SaisieTypeDepenseScreenYULMARO(QWidget* parent = nullptr);

protected:
    QString failureText(const core::Problem& problem) const override;
};

} // namespace youth
