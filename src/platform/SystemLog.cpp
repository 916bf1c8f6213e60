/*
 * Passes debug messages to syslog as UTF-8, tagged with the process ID.
 */
#include "platform/SystemLog.h"

#include <syslog.h>

namespace ferrovane::platform {

namespace {
class Syslog : public SystemLog {
public:
    Syslog() { openlog("Ferrovane", LOG_PID, LOG_USER); }
    // The message is an argument, not the format, so percent signs in it stay plain text.
    void debug(const QString& message) override { syslog(LOG_DEBUG, "%s", message.toUtf8().constData()); }
};
}

template <>
SystemLog& Seam<SystemLog>::defaultInstance()
{
    static Syslog log;
    return log;
}

} // namespace ferrovane::platform
