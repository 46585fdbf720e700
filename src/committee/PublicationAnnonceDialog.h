#pragma once

#include "core/pages/AnnouncementDialog.h"

namespace committee {

// The local church's announcement dialog: published through the local endpoint, left with "Quitter".
class PublicationAnnonceDialog : public core::pages::AnnouncementDialog {
    Q_OBJECT
public:
    explicit PublicationAnnonceDialog(QWidget* parent = nullptr);
};

} // namespace committee
