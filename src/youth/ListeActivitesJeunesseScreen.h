#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth activities; the page arrives with the dues and activities.
class ListeActivitesJeunesseScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    // `role`: the fixed text "admin" the shell gives.
    explicit ListeActivitesJeunesseScreen(const QString& role, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Activités"), parent), m_role(role)
    {
        setObjectName(QStringLiteral("ListeActivitesJeunesseScreen"));
    }
    QString role() const { return m_role; }

private:
    QString m_role;
};

} // namespace youth
