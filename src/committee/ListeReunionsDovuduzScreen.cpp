#include "committee/ListeReunionsDovuduzScreen.h"

#include "committee/EnregistrerReunionPage.h"
#include "committee/ReunionCard.h"

namespace committee {

namespace {

shared::MeetingListSetup localReunionList()
{
    shared::MeetingListSetup setup;
    setup.endpoints = localChurchReunions();
    setup.card = [](const Reunion& reunion, ReunionCard::DeleteCallback onDelete, ReunionCard::EditCallback) {
        return new ReunionCard(reunion, std::move(onDelete));
    };
    setup.entryForm = [](std::function<void()> onSaved) {
        return new EnregistrerReunionPage(std::move(onSaved));
    };
    return setup;
}

} // namespace

ListeReunionsDovuduzScreen::ListeReunionsDovuduzScreen(QWidget* parent)
    : shared::MeetingListPage(localReunionList(), parent)
{
    setObjectName(QStringLiteral("ListeReunionsDovuduzScreen"));
}

} // namespace committee
