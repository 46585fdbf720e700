#pragma once

#include "core/ui/InterimShell.h"

namespace shells {

// The youth organisation's shell; its pages arrive with the youth register.
class DashboardScreenYULMARO : public core::ui::InterimShell {
    Q_OBJECT
public:
    explicit DashboardScreenYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimShell(QStringLiteral("Espace Yulmaro"), parent)
    {
        setObjectName(QStringLiteral("DashboardScreenYULMARO"));
    }
};

} // namespace shells
