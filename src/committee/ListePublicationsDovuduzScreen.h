#pragma once

#include "committee/PublicationApi.h"

#include "shared/announcements/AnnouncementListPage.h"

namespace committee {

// The local church's announcements, published through the local dialog.
class ListePublicationsDovuduzScreen : public shared::AnnouncementListPage {
    Q_OBJECT
public:
    explicit ListePublicationsDovuduzScreen(QWidget* parent = nullptr);

protected:
    shared::AnnouncementCard* makeCard(const Publication& publication,
                                       std::function<void()> onDeleted) const override;
    QWidget* makeDialog() const override;
};

} // namespace committee
