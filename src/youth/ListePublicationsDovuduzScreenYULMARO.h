#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth announcements; the page arrives with the youth administration.
class ListePublicationsDovuduzScreenYULMARO : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListePublicationsDovuduzScreenYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Publications"), parent)
    {
        setObjectName(QStringLiteral("ListePublicationsDovuduzScreenYULMARO"));
    }
};

} // namespace youth
