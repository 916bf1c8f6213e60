// Work on a finished reply done on the network thread: the reply comes with its result.
#include <memory>
#include <stdexcept>

#include <QThread>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "platform/HttpClient.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::HttpClient;
using platform::HttpHeader;
using platform::HttpPrepared;

namespace {

struct Seen : HttpPrepared {
    qint64 status = 0;
    qint64 bytes = 0;
    QByteArray contentType;
    QThread* thread = nullptr;
};

// Keeps what it is handed inside Event_ContentReceived.
class Keeper : public HttpClient {
public:
    int replies = 0;
    std::shared_ptr<const HttpPrepared> prepared;

protected:
    void Event_ContentReceived(const QString&, qint64, const QByteArray&) override
    {
        ++replies;
        prepared = ReplyPrepared();
    }
};

} // namespace

// The preparer works on the final reply away from the client's thread, and its result comes with
// the reply. It serves one request only.
TEST(HttpPreparationTest, TheReplyComesWithThePreparersResultAndTheNextRequestHasNone)
{
    TestHttpServer server;
    server.route("/page", route::page("<html>twelve</html>"));
    Keeper client;
    client.SetReplyPreparer([](qint64 status, const QList<HttpHeader>& headers, const QByteArray& body) {
        auto seen = std::make_shared<Seen>();
        seen->status = status;
        seen->bytes = body.size();
        seen->contentType = platform::headerValue(headers, "Content-Type");
        seen->thread = QThread::currentThread();
        return seen;
    });
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.replies == 1; }));
    const auto seen = std::dynamic_pointer_cast<const Seen>(client.prepared);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->status, 200);
    EXPECT_EQ(seen->bytes, qint64(QByteArray("<html>twelve</html>").size()));
    EXPECT_TRUE(seen->contentType.startsWith("text/html")) << seen->contentType.toStdString();
    EXPECT_NE(seen->thread, QThread::currentThread());

    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.replies == 2; }));
    EXPECT_FALSE(client.prepared);
}

// A preparer that fails leaves no result, and the reply is handed over all the same.
TEST(HttpPreparationTest, APreparerThatThrowsGivesNoResult)
{
    TestHttpServer server;
    server.route("/page", route::page("<html>x</html>"));
    Keeper client;
    client.SetReplyPreparer(
        [](qint64, const QList<HttpHeader>&, const QByteArray&) -> std::shared_ptr<const HttpPrepared> {
            throw std::runtime_error("no");
        });
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.replies == 1; }));
    EXPECT_FALSE(client.prepared);
}
