// Row claiming, going idle and closing.
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;

namespace {

// Checks how a connection picks its next row in the fake window's list, goes idle when there is
// none, and closes. A test fills the list by rowsWithMarks, makes a connection whose id is the
// mark it leaves, calls GotoNextURLinList and reads the outcome back from the rows, the
// connection's state and the window's recorded events. Column 15 holds the lock mark and column 4
// the status text. The root route is silent, so a claimed row is still held when it is inspected.
class QueueClaim : public EngineTest {
protected:
    QueueClaim() { server.route("/", route::silent()); }

    // Row numbers follow the order of marks, from 0. An empty mark makes a free row without text;
    // any other row gets a text of its own, so a claim that touched it shows: a row marked 2 must
    // still read "text of 2" afterwards.
    void rowsWithMarks(const QStringList& marks)
    {
        window.rows.clear();
        for (const QString& mark : marks) {
            const qint64 r = window.addRow(server.url(QStringLiteral("/")));
            window.rows[size_t(r)].cells[15] = mark;
            window.rows[size_t(r)].cells[4] = mark.isEmpty() ? QString() : QStringLiteral("text of ") + mark;
        }
    }
    // Sets the index the scan counts back from and counts the calls, so a test can also prove that
    // no scan began.
    void lastIndexIs(qint64 index)
    {
        window.lastIndex = [this, index] {
            ++lastIndexCalls;
            return index;
        };
    }
    int lastIndexCalls = 0;
};

} // namespace

// The scan starts 25 rows before the window's index and takes the first free row, or a row of
// its own stepped onto; the connection's previous row, still marked, is freed.
TEST_F(QueueClaim, ScanFromTwentyFiveRowsBackTakesTheFirstFreeOrOwnRow)
{
    QStringList marks;
    for (int i = 0; i < 75; ++i)
        marks << QStringLiteral("Done");
    // Rows 0 to 74 are done. The scan starts at 100 - 25 = 75, the connection's previous row,
    // which is freed and passed; 76 is done, so 77, with its own mark, is taken before the free
    // 78.
    marks << QStringLiteral("3") << QStringLiteral("Done") << QStringLiteral("3") << QString() << QString();
    rowsWithMarks(marks);
    lastIndexIs(100);
    auto c = connection(server.url(), 3);
    c->QueueIndex = 75;
    c->GotoNextURLinList();
    EXPECT_EQ(c->QueueIndex, 77);
    EXPECT_EQ(window.lock(77), u"3");
    EXPECT_EQ(window.cell(77, 4), u"[3] Activated");
    EXPECT_EQ(window.lock(75), u"");
    EXPECT_EQ(window.lock(76), u"Done");
    EXPECT_EQ(window.lock(78), u"");
    EXPECT_EQ(window.cell(78, 4), u"");
    EXPECT_TRUE(c->State().holdsRow());
    c->Disconnect();

    // Here 10 - 25 falls before the list, and the claim still finds row 1, the first free one.
    rowsWithMarks({"Done", "", "Done", ""});
    lastIndexIs(10);
    c = connection(server.url(), 4);
    c->GotoNextURLinList();
    EXPECT_EQ(c->QueueIndex, 1);
    c->Disconnect();
}

// The window's queue makes the claim with its index: the connection reads no lock mark to find
// its row, however long the queue.
TEST_F(QueueClaim, TheClaimIsTheQueuesAndWalksNoRows)
{
    rowsWithMarks({"Done", "", ""});
    int markReads = 0;
    // Kept before the member is replaced; the wrapper would otherwise call itself.
    const auto cells = window.handler->GetListData;
    window.handler->GetListData = [&markReads, cells](auto& h, qint64 r, qint64 column) {
        markReads += column == 15 ? 1 : 0;
        return cells(h, r, column);
    };
    QList<qint64> claims;
    // Marks and returns row 2 although row 1 is free too, so a connection that searched for itself
    // would end on another row.
    window.handler->ClaimNext = [this, &claims](auto&, qint64 id) {
        claims << id;
        window.lockRow(2, id);
        return qint64(2);
    };
    auto c = connection(server.url(), 3);
    c->GotoNextURLinList();
    EXPECT_EQ(claims, QList<qint64>{3});
    EXPECT_EQ(c->QueueIndex, 2);
    EXPECT_EQ(window.lock(2), u"3");
    EXPECT_TRUE(c->State().holdsRow());
    EXPECT_EQ(markReads, 0);

    // A claim of -1 means no row: the connection goes idle and does not fall back on a scan.
    window.handler->ClaimNext = [](auto&, qint64) { return qint64(-1); };
    c->GotoNextURLinList();
    EXPECT_TRUE(c->State().is(Phase::Idle));
    EXPECT_EQ(markReads, 0);
    c->Disconnect();
}

TEST_F(QueueClaim, RowsHeldByOthersAreNeverTakenAndAConnectionWithNothingToClaimGoesIdle)
{
    // Two rows are held by connections 1 and 2, two are finished, and none bears this connection's
    // id 5.
    rowsWithMarks({"Done", "1", "Cancelled", "2"});
    auto c = connection(server.url(), 5);
    P::moveTo(*c, Phase::Started);
    c->GotoNextURLinList();
    EXPECT_EQ(window.eventsStartingWith(QStringLiteral("lock ")), QStringList());
    EXPECT_EQ(window.lock(3), u"2");
    EXPECT_EQ(window.cell(3, 4), u"text of 2");
    EXPECT_TRUE(c->State().is(Phase::Idle));
    EXPECT_TRUE(c->State().isStarted()); // still in the pool
    EXPECT_EQ(window.events.last(), u"finish Web site process complete. % file(s) processed! IconNote");

    // Woken when a row is free again, it claims it.
    window.addRow(server.url());
    c->Wake();
    EXPECT_EQ(c->QueueIndex, 4);
    EXPECT_EQ(window.lock(4), u"5");
    c->Disconnect();
}

TEST_F(QueueClaim, CancelledClosesAtOnceWithoutScanning)
{
    // The row is free, so a scan would have found something to claim.
    rowsWithMarks({""});
    lastIndexIs(0);
    auto c = connection(server.url(), 1);
    P::moveTo(*c, Phase::Started);
    c->Cancel();
    app->Prefs_LogDebugInfo = 1;
    c->GotoNextURLinList();
    EXPECT_EQ(lastIndexCalls, 0);
    EXPECT_TRUE(c->State().is(Phase::Closed));
    EXPECT_FALSE(c->State().isStarted());
    EXPECT_EQ(
        window.events,
        (QStringList{"release 1 0", "finish Web site process complete. % file(s) processed! IconNote"}));
    EXPECT_TRUE(log("Error Logs", "Debug Info ").contains(u"[01] HTTP_Socket.GotoNextURLinList - OUT"));
}

TEST_F(QueueClaim, AClaimAfterAFailedRequestRestartsOnceAndClearsTheErrorNumber)
{
    rowsWithMarks({"Done", ""});
    auto c = connection(server.url(), 2);
    c->LastErrorCode = 7;
    c->GotoNextURLinList();
    EXPECT_EQ(c->LastErrorCode, 0);
    EXPECT_EQ(window.eventsStartingWith(QStringLiteral("progress [02] Connected to host")).size(), 1);
    EXPECT_EQ(window.lock(1), u"2");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));

    window.events.clear();
    // The silent server never ends this row; marked done, it cannot be taken again as the
    // connection's own, and the claim moves on to row 2.
    window.rows[1].cells[15] = QStringLiteral("Done");
    window.addRow(server.url());
    c->GotoNextURLinList(); // no error number now: a plain request
    EXPECT_TRUE(window.eventsStartingWith(QStringLiteral("progress [02] Connected to host")).isEmpty());
    EXPECT_EQ(window.lock(2), u"2");
    c->Disconnect();
}

TEST_F(QueueClaim, TheClaimChoosesTheMethodAndTakesTheRowsRefererAndDepth)
{
    rowsWithMarks({"Done", ""});
    window.rows[1].cells[10] = QStringLiteral("http://ref.example/page.html");
    window.rows[1].cells[5] = QStringLiteral("3");
    window.rows[1].cells[1] = server.url(QStringLiteral("/dir/f.html"));
    for (const auto& [setting, method] : {std::pair{1, "HEAD"}, {0, "GET"}}) {
        // The same row serves both rounds, so the first round's mark has to go.
        window.rows[1].cells[15].clear();
        auto c = connection(server.url(), 1);
        c->Prefs_HeadBeforeGet = setting;
        c->GotoNextURLinList();
        EXPECT_EQ(P::command(*c), QLatin1String(method));
        EXPECT_EQ(c->CurrentReferer, u"http://ref.example/page.html");
        // Links found on the page carry its whole URL as their referer.
        EXPECT_EQ(P::linkReferer(*c), server.url(QStringLiteral("/dir/f.html")));
        EXPECT_EQ(P::depth(*c), 3);
        c->Disconnect();
    }
}

TEST_F(QueueClaim, CloseWithoutAWatchdogStillReleasesAndFinishes)
{
    rowsWithMarks({"1"});
    auto c = connection(server.url(), 1);
    c->HTTPTimeOut.reset();
    c->HTTP_Buffer = "partial";
    c->HTTP_Close();
    EXPECT_TRUE(c->HTTP_Buffer.isEmpty());
    EXPECT_EQ(window.lock(0), u"");
    EXPECT_EQ(window.finishes, 1);
}

TEST_F(QueueClaim, AFailureFromTheWindowIsLoggedUnderTheClaimsPlace)
{
    rowsWithMarks({""});
    window.handler->GetListCount = [](auto&) { return qint64(5); }; // more rows than the queue holds
    auto c = connection(server.url(), 1);
    // Row 4 is within the count of 5 but not in the list of one, so the access fails inside the
    // claim, which logs it instead of letting it out.
    c->QueueIndex = 4;
    c->GotoNextURLinList();
    EXPECT_TRUE(errorLog().contains(u"[HTTP_Socket] GotoNextURLinList (method) - Out of Bounds Exception"));
    c->Disconnect();
}
