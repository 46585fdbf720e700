#pragma once

#include "shared/meetings/MeetingApi.h"

namespace committee {

using shared::attachmentName;
using shared::filterReunionsByDate;
using shared::Reunion;
using shared::reunionDay;
using shared::ReunionEndpoints;

// The local church's meeting endpoints, at the backend root.
const ReunionEndpoints& localChurchReunions();

namespace reunions = shared::reunions;

} // namespace committee
