#pragma once

#include "shared/board/BoardMemberForm.h"

namespace youth {

// Adds a member to the session church's youth bureau: name, post and an optional photo; a kept
// member is confirmed in a dialog whose "OK" closes the form.
class NouveauMembreBureauYULMARO : public shared::BoardMemberEntryForm {
    Q_OBJECT
public:
    explicit NouveauMembreBureauYULMARO(QWidget* parent = nullptr);
};

} // namespace youth
