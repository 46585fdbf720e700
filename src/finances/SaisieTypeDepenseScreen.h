#pragma once

#include "core/pages/ExpenseCategoryEntryPage.h"

namespace finances {

// Adds one of the local church's expense categories.
class SaisieTypeDepenseScreen : public core::pages::ExpenseCategoryEntryPage {
    Q_OBJECT
public:
    explicit SaisieTypeDepenseScreen(QWidget* parent = nullptr);
};

} // namespace finances
