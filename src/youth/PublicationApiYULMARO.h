#pragma once

#include "shared/announcements/AnnouncementApi.h"

namespace youth {

// The youth organisation's announcement endpoints, below YULMARO/.
const shared::PublicationEndpoints& youthPublications();

} // namespace youth
