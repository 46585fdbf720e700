/*
 * Passes the publication, the local endpoints and the deletion callback to the shared card, and
 * adds no behaviour itself.
 */
#include "committee/PublicationCard.h"

namespace committee {

PublicationCard::PublicationCard(const Publication& publication, std::function<void()> onDeleted,
                                 QWidget* parent)
    : shared::AnnouncementCard(publication, {.endpoints = localChurchPublications()}, std::move(onDeleted),
                               parent)
{
}

} // namespace committee
