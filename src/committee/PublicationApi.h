#pragma once

#include "core/pages/AnnouncementApi.h"

namespace committee {

using core::pages::Publication;
using core::pages::publicationDateText;
using core::pages::PublicationEndpoints;
using core::pages::publicationId;
using core::pages::publicationPreview;

// The local church's announcement endpoints, at the backend root.
const PublicationEndpoints& localChurchPublications();

namespace publications = core::pages::publications;

} // namespace committee
