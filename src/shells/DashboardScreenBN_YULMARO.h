#pragma once

#include "core/ui/InterimShell.h"

namespace shells {

// The youth organisation's national-bureau shell; its pages arrive with the national lists.
class DashboardScreenBN_YULMARO : public core::ui::InterimShell {
    Q_OBJECT
public:
    explicit DashboardScreenBN_YULMARO(QWidget* parent = nullptr)
        : core::ui::InterimShell(QStringLiteral("Bureau National Yulmaro"), parent)
    {
        setObjectName(QStringLiteral("DashboardScreenBN_YULMARO"));
    }
};

} // namespace shells
