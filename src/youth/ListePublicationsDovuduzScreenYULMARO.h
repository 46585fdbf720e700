#pragma once

#include "core/pages/AnnouncementListPage.h"

namespace youth {

// The youth organisation's announcements below YULMARO/, their chips dated to the minute.
class ListePublicationsDovuduzScreenYULMARO : public core::pages::AnnouncementListPage {
    Q_OBJECT
public:
    explicit ListePublicationsDovuduzScreenYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
