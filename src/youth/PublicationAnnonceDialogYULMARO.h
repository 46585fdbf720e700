#pragma once

#include "shared/announcements/AnnouncementDialog.h"

namespace youth {

// The youth organisation's announcement dialog: published below YULMARO/, left with "Annuler".
class PublicationAnnonceDialogYULMARO : public shared::AnnouncementDialog {
    Q_OBJECT
public:
    explicit PublicationAnnonceDialogYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
