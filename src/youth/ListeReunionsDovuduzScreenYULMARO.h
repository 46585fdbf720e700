#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth meetings; the page arrives with the youth administration.
class ListeReunionsDovuduzScreenYULMARO : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeReunionsDovuduzScreenYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Réunions"), parent)
    {
        setObjectName(QStringLiteral("ListeReunionsDovuduzScreenYULMARO"));
    }
};

} // namespace youth
