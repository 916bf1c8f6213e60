// Work on a finished reply done on a worker: the reply is handed over at once, and the work's
// result follows, whichever of the two comes first.
#include <atomic>
#include <memory>

#include <QSemaphore>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "platform/HttpClient.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::HttpClient;
using platform::HttpHeader;
using platform::HttpPrepared;
using platform::HttpPreparation;

namespace {

struct Length : HttpPrepared {
    explicit Length(qint64 n) : bytes(n) {}
    qint64 bytes;
};

// Keeps what it is handed inside Event_ContentReceived.
class Keeper : public HttpClient {
public:
    int replies = 0;
    std::shared_ptr<HttpPreparation> preparation;

protected:
    void Event_ContentReceived(const QString&, qint64, const QByteArray&) override
    {
        ++replies;
        preparation = ReplyPreparation();
    }
};

qint64 lengthOf(const HttpPreparation::Result& result)
{
    const auto length = std::dynamic_pointer_cast<const Length>(result);
    return length ? length->bytes : -1;
}

} // namespace

TEST(HttpPreparationTest, TheResultReachesItsContinuationOnceWhicheverComesFirst)
{
    for (const bool finishedFirst : {true, false}) {
        HttpPreparation preparation;
        int calls = 0;
        qint64 seen = 0;
        const auto then = [&](const HttpPreparation::Result& r) {
            ++calls;
            seen = lengthOf(r);
        };
        if (finishedFirst) {
            preparation.finish(std::make_shared<Length>(7));
            preparation.whenDone(then);
        } else {
            preparation.whenDone(then);
            EXPECT_EQ(calls, 0);
            preparation.finish(std::make_shared<Length>(7));
        }
        EXPECT_EQ(calls, 1) << finishedFirst;
        EXPECT_EQ(seen, 7) << finishedFirst;
    }
}

// The reply is handed over while the preparer still works; its result follows. The preparer
// serves one request only.
TEST(HttpPreparationTest, TheReplyDoesNotWaitForThePreparerAndTheNextRequestHasNone)
{
    TestHttpServer server;
    server.route("/page", route::page("<html>twelve</html>"));
    Keeper client;
    QSemaphore gate;
    std::atomic<qint64> seenStatus = 0;
    client.SetReplyPreparer([&](qint64 status, const QList<HttpHeader>&, const QByteArray& body) {
        gate.acquire();
        seenStatus = status;
        return std::make_shared<Length>(body.size());
    });
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.replies == 1; }));
    ASSERT_TRUE(client.preparation);
    qint64 length = 0;
    std::atomic<bool> done = false;
    client.preparation->whenDone([&](const HttpPreparation::Result& r) {
        length = lengthOf(r);
        done = true;
    });
    EXPECT_FALSE(done);
    gate.release();
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_EQ(length, qint64(QByteArray("<html>twelve</html>").size()));
    EXPECT_EQ(seenStatus, 200);

    client.preparation.reset();
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.replies == 2; }));
    EXPECT_FALSE(client.preparation);
}

// A preparer that fails leaves a null result, and the reply is handed over all the same.
TEST(HttpPreparationTest, APreparerThatThrowsGivesANullResult)
{
    TestHttpServer server;
    server.route("/page", route::page("<html>x</html>"));
    Keeper client;
    client.SetReplyPreparer([](qint64, const QList<HttpHeader>&, const QByteArray&) -> HttpPreparation::Result {
        throw std::runtime_error("no");
    });
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.replies == 1; }));
    ASSERT_TRUE(client.preparation);
    std::atomic<int> calls = 0;
    std::atomic<bool> null = false;
    client.preparation->whenDone([&](const HttpPreparation::Result& r) {
        null = !r;
        ++calls;
    });
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));
    EXPECT_TRUE(null);
}
