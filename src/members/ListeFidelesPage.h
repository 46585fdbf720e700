#pragma once

#include "ui/InterimPage.h"

namespace members {

class ListeFidelesPage : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeFidelesPage(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Fidèles"), parent)
    {
        setObjectName(QStringLiteral("ListeFidelesPage"));
    }
};

} // namespace members
