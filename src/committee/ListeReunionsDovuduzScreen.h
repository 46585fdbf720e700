#pragma once

#include "committee/ReunionApi.h"

#include "shared/meetings/MeetingListPage.h"

namespace committee {

// The local church's meetings, with the local entry form in the add dialog.
class ListeReunionsDovuduzScreen : public shared::MeetingListPage {
    Q_OBJECT
public:
    explicit ListeReunionsDovuduzScreen(QWidget* parent = nullptr);

protected:
    shared::MeetingCard* makeCard(const Reunion& reunion, shared::MeetingCard::DeleteCallback onDelete,
                                  shared::MeetingCard::EditCallback onEdit) const override;
    QWidget* makeEntryForm(std::function<void()> onSaved) const override;
};

} // namespace committee
