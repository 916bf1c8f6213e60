/*
 * Keeps one pointer to the registered host without owning or deleting it.
 */
#include "base/LogHost.h"

#include "base/Failure.h"

namespace ferrovane {

namespace {
LogHost* g_host = nullptr;
}

void setLogHost(LogHost* host)
{
    g_host = host;
}

LogHost& logHost()
{
    if (!g_host)
        throw NilObjectException();
    return *g_host;
}

} // namespace ferrovane
