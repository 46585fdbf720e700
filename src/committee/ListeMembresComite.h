#pragma once

#include "core/ui/InterimPage.h"

namespace committee {

class ListeMembresComite : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeMembresComite(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Membres du Comité Dirigeant"), parent)
    {
        setObjectName(QStringLiteral("ListeMembresComite"));
    }
};

} // namespace committee
