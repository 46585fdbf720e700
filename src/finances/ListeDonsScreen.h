#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class ListeDonsScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeDonsScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Dons"), parent)
    {
        setObjectName(QStringLiteral("ListeDonsScreen"));
    }
};

} // namespace finances
