#pragma once

#include "ui/InterimShell.h"

namespace accounts {

// The local church's shell; its side menu and pages arrive with the accounts pages.
class DashboardScreen : public core::ui::InterimShell {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr)
        : core::ui::InterimShell(QStringLiteral("Espace de l'Église Locale"), parent)
    {
        setObjectName(QStringLiteral("DashboardScreen"));
    }
};

} // namespace accounts
