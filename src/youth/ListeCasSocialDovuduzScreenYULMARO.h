#pragma once

#include "core/pages/SocialCaseListPage.h"

namespace youth {

// The youth organisation's social cases.
class ListeCasSocialDovuduzScreenYULMARO : public core::pages::SocialCaseListPage {
    Q_OBJECT
public:
    explicit ListeCasSocialDovuduzScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
