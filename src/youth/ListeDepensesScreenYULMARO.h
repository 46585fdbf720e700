#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth expenses; the page arrives with the youth administration.
class ListeDepensesScreenYULMARO : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeDepensesScreenYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Dépenses"), parent)
    {
        setObjectName(QStringLiteral("ListeDepensesScreenYULMARO"));
    }
};

} // namespace youth
