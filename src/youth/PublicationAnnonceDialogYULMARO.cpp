/*
 * Configures the shared announcement dialog with the youth endpoints, a cancel text and a centred
 * heading.
 */
#include "youth/PublicationAnnonceDialogYULMARO.h"

#include "youth/PublicationApiYULMARO.h"

namespace youth {

namespace {

shared::AnnouncementDialogSetup youthPublicationDialog()
{
    shared::AnnouncementDialogSetup setup;
    setup.endpoints = youthPublications();
    setup.cancelText = QStringLiteral("Annuler");
    setup.centredHeading = true;
    return setup;
}

} // namespace

PublicationAnnonceDialogYULMARO::PublicationAnnonceDialogYULMARO(QWidget* parent)
    : shared::AnnouncementDialog(youthPublicationDialog(), parent)
{
    // Set in the body, so it replaces any name the base constructor gave.
    setObjectName(QStringLiteral("PublicationAnnonceDialogYULMARO"));
}

} // namespace youth
