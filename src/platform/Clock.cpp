#include "platform/Clock.h"

namespace ferrovane::platform {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
}

template <>
Clock& Seam<Clock>::defaultInstance()
{
    static SystemClock clock;
    return clock;
}

} // namespace ferrovane::platform
