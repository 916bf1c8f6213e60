// Crawls whose rows fail: a server that drops every connection, a start address nobody answers.
// A failed row shows the alert picture and its failure in words, counts among the finished, and
// a crawl in which every row failed ends with the stop picture and says so.
#include <QCheckBox>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "CrawlWindowFixture.h"
#include "app/Pictures.h"
#include "platform/widgets/Canvas.h"
#include "engine/HTTP_Socket.h"
#include "windows/crawl/CrawlNeighbours.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

const QString kEveryAddressFailed = QStringLiteral(
    "Nothing could be fetched: every address failed. Check the address and the connection.");

class FailedCrawl : public CrawlWindowTest {
protected:
    // A connection that Qt takes for alive waits out the time-out (one second at the least).
    FailedCrawl() { app->Prefs_TimeOut = 1; }

    // Starts a crawl of url with short retry pauses (2 ms, doubled up to 16 ms) and waits for
    // its end.
    void crawl(Dlg_Dumper* w, const QString& url)
    {
        typeAndReturn(w, url);
        for (int i = 0; i <= w->session().pool().upperBound(); ++i)
            if (const auto s = w->session().pool().at(i)) {
                s->RetryPauseMs = 2;
                s->RetryPauseLimitMs = 16;
            }
        ASSERT_TRUE(waitIdle(w, 30000));
    }

    static bool showsStop(Dlg_Dumper* w)
    {
        return w->Canvas1()->backdrop().toImage() == IconStop().toImage();
    }
    static bool rowShowsAlert(Dlg_Dumper* w, int row)
    {
        return w->queue().picture(row).value<QPixmap>().toImage() == IconAlert().toImage();
    }
};

} // namespace

TEST_F(FailedCrawl, AServerThatDropsEveryConnectionEndsWithAFailedRowAfterGrowingPauses)
{
    for (const auto fault :
         {TestHttpServer::ConnectionFault::CloseAtOnce, TestHttpServer::ConnectionFault::ResetAtOnce}) {
        TestHttpServer dropping;
        dropping.setConnectionFault(fault);
        Dlg_Dumper* w = open();
        crawl(w, dropping.url());
        const int attempt = int(fault);
        ASSERT_EQ(w->queue().count(), 1) << attempt;
        EXPECT_EQ(w->queue().lockState(0), QueueRow::Lock::Done) << attempt;
        // A reset may also leave Qt waiting until the time-out gives the row up.
        const QString failure = w->queue().cell(0, QueueRow::StatusText);
        EXPECT_TRUE(failure == u"[Error 103: connection closed by the server]"
                    || failure == u"[Error 22: timed out]")
            << attempt << failure.toStdString();
        EXPECT_TRUE(rowShowsAlert(w, 0)) << attempt;
        EXPECT_EQ(w->ST_DownloadCount()->text(), QStringLiteral("1/1")) << attempt;
        EXPECT_EQ(status(w), kEveryAddressFailed) << attempt;
        EXPECT_TRUE(showsStop(w)) << attempt;

        // The first request and thirty retries, each after a pause that grows to its limit, each
        // on a connection of its own.
        const QList<qint64> times = dropping.connectionTimes();
        EXPECT_LE(times.size(), 31) << attempt;
        qsizetype paused = 0;
        for (qsizetype i = 1; i < times.size(); ++i)
            paused += times[i] - times[i - 1] >= 15 ? 1 : 0;
        if (fault == TestHttpServer::ConnectionFault::CloseAtOnce) {
            EXPECT_GE(times.size(), 31);
            EXPECT_GE(paused, 26);
            EXPECT_GE(times.last() - times.first(), 2 + 4 + 8 + 16 * 27);
        } else {
            EXPECT_GE(paused, 3);
        }
        w->close();
    }
}

TEST_F(FailedCrawl, AStartAddressNobodyAnswersEndsWithTheStopPicture)
{
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port());
    const struct {
        QString url;
        const char* status;
    } cases[] = {
        {refused, "[Error 1: connection refused]"},
        {QStringLiteral("http://no-such-host.invalid/"), "[Error 3: host not found]"},
    };
    for (const auto& c : cases) {
        Dlg_Dumper* w = open();
        crawl(w, c.url);
        ASSERT_EQ(w->queue().count(), 1) << c.status;
        EXPECT_EQ(w->queue().cell(0, QueueRow::StatusText), QString::fromLatin1(c.status));
        EXPECT_TRUE(rowShowsAlert(w, 0)) << c.status;
        EXPECT_EQ(w->ST_DownloadCount()->text(), QStringLiteral("1/1")) << c.status;
        EXPECT_EQ(status(w), kEveryAddressFailed) << c.status;
        EXPECT_TRUE(showsStop(w)) << c.status;
        w->close();
    }
}

// One good page among failed ones: the crawl is complete, not failed.
TEST_F(FailedCrawl, ACrawlWithOnePageFetchedEndsAsComplete)
{
    server.route("/", route::page("<html><a href=\"/gone.html\">g</a></html>"));
    server.route("/gone.html", route::status(404));
    Dlg_Dumper* w = open();
    crawl(w, server.url());
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 2 file(s) processed!"));
    EXPECT_FALSE(showsStop(w));
}

// A site that answers 401 asks for a user name and password: the end text says so and where to
// give them, and, once they are given and refused, that they were not accepted.
TEST_F(FailedCrawl, ACrawlRefusedWith401SaysWhereToGiveTheUserNameAndPassword)
{
    server.route("/private/", route::basicAuth("members", "ann", "secret", "<html>ann@example.org</html>"));
    const struct {
        const char* name;
        bool authenticated;
        QString password;
        bool refused;
        QString status;
    } cases[] = {
        {"no credentials", false, QString(), true,
         QStringLiteral("The site asks for a user name and password: tick \"Authentication (Optional)\".")},
        {"wrong password", true, QStringLiteral("wrong"), true,
         QStringLiteral("Wrong user name or password: clear and tick \"Authentication (Optional)\" again.")},
        {"right password", true, QStringLiteral("secret"), false,
         QStringLiteral("Web site process complete. 1 file(s) processed!")},
    };
    crawlwindow::RecordingNeighbours neighbours;
    platform::ScopedSeam<crawlwindow::Neighbours> neighboursSeam(neighbours);
    for (const auto& c : cases) {
        Dlg_Dumper* w = open();
        if (c.authenticated) {
            neighbours.sheetAnswers = {{QStringLiteral("ann"), c.password}};
            w->CK_Auth()->setChecked(true);
            ASSERT_TRUE(w->CK_Auth()->isChecked()) << c.name;
        }
        crawl(w, server.url() + QStringLiteral("private/"));
        EXPECT_EQ(w->queue().cell(0, QueueRow::StatusText).startsWith(u"[Error 401"), c.refused) << c.name;
        EXPECT_EQ(status(w), c.status) << c.name;
        w->close();
    }
}
