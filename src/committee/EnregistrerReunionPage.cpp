#include "committee/EnregistrerReunionPage.h"

namespace committee {

namespace {

core::pages::MeetingEntrySetup localReunionEntry()
{
    core::pages::MeetingEntrySetup setup;
    setup.endpoints = localChurchReunions();
    return setup;
}

} // namespace

EnregistrerReunionPage::EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent)
    : core::pages::MeetingEntryPage(localReunionEntry(), std::move(onSaved), parent)
{
}

} // namespace committee
