#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth expense categories; the page arrives with the youth administration.
class ListeTypeDepenseScreenYULMARO : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeTypeDepenseScreenYULMARO(QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Catégories de Dépenses"), parent)
    {
        setObjectName(QStringLiteral("ListeTypeDepenseScreenYULMARO"));
    }
};

} // namespace youth
