#include "committee/PublicationCard.h"

namespace committee {

namespace {

shared::AnnouncementCardSetup localPublicationCard()
{
    shared::AnnouncementCardSetup setup;
    setup.endpoints = localChurchPublications();
    return setup;
}

} // namespace

PublicationCard::PublicationCard(const Publication& publication, std::function<void()> onDeleted,
                                 QWidget* parent)
    : shared::AnnouncementCard(publication, localPublicationCard(), std::move(onDeleted), parent)
{
}

} // namespace committee
