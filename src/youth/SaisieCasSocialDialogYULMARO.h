#pragma once

#include "core/pages/SocialCaseEntryDialog.h"
#include "core/ui/Theme.h"

namespace youth {

// Records one social case of the youth organisation.
class SaisieCasSocialDialogYULMARO : public core::pages::SocialCaseEntryDialog {
    Q_OBJECT
public:
    explicit SaisieCasSocialDialogYULMARO(std::function<void()> onSuccess, QWidget* parent = nullptr)
        : core::pages::SocialCaseEntryDialog(QStringLiteral("SaisieCasSocialDialogYULMARO"),
                                             QStringLiteral("YULMARO/saisie_cas_socialYULMARO.php"),
                                             QStringLiteral("Annuler"), core::theme::kMontserrat,
                                             std::move(onSuccess), parent)
    {
    }
};

} // namespace youth
