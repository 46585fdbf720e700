#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class ListeDepensesScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeDepensesScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Dépenses"), parent)
    {
        setObjectName(QStringLiteral("ListeDepensesScreen"));
    }
};

} // namespace finances
