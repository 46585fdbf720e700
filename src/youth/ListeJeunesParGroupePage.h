#pragma once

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
    explicit ListeJeunesParGroupePage(const QString& egliseLocale, QWidget* parent = nullptr);

    void setEgliseLocale(const QString& egliseLocale);
    QString egliseLocale() const { return m_egliseLocale; }

    void _fetchGroupedYouth();
    void _navigateAndAssignYouth();

    // For the tests: "loading", "error", "empty" or "list".
    QString shownView() const;
    const QList<YouthGroup>& groups() const { return m_groups; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool validChurch(const QString& name) const;
    void _deleteMemberFromGroup(const GroupMember& member, const QString& groupName);
    void refresh();
    void placeAction();

    QString m_egliseLocale;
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
