#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth social cases; the page arrives with the youth administration.
class ListeCasSocialDovuduzScreenYULMARO : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeCasSocialDovuduzScreenYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Cas Sociaux"), parent)
    {
        setObjectName(QStringLiteral("ListeCasSocialDovuduzScreenYULMARO"));
    }
};

} // namespace youth
