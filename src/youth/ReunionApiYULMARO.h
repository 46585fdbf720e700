#pragma once

#include "core/pages/MeetingApi.h"

namespace youth {

// The youth organisation's meeting endpoints and attachment folder, below YULMARO/.
const core::pages::ReunionEndpoints& youthReunions();

} // namespace youth
