#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth programmes; the page arrives with the dues and activities.
class ListeProgrammesPage : public core::ui::InterimPage {
    Q_OBJECT
public:
    // `role`: the fixed text "admin" the shell gives.
    explicit ListeProgrammesPage(const QString& role, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Programmes"), parent), m_role(role)
    {
        setObjectName(QStringLiteral("ListeProgrammesPage"));
    }
    QString role() const { return m_role; }

private:
    QString m_role;
};

} // namespace youth
