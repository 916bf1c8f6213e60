#include "platform/Clock.h"

#include <limits>

namespace ferrovane::platform {

namespace {
class SystemClock : public Clock {
public:
    // A crawl asks for the time for every log line. The local zone's offset is looked up at most
    // once a second per thread: the lookup reads the zone file each time.
    QDateTime now() const override
    {
        thread_local qint64 second = std::numeric_limits<qint64>::min();
        thread_local int offset = 0;
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        if (ms / 1000 != second) {
            second = ms / 1000;
            offset = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc();
        }
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, offset);
    }
};
}

template <>
Clock& Seam<Clock>::defaultInstance()
{
    static SystemClock clock;
    return clock;
}

} // namespace ferrovane::platform
