#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The due types; the page arrives with the dues and activities.
class ListeTypesCotisationScreenYULMARODovuduz : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeTypesCotisationScreenYULMARODovuduz(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Types Cotisation"), parent)
    {
        setObjectName(QStringLiteral("ListeTypesCotisationScreenYULMARODovuduz"));
    }
};

} // namespace youth
