#pragma once

#include "shared/meetings/MeetingApi.h"

namespace youth {

// The youth organisation's meeting endpoints and attachment folder, below YULMARO/.
const shared::ReunionEndpoints& youthReunions();

} // namespace youth
