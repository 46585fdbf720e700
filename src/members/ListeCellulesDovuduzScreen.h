#pragma once

#include "ui/InterimPage.h"

namespace members {

class ListeCellulesDovuduzScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeCellulesDovuduzScreen(const QString& nomEglise, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Cellules"), parent), m_nomEglise(nomEglise)
    {
        setObjectName(QStringLiteral("ListeCellulesDovuduzScreen"));
    }
    QString nomEglise() const { return m_nomEglise; }

private:
    QString m_nomEglise;
};

} // namespace members
