/*
 * Drives the timer that starts a crawl window's connections, with a fake window in place of the
 * real one. On a tick the timer reads the highest connection, the queue rows and the paused flag
 * from its target, starts the stopped connections in the planned range, and switches itself off
 * once no slot is left stopped. Most tests call Event_Action() directly, so that each tick can be
 * checked by itself; the last one lets the event loop fire the timer.
 */
#include "crawl/HTTP_Timer.h"

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "base/Failure.h"

using ferrovane::StarterPlan;
using ferrovane::StarterSlot;

namespace {

// A crawl window's pool as the starter sees it: slot 0 is connection 0, the crawl start's.
class FakeWindow : public HTTP_Timer::Target {
public:
    // c is the highest connection number, not a count, so the pool needs c + 1 slots. Slot 0
    // begins as started and the others as stopped.
    FakeWindow(qint64 c, qint64 rows, bool paused)
        : c(c)
        , rows(rows)
        , paused(paused)
        , pool(size_t(c + 1), StarterSlot::Stopped)
    {
        pool[0] = StarterSlot::Started;
    }
    qint64 starterHighestConnection() const override { return c; }
    qint64 starterQueueRows() const override { return rows; }
    bool starterIsPaused() const override { return paused; }
    void starterClearPaused() override { paused = false; }
    StarterSlot starterSlot(qint64 i) const override
    {
        if (failOnSlot)
            throw ferrovane::OutOfBoundsException();
        // at() throws for a number outside the pool, so a tick that runs past the highest
        // connection does not go unnoticed.
        return pool.at(size_t(i));
    }
    void starterStart(qint64 i) override
    {
        pool.at(size_t(i)) = StarterSlot::Started;
        started.push_back(i);
        // Runs after the slot is marked as started, so a test can change other slots in the middle
        // of a tick, even ones the tick has already passed.
        if (onStart)
            onStart(i);
    }

    qint64 c;
    qint64 rows;
    bool paused;
    std::vector<StarterSlot> pool;
    std::vector<qint64> started;
    std::function<void(qint64)> onStart;
    bool failOnSlot = false;
};

// The logger points at this object, so the destructor has to remove it before the lines are
// destroyed.
struct LoggedFailures {
    LoggedFailures()
    {
        ferrovane::setFailureLogger(
            [this](const QString& place, const QString& text) { lines.push_back(place + " | " + text); });
    }
    ~LoggedFailures() { ferrovane::setFailureLogger({}); }
    std::vector<QString> lines;
};

} // namespace

TEST(ConnectionStarter, PlansOnlyPastTwiceTheHighestConnection)
{
    struct Case {
        qint64 c;
        qint64 rows;
        bool paused;
        StarterPlan plan;
    };
    // With c = 3 the limit is 6 rows: 6 plan nothing, 7 plan connections 1 to 3. If the window is
    // paused the range shrinks to connection 1 alone. With c = 0 the range 1 to 0 is empty, though
    // the tick still counts as one that acts.
    const Case cases[] = {
        {3, 6, false, {false, false, 1, 0}}, {3, 7, false, {true, false, 1, 3}},
        {3, 7, true, {true, true, 1, 1}},    {0, 0, false, {false, false, 1, 0}},
        {0, 1, false, {true, false, 1, 0}},  {0, 1, true, {true, true, 1, 0}}, // no connection 1 to consider
        {5, 0, false, {false, false, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferrovane::planStarterTick(c.c, c.rows, c.paused), c.plan)
            << c.c << " " << c.rows << " " << c.paused;

    using S = StarterSlot;
    // Only a stopped slot keeps the timer on; started and empty ones do not, so a list without
    // slots switches it off too.
    EXPECT_TRUE(ferrovane::starterSwitchesOff({}));
    EXPECT_TRUE(ferrovane::starterSwitchesOff({S::Started, S::Empty, S::Started}));
    EXPECT_FALSE(ferrovane::starterSwitchesOff({S::Started, S::Stopped}));
    EXPECT_TRUE(ferrovane::starterSwitchesOff({S::Empty}));
}

TEST(ConnectionStarter, TicksAsTheTableSays)
{
    // The outer size of startedPerTick sets how many ticks are run, and modeAfterTick is read with
    // the same index, so it needs an entry for each tick. In that list 2 means still ticking and 0
    // means off.
    struct Case {
        const char* name;
        qint64 c;
        qint64 rows;
        bool paused;
        std::vector<qint64> emptySlots;
        std::vector<std::vector<qint64>> startedPerTick;
        std::vector<qint64> modeAfterTick;
    };
    // In the paused case with c = 3 the first tick clears the flag and starts connection 1 only.
    // Connections 2 and 3 are still stopped, so the timer stays on and the second tick starts
    // them. With c = 1 nothing is left after the first tick, and it goes off at once.
    const Case cases[] = {
        {"exactly 2c rows starts nothing", 3, 6, false, {}, {{}, {}}, {2, 2}},
        {"an empty queue keeps ticking", 2, 0, false, {}, {{}}, {2}},
        {"c = 0 switches off at once", 0, 1, false, {}, {{}}, {0}},
        {"c = 3, 7 rows", 3, 7, false, {}, {{1, 2, 3}}, {0}},
        {"paused flag: connection 1 first", 3, 7, true, {}, {{1}, {2, 3}}, {2, 0}},
        {"paused flag with c = 1", 1, 3, true, {}, {{1}}, {0}},
        {"an empty slot is skipped and keeps nothing on", 3, 7, false, {2}, {{1, 3}}, {0}},
    };
    for (const Case& c : cases) {
        FakeWindow window(c.c, c.rows, c.paused);
        for (qint64 e : c.emptySlots)
            window.pool[size_t(e)] = StarterSlot::Empty;
        HTTP_Timer timer(&window, 250, HTTP_Timer::ModeMultiple);
        for (size_t tick = 0; tick < c.startedPerTick.size(); ++tick) {
            window.started.clear();
            timer.Event_Action();
            EXPECT_EQ(window.started, c.startedPerTick[tick]) << c.name << " tick " << tick;
            EXPECT_EQ(timer.Mode(), c.modeAfterTick[tick]) << c.name << " tick " << tick;
        }
        EXPECT_FALSE(window.paused) << c.name;
        EXPECT_EQ(window.pool[0], StarterSlot::Started) << "connection 0 is never touched";
    }
}

TEST(ConnectionStarter, LeavesRunningConnectionsAloneAndRestartsClosedOnes)
{
    FakeWindow window(3, 7, false);
    window.pool[2] = StarterSlot::Started;
    // Starting connection 3 closes connection 1 again (its claim found nothing, say).
    window.onStart = [&](qint64 i) {
        if (i == 3)
            window.pool[1] = StarterSlot::Stopped;
    };
    // The first tick starts 1 and 3 and skips 2, which already runs. Connection 1 closes again
    // during that tick, so the check for switching off has to read the slots after the starts;
    // what was seen before them would end the timer too early. The second tick then starts only 1.
    HTTP_Timer timer(&window, 250, HTTP_Timer::ModeMultiple);
    timer.Event_Action();
    EXPECT_EQ(window.started, (std::vector<qint64>{1, 3}));
    EXPECT_EQ(timer.Mode(), HTTP_Timer::ModeMultiple);
    window.onStart = {};
    window.started.clear();
    timer.Event_Action();
    EXPECT_EQ(window.started, (std::vector<qint64>{1}));
    EXPECT_EQ(timer.Mode(), HTTP_Timer::ModeOff);
}

TEST(ConnectionStarter, LogsAFailureAndKeepsRunning)
{
    LoggedFailures log;
    // 9 rows are more than twice 2, so the tick gets as far as asking for a slot, where the fake
    // throws.
    FakeWindow window(2, 9, false);
    window.failOnSlot = true;
    HTTP_Timer timer(&window, 250, HTTP_Timer::ModeMultiple);
    timer.Event_Action();
    // The failed tick must leave the timer on, otherwise the connections would never be started.
    EXPECT_EQ(timer.Mode(), HTTP_Timer::ModeMultiple);
    // A timer without a target reports a nil object through the same log instead of crashing.
    HTTP_Timer orphan(nullptr, 250, HTTP_Timer::ModeMultiple);
    orphan.Event_Action();
    EXPECT_EQ(log.lines, (std::vector<QString>{"[HTTP_Timer] Action (event) | Out of Bounds Exception",
                                               "[HTTP_Timer] Action (event) | Nil Object Exception"}));
    // The next tick runs the whole pass again.
    window.failOnSlot = false;
    timer.Event_Action();
    EXPECT_EQ(window.started, (std::vector<qint64>{1, 2}));
}

TEST(ConnectionStarter, IsARealTimerThatStopsItselfOnTheEventLoop)
{
    FakeWindow window(2, 5, false);
    // The timer keeps the window's address, so the window is declared first and is destroyed last.
    HTTP_Timer timer(&window, 1, HTTP_Timer::ModeMultiple);
    EXPECT_EQ(timer.Period(), 1);
    EXPECT_EQ(timer.TargetDlg(), &window);
    QElapsedTimer deadline;
    deadline.start();
    // The 10 second limit makes a timer that never switches off fail the checks below instead of
    // hanging the run.
    while (timer.Mode() != HTTP_Timer::ModeOff && deadline.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(window.started, (std::vector<qint64>{1, 2}));
    EXPECT_EQ(timer.Mode(), HTTP_Timer::ModeOff);

    // A single-shot timer ticks once and is then off.
    FakeWindow quiet(2, 0, false);
    HTTP_Timer once(&quiet, 1, HTTP_Timer::ModeSingle);
    deadline.restart();
    while (once.Mode() != HTTP_Timer::ModeOff && deadline.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(once.Mode(), HTTP_Timer::ModeOff);
}
