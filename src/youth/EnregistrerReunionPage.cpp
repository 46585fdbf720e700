#include "youth/EnregistrerReunionPage.h"
#include "core/ui/Theme.h"

#include "youth/ReunionApiYULMARO.h"

namespace youth {

namespace {

shared::MeetingEntrySetup youthReunionEntry()
{
    shared::MeetingEntrySetup setup;
    setup.endpoints = youthReunions();
    setup.family = shared::Family::Youth;
    setup.errorColor = core::theme::kRedBright;
    setup.successColor = core::theme::kSuccess;
    return setup;
}

} // namespace

EnregistrerReunionPage::EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent)
    : shared::MeetingEntryPage(youthReunionEntry(), std::move(onSaved), parent)
{
}

} // namespace youth
