/*
 * Fits the shared announcement list page to the local church's publications. The constructor hands
 * the base class the endpoints, and the two overrides act as factories for its cards and its
 * publishing dialog, neither of which is given a parent here.
 */
#include "committee/ListePublicationsDovuduzScreen.h"

#include "committee/PublicationAnnonceDialog.h"
#include "committee/PublicationCard.h"

namespace committee {

ListePublicationsDovuduzScreen::ListePublicationsDovuduzScreen(QWidget* parent)
    : shared::AnnouncementListPage({.endpoints = localChurchPublications()}, parent)
{
    setObjectName(QStringLiteral("ListePublicationsDovuduzScreen"));
}

shared::AnnouncementCard* ListePublicationsDovuduzScreen::makeCard(const Publication& publication,
                                                                   std::function<void()> onDeleted) const
{
    return new PublicationCard(publication, std::move(onDeleted));
}

QWidget* ListePublicationsDovuduzScreen::makeDialog() const
{
    return new PublicationAnnonceDialog;
}

} // namespace committee
