#pragma once

#include "core/pages/ExpenseEntryPage.h"

namespace finances {

// Records one expense of the local church.
class SaisieDepenseScreen : public core::pages::ExpenseEntryPage {
    Q_OBJECT
public:
    explicit SaisieDepenseScreen(QWidget* parent = nullptr);
};

} // namespace finances
