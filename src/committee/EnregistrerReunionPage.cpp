/*
 * Opens the shared meeting entry page on the local church's endpoints; the other settings keep the
 * defaults of MeetingEntrySetup.
 */
#include "committee/EnregistrerReunionPage.h"

namespace committee {

namespace {

shared::MeetingEntrySetup localReunionEntry()
{
    shared::MeetingEntrySetup setup;
    setup.endpoints = localChurchReunions();
    return setup;
}

} // namespace

EnregistrerReunionPage::EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent)
    : shared::MeetingEntryPage(localReunionEntry(), std::move(onSaved), parent)
{
}

} // namespace committee
