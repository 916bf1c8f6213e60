// The current local date and time.
#pragma once

#include <QDateTime>

#include "platform/Seam.h"

namespace ferrovane::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

inline QDateTime now()
{
    return Seam<Clock>::get().now();
}

// A clock that shows a set time; tests move it by hand.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime time)
        : m_time(std::move(time))
    {
    }
    QDateTime now() const override { return m_time; }
    void set(QDateTime time) { m_time = std::move(time); }

private:
    QDateTime m_time;
};

template <>
Clock& Seam<Clock>::defaultInstance();

} // namespace ferrovane::platform
