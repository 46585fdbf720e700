#pragma once

#include "committee/ReunionApi.h"

#include "shared/meetings/MeetingCard.h"

namespace committee {

// The local church's meeting card: its attachments below the local meeting folder, opened in the
// document viewer page with "Voir le PDF".
class ReunionCard : public shared::MeetingCard {
    Q_OBJECT
public:
    ReunionCard(const Reunion& reunion, DeleteCallback onDelete, QWidget* parent = nullptr);

    static const shared::MeetingCardSetup& setup();
};

} // namespace committee
