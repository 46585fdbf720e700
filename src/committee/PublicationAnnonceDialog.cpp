#include "committee/PublicationAnnonceDialog.h"

#include "committee/PublicationApi.h"

namespace committee {

namespace {

core::pages::AnnouncementDialogSetup localPublicationDialog()
{
    core::pages::AnnouncementDialogSetup setup;
    setup.endpoints = localChurchPublications();
    return setup;
}

} // namespace

PublicationAnnonceDialog::PublicationAnnonceDialog(QWidget* parent)
    : core::pages::AnnouncementDialog(localPublicationDialog(), parent)
{
    setObjectName(QStringLiteral("PublicationAnnonceDialog"));
}

} // namespace committee
