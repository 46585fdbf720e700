/*
 * Hands out one default-built endpoint set, created on first use.
 */
#include "committee/PublicationApi.h"

namespace committee {

const PublicationEndpoints& localChurchPublications()
{
    static const PublicationEndpoints endpoints;
    return endpoints;
}

} // namespace committee
