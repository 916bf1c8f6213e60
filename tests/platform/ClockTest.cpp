// The system clock tells local time with the zone's offset, in a zone that is not UTC too.
#include <cstdlib>
#include <ctime>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace ferrovane::platform {
namespace {

class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST(SystemClock, TellsTheLocalTimeWithTheZonesOffset)
{
    // Rules written out, so that no zone database is needed: an hour east of UTC in winter, two
    // in summer.
    const ScopedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    QDateTime told;
    QDateTime expected;
    // A thread of its own, whose offset has not been looked up before in another zone.
    std::thread([&] {
        expected = QDateTime::currentDateTime();
        told = now();
    }).join();
    EXPECT_EQ(told.offsetFromUtc(), expected.offsetFromUtc());
    EXPECT_GE(told.offsetFromUtc(), 3600);
    EXPECT_LE(std::abs(told.toMSecsSinceEpoch() - expected.toMSecsSinceEpoch()), 1000);
    // The fields a log line is written from are the local ones.
    const QDateTime toldFields(told.date(), told.time(), Qt::UTC);
    const QDateTime expectedFields(expected.date(), expected.time(), Qt::UTC);
    EXPECT_LE(std::abs(toldFields.msecsTo(expectedFields)), 1000);
}

} // namespace
} // namespace ferrovane::platform
