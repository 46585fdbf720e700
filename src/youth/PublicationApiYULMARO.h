#pragma once

#include "core/pages/AnnouncementApi.h"

namespace youth {

// The youth organisation's announcement endpoints, below YULMARO/.
const core::pages::PublicationEndpoints& youthPublications();

} // namespace youth
