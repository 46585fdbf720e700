#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class BilanGeneralTabbedScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit BilanGeneralTabbedScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Bilan Général"), parent)
    {
        setObjectName(QStringLiteral("BilanGeneralTabbedScreen"));
    }
};

} // namespace finances
