#pragma once

#include "core/ui/InterimPage.h"

namespace finances {

class ListeTypeDepenseScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Catégories de Dépenses"), parent)
    {
        setObjectName(QStringLiteral("ListeTypeDepenseScreen"));
    }
};

} // namespace finances
