#pragma once

#include "core/ui/InterimShell.h"

namespace shells {

// The association's national-bureau shell; its pages arrive with the national lists.
class DashboardScreenBN : public core::ui::InterimShell {
    Q_OBJECT
public:
    explicit DashboardScreenBN(QWidget* parent = nullptr)
        : core::ui::InterimShell(QStringLiteral("Bureau National Ulmaro"), parent)
    {
        setObjectName(QStringLiteral("DashboardScreenBN"));
    }
};

} // namespace shells
