// A connection's place in the crawl: the moves that may happen and those that may not, and the
// pool's calls that go through them.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ConnectionState.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;
using engine::ConnectionState;

namespace {

// A state reached by allowed moves from a new one.
ConnectionState reached(std::initializer_list<Phase> path)
{
    ConnectionState s;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
    // refused step is reported, and the walk goes on from the phase it had.
    for (Phase p : path)
        EXPECT_TRUE(s.moveTo(p));
    return s;
}

} // namespace

TEST(ConnectionStates, ImpossibleMovesAreRefusedAndLeaveTheStateAsItWas)
{
    struct Case {
        std::initializer_list<Phase> path;
        Phase refused;
        const char* why;
    };
    // Each path is walked from a new connection, so an empty path tests the starting phase itself.
    // The last entry is the exception in the table: it asks for the phase it already has.
    const Case cases[] = {
        {{Phase::Started, Phase::Working, Phase::Closed},
         Phase::Working,
         "a closed connection claims no row"},
        {{Phase::Closed}, Phase::Started, "a closed connection is not started again"},
        {{Phase::Started, Phase::Working, Phase::Analysing},
         Phase::Idle,
         "its page is out: it holds its row"},
        {{Phase::Started, Phase::Working, Phase::Analysing}, Phase::Started, "its page is out"},
        {{Phase::Started, Phase::Working, Phase::Analysing, Phase::KeptForPage},
         Phase::Working,
         "kept through a pause, it closes after its page"},
        {{Phase::Started, Phase::Working, Phase::Analysing, Phase::Ahead},
         Phase::Idle,
         "its page and its request ahead are out"},
        {{Phase::Started, Phase::Working}, Phase::Ahead, "no page is out: no request ahead"},
        {{Phase::Started, Phase::Working, Phase::Analysing, Phase::Ahead, Phase::Working},
         Phase::Ahead,
         "a request ahead comes only with a page out"},
        {{Phase::Started, Phase::Idle}, Phase::Analysing, "an idle connection has no page"},
        {{Phase::Started, Phase::Idle}, Phase::KeptForPage, "an idle connection has no page"},
        {{}, Phase::KeptForPage, "a new connection has no page"},
        {{Phase::Started}, Phase::Started, "staying is allowed"},
    };
    for (const Case& k : cases) {
        ConnectionState s = reached(k.path);
        const Phase before = s.phase();
        const bool moved = s.moveTo(k.refused);
        // One check serves both kinds of case. Started to Started must return true, while a move
        // to a different phase in this table must return false; in both the phase afterwards
        // equals the one before.
        EXPECT_EQ(moved, before == k.refused) << k.why;
        EXPECT_EQ(s.phase(), before) << k.why;
    }
}

TEST(ConnectionStates, ACancelRequestLastsThroughEveryMove)
{
    ConnectionState s = reached({Phase::Started, Phase::Working});
    s.requestCancel();
    for (Phase p : {Phase::Analysing, Phase::Working, Phase::Idle, Phase::Closed}) {
        // The result of the move is not looked at here. What counts is that the request is still
        // set after each step, closing included.
        s.moveTo(p);
        EXPECT_TRUE(s.cancelRequested());
    }
}

TEST(ConnectionStates, TheStarterSeesAStartedConnectionUntilItCloses)
{
    ConnectionState s;
    EXPECT_FALSE(s.isStarted());
    // The walk ends in Idle on purpose: a connection that has run out of work still counts as
    // started, and closing is what ends that.
    for (Phase p : {Phase::Started, Phase::Working, Phase::Analysing, Phase::Working, Phase::Idle}) {
        ASSERT_TRUE(s.moveTo(p));
        EXPECT_TRUE(s.isStarted());
    }
    s.moveTo(Phase::Closed);
    EXPECT_FALSE(s.isStarted());
}

class ConnectionStatesInThePool : public EngineTest {};

TEST_F(ConnectionStatesInThePool, AClosedConnectionIsNeitherStartedNorWokenAgain)
{
    window.addRow(server.url());
    auto c = connection(server.url(), 1);
    c->HTTP_Close();
    // Cleared after the close, so that the empty list below speaks for Start and Wake alone and
    // not for what closing reported.
    window.events.clear();
    c->Start();
    c->Wake();
    EXPECT_TRUE(c->State().is(Phase::Closed));
    EXPECT_TRUE(window.events.isEmpty());
    EXPECT_FALSE(c->isBusy());
}

TEST_F(ConnectionStatesInThePool, OnlyAConnectionWithItsPageOutIsKeptThroughAPause)
{
    auto idle = connection(server.url(), 1);
    P::moveTo(*idle, Phase::Idle);
    // With no page out there is nothing to keep the connection for, so the call leaves the phase
    // as it is instead of failing.
    idle->KeepForPageOnly();
    EXPECT_TRUE(idle->State().is(Phase::Idle));

    auto analysing = connection(server.url(), 2);
    P::moveTo(*analysing, Phase::Analysing);
    // The connection moves to KeptForPage and still holds its row, because the page being analysed
    // belongs to that row. ResumeWithPage then takes it back to Analysing, not to Working, since
    // the page is still out.
    analysing->KeepForPageOnly();
    EXPECT_TRUE(analysing->State().is(Phase::KeptForPage));
    EXPECT_TRUE(analysing->State().holdsRow());
    analysing->ResumeWithPage();
    EXPECT_TRUE(analysing->State().is(Phase::Analysing));
}
