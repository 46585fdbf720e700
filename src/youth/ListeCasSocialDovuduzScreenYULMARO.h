/*
 * A social case list page that fixes its paths and id key through the base and supplies its own
 * dialog.
 */
#pragma once

#include "shared/socialcases/SocialCaseListPage.h"

namespace youth {

// The youth organisation's social cases.
class ListeCasSocialDovuduzScreenYULMARO : public shared::SocialCaseListPage {
    Q_OBJECT
public:
    explicit ListeCasSocialDovuduzScreenYULMARO(QWidget* parent = nullptr);

protected:
    QWidget* makeEntryDialog(std::function<void()> onSuccess) const override;
};

} // namespace youth
