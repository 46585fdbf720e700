/*
 * Reads the session's church afresh at each call; without a session store it is missing.
 */
#include "core/session/ChurchName.h"

#include "core/AppContext.h"
#include "core/session/SessionStore.h"

namespace core {

SessionChurch SessionChurch::current()
{
    const SessionStore* session = app().session;
    return fromSession(session ? session->value(SessionStore::kNomEglise) : std::nullopt);
}

} // namespace core
