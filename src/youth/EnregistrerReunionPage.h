#pragma once

#include "shared/meetings/MeetingEntryPage.h"

namespace youth {

// The youth organisation's meeting entry form: sent below YULMARO/, saved from its one button, the
// number of participants checked as a whole number.
class EnregistrerReunionPage : public shared::MeetingEntryPage {
    Q_OBJECT
public:
    explicit EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent = nullptr);
};

} // namespace youth
