#pragma once

#include "shared/announcements/AnnouncementListPage.h"

namespace youth {

// The youth organisation's announcements below YULMARO/, their chips dated to the minute.
class ListePublicationsDovuduzScreenYULMARO : public shared::AnnouncementListPage {
    Q_OBJECT
public:
    explicit ListePublicationsDovuduzScreenYULMARO(QWidget* parent = nullptr);

protected:
    shared::AnnouncementCard* makeCard(const shared::Publication& publication,
                                       std::function<void()> onDeleted) const override;
    QWidget* makeDialog() const override;
};

} // namespace youth
