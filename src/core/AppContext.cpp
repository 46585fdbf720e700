/*
 * Holds the one service table, created on first call with null pointers.
 */
#include "core/AppContext.h"

namespace core {

AppContext& app()
{
    static AppContext context;
    return context;
}

} // namespace core
