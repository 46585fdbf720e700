#pragma once

#include "shared/announcements/AnnouncementDialog.h"

namespace committee {

// The local church's announcement dialog: published through the local endpoint, left with "Quitter".
class PublicationAnnonceDialog : public shared::AnnouncementDialog {
    Q_OBJECT
public:
    explicit PublicationAnnonceDialog(QWidget* parent = nullptr);
};

} // namespace committee
