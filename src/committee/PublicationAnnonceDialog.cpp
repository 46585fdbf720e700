/*
 * Opens the shared announcement dialog on the local church's endpoints; a helper fills the setup
 * because the base class needs it complete at construction.
 */
#include "committee/PublicationAnnonceDialog.h"

#include "committee/PublicationApi.h"

namespace committee {

namespace {

shared::AnnouncementDialogSetup localPublicationDialog()
{
    shared::AnnouncementDialogSetup setup;
    setup.endpoints = localChurchPublications();
    return setup;
}

} // namespace

PublicationAnnonceDialog::PublicationAnnonceDialog(QWidget* parent)
    : shared::AnnouncementDialog(localPublicationDialog(), parent)
{
    setObjectName(QStringLiteral("PublicationAnnonceDialog"));
}

} // namespace committee
