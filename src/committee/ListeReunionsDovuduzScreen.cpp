#include "committee/ListeReunionsDovuduzScreen.h"

#include "committee/EnregistrerReunionPage.h"
#include "committee/ReunionCard.h"

namespace committee {

namespace {

core::pages::MeetingListSetup localReunionList()
{
    core::pages::MeetingListSetup setup;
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
    : core::pages::MeetingListPage(localReunionList(), parent)
{
    setObjectName(QStringLiteral("ListeReunionsDovuduzScreen"));
}

} // namespace committee
