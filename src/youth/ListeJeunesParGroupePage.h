#pragma once

#include "core/session/ChurchName.h"

#include "youth/YouthGroup.h"

#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace youth {

// "Jeunes par Groupe": every group of the church with its youths; a youth is taken out of its group
// after a confirmation, and "Affecter un Jeune" opens the assignment page.
class ListeJeunesParGroupePage : public QWidget {
    Q_OBJECT
public:
    explicit ListeJeunesParGroupePage(const core::SessionChurch& church, QWidget* parent = nullptr);

    // The shell's rebuild with the church.
    void setChurch(const core::SessionChurch& church);
    const core::SessionChurch& church() const { return m_church; }

    void _fetchGroupedYouth();
    void _navigateAndAssignYouth();

    // For the tests: "loading", "error", "empty" or "list".
    QString shownView() const;
    const QList<YouthGroup>& groups() const { return m_groups; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _deleteMemberFromGroup(const GroupMember& member, const QString& groupName);
    void refresh();
    void placeAction();

    core::SessionChurch m_church;
    QList<YouthGroup> m_groups;
    core::ui::LatestRequest m_load;
    bool m_removing = false;
    std::optional<QString> m_errorMessage;

    QPushButton* m_barAction = nullptr;
    QPushButton* m_floatingAction = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace youth
