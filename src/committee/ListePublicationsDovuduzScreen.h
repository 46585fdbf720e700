#pragma once

#include "core/ui/InterimPage.h"

namespace committee {

class ListePublicationsDovuduzScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListePublicationsDovuduzScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Publications"), parent)
    {
        setObjectName(QStringLiteral("ListePublicationsDovuduzScreen"));
    }
};

} // namespace committee
