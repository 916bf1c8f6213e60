// The client's hand-overs from the network thread: what is left of a request that is closed or
// replaced, or whose client goes, once its reply is already in, and progress that piles up
// while the client's thread is busy.
#include <functional>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "base/ThreadHandOver.h"
#include "platform/HttpClient.h"
#include "platform/HttpLink.h"

namespace ferrovane::platform {

struct HttpClientProbe {
    // Blocks the calling thread until the request's end (or a question) has come from the
    // network and waits for this thread's event loop.
    static bool waitForEnd(HttpClient& client, int timeoutMs = 5000)
    {
        return client.m_link->waitForEnd(timeoutMs);
    }
};

} // namespace ferrovane::platform

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::HttpClient;
using platform::HttpClientProbe;
using platform::HttpError;

namespace {

// A test server on a thread of its own: it answers while the test's thread is blocked, so a
// reply reaches the network thread and is handed over while the client's thread does nothing.
class ServerThread {
public:
    explicit ServerThread(const std::function<void(TestHttpServer&)>& routes)
    {
        m_thread.start();
        m_anchor->moveToThread(&m_thread);
        run([&] {
            m_server = std::make_unique<TestHttpServer>();
            routes(*m_server);
        });
    }
    ~ServerThread()
    {
        run([&] { m_server.reset(); });
        m_anchor->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }
    QString url(const QString& path)
    {
        QString url;
        run([&] { url = m_server->url(path); });
        return url;
    }
    qsizetype requestCount()
    {
        qsizetype n = 0;
        run([&] { n = m_server->requests().size(); });
        return n;
    }
    // Runs work on the server's thread and waits for it.
    void run(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(m_anchor, handedOver(work), Qt::BlockingQueuedConnection);
    }

private:
    QThread m_thread;
    QObject* m_anchor = new QObject;
    std::unique_ptr<TestHttpServer> m_server;
};

// Writes its events into a list that outlives it.
class Recorder : public HttpClient {
public:
    explicit Recorder(QStringList& events)
        : m_events(events)
    {
    }

protected:
    void Event_Error(const HttpError& error) override
    {
        m_events << QStringLiteral("error %1").arg(error.ErrorNumber);
    }
    void Event_ContentReceived(const QString&, qint64 status, const QByteArray& content) override
    {
        m_events << QStringLiteral("content %1 ").arg(status) + QString::fromLatin1(content);
    }
    void Event_SendingProgressed(qint64, qint64) override { m_events << QStringLiteral("sent"); }
    void Event_ReceivingProgressed(qint64 received, qint64 total, const QByteArray& chunk) override
    {
        m_events << QStringLiteral("piece %1/%2 ").arg(received).arg(total) + QString::fromLatin1(chunk);
    }
    void Event_DataArrived(qint64 received, qint64 total) override
    {
        m_events << QStringLiteral("data %1/%2").arg(received).arg(total);
    }
    bool Event_AuthenticationRequested(const QString&, QString&, QString&) override
    {
        m_events << QStringLiteral("auth");
        return false;
    }

private:
    QStringList& m_events;
};

bool ended(const QStringList& events)
{
    return !events.filter(QRegularExpression(QStringLiteral("^(content|error)"))).isEmpty();
}

// Blocks this thread, its event loop included, until the server has seen the next request.
bool blockUntilRequested(ServerThread& server, qsizetype requestsBefore)
{
    QDeadlineTimer deadline(5000);
    while (server.requestCount() == requestsBefore)
        if (deadline.hasExpired())
            return false;
    return true;
}

void routes(TestHttpServer& s)
{
    s.route("/page", route::page("<html>old</html>"));
    s.route("/next", route::page("<html>next</html>"));
    s.route("/silent", route::silent());
    s.route("/private", route::basicAuth("Members", "ann", "secret", "<html>welcome</html>"));
    s.route("/drip", route::streamed({"aaaa", "bbbb", "cccc", "dddd", "eeee"}, 30, true, 200, "text/html"));
}

} // namespace

TEST(HttpClientHandOver, ARequestClosedOrReplacedAfterItsReplyIsInRaisesNothingOfIt)
{
    ServerThread server(routes);
    const struct {
        const char* name;
        bool replace;
    } cases[] = {{"closed", false}, {"replaced", true}};
    for (const auto& c : cases) {
        QStringList events;
        Recorder client(events);
        const qsizetype before = server.requestCount();
        client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/page")), 5);
        // Sent and answered without this thread's event loop.
        ASSERT_TRUE(HttpClientProbe::waitForEnd(client)) << c.name;
        ASSERT_EQ(server.requestCount(), before + 1) << c.name;
        if (!c.replace) {
            client.Disconnect();
            EXPECT_FALSE(client.isBusy()) << c.name;
            // The hand-over already waiting is taken, and brings nothing.
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(events, QStringList()) << c.name;
        }
        client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/next")), 5);
        ASSERT_TRUE(waitUntil([&] { return ended(events); })) << c.name;
        EXPECT_EQ(events.filter(QStringLiteral("old")), QStringList()) << c.name;
        EXPECT_EQ(events.filter(QRegularExpression(QStringLiteral("^(content|error)"))),
                  QStringList{QStringLiteral("content 200 <html>next</html>")})
            << c.name;
    }
    flushDeferredDeletes();
}

TEST(HttpClientHandOver, AClientDeletedWithItsRequestInFlightLeavesNothingBehind)
{
    ServerThread server(routes);
    // The reply waiting to be handed over; the server not answering yet; the server's question
    // for credentials waiting for the client's answer.
    for (const char* path : {"/page", "/silent", "/private"}) {
        QStringList events;
        auto client = std::make_unique<Recorder>(events);
        const qsizetype before = server.requestCount();
        client->Send(QStringLiteral("GET"), server.url(QString::fromLatin1(path)), 5);
        if (QByteArrayView(path) == "/silent")
            ASSERT_TRUE(blockUntilRequested(server, before)) << path;
        else
            ASSERT_TRUE(HttpClientProbe::waitForEnd(*client)) << path;
        ASSERT_GT(server.requestCount(), before) << path;
        client.reset();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(events, QStringList()) << path;
    }
    // The network thread still serves: nothing is left waiting for a client that has gone.
    for (int i = 0; i < 8; ++i) {
        QStringList events;
        Recorder client(events);
        client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/next")), 5);
        ASSERT_TRUE(waitUntil([&] { return ended(events); }, 3000)) << i;
        EXPECT_EQ(events.last(), u"content 200 <html>next</html>") << i;
    }
    flushDeferredDeletes();
}

// The pieces come while the client's thread is busy: it hears once, of the latest count, and
// then of the whole reply, in the order of a request's events.
TEST(HttpClientHandOver, ProgressPiledUpWhileTheThreadIsBusyComesAsOneNoticeWithTheLatestCount)
{
    ServerThread server(routes);
    const struct {
        bool streamed;
        QStringList events;
    } cases[] = {
        {false, {"sent", "data 20/20", "content 200 aaaabbbbccccddddeeee"}},
        {true, {"sent", "piece 20/20 aaaabbbbccccddddeeee", "data 20/20", "content 200 "}},
    };
    for (const auto& c : cases) {
        QStringList events;
        Recorder client(events);
        client.setStreamsBody(c.streamed);
        const qsizetype before = server.requestCount();
        client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/drip")), 5);
        // The five pieces take 150 ms, all while this thread is blocked.
        ASSERT_TRUE(HttpClientProbe::waitForEnd(client)) << c.streamed;
        ASSERT_GT(server.requestCount(), before) << c.streamed;
        ASSERT_TRUE(waitUntil([&] { return ended(events); })) << c.streamed;
        EXPECT_EQ(events, c.events) << c.streamed;
    }
    flushDeferredDeletes();
}

// Progress waits a moment for the request's end, to come with it; not for a reply that is late.
TEST(HttpClientHandOver, ProgressOfALateReplyComesWhileTheReplyIsAwaited)
{
    // The server holds the reply until the progress has come.
    auto held = std::make_shared<std::optional<Responder>>();
    ServerThread server([held](TestHttpServer& s) {
        s.route("/late", [held](const RecordedRequest&, Responder& r) { *held = r; });
    });
    QStringList events;
    Recorder client(events);
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/late")), 5);
    ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("sent")); }));
    EXPECT_FALSE(ended(events));
    ASSERT_TRUE(waitUntil([&] {
        bool asked = false;
        server.run([&] { asked = held->has_value(); });
        return asked;
    }));
    server.run([&] { (*held)->send(reply::page("<html>late</html>")); });
    ASSERT_TRUE(waitUntil([&] { return ended(events); }));
    EXPECT_EQ(events.first(), QStringLiteral("sent"));
    EXPECT_EQ(events.last(), QStringLiteral("content 200 <html>late</html>"));
    flushDeferredDeletes();
}

namespace {

// Answers the server's question for credentials with the right ones.
class Member : public Recorder {
public:
    using Recorder::Recorder;

protected:
    bool Event_AuthenticationRequested(const QString& realm, QString& user, QString& password) override
    {
        Recorder::Event_AuthenticationRequested(realm, user, password);
        user = QStringLiteral("ann");
        password = QStringLiteral("secret");
        return true;
    }
};

} // namespace

// Clients share the network threads and their connections: a later client is asked for
// credentials itself, and is not let in with the ones an earlier client gave.
TEST(HttpClientHandOver, ALaterClientOfAThreadGetsNoneOfTheCredentialsAnEarlierOneGave)
{
    ServerThread server(routes);
    {
        QStringList events;
        Member member(events);
        member.Send(QStringLiteral("GET"), server.url(QStringLiteral("/private")), 5);
        ASSERT_TRUE(waitUntil([&] { return ended(events); }));
        EXPECT_EQ(events.last(), u"content 200 <html>welcome</html>");
    }
    flushDeferredDeletes();
    for (int i = 0; i < 4; ++i) {
        QStringList events;
        Recorder stranger(events);
        stranger.Send(QStringLiteral("GET"), server.url(QStringLiteral("/private")), 5);
        ASSERT_TRUE(waitUntil([&] { return ended(events); })) << i;
        EXPECT_TRUE(events.contains(u"auth")) << i;
        EXPECT_FALSE(events.last().contains(u"welcome")) << i;
    }
    flushDeferredDeletes();
}

