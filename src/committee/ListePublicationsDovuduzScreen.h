#pragma once

#include "committee/PublicationApi.h"

#include "shared/announcements/AnnouncementListPage.h"

namespace committee {

// The local church's announcements, published through the local dialog.
class ListePublicationsDovuduzScreen : public shared::AnnouncementListPage {
    Q_OBJECT
public:
    explicit ListePublicationsDovuduzScreen(QWidget* parent = nullptr);
};

} // namespace committee
