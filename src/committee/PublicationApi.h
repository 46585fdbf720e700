#pragma once

#include "shared/announcements/AnnouncementApi.h"

namespace committee {

using shared::Publication;
using shared::publicationDateText;
using shared::PublicationEndpoints;
using shared::publicationId;
using shared::publicationPreview;

// The local church's announcement endpoints, at the backend root.
const PublicationEndpoints& localChurchPublications();

namespace publications = shared::publications;

} // namespace committee
