/*
 * Declares a page that fits the shared social case list to this module through its settings and
 * its own entry dialog.
 */
#pragma once

#include "finances/CasSocial.h"

#include "shared/socialcases/SocialCaseListPage.h"

namespace finances {

// The local church's social cases.
class ListeCasSocialDovuduzScreen : public shared::SocialCaseListPage {
    Q_OBJECT
public:
    explicit ListeCasSocialDovuduzScreen(QWidget* parent = nullptr);

protected:
    QWidget* makeEntryDialog(std::function<void()> onSuccess) const override;
};

} // namespace finances
