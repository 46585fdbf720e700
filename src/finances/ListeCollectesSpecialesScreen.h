#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class ListeCollectesSpecialesScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeCollectesSpecialesScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Collectes Spéciales"), parent)
    {
        setObjectName(QStringLiteral("ListeCollectesSpecialesScreen"));
    }
};

} // namespace finances
