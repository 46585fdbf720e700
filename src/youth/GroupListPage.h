#pragma once

#include "core/session/ChurchName.h"

#include "youth/Group.h"

#include "core/ui/LatestRequest.h"
#include "core/ui/LoadView.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace youth {

// "Liste des Groupes": the youth groups of the church the shell names, with their deletion and the
// creation form. Loads for a real church only, and again when the shell names another one.
class GroupListPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupListPage(const core::SessionChurch& church, QWidget* parent = nullptr);

    // The shell's rebuild with the church.
    void setChurch(const core::SessionChurch& church);
    const core::SessionChurch& church() const { return m_church; }

    void fetchGroups();

    // What the page shows, for its tests: "loading", "error", "empty" or "list".
    QString shownView() const;
    const QList<ListedGroup>& groups() const { return m_groups; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

private:
    bool hasChurch() const;
    void _deleteGroup(const QString& id, const QString& name);
    void _openAddGroupForm();
    void refresh();

    core::SessionChurch m_church;
    QList<ListedGroup> m_groups;
    core::ui::LatestRequest m_load;
    bool m_deleting = false;
    std::optional<QString> m_errorMessage;

    QPushButton* m_add = nullptr;
    core::ui::LoadView* m_body = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace youth
