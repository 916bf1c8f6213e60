// Transport errors: the class each error number falls in, what it does to the row, and the
// per-row retry bound.
#include <QTcpServer>
#include <gtest/gtest.h>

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
        c->isConnected = true;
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
    };
    const QStringList restartClaim = {QStringLiteral("cell 1,4=[2] connected"), QStringLiteral("lock 1 by 2")};
    // The next row is claimed and started with one restart, whose claim takes it again.
    const QStringList nextRow = {"lock 2 by 2", "cell 2,3=", "cell 2,4=", "cell 2,15=", "lock 2 by 2"};
    const Case cases[] = {
        {1001, QStringList{"count retry 1", "cell 1,15="} + restartClaim},
        {5000, QStringList{"count retry 1", "cell 1,15="} + restartClaim},
        // A restart keeps the row's mark; the claim frees it and takes it again.
        {102, {"count retry 1", "cell 1,3=", "cell 1,4=", "cell 1,15=", "lock 1 by 2"}},
        {22, QStringList{"count retry 1", "errors+1", "cell 1,4=Retry #1", "cell 1,15="} + restartClaim},
        {103, QStringList{"count retry 1", "errors+1", "cell 1,4=Retry #1", "cell 1,15="} + restartClaim},
        {104, QStringList{"count retry 1", "errors+1", "cell 1,4=Retry #1", "cell 1,15="} + restartClaim},
        {1000, QStringList{"cell 1,15=Done", "picture 1=IconAlert", "cell 1,3=--", "cell 1,4=[Error 1000]", "errors+1"} +
                   nextRow},
        // Error 0 leaves no error number behind, so the next row starts without a restart.
        {0, {"cell 1,15=Done", "picture 1=IconAlert", "cell 1,3=--", "cell 1,4=[Error 0]", "errors+1", "lock 2 by 2"}},
        {-5, QStringList{"cell 1,15=Done", "picture 1=IconAlert", "cell 1,3=--", "cell 1,4=[Error -5]", "errors+1"} +
                 nextRow},
    };
    for (const Case& k : cases) {
        auto c = holdingRowOne(2);
        P::error(*c, k.number);
        EXPECT_EQ(changes(), k.changes) << k.number;
        EXPECT_EQ(P::currentError(*c), k.number);
        EXPECT_EQ(c->LastErrorCode, 0) << k.number; // the restart or the next claim cleared it
        c->Disconnect();
    }
}

TEST_F(TransportError, PauseAndCancelCloseTheConnectionWithoutCounting)
{
    for (const bool cancelled : {false, true}) {
        auto c = holdingRowOne(2);
        window.paused = !cancelled;
        c->isCancelled = cancelled;
        P::error(*c, 22);
        EXPECT_EQ(changes(),
                  (QStringList{"release 2 1", "finish Web site process complete. % file(s) processed! IconNote"}))
            << cancelled;
        EXPECT_EQ(window.lock(1), u"");
        EXPECT_TRUE(c->isClosed);
        EXPECT_FALSE(c->isLocked);
        EXPECT_EQ(window.errorCount, 0);
        window.paused = false;
    }
}

TEST_F(TransportError, ConnectionZeroRestartsTheSameRowAndKeepsHoldingIt)
{
    auto c = holdingRowOne(0);
    P::error(*c, 102);
    EXPECT_EQ(c->QueueIndex, 1);
    EXPECT_EQ(window.lock(1), u"0");
    EXPECT_TRUE(c->isBusy());
    EXPECT_EQ(changes(), QStringList{"count retry 1"});

    c = holdingRowOne(0);
    P::error(*c, 103); // the row is given back, and connection 0 holds it again before it refetches
    EXPECT_EQ(changes(), (QStringList{"count retry 1", "errors+1", "cell 1,4=Retry #1", "cell 1,15=",
                                      "cell 1,4=[0] connected", "cell 1,15=0"}));
    c->Disconnect();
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
        EXPECT_EQ(changes(), (QStringList{"count retry 1", "cell 1,15=Done", "errors+1", "lock 2 by 2", "cell 2,3=",
                                          "cell 2,4=", "cell 2,15=", "lock 2 by 2"}))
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
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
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
