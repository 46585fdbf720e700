#pragma once

#include "ui/InterimShell.h"

namespace youth {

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

} // namespace youth
