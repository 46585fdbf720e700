#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The attendance sheets; the page arrives with the dues and activities.
class ListeFichesPresenceScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeFichesPresenceScreen(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Fiches de Présence"), parent)
    {
        setObjectName(QStringLiteral("ListeFichesPresenceScreen"));
    }
};

} // namespace youth
