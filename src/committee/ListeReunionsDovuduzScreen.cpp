/*
 * Fits the shared meeting list page to the local church by giving it that church's endpoints, its
 * card type and its entry form. The rest of the page's behaviour comes from the base class, which
 * gets its widgets through the two overrides below.
 */
#include "committee/ListeReunionsDovuduzScreen.h"

#include "committee/EnregistrerReunionPage.h"
#include "committee/ReunionCard.h"

namespace committee {

ListeReunionsDovuduzScreen::ListeReunionsDovuduzScreen(QWidget* parent)
    : shared::MeetingListPage({.endpoints = localChurchReunions()}, parent)
{
    setObjectName(QStringLiteral("ListeReunionsDovuduzScreen"));
}

shared::MeetingCard* ListeReunionsDovuduzScreen::makeCard(const Reunion& reunion,
                                                          ReunionCard::DeleteCallback onDelete,
                                                          ReunionCard::EditCallback) const
{
    // The edit callback is left unnamed and dropped, so a card made here can only pass on a
    // deletion.
    return new ReunionCard(reunion, std::move(onDelete));
}

QWidget* ListeReunionsDovuduzScreen::makeEntryForm(std::function<void()> onSaved) const
{
    return new EnregistrerReunionPage(std::move(onSaved));
}

} // namespace committee
