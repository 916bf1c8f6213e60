// Transport errors: the class each error number falls in, what it does to the row, and the
// per-row retry bound.
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "EngineFixture.h"
#include "platform/Beep.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;

namespace {

class TransportError : public EngineTest {
protected:
    TransportError() { server.route("/", route::silent()); }

    // Rows 0 to 2 on the server; row 1 held by connection id.
    std::shared_ptr<HTTP_Socket> holdingRowOne(qint64 id)
    {
        window.rows.clear();
        for (int i = 0; i < 3; ++i)
            window.addRow(server.url(QStringLiteral("/")));
        window.rows[0].cells[15] = QStringLiteral("Done");
        window.rows[1].cells[15] = QString::number(id);
        auto c = connection(server.url(QStringLiteral("/")), id);
        c->QueueIndex = 1;
        P::moveTo(*c, Phase::Working);
        window.events.clear();
        return c;
    }

    // The events that change rows or counters, without the progress lines.
    QStringList changes() const
    {
        QStringList out;
        for (const QString& e : window.events)
            if (!e.startsWith(u"progress ") && !e.startsWith(u"icon "))
                out << e;
        return out;
    }
};

} // namespace

TEST_F(TransportError, EachNumberFallsInItsClass)
{
    struct Case {
        qint64 number;
        QStringList changes;
        // After the retry pause: the restart's claim takes the row again.
        QStringList restart;
    };
    const QStringList claimAgain = {"cell 1,3=", "cell 1,4=", "cell 1,15=", "lock 1 by 2"};
    // The next row is claimed and started with one restart, whose claim takes it again.
    const QStringList nextRow = {"lock 2 by 2", "cell 2,3=", "cell 2,4=", "cell 2,15=", "lock 2 by 2"};
    const QStringList failed = {"cell 1,15=Done", "picture 1=IconAlert", "cell 1,3=--"};
    const Case cases[] = {
        // The restart classes keep the row held through the pause.
        {1001, {"count retry 1"}, claimAgain},
        {5000, {"count retry 1"}, claimAgain},
        {102, {"count retry 1"}, claimAgain},
        {22, {"count retry 1", "errors+1", "cell 1,4=Retry #1"}, claimAgain},
        {103, {"count retry 1", "errors+1", "cell 1,4=Retry #1"}, claimAgain},
        {104, {"count retry 1", "errors+1", "cell 1,4=Retry #1"}, claimAgain},
        {1000, failed + QStringList{"cell 1,4=[Error 1000]", "errors+1", "failed 1"} + nextRow, {}},
        {1,
         failed + QStringList{"cell 1,4=[Error 1: connection refused]", "errors+1", "failed 1"} + nextRow,
         {}},
        // Error 0 leaves no error number behind, so the next row starts without a restart.
        {0, failed + QStringList{"cell 1,4=[Error 0]", "errors+1", "failed 1", "lock 2 by 2"}, {}},
        {-5, failed + QStringList{"cell 1,4=[Error -5]", "errors+1", "failed 1"} + nextRow, {}},
    };
    for (const Case& k : cases) {
        auto c = holdingRowOne(2);
        c->RetryPauseMs = 20;
        P::error(*c, k.number);
        EXPECT_EQ(changes(), k.changes) << k.number;
        EXPECT_EQ(P::currentError(*c), k.number);
        if (!k.restart.isEmpty()) {
            EXPECT_EQ(window.lock(1), u"2") << k.number;
            EXPECT_TRUE(c->State().holdsRow()) << k.number;
            ASSERT_TRUE(waitUntil([&] { return changes().size() >= k.changes.size() + k.restart.size(); }));
            // Then perhaps the waiting text of the request sent.
            EXPECT_EQ(changes().mid(k.changes.size(), k.restart.size()), k.restart) << k.number;
        }
        EXPECT_EQ(c->LastErrorCode, 0) << k.number; // the restart or the next claim cleared it
        c->Disconnect();
    }
}

// Each retry of a row waits twice as long as the one before, up to the limit.
TEST_F(TransportError, RetriesOfARowWaitAGrowingPause)
{
    const struct {
        qint64 retries; // before this error
        int pauseMs;
    } cases[] = {{0, 40}, {1, 80}, {2, 160}, {5, 200}};
    for (const auto& k : cases) {
        auto c = holdingRowOne(0);
        c->RetryPauseMs = 40;
        c->RetryPauseLimitMs = 200;
        window.rows[1].transportRetries = k.retries;
        int pauseEnds = 0;
        const QMetaObject::Connection counted = QObject::connect(&P::retryPause(*c), &QTimer::timeout,
                                                                 [&] { ++pauseEnds; });
        P::error(*c, 103);
        EXPECT_FALSE(c->isBusy()); // nothing is asked during the pause
        EXPECT_TRUE(P::retryPause(*c).isActive()) << k.retries;
        EXPECT_EQ(P::retryPause(*c).interval(), k.pauseMs) << k.retries;
        // The pause's end asks again, never before it.
        bool askedAtThePausesEnd = false;
        ASSERT_TRUE(waitUntil([&] {
            if (!c->isBusy())
                return false;
            askedAtThePausesEnd = pauseEnds == 1;
            return true;
        })) << k.retries;
        EXPECT_TRUE(askedAtThePausesEnd) << k.retries;
        QObject::disconnect(counted);
        c->Disconnect();
    }
}

TEST_F(TransportError, PauseAndCancelCloseTheConnectionWithoutCounting)
{
    for (const bool cancelled : {false, true}) {
        auto c = holdingRowOne(2);
        window.paused = !cancelled;
        if (cancelled)
            c->Cancel();
        P::error(*c, 22);
        EXPECT_EQ(changes(), (QStringList{"release 2 1",
                                          "finish Web site process complete. % file(s) processed! IconNote"}))
            << cancelled;
        EXPECT_EQ(window.lock(1), u"");
        EXPECT_TRUE(c->State().is(Phase::Closed));
        EXPECT_FALSE(c->State().isStarted());
        EXPECT_EQ(window.errorCount, 0);
        window.paused = false;
    }
}

TEST_F(TransportError, ConnectionZeroRestartsTheSameRowAndKeepsHoldingIt)
{
    for (const qint64 n : {102, 103}) {
        auto c = holdingRowOne(0);
        c->RetryPauseMs = 5;
        P::error(*c, n);
        ASSERT_TRUE(waitUntil([&] { return c->isBusy(); })) << n;
        EXPECT_EQ(c->QueueIndex, 1) << n;
        EXPECT_EQ(window.lock(1), u"0") << n;
        const QStringList expected = n == 102 ? QStringList{"count retry 1"}
                                              : QStringList{"count retry 1", "errors+1", "cell 1,4=Retry #1"};
        EXPECT_EQ(changes().mid(0, expected.size()), expected) << n; // then perhaps the waiting text
        c->Disconnect();
    }
}

TEST_F(TransportError, AFailedRowIsFollowedByExactlyOneRestartAndOneRequest)
{
    auto c = holdingRowOne(2);
    P::error(*c, 6);
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    spinFor(30);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(window.eventsStartingWith(QStringLiteral("progress [02] Connected to host")).size(), 1);
    c->Disconnect();
}

TEST_F(TransportError, RetriesAreCountedPerRowAndBoundedAtThirty)
{
    auto c = holdingRowOne(2);
    window.rows[1].transportRetries = 29;
    P::error(*c, 103);
    EXPECT_TRUE(window.events.contains(QStringLiteral("cell 1,4=Retry #30")));

    for (const qint64 n : {103, 22, 104, 102}) {
        c = holdingRowOne(2);
        window.rows[1].transportRetries = 30;
        window.errorCount = 0;
        P::error(*c, n);
        const QString words = platform::HttpClient::errorWords(n);
        const QString status =
            QStringLiteral("cell 1,4=[Error %1%2]").arg(n).arg(words.isEmpty() ? QString() : ": " + words);
        EXPECT_EQ(changes(), (QStringList{"count retry 1", "cell 1,15=Done", "picture 1=IconAlert",
                                          "cell 1,3=--", status, "errors+1", "failed 1", "lock 2 by 2",
                                          "cell 2,3=", "cell 2,4=", "cell 2,15=", "lock 2 by 2"}))
            << n;
        EXPECT_EQ(window.errorCount, 1) << n;
        c->Disconnect();
    }

    platform::CountingBeeper beeper;
    platform::ScopedSeam<platform::Beeper> seam(beeper);
    c = holdingRowOne(2);
    window.rows[1].transportRetries = 30;
    P::error(*c, 1001);
    EXPECT_EQ(changes(), (QStringList{"count retry 1", "cancel",
                                      "finish A fatal error ocurred. Check URL and retry. IconAlert"}));
    EXPECT_EQ(beeper.count, 1);
}

// Against the local server: refused, cut off and unknown-status failures end as the classes say.
TEST_F(TransportError, ARefusedConnectionFailsTheRowAndTheConnectionMovesOn)
{
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port());
    server.route("/next", route::page("<html>next</html>"));
    window.addRow(dead);
    window.addRow(server.url(QStringLiteral("/next")));
    auto c = connection(dead);
    c->Connect();
    ASSERT_TRUE(waitUntil([&] { return window.finishes == 1; }));
    EXPECT_EQ(window.cell(0, 4), u"[Error 1: connection refused]");
    EXPECT_EQ(window.cell(0, 3), u"--");
    EXPECT_EQ(window.lock(1), u"Done");
    EXPECT_EQ(window.cell(1, 3), u"text/html");
    EXPECT_EQ(window.errorCount, 1);
}
