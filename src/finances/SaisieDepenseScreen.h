#pragma once

#include "shared/expenses/ExpenseEntryPage.h"

namespace finances {

// Records one expense of the local church.
class SaisieDepenseScreen : public shared::ExpenseEntryPage {
    Q_OBJECT
public:
    explicit SaisieDepenseScreen(QWidget* parent = nullptr);
};

} // namespace finances
