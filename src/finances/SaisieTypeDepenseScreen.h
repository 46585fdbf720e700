#pragma once

#include "shared/expenses/ExpenseCategoryEntryPage.h"

namespace finances {

// Adds one of the local church's expense categories.
class SaisieTypeDepenseScreen : public shared::ExpenseCategoryEntryPage {
    Q_OBJECT
public:
    explicit SaisieTypeDepenseScreen(QWidget* parent = nullptr);

protected:
    QString failureText(const core::Problem& problem) const override;
};

} // namespace finances
