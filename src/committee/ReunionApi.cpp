/*
 * Keeps one default-built set of meeting endpoints, created on first use.
 */
#include "committee/ReunionApi.h"

namespace committee {

const ReunionEndpoints& localChurchReunions()
{
    static const ReunionEndpoints endpoints;
    return endpoints;
}

} // namespace committee
