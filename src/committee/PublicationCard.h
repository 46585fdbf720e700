#pragma once

#include "committee/PublicationApi.h"

#include "shared/announcements/AnnouncementCard.h"

namespace committee {

// The local church's announcement card: deleted through the local endpoint, dated by its day.
class PublicationCard : public shared::AnnouncementCard {
    Q_OBJECT
public:
    PublicationCard(const Publication& publication, std::function<void()> onDeleted,
                    QWidget* parent = nullptr);
};

} // namespace committee
