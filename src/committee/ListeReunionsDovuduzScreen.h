#pragma once

#include "core/ui/InterimPage.h"

namespace committee {

class ListeReunionsDovuduzScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeReunionsDovuduzScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Réunions"), parent)
    {
        setObjectName(QStringLiteral("ListeReunionsDovuduzScreen"));
    }
};

} // namespace committee
