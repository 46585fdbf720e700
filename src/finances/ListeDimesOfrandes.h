#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class ListeDimesOfrandes : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeDimesOfrandes(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Dîmes et Offrandes"), parent)
    {
        setObjectName(QStringLiteral("ListeDimesOfrandes"));
    }
};

} // namespace finances
