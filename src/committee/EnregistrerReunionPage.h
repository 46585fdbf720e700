#pragma once

#include "committee/ReunionApi.h"

#include "shared/meetings/MeetingEntryPage.h"

namespace committee {

// The local church's meeting entry form, sent to the local meeting endpoint, with "Quitter".
class EnregistrerReunionPage : public shared::MeetingEntryPage {
    Q_OBJECT
public:
    explicit EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent = nullptr);
};

} // namespace committee
