#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth bureau's members; the page arrives with the youth administration.
class ListeMembresBureauYULMARO : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeMembresBureauYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Membres du Bureau de Jeunesse"), parent)
    {
        setObjectName(QStringLiteral("ListeMembresBureauYULMARO"));
    }
};

} // namespace youth
