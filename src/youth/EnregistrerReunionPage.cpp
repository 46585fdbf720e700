#include "youth/EnregistrerReunionPage.h"

#include "youth/ReunionApiYULMARO.h"

namespace youth {

namespace {

shared::MeetingEntrySetup youthReunionEntry()
{
    shared::MeetingEntrySetup setup;
    setup.endpoints = youthReunions();
    setup.family = shared::Family::Youth;
    setup.errorColor = QColor(0xFFF44336);
    setup.successColor = QColor(0xFF4CAF50);
    return setup;
}

} // namespace

EnregistrerReunionPage::EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent)
    : shared::MeetingEntryPage(youthReunionEntry(), std::move(onSaved), parent)
{
}

} // namespace youth
