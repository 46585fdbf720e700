#pragma once

#include "finances/CasSocial.h"

#include "core/pages/SocialCaseListPage.h"

namespace finances {

// The local church's social cases.
class ListeCasSocialDovuduzScreen : public core::pages::SocialCaseListPage {
    Q_OBJECT
public:
    explicit ListeCasSocialDovuduzScreen(QWidget* parent = nullptr);
};

} // namespace finances
