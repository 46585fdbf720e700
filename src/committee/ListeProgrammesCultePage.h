#pragma once

#include "core/ui/InterimPage.h"

namespace committee {

class ListeProgrammesCultePage : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeProgrammesCultePage(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Programmes de Culte"), parent)
    {
        setObjectName(QStringLiteral("ListeProgrammesCultePage"));
    }
};

} // namespace committee
