#pragma once

#include "ui/InterimPage.h"

namespace members {

class ListeVisiteursDovuduzScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeVisiteursDovuduzScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Visiteurs"), parent)
    {
        setObjectName(QStringLiteral("ListeVisiteursDovuduzScreen"));
    }
};

} // namespace members
