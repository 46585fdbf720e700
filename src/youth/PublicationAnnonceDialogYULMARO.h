#pragma once

#include "core/pages/AnnouncementDialog.h"

namespace youth {

// The youth organisation's announcement dialog: published below YULMARO/, left with "Annuler".
class PublicationAnnonceDialogYULMARO : public core::pages::AnnouncementDialog {
    Q_OBJECT
public:
    explicit PublicationAnnonceDialogYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
