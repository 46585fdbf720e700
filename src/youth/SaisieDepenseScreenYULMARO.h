#pragma once

#include "core/pages/ExpenseEntryPage.h"

namespace youth {

// Records one expense of the youth organisation.
class SaisieDepenseScreenYULMARO : public core::pages::ExpenseEntryPage {
    Q_OBJECT
public:
    explicit SaisieDepenseScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
