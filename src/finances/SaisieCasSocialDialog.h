/*
 * Adapts the shared social case dialog to the local church by fixing its object name, save path,
 * button text and font.
 */
#pragma once

#include "finances/DepenseKit.h"

#include "core/ui/Theme.h"
#include "shared/socialcases/SocialCaseEntryDialog.h"

namespace finances {

// Records one social case of the local church.
class SaisieCasSocialDialog : public shared::SocialCaseEntryDialog {
    Q_OBJECT
public:
    // The callback is taken by value and moved into the base, so no copy remains here.
    explicit SaisieCasSocialDialog(std::function<void()> onSuccess, QWidget* parent = nullptr)
        : shared::SocialCaseEntryDialog(QStringLiteral("SaisieCasSocialDialog"),
                                        QStringLiteral("saisie_cas_social.php"), QStringLiteral("Quitter"),
                                        core::theme::kPoppins, std::move(onSuccess), parent)
    {
    }
};

} // namespace finances
