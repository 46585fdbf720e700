#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class ListeCasSocialDovuduzScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeCasSocialDovuduzScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Cas Sociaux"), parent)
    {
        setObjectName(QStringLiteral("ListeCasSocialDovuduzScreen"));
    }
};

} // namespace finances
