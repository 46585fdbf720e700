/*
 * Binds the shared meeting card to the local church's endpoints.
 */
#include "committee/ReunionCard.h"

namespace committee {

ReunionCard::ReunionCard(const Reunion& reunion, DeleteCallback onDelete, QWidget* parent)
    : shared::MeetingCard(reunion, setup(), std::move(onDelete), {}, parent)
{
}

// Runs before the base class is constructed, so it must stay static.
const shared::MeetingCardSetup& ReunionCard::setup()
{
    static const shared::MeetingCardSetup cardSetup{.endpoints = localChurchReunions()};
    return cardSetup;
}

} // namespace committee
