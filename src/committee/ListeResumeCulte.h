#pragma once

#include "core/ui/InterimPage.h"

namespace committee {

class ListeResumeCulte : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeResumeCulte(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Résumés des Cultes"), parent)
    {
        setObjectName(QStringLiteral("ListeResumeCulte"));
    }
};

} // namespace committee
