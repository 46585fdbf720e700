#include "youth/PublicationAnnonceDialogYULMARO.h"

#include "youth/PublicationApiYULMARO.h"

namespace youth {

namespace {

core::pages::AnnouncementDialogSetup youthPublicationDialog()
{
    core::pages::AnnouncementDialogSetup setup;
    setup.endpoints = youthPublications();
    setup.cancelText = QStringLiteral("Annuler");
    return setup;
}

} // namespace

PublicationAnnonceDialogYULMARO::PublicationAnnonceDialogYULMARO(QWidget* parent)
    : core::pages::AnnouncementDialog(youthPublicationDialog(), parent)
{
    setObjectName(QStringLiteral("PublicationAnnonceDialogYULMARO"));
}

} // namespace youth
