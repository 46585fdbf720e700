#include "committee/PublicationCard.h"

namespace committee {

namespace {

core::pages::AnnouncementCardSetup localPublicationCard()
{
    core::pages::AnnouncementCardSetup setup;
    setup.endpoints = localChurchPublications();
    return setup;
}

} // namespace

PublicationCard::PublicationCard(const Publication& publication, std::function<void()> onDeleted,
                                 QWidget* parent)
    : core::pages::AnnouncementCard(publication, localPublicationCard(), std::move(onDeleted), parent)
{
}

} // namespace committee
