/*
 * Binds the shared social case dialog to the youth organisation's endpoint, cancel text and font;
 * the class adds no behaviour of its own.
 */
#pragma once

#include "core/ui/Theme.h"
#include "shared/socialcases/SocialCaseEntryDialog.h"

namespace youth {

// Records one social case of the youth organisation.
class SaisieCasSocialDialogYULMARO : public shared::SocialCaseEntryDialog {
    Q_OBJECT
public:
    // The callback is taken by value and moved on to the base.
    explicit SaisieCasSocialDialogYULMARO(std::function<void()> onSuccess, QWidget* parent = nullptr)
        : shared::SocialCaseEntryDialog(QStringLiteral("SaisieCasSocialDialogYULMARO"),
                                        QStringLiteral("YULMARO/saisie_cas_socialYULMARO.php"),
                                        QStringLiteral("Annuler"), core::theme::kMontserrat,
                                        std::move(onSuccess), parent)
    {
    }
};

} // namespace youth
