// The request watchdog: three retries of a silent row, then the row is given up; a finished row
// is never freed.
#include <memory>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;

namespace {

class Watchdog : public EngineTest {
protected:
    Watchdog()
    {
        server.route("/silent", route::silent());
        server.route("/next", route::silent());
        window.addRow(QStringLiteral("http://start/"));
        window.rows[0].cells[15] = QStringLiteral("Done");
        window.addRow(server.url(QStringLiteral("/silent")));
        window.addRow(server.url(QStringLiteral("/next")));
        c = connection(server.url(), 2);
        c->Start(); // claims row 1
        window.events.clear();
    }
    ~Watchdog() override { c->Disconnect(); }

    QStringList rowChanges(qint64 row) const
    {
        QStringList out;
        const QString cell = QStringLiteral("cell %1,").arg(row);
        const QString picture = QStringLiteral("picture %1=").arg(row);
        for (const QString& e : window.events)
            if (e.startsWith(cell) || e.startsWith(picture) || e == u"errors+1" || e == u"progress Timeout")
                out << e;
        return out;
    }

    std::shared_ptr<HTTP_Socket> c;
};

} // namespace

TEST_F(Watchdog, ThreeRetriesThenTheRowIsGivenUp)
{
    ASSERT_EQ(c->QueueIndex, 1);
    for (int n = 1; n <= 3; ++n) {
        window.events.clear();
        c->HTTP_Buffer = "part of a reply";
        c->HTTPTimeOut->Event_Action();
        EXPECT_EQ(rowChanges(1),
                  (QStringList{QStringLiteral("picture 1=IconAlert"), QStringLiteral("cell 1,14=%1").arg(n),
                               QStringLiteral("cell 1,3=Timeout"), QStringLiteral("cell 1,4=[Timeout]"),
                               QStringLiteral("cell 1,4=Retry #%1").arg(n), QStringLiteral("cell 1,15="),
                               QStringLiteral("cell 1,4=[2] connected")}))
            << n;
        EXPECT_EQ(c->QueueIndex, 1) << n; // claimed again: it is the first free row
        EXPECT_EQ(window.lock(1), u"2");
    }
    window.events.clear();
    c->HTTPTimeOut->Event_Action();
    // Given up, it is a failed row, counted among the finished.
    EXPECT_EQ(rowChanges(1), (QStringList{"picture 1=IconAlert", "cell 1,14=4", "cell 1,3=Timeout",
                                          "cell 1,4=[Timeout]", "progress Timeout", "errors+1",
                                          "cell 1,15=Done", "cell 1,4=[Error 22: timed out]"}));
    EXPECT_EQ(window.failedRows, 1);
    EXPECT_TRUE(c->HTTP_Buffer.isEmpty());
    EXPECT_EQ(c->QueueIndex, 2);
    EXPECT_EQ(window.errorCount, 1);
    EXPECT_EQ(connectionLog().count(QStringLiteral("+++ Socket #2 has timed out.")), 4);
}

TEST_F(Watchdog, AFinishedRowIsLeftAsItIsAndTheConnectionMovesOn)
{
    window.rows[1].cells[15] = QStringLiteral("Done");
    window.rows[1].cells[3] = QStringLiteral("text/html");
    c->HTTPTimeOut->Event_Action();
    EXPECT_EQ(rowChanges(1), QStringList());
    EXPECT_EQ(window.cell(1, 3), u"text/html");
    EXPECT_EQ(c->QueueIndex, 2);
}

TEST_F(Watchdog, AnErrorMarkedRowKeepsItsTextsButIsRetried)
{
    window.rows[1].cells[13] = QStringLiteral("Error");
    window.rows[1].cells[14] = QStringLiteral("1");
    c->HTTPTimeOut->Event_Action();
    EXPECT_EQ(rowChanges(1), (QStringList{"picture 1=IconAlert", "cell 1,14=2", "cell 1,4=Retry #2",
                                          "cell 1,15=", "cell 1,4=[2] connected"}));
}

TEST_F(Watchdog, FiresOnlyAfterAPeriodWithoutProgressAndNeverAfterStop)
{
    auto fresh = connection(server.url(), 3);
    EXPECT_FALSE(fresh->HTTPTimeOut->isActive()); // created, never connected
    c->HTTPTimeOut->periodOverrideMs = 80;
    c->HTTPTimeOut->Reset();
    EXPECT_EQ(c->HTTPTimeOut->interval(), 80);
    ASSERT_TRUE(waitUntil([&] { return window.cell(1, 14) == u"1"; }));
    c->Disconnect(); // as a close does: the retried request would restart the countdown
    c->HTTPTimeOut->stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->HTTPTimeOut->isActive()); // nothing left that could fire
    EXPECT_EQ(window.cell(1, 14), u"1");

    c->HTTPTimeOut->periodOverrideMs = 0;
    c->Prefs_TimeOut = 30;
    c->HTTPTimeOut->Reset();
    EXPECT_EQ(c->HTTPTimeOut->interval(), 30000);
    c->Prefs_TimeOut = 0; // below one second counts as one second
    c->HTTPTimeOut->Reset();
    EXPECT_EQ(c->HTTPTimeOut->interval(), 1000);
}

// Each sign of progress pushes the end of the countdown out by a whole period. The watchdog reads
// a clock moved by hand, so each firing of its timer is looked at in a known moment.
TEST_F(Watchdog, ProgressWithinEveryPeriodKeepsItFromFiring)
{
    HTTP_TimeOut& watchdog = *c->HTTPTimeOut;
    auto now = std::make_shared<qint64>(0);
    watchdog.clockMs = [now] { return *now; };
    watchdog.periodOverrideMs = 300;
    watchdog.Reset();
    for (int step = 0; step < 27; ++step) { // progress every 30 ms, for 810 ms
        *now += 30;
        watchdog.Reset();
    }
    const qint64 lastProgress = *now;

    int firings = 0;
    QObject counting; // after the watchdog's own handler, which was connected first
    QObject::connect(&watchdog, &QTimer::timeout, &counting, [&] { ++firings; });
    auto nextFiring = [&] {
        const int before = firings;
        return waitUntil([&] { return firings > before; });
    };
    ASSERT_TRUE(nextFiring()); // the first countdown ends: the progress since moved the end out
    EXPECT_NE(window.cell(1, 14), u"1");
    EXPECT_TRUE(watchdog.isActive());

    *now = lastProgress + 299;
    ASSERT_TRUE(nextFiring());
    EXPECT_NE(window.cell(1, 14), u"1");
    *now = lastProgress + 300;
    ASSERT_TRUE(nextFiring());
    EXPECT_EQ(window.cell(1, 14), u"1"); // a whole period after the last progress: retried
}

// While the page is analysed no reply is due: a countdown that ends then does nothing, and signs
// of the transfer do not wake it; the next Reset counts a whole period again.
TEST_F(Watchdog, AHeldCountdownDoesNothingUntilTheNextReset)
{
    auto analysing = connection(server.url(), 3); // no request in flight
    analysing->QueueIndex = 1;
    HTTP_TimeOut& watchdog = *analysing->HTTPTimeOut;
    auto now = std::make_shared<qint64>(0);
    watchdog.clockMs = [now] { return *now; };
    watchdog.periodOverrideMs = 50;
    watchdog.Reset();
    watchdog.hold();
    int firings = 0;
    QObject counting;
    QObject::connect(&watchdog, &QTimer::timeout, &counting, [&] { ++firings; });
    *now += 1000;
    ASSERT_TRUE(waitUntil([&] { return firings == 1; }));
    P::dataArrived(*analysing);
    EXPECT_FALSE(watchdog.running());
    EXPECT_NE(window.cell(1, 14), u"1");

    watchdog.Reset();
    EXPECT_TRUE(watchdog.running());
    *now += 50;
    ASSERT_TRUE(waitUntil([&] { return firings == 2; }));
    EXPECT_EQ(window.cell(1, 14), u"1"); // a whole period after the Reset: retried
    analysing->Disconnect();
}
