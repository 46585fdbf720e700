#pragma once

#include "core/pages/MeetingApi.h"

namespace committee {

using core::pages::attachmentName;
using core::pages::filterReunionsByDate;
using core::pages::Reunion;
using core::pages::reunionDay;
using core::pages::ReunionEndpoints;

// The local church's meeting endpoints, at the backend root.
const ReunionEndpoints& localChurchReunions();

namespace reunions = core::pages::reunions;

} // namespace committee
