// The HTTP client against the local test servers: what goes over the wire and what the client's
// events make of it.
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include <QTimer>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "TestHttpServer.h"
#include "platform/HttpClient.h"
#include "platform/ServiceUrl.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::HttpClient;
using platform::HttpError;
using platform::HttpHeader;

namespace {

// One flat record serves every callback, so the meaning of number follows kind: the HTTP status
// for content, the client's error number for error, and the bytes received so far for piece and
// data. Fields a callback does not fill keep their defaults.
struct Event {
    QString kind; // "content", "error", "sent", "auth", "piece"
    qint64 number = 0;
    QByteArray content;
    QList<HttpHeader> headers;
    QString realm;
    // The announced body size as the client reports it with piece and data events; -1 stands for a
    // reply without a length.
    qint64 total = 0;
};

// Turns the client's overridable events into a list in order of arrival, so tests can check what
// came, how often and in which order. The list grows across requests until a test clears it.
class RecordingClient : public HttpClient {
public:
    QList<Event> events;
    // Read at the moment a challenge arrives, so a test can change it between two requests of the
    // same client. While false, the challenge is declined.
    bool answerCredentials = false;
    QString user = QStringLiteral("ann");
    QString password = QStringLiteral("secret");

    int count(const QString& kind) const
    {
        return int(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; }));
    }
    // Stays true once a reply or error is recorded. A test that sends again must clear events
    // first, or its wait would return at once with the old result.
    bool ended() const { return count(QStringLiteral("content")) + count(QStringLiteral("error")) > 0; }
    // Needs at least one event, so callers wait for ended() or check the list before they call it.
    const Event& last() const { return events.back(); }

protected:
    void Event_Error(const HttpError& error) override
    {
        // The remaining fields keep their defaults, so an error event carries no content and no
        // headers.
        events.append({QStringLiteral("error"), error.ErrorNumber});
    }
    void Event_ContentReceived(const QString&, qint64 status, const QByteArray& content) override
    {
        // The headers are copied inside the event, so the record still belongs to this reply after
        // the client has sent its next request.
        events.append({QStringLiteral("content"), status, content, ResponseHeaders()});
    }
    // The byte counts are dropped: the tests look at whether sending was reported and where it
    // stands among the other events.
    void Event_SendingProgressed(qint64, qint64) override { events.append({QStringLiteral("sent")}); }
    void Event_ReceivingProgressed(qint64 received, qint64 total, const QByteArray& chunk) override
    {
        // The two empty braces step over headers and realm, so that total lands in the last field.
        events.append({QStringLiteral("piece"), received, chunk, {}, {}, total});
    }
    void Event_DataArrived(qint64 received, qint64 total) override
    {
        events.append({QStringLiteral("data"), received, {}, {}, {}, total});
    }
    bool Event_AuthenticationRequested(const QString& realm, QString& u, QString& p) override
    {
        // Recorded before the decision below, so a declined challenge counts just like an answered
        // one.
        events.append({QStringLiteral("auth"), 0, {}, {}, realm});
        if (!answerCredentials)
            return false;
        // The reference parameters carry the answer back to the client, so they are filled before
        // true is returned and left alone when the challenge is declined.
        u = user;
        p = password;
        return true;
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so pending deletions are carried
    // out while server and client still exist.
    ~HttpClientTest() override { flushDeferredDeletes(); }

    // Sends GET path and waits for the reply or the error.
    Event fetch(const QString& path, qint64 timeout = 5)
    {
        // Without this, ended() would still be true from the previous request and the wait below
        // would not wait.
        client.events.clear();
        client.Send(QStringLiteral("GET"), server.url(path), timeout);
        // An ASSERT cannot be used in a function that returns a value. After a failed wait the
        // code falls through to an empty Event, whose kind matches neither content nor error, so
        // the caller's checks fail too.
        EXPECT_TRUE(waitUntil([&] { return client.ended(); }));
        // Searches backwards for the event that ended the request, so progress events in the list
        // are skipped wherever they stand.
        for (qsizetype i = client.events.size() - 1; i >= 0; --i)
            if (client.events[i].kind == u"content" || client.events[i].kind == u"error")
                return client.events[i];
        return {};
    }

    // Declared before client and therefore destroyed after it, so the client never outlives the
    // server it talks to.
    TestHttpServer server;
    RecordingClient client;
};

} // namespace

TEST_F(HttpClientTest, RedirectIsHandedOverNotFollowed)
{
    // The target has a working route, so a client that followed the redirect would end with 200
    // and the new page instead of 301.
    server.route("/old", route::redirect(301, "/new"));
    server.route("/new", route::page("<html>new</html>"));
    const Event e = fetch(QStringLiteral("/old"));
    EXPECT_EQ(e.kind, u"content");
    EXPECT_EQ(e.number, 301);
    EXPECT_EQ(headerValue(e.headers, "Location"), "/new");
    // A client that follows asks for the target before it hands anything over.
    EXPECT_TRUE(server.requestsFor("/new").isEmpty());
}

TEST_F(HttpClientTest, TheTargetGoesOutEncodedAsItIsWritten)
{
    // Each URL after the first shares the one before's origin, written alike or not.
    struct Case {
        QString url;
        const char* target;
    };
    const QString origin = server.url(QString());
    // The same address with its scheme in capitals, for the cases where the origin is spelled
    // differently but means the same server.
    const QString loud = QStringLiteral("HTTP://127.0.0.1:%1").arg(server.port());
    // Spaces and non-ASCII letters are encoded, an existing %20 is not encoded twice, and %41
    // becomes A because a letter needs no escape. A lone % turns into %25, everything from the
    // first # stays behind, and dot segments are resolved: /x/../y/./z goes out as /y/z.
    const Case cases[] = {
        {origin + QStringLiteral("/plain/page-1.html?a=b&c=d;e"), "/plain/page-1.html?a=b&c=d;e"},
        {origin + QStringLiteral("/a b.html"), "/a%20b.html"},
        {origin + QStringLiteral("/caf\u00e9/x"), "/caf%C3%A9/x"},
        {origin + QStringLiteral("/p%20q?r=%41"), "/p%20q?r=A"},
        {origin + QStringLiteral("/100%"), "/100%25"},
        {origin + QStringLiteral("/q?x=a|b^c"), "/q?x=a%7Cb%5Ec"},
        {origin + QStringLiteral("/f?g#h#i"), "/f?g"},
        {loud + QStringLiteral("/after-a-loud-origin"), "/after-a-loud-origin"},
        {loud + QStringLiteral("/and again"), "/and%20again"},
        {origin + QStringLiteral("/x/../y/./z"), "/y/z"},
    };
    for (const Case& c : cases) {
        // Both lists start empty for each URL, so the request and the ending looked at below
        // belong to this case.
        server.clearRequests();
        client.events.clear();
        client.Send(QStringLiteral("GET"), c.url, 5);
        ASSERT_TRUE(waitUntil([&] { return client.ended(); })) << c.url.toStdString();
        // Guards last(), which must not be called on an empty list.
        ASSERT_FALSE(server.requests().isEmpty()) << c.url.toStdString();
        EXPECT_EQ(server.requests().last().target, c.target) << c.url.toStdString();
    }
}

// An HTTP error status still means that the server answered, so it arrives as content with the
// status as its number. The error event is left to requests that got no usable reply.
TEST_F(HttpClientTest, ErrorStatusesAreReplies)
{
    server.route("/bad", route::status(400, "<html>bad</html>"));
    server.route("/gone", route::status(404, "<html>nothing here</html>"));
    server.route("/boom", route::status(500, "<html>boom</html>"));
    server.route("/busy", route::status(503, "<html>busy</html>"));
    const std::pair<const char*, int> cases[] = {
        {"/bad", 400}, {"/gone", 404}, {"/boom", 500}, {"/busy", 503}};
    for (const auto& [path, code] : cases) {
        const Event e = fetch(QString::fromLatin1(path));
        EXPECT_EQ(e.kind, u"content") << path;
        EXPECT_EQ(e.number, code) << path;
        // The body of an error page has to reach the caller as well, not just its status.
        EXPECT_FALSE(e.content.isEmpty()) << path;
    }
}

TEST_F(HttpClientTest, ChunkedBodyComesDecodedWithoutTransferEncoding)
{
    server.route("/chunks", route::chunked({"<html>", "first chunk ", "second</html>"}));
    const Event e = fetch(QStringLiteral("/chunks"));
    EXPECT_EQ(e.kind, u"content");
    // The three chunks are joined with their size lines removed; the space at the end of the first
    // chunk belongs to the body and stays.
    EXPECT_EQ(e.content, "<html>first chunk second</html>");
    // The header describes framing that is already undone in the content, so a caller who saw it
    // might try to decode the body a second time.
    EXPECT_TRUE(headerValue(e.headers, "Transfer-Encoding").isEmpty());
    EXPECT_EQ(headerValue(e.headers, "Content-Type"), "text/html");
    ASSERT_EQ(server.requests().size(), 1);
}

TEST_F(HttpClientTest, HeadersKeepTheServersOrderWithOneEntryPerCookieAndNoCookieIsSentBack)
{
    server.route("/cookies", route::withCookies({"a=1; path=/", "b=2; HttpOnly"}, "<html>c</html>"));
    const Event e = fetch(QStringLiteral("/cookies"));
    QList<QByteArray> names;
    QList<QByteArray> cookies;
    // Walks the whole list, since a lookup by name that yields one value could not show that both
    // cookies have their own entry.
    for (const HttpHeader& h : e.headers) {
        names << h.name;
        if (h.name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            cookies << h.value;
    }
    EXPECT_EQ(cookies, (QList<QByteArray>{"a=1; path=/", "b=2; HttpOnly"}));
    EXPECT_EQ(names.first(), "Content-Type");
    // The same client asks again. If it stored the cookies it had just received, they would go out
    // with this request.
    fetch(QStringLiteral("/cookies"));
    // The server's record runs on across both fetches, so index 1 is the second request.
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(server.requests()[1].hasHeader("Cookie"));
}

TEST_F(HttpClientTest, ReplacedOrDisconnectedRequestRaisesNoEvent)
{
    server.route("/slow", route::slow(150, reply::page("<html>slow</html>")));
    server.route("/quick", route::page("<html>quick</html>"));
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/slow")), 5);
    // Waits until the server holds the slow request, so the next Send replaces one that is really
    // under way.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/quick")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
    // The spin of 250 outlasts the slow route's 150, so a late reply from the replaced request
    // would have shown up by now.
    spinFor(250);
    ASSERT_EQ(client.count(QStringLiteral("content")), 1);
    EXPECT_EQ(client.last().content, "<html>quick</html>");
    EXPECT_EQ(client.count(QStringLiteral("error")), 0);

    client.events.clear();
    client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/slow")), 5);
    // Slow, quick and slow again make three requests, so at this point the second slow one has
    // reached the server.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 3; }));
    client.Disconnect();
    // Checked before the event loop runs again, so Disconnect() has to free the client within the
    // call itself.
    EXPECT_FALSE(client.isBusy());
    // Again longer than the slow route takes, which gives a reply to the ended request time to
    // appear if one were still handed over.
    spinFor(250);
    EXPECT_EQ(client.count(QStringLiteral("content")) + client.count(QStringLiteral("error")), 0);
}

TEST_F(HttpClientTest, SendingProgressComesBeforeTheReply)
{
    server.route("/p", route::page("<html>p</html>"));
    fetch(QStringLiteral("/p"));
    // Guards the index and last() below: one report of sending and one ending are the least that
    // must be there.
    ASSERT_GE(client.events.size(), 2);
    // Sending is reported even for a GET, which has no body to send.
    EXPECT_EQ(client.events[0].kind, u"sent");
    EXPECT_EQ(client.last().kind, u"content");
}

// Whoever watches a request for signs of life hears of every piece, also of a body kept whole.
TEST_F(HttpClientTest, EveryArrivingPieceIsReportedAndTheBodyStillComesWhole)
{
    server.route("/drip", route::streamed({"<html>", "a@b.de", "</html>"}, 60, true, 200, "text/html"));
    const Event end = fetch(QStringLiteral("/drip"));
    // The pieces do not replace the content here: body streaming is not switched on, so the final
    // event holds everything.
    EXPECT_EQ(end.content, "<html>a@b.de</html>");
    QList<qint64> counts;
    // Counts are cumulative, not sizes of single pieces. The parts are 6, 6 and 7 bytes long,
    // which gives 6, 12 and 19, with a first report of 0 before any body byte.
    for (const Event& e : client.events)
        if (e.kind == u"data") {
            counts.append(e.number);
            // The route announces its length, so the full 19 is known from the first report on,
            // even while the count is still 0.
            EXPECT_EQ(e.total, 19);
        }
    // The headers, then each piece as it came.
    EXPECT_EQ(counts, (QList<qint64>{0, 6, 12, 19}));
}

// The client reads on past interim replies to the final one, asked once, and a later request
// gets its own.
TEST_F(HttpClientTest, InterimRepliesAreNeverTheReply)
{
    // All cases end in the same final reply, so any difference between them comes from the interim
    // replies sent ahead of it.
    const QByteArray page = reply::raw(200, {{"Content-Type", "text/html"}}, "<html>final</html>");
    const struct {
        const char* path;
        QList<QByteArray> interim;
    } cases[] = {
        {"/processing", {"HTTP/1.1 102 Processing"}},
        {"/hints", {"HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload"}},
        {"/two-hints",
         {"HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload",
          "HTTP/1.1 103 Early Hints\r\nLink: </b.js>; rel=preload"}},
    };
    server.route("/next", route::page("<html>next</html>"));
    for (const auto& c : cases) {
        server.route(c.path, route::interim(c.interim, page, 80));
        const Event end = fetch(QString::fromLatin1(c.path));
        EXPECT_EQ(end.kind, u"content") << c.path;
        EXPECT_EQ(end.number, 200) << c.path;
        EXPECT_EQ(end.content, "<html>final</html>") << c.path;
        // Link appears in interim headers only. Finding it here would mean that headers were
        // collected across replies instead of being started afresh for the final one.
        EXPECT_TRUE(headerValue(end.headers, "Link").isEmpty()) << c.path;
        EXPECT_EQ(server.requestsFor(c.path).size(), 1) << c.path;
        // A follow-up on the same client: had part of the earlier exchange been left unread or
        // kept, it could surface here in place of the next page.
        const Event next = fetch(QStringLiteral("/next"));
        EXPECT_EQ(next.content, "<html>next</html>") << c.path;
    }
}

TEST_F(HttpClientTest, ABodyOverTheLimitEndsTheRequestAsAFailure)
{
    // 100 MiB announced: refused as soon as the headers come.
    server.route("/huge", route::huge(qint64(100) * 1024 * 1024));
    // The body limit is still the client's default here; the smaller one is set further down.
    const Event announced = fetch(QStringLiteral("/huge"));
    EXPECT_EQ(announced.kind, u"error");
    EXPECT_EQ(announced.number, platform::HttpErrorNumber::BodyTooLarge);
    EXPECT_EQ(HttpClient::errorWords(announced.number), u"page over 64 MiB");

    // Without a length, cut off once the body passes the limit.
    client.setBodyLimit(10);
    // After two pieces the count is 10, equal to the limit; the last three bytes make it 13 and
    // end the request.
    server.route("/open", route::streamed({"12345", "67890", "abc"}, 30, /*withLength=*/false));
    const Event open = fetch(QStringLiteral("/open"));
    EXPECT_EQ(open.kind, u"error");
    EXPECT_EQ(open.number, platform::HttpErrorNumber::BodyTooLarge);
    // Exactly 10 bytes pass, so the limit is the largest size allowed and not the first one
    // refused.
    server.route("/ten", route::streamed({"12345", "67890"}, 30, /*withLength=*/false));
    EXPECT_EQ(fetch(QStringLiteral("/ten")).content, "1234567890");
    // Chunked bodies announce no total either, so they too are stopped by counting what arrives,
    // at 13 bytes.
    server.route("/chunks", route::chunked({"12345", "67890", "abc"}));
    const Event chunked = fetch(QStringLiteral("/chunks"));
    EXPECT_EQ(chunked.kind, u"error");
    EXPECT_EQ(chunked.number, platform::HttpErrorNumber::BodyTooLarge);
    // The limit counts decoded body bytes. With the chunk size lines more than 10 bytes cross the
    // wire, yet this body passes.
    server.route("/tenChunks", route::chunked({"12345", "67890"}));
    EXPECT_EQ(fetch(QStringLiteral("/tenChunks")).content, "1234567890");
}

TEST_F(HttpClientTest, ContentCodingsAreOfferedAndDecoded)
{
    // The long run of one letter compresses well, so the encoded and decoded lengths differ
    // clearly: decoded it is 6 + 5000 + 14 = 5020 bytes.
    const QByteArray body = "<html>" + QByteArray(5000, 'm') + " a@b.de</html>";
    // Deflate is tried in two forms because servers send it both with the zlib wrapper and as a
    // bare stream, under the same coding name.
    for (const char* coding : {"gzip", "deflate", "raw-deflate"}) {
        server.route("/coded", route::fixed(reply::encodedPage(body, coding)));
        const Event end = fetch(QStringLiteral("/coded"));
        EXPECT_EQ(end.kind, u"content") << coding;
        EXPECT_EQ(end.content, body) << coding;
        // The content is already decoded, so the coding must not be announced to the caller any
        // more.
        EXPECT_TRUE(headerValue(end.headers, "Content-Encoding").isEmpty()) << coding;
        // The length is restated to match what the caller holds, 5020, rather than the number of
        // compressed bytes that were sent.
        EXPECT_EQ(headerValue(end.headers, "Content-Length"), QByteArray::number(body.size())) << coding;
    }
    const QList<QByteArray> offered = server.requests().last().header("Accept-Encoding").split(',');
    for (const char* coding : {"gzip", "deflate", "br", "zstd"})
        EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [&](const QByteArray& o) {
            // Splitting at the commas leaves the spaces around each name, so they are trimmed
            // before the comparison.
            return o.trimmed() == coding;
        })) << coding;
    // A caller's own offer goes out in place of the client's, alone, and what comes is still
    // decoded.
    {
        // A separate client, so that its own header does not stay on the fixture's client for the
        // requests further down.
        RecordingClient own;
        own.SetRequestHeader("Accept-Encoding", "gzip");
        server.route("/coded", route::fixed(reply::encodedPage(body, "gzip")));
        own.Send(QStringLiteral("GET"), server.url(QStringLiteral("/coded")), 5);
        ASSERT_TRUE(waitUntil([&] { return own.ended(); }));
        EXPECT_EQ(own.last().content, body);
        // The raw header list is counted, because a lookup by name would not reveal a second
        // Accept-Encoding next to the first.
        const auto& sent = server.requests().last().headers;
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const auto& h) { return h.first.compare("Accept-Encoding", Qt::CaseInsensitive) == 0; }),
                  1);
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "gzip");
    }

    // Three ways for decoding to fail: data that is not in the coding it claims, a coding the
    // client does not know, and a body that grows too large. The first two share one error number.
    const struct {
        QByteArray reply;
        qint64 error;
    } failures[] = {
        {reply::raw(200, {{"Content-Encoding", "gzip"}}, "not compressed"),
         platform::HttpErrorNumber::UndecodableContent},
        {reply::raw(200, {{"Content-Encoding", "x-unknown"}}, "\x0b\x02\x80"),
         platform::HttpErrorNumber::UndecodableContent},
        // A little that unpacks to more than the limit.
        {reply::encodedPage(QByteArray(200000, 'z'), "gzip"), platform::HttpErrorNumber::BodyTooLarge},
    };
    // Set between the compressed and the unpacked size of the last case: 200000 equal letters
    // shrink far below 100000, so the limit can be passed only by counting bytes after decoding.
    client.setBodyLimit(100000);
    for (const auto& f : failures) {
        server.route("/bad", route::fixed(f.reply));
        const Event end = fetch(QStringLiteral("/bad"));
        EXPECT_EQ(end.kind, u"error");
        EXPECT_EQ(end.number, f.error);
    }
}

// The proxy stub is a test server that answers absolute request targets and asks for the
// proxy's credentials first.
TEST_F(HttpClientTest, RequestsGoThroughTheProxyWithItsCredentialsWhileItIsSet)
{
    TestHttpServer proxy;
    // The inner handler runs once the credentials are accepted. It echoes the request target,
    // which lets the test see the form in which the address reached the proxy.
    proxy.setFallback(route::proxyAuth("pat", "pw", [](const RecordedRequest& request, Responder& r) {
        r.send(reply::page("<html>via proxy " + request.target + "</html>"));
    }));
    client.SetHttpProxy(QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("pat"),
                        QStringLiteral("pw"));
    client.events.clear();
    // The name lies in a domain reserved for examples, so a page can come back only if the client
    // leaves the lookup and the connection to the proxy.
    client.Send(QStringLiteral("GET"), QStringLiteral("http://site.example/a.html"), 5);
    ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
    EXPECT_EQ(client.last().kind, u"content");
    // A proxy is sent the whole URL as the target, where a server asked directly gets just the
    // path.
    EXPECT_EQ(client.last().content, "<html>via proxy http://site.example/a.html</html>");
    ASSERT_FALSE(proxy.requests().isEmpty());
    // The last request is looked at because the proxy may first refuse one without credentials.
    // Basic sends user and password joined by a colon, in Base64.
    EXPECT_EQ(proxy.requests().last().header("Proxy-Authorization"),
              "Basic " + QByteArray("pat:pw").toBase64());

    // The same client must go directly again, with neither the proxy nor its credentials left over
    // from before.
    client.ClearProxy();
    server.route("/direct", route::page("<html>direct</html>"));
    EXPECT_EQ(fetch(QStringLiteral("/direct")).content, "<html>direct</html>");
    EXPECT_EQ(server.requestsFor("/direct").size(), 1);
}

// With streaming on, a 200 body is delivered in pieces and the final content is empty. Any other
// status tested here does the reverse: no pieces, and the error page whole at the end.
TEST_F(HttpClientTest, StreamedBodyComesInPiecesCountedOnceOnlyForSuccess)
{
    server.route("/long", route::streamed({"abc", "defg", "hi"}, 40));
    server.route("/open", route::streamed({"12345", "678"}, 40, /*withLength=*/false));
    server.route("/missing", route::streamed({"not ", "here"}, 40, true, 404));
    client.setStreamsBody(true);
    client.SetRequestHeader("User-Agent", "first");
    // Header names match without regard to case, so this replaces the value set above instead of
    // adding a second header.
    client.SetRequestHeader("user-agent", "Tester/1.0");

    struct Case {
        const char* path;
        qint64 status;
        qint64 total;
        QByteArray streamed;
        QByteArray whole;
    };
    // /long announces 3 + 4 + 2 = 9 bytes and /open announces none, hence -1. The total of
    // /missing is never compared, since no piece is expected for it.
    const Case cases[] = {
        {"/long", 200, 9, "abcdefghi", ""},
        {"/open", 200, -1, "12345678", ""},
        {"/missing", 404, 0, "", "not here"},
    };
    for (const Case& c : cases) {
        const Event end = fetch(QString::fromLatin1(c.path));
        QByteArray joined;
        qint64 lastCount = 0;
        for (const Event& e : client.events) {
            if (e.kind != u"piece")
                continue;
            joined += e.content;
            // For /long the counts must run 3, 7, 9 when the pieces come as sent. Comparing with
            // what has been joined so far also holds if the network splits or merges them.
            EXPECT_EQ(e.number, joined.size()) << c.path << ": the count includes this piece, once";
            EXPECT_EQ(e.total, c.total) << c.path;
            lastCount = e.number;
        }
        // For /missing both sides are empty, which proves that no piece of the 404 page was
        // streamed.
        EXPECT_EQ(joined, c.streamed) << c.path;
        EXPECT_EQ(lastCount, c.streamed.size()) << c.path;
        EXPECT_EQ(end.kind, u"content") << c.path;
        EXPECT_EQ(end.number, c.status) << c.path;
        // A streamed body is not delivered a second time here, so the caller gets it either in
        // pieces or whole, never both.
        EXPECT_EQ(end.content, c.whole) << c.path;
    }
    ASSERT_EQ(server.requests().size(), 3);
    // Checked on the first request: both header calls came before any Send, and the later value
    // won.
    EXPECT_EQ(server.requests()[0].header("User-Agent"), "Tester/1.0");
}

TEST_F(HttpClientTest, AStreamedRequestEndedInsideItsPieceRaisesNothingMore)
{
    server.route("/long", route::streamed({"abc", "def", "ghi"}, 40));
    // A plain HttpClient watched through its signals, so this also covers users who connect to it
    // instead of overriding its events.
    HttpClient listening;
    listening.setStreamsBody(true);
    int pieces = 0;
    int ends = 0;
    QObject::connect(&listening, &HttpClient::receivingProgressed, &listening, [&] {
        ++pieces;
        // Ends the request from inside its own notification, while the client is still busy
        // delivering that piece. The client has to cope with losing the request before the handler
        // returns.
        listening.Disconnect();
    });
    // Both kinds of ending share one counter, as neither may follow a request its owner has ended.
    QObject::connect(&listening, &HttpClient::contentReceived, &listening, [&] { ++ends; });
    QObject::connect(&listening, &HttpClient::errorOccurred, &listening, [&] { ++ends; });
    listening.Send(QStringLiteral("GET"), server.url(QStringLiteral("/long")), 5);
    ASSERT_TRUE(waitUntil([&] { return pieces > 0; }));
    // The two remaining pieces would be due within about 80, so 200 leaves room for anything that
    // would still be raised.
    spinFor(200);
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(listening.isBusy());
}

TEST_F(HttpClientTest, ErrorNumbersForRefusedUnknownHostTimeOutAndCutOffBody)
{
    const RefusingPort closed;
    const quint16 closedPort = closed.port();
    // Port 0 would mean that no port was obtained, and the refusal checked below would prove
    // nothing.
    ASSERT_NE(closedPort, 0);
    client.Send(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), 5);
    ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
    EXPECT_EQ(client.last().kind, u"error");
    EXPECT_EQ(client.last().number, platform::HttpErrorNumber::ConnectionRefused);

    client.events.clear();
    // The .invalid domain is reserved and never resolves, so this fails at the name lookup and not
    // at the connection.
    client.Send(QStringLiteral("GET"), QStringLiteral("http://no-such-host.invalid/"), 5);
    // The wait is longer here because the answer depends on the machine's resolver, which may be
    // slow to give up.
    ASSERT_TRUE(waitUntil([&] { return client.ended(); }, 10000));
    EXPECT_EQ(client.last().number, platform::HttpErrorNumber::HostNotFound);

    server.route("/silent", route::silent());
    // A shorter timeout than the usual 5, so that the client gives up well before the test's own
    // wait does.
    const Event timedOut = fetch(QStringLiteral("/silent"), 1);
    EXPECT_EQ(timedOut.kind, u"error");
    EXPECT_EQ(timedOut.number, platform::HttpErrorNumber::TimedOut);

    // Announces 1000 bytes but sends 17 and closes. The received part must not be passed off as a
    // complete page.
    server.route("/cut", route::cutOff("text/html", 1000, "<html>only a part"));
    const Event cut = fetch(QStringLiteral("/cut"));
    EXPECT_EQ(cut.kind, u"error");
    EXPECT_EQ(cut.number, platform::HttpErrorNumber::RemoteClosed);

    // A server that drops or resets each connection it accepts: closed, not refused, and asked
    // once on one connection.
    for (const auto fault :
         {TestHttpServer::ConnectionFault::CloseAtOnce, TestHttpServer::ConnectionFault::ResetAtOnce}) {
        // A new server for each fault, so its connection count starts at zero.
        TestHttpServer dropping;
        dropping.setConnectionFault(fault);
        client.events.clear();
        client.Send(QStringLiteral("GET"), dropping.url(QStringLiteral("/")), 5);
        ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
        EXPECT_EQ(client.last().kind, u"error") << int(fault);
        EXPECT_EQ(client.last().number, platform::HttpErrorNumber::RemoteClosed) << int(fault);
        // A second connection would mean that the client had quietly tried again by itself instead
        // of reporting the failure.
        EXPECT_EQ(dropping.connectionCount(), 1) << int(fault);
    }
}

// libcurl's results fall in the engine's classes: counted retries (22, 103, 104), failed rows,
// and failures of the network layer itself (above 1000).
TEST(HttpClientErrorTable, LibcurlResultsMapToTheEngineClasses)
{
    // The result codes are written as plain numbers, so the table pins the values themselves and
    // not the names of constants.
    struct Case {
        int curl;
        qint64 ours;
    };
    const Case cases[] = {
        {0, 0},     // OK
        {7, 1},     // could not connect
        {6, 3},     // could not resolve host
        {28, 22},   // timed out
        {52, 103},  // got nothing
        {18, 103},  // partial body
        {56, 103},  // receive error (a reset)
        {55, 103},  // send error
        {35, 6},    // TLS handshake
        {60, 6},    // peer verification
        {5, 199},   // could not resolve proxy
        {97, 199},  // proxy handshake
        {61, 902},  // bad content encoding
        {63, 901},  // file size exceeded
        {1, 301},   // unsupported protocol
        {3, 302},   // malformed URL
        {8, 399},   // weird server reply
        {27, 1027}, // out of memory
        {2, 1002},  // failed init
        {26, 526},  // read error: a row failure of its own number
    };
    // Called without a system error number, so a failed connect (7) falls back to 1, the number
    // for a refused connection.
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::errorNumberFor(c.curl), c.ours) << c.curl;
    // A failed connect is told apart by the system's error number that came with it.
    const struct {
        // Written with the system's named constants, because their values differ between
        // platforms.
        int os;
        qint64 ours;
    } connects[] = {
        {ECONNREFUSED, 1},  {EHOSTUNREACH, 1},
        {ECONNRESET, 103},  {EPIPE, 103},    // accepted, then reset at once
        {ENETUNREACH, 104}, {ENETDOWN, 104}, // this machine's network has no way out
    };
    // Result 7 covers several causes. The system's number separates a host that cannot be reached
    // (1) from a connection that was made and then lost (103) and from a local network that is
    // down (104).
    for (const auto& c : connects)
        EXPECT_EQ(HttpClient::errorNumberFor(7, c.os), c.ours) << c.os;
    // Lost during the reply, it is a cut like any other.
    EXPECT_EQ(HttpClient::errorNumberFor(56, ENETDOWN), 103);
    // The wording is for people and need not be unique, whereas the number keeps the exact libcurl
    // result: 1000 + 27.
    EXPECT_EQ(HttpClient::errorWords(1027), u"network session failed");
    // 526 is derived from 500 + 26 and is no error with a special meaning, but a user must still
    // be shown some text for it.
    EXPECT_FALSE(HttpClient::errorWords(526).isEmpty());
    EXPECT_EQ(HttpClient::errorWords(902), u"content could not be decoded");
    EXPECT_EQ(HttpClient::errorWords(104), u"network failure");
}

TEST_F(HttpClientTest, CredentialsAreAskedOnceAndSentOnlyWhenAnswered)
{
    server.route("/private", route::basicAuth("Members", "ann", "secret", "<html>welcome</html>"));

    // answerCredentials is still false, so the challenge is declined and the server's 401 page is
    // handed over as an ordinary reply.
    const Event declined = fetch(QStringLiteral("/private"));
    EXPECT_EQ(declined.kind, u"content");
    EXPECT_EQ(declined.number, 401);
    EXPECT_EQ(client.count(QStringLiteral("auth")), 1);
    // Goes through all requests so far: without an answer, no credentials may have been sent in
    // any of them.
    for (const RecordedRequest& r : server.requests())
        EXPECT_FALSE(r.hasHeader("Authorization"));

    client.answerCredentials = true;
    const Event answered = fetch(QStringLiteral("/private"));
    EXPECT_EQ(answered.number, 200);
    EXPECT_EQ(answered.content, "<html>welcome</html>");
    // fetch() clears the events, so this counts the second request alone. The ASSERT also makes
    // sure that the search below finds something to dereference.
    ASSERT_EQ(client.count(QStringLiteral("auth")), 1);
    const auto asked = std::find_if(client.events.begin(), client.events.end(),
                                    [](const Event& e) { return e.kind == u"auth"; });
    EXPECT_EQ(asked->realm, u"Members");

    // A fresh client, so credentials the server has already accepted from the other one cannot
    // play a part.
    RecordingClient wrong;
    wrong.answerCredentials = true;
    wrong.password = QStringLiteral("guess");
    wrong.Send(QStringLiteral("GET"), server.url(QStringLiteral("/private")), 5);
    ASSERT_TRUE(waitUntil([&] { return wrong.ended(); }));
    // The server rejects the guess with another 401. That second challenge is not put to the
    // caller again; it ends the request as the reply.
    EXPECT_EQ(wrong.count(QStringLiteral("auth")), 1);
    EXPECT_EQ(wrong.last().number, 401);
}

// Digest is answered as Basic is: once, after the challenge, and a refused answer is not tried again.
TEST_F(HttpClientTest, ADigestChallengeIsAnsweredOnce)
{
    server.route("/staff", route::digestAuth("Staff", "ann", "secret", "<html>inside</html>"));
    // Counts the requests that carried a Digest answer, read from the server's record each time it
    // is called.
    auto answers = [&] {
        qsizetype n = 0;
        for (const RecordedRequest& r : server.requests())
            n += r.header("Authorization").startsWith("Digest ") ? 1 : 0;
        return n;
    };
    client.answerCredentials = true;
    const Event answered = fetch(QStringLiteral("/staff"));
    EXPECT_EQ(answered.number, 200);
    EXPECT_EQ(answered.content, "<html>inside</html>");
    ASSERT_EQ(client.count(QStringLiteral("auth")), 1);
    const auto asked = std::find_if(client.events.begin(), client.events.end(),
                                    [](const Event& e) { return e.kind == u"auth"; });
    EXPECT_EQ(asked->realm, u"Staff");
    EXPECT_EQ(answers(), 1);
    // One request that draws the challenge and one with the answer. Digest needs both, since the
    // answer is computed from a value the server sends in its challenge.
    EXPECT_EQ(server.requests().size(), 2);

    // Starts the record over, so answers() counts just the attempts made with the wrong password.
    server.clearRequests();
    client.password = QStringLiteral("guess");
    const Event refused = fetch(QStringLiteral("/staff"));
    EXPECT_EQ(refused.kind, u"content");
    EXPECT_EQ(refused.number, 401);
    EXPECT_EQ(client.count(QStringLiteral("auth")), 1);
    // Trying the same wrong password again could not succeed and might count against the account,
    // so one attempt has to be the end.
    EXPECT_EQ(answers(), 1);
}

TEST(HttpClientTls, TrustedTestAuthorityServesAndOthersFailTheHandshake)
{
    TestHttpsServer server;
    server.route("/", route::page("<html>secure</html>"));
    {
        RecordingClient client;
        // The extra authority is given to this client alone, which is why the next block's client,
        // without it, fails against the same server.
        client.setExtraCaCertificates(TestCertificates::authority());
        client.Send(QStringLiteral("GET"), server.url(), 5);
        ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
        EXPECT_EQ(client.last().kind, u"content");
        EXPECT_EQ(client.last().content, "<html>secure</html>");
    }
    {
        RecordingClient client; // the system store alone does not know the test authority
        client.Send(QStringLiteral("GET"), server.url(), 5);
        ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
        EXPECT_EQ(client.last().kind, u"error");
        EXPECT_EQ(client.last().number, platform::HttpErrorNumber::TlsHandshakeFailed);
    }
    // Another authority's certificate, and one that signs itself.
    for (const auto certificate :
         {TestHttpsServer::Certificate::OtherAuthority, TestHttpsServer::Certificate::SelfSigned}) {
        TestHttpsServer other(certificate);
        other.route("/", route::page("<html>other</html>"));
        RecordingClient client;
        // Even with the test authority accepted, both certificates must fail: the extra authority
        // vouches for its own certificates and does not switch the check off.
        client.setExtraCaCertificates(TestCertificates::authority());
        client.Send(QStringLiteral("GET"), other.url(), 5);
        ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
        EXPECT_EQ(client.last().kind, u"error") << int(certificate);
        EXPECT_EQ(client.last().number, platform::HttpErrorNumber::TlsHandshakeFailed) << int(certificate);
        // The handshake comes before any HTTP, so the server must not have seen a request line or
        // headers from a client that rejected its certificate.
        EXPECT_TRUE(other.requests().isEmpty()) << int(certificate);
    }
    // This test has no fixture to do it on destruction. The call stands here so that pending
    // deletions run while the first server still exists.
    flushDeferredDeletes();
}

TEST_F(HttpClientTest, ContentIsPostedOnceAndTheReplyOfAnyStatusComes)
{
    server.route("/form", route::page("1", "text/plain"));
    server.route("/busy", route::status(503, "busy"));
    // Holds line breaks and the two UTF-8 bytes of an accented letter, so any conversion of text
    // or line ends on the way would break the exact comparison below.
    const QByteArray body = "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n\xC3\xA9\r\n--B--";
    // The content is handed over before Send and used by the next request. The boundary named here
    // has to match the one in the body.
    client.SetRequestContent(body, QStringLiteral("multipart/form-data; boundary=B"));
    client.Send(QStringLiteral("POST"), server.url(QStringLiteral("/form")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
    EXPECT_EQ(client.last().kind, u"content");
    EXPECT_EQ(client.last().number, 200);
    EXPECT_EQ(client.last().content, "1");
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& post = server.requests()[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.target, "/form");
    EXPECT_EQ(post.header("Content-Type"), "multipart/form-data; boundary=B");
    EXPECT_EQ(post.header("Content-Length"), QByteArray::number(body.size()));
    // With an Expect header the client would hold the body back and wait for the server's
    // go-ahead, which costs time with servers that do not answer it.
    EXPECT_FALSE(post.hasHeader("Expect"));
    EXPECT_EQ(post.body(), body);

    client.events.clear();
    // Sent without setting content again, to show that the form does not stay behind for a second
    // POST.
    client.Send(QStringLiteral("POST"), server.url(QStringLiteral("/busy")), 5);
    ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
    EXPECT_EQ(client.last().number, 503);
    EXPECT_EQ(client.last().content, "busy");
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_NE(server.requests()[1].header("Content-Type"), "multipart/form-data; boundary=B")
        << "the content went with the first request only";
    EXPECT_EQ(server.requests()[1].body(), "");
}

// A client's handle is set up again in part only after a plain GET: after a HEAD, a POST or
// credentials, the next GET goes out whole, with its body asked for and nothing of the one before.
TEST_F(HttpClientTest, AfterAHeadAPostOrCredentialsTheNextGetCarriesNothingOfThem)
{
    server.route("/page", route::page("<html>page</html>"));
    server.route("/private", route::basicAuth("Members", "ann", "secret", "<html>welcome</html>"));
    client.answerCredentials = true;
    const struct {
        const char* name;
        // Each preparation is a function, as the requests differ in method, content and route.
        // Every one of them must end with status 200 before the GET is tried.
        std::function<void()> before;
    } cases[] = {
        {"HEAD", [&] { client.Send(QStringLiteral("HEAD"), server.url(QStringLiteral("/page")), 5); }},
        {"POST",
         [&] {
             client.SetRequestContent("a=1", QStringLiteral("application/x-www-form-urlencoded"));
             client.Send(QStringLiteral("POST"), server.url(QStringLiteral("/page")), 5);
         }},
        {"credentials", [&] { client.Send(QStringLiteral("GET"), server.url(QStringLiteral("/private")), 5); }},
    };
    for (const auto& c : cases) {
        // before() calls Send directly and not through fetch(), so the old events are cleared by
        // hand.
        client.events.clear();
        c.before();
        ASSERT_TRUE(waitUntil([&] { return client.ended(); })) << c.name;
        ASSERT_EQ(client.last().number, 200) << c.name;
        // Taken after the preparation, because the credentials case takes two requests, the
        // challenged and the answered one, and the others take one.
        const qsizetype before = server.requests().size();
        const Event page = fetch(QStringLiteral("/page"));
        // After a HEAD this is the critical check: a setting left over that says no body is wanted
        // would leave the page empty.
        EXPECT_EQ(page.content, "<html>page</html>") << c.name;
        ASSERT_EQ(server.requests().size(), before + 1) << c.name;
        const RecordedRequest& get = server.requests().last();
        EXPECT_EQ(get.method, "GET") << c.name;
        EXPECT_EQ(get.body(), "") << c.name;
        EXPECT_FALSE(get.hasHeader("Content-Type")) << c.name;
        // The credentials were meant for the earlier request. Carried along, they would go to a
        // page that never asked for them.
        EXPECT_FALSE(get.hasHeader("Authorization")) << c.name;
    }
}

// Keep-alive: a client's requests to one server share a connection, kept open between them,
// and each client keeps its connection to itself: clients that ask one after another do not all
// land on the connection opened first, which would carry most of a crawl until the server's limit
// of requests per connection closed it.
TEST_F(HttpClientTest, EachClientKeepsItsOwnConnectionOpen)
{
    server.route("/kept", route::keptOpen("<html>kept</html>"));
    // Each client marks its requests with a name, so the server's record can later be sorted by
    // client.
    client.SetRequestHeader("X-Client", "fixture");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fetch(QStringLiteral("/kept")).content, "<html>kept</html>") << i;
    // Five requests one after another over a single connection: it was kept open and found again
    // each time.
    EXPECT_EQ(server.connectionCount(), 1);

    RecordingClient clients[6];
    for (int i = 0; i < 6; ++i)
        clients[i].SetRequestHeader("X-Client", QByteArray::number(i));
    // Clears the events itself, as these clients do not go through fetch() and are asked again in
    // every round.
    auto ask = [&](RecordingClient& c) {
        c.events.clear();
        c.Send(QStringLiteral("GET"), server.url(QStringLiteral("/kept")), 5);
    };
    // ended() comes first and guards last() on an empty list. The content is compared too, so an
    // error does not pass as an answer.
    auto answered = [](RecordingClient& c) { return c.ended() && c.last().content == "<html>kept</html>"; };
    for (int round = 0; round < 3; ++round) {
        // All at once, then one after another.
        for (RecordingClient& c : clients)
            ask(c);
        // While all six are under way at once they cannot share one connection, so this phase
        // makes sure that each has opened its own.
        ASSERT_TRUE(waitUntil([&] { return std::all_of(std::begin(clients), std::end(clients), answered); }))
            << round;
        // Now the other connections sit idle while one client asks. A pool shared between clients
        // would let it take any of them, and its port would change.
        for (RecordingClient& c : clients) {
            ask(c);
            ASSERT_TRUE(waitUntil([&] { return answered(c); })) << round;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fetch(QStringLiteral("/kept")).content, "<html>kept</html>") << round;
    }
    // Five requests at the start, then three rounds of twelve from the six clients and three from
    // the fixture's: 5 + 3 * 15 = 50. A repeated or lost request would change the sum.
    EXPECT_EQ(server.requestsFor("/kept").size(), 5 + 3 * (2 * 6 + 3));
    // One connection for the fixture's client and one for each of the six others, with none
    // reopened over the three rounds.
    EXPECT_EQ(server.connectionCount(), 7);
    // The peer's port identifies a connection, since connections open to the server at the same
    // time from this machine have different ports.
    std::map<QByteArray, std::set<quint16>> portsOf;
    std::set<quint16> ports;
    for (const RecordedRequest& r : server.requests()) {
        portsOf[r.header("X-Client")].insert(r.peerPort);
        ports.insert(r.peerPort);
    }
    EXPECT_EQ(portsOf.size(), 7u);
    // One port per name shows that a client never changed its connection.
    for (const auto& [name, used] : portsOf)
        EXPECT_EQ(used.size(), 1u) << name.constData();
    // Seven different ports in total show in addition that no two clients shared one, which the
    // check per client alone would not reveal.
    EXPECT_EQ(ports.size(), 7u);
}

TEST_F(HttpClientTest, AProxyThatRefusesIsAFailure)
{
    TestHttpServer proxy;
    proxy.setFallback(route::proxyAuth("pat", "pw", [](const RecordedRequest&, Responder& r) {
        r.send(reply::page("<html>via proxy</html>"));
    }));
    // An https address goes through a tunnel, which the proxy refuses just the same.
    const struct {
        const char* user;
        const char* password;
        const char* url;
    } cases[] = {{"", "", "http://site.example/a.html"},
                 {"pat", "wrong", "http://site.example/a.html"},
                 {"", "", "https://site.example/a.html"},
                 {"pat", "wrong", "https://site.example/a.html"}};
    for (const auto& c : cases) {
        proxy.clearRequests();
        // Called again for each case on the same client, so the new settings must replace the
        // earlier ones, also when user and password are empty.
        client.SetHttpProxy(QStringLiteral("127.0.0.1"), proxy.port(), QString::fromLatin1(c.user),
                            QString::fromLatin1(c.password));
        client.events.clear();
        client.Send(QStringLiteral("GET"), QString::fromLatin1(c.url), 5);
        ASSERT_TRUE(waitUntil([&] { return client.ended(); }));
        EXPECT_EQ(client.last().kind, u"error") << c.user << c.url;
        // The proxy's refusal is reported as a failure and not as a reply, so its page is never
        // taken for the page of the site that was asked for.
        EXPECT_EQ(client.last().number, platform::HttpErrorNumber::ProxyFailure) << c.user << c.url;
        ASSERT_FALSE(proxy.requests().isEmpty()) << c.user << c.url;
        // At most one request without credentials and one with them; a refused login must not be
        // repeated.
        EXPECT_LE(proxy.requests().size(), 2) << c.user << c.url;
        // For https the proxy is asked to open a tunnel with CONNECT and refuses at that point, so
        // the site's own request is never sent.
        EXPECT_EQ(proxy.requests().last().method, QByteArray(c.url).startsWith("https") ? "CONNECT" : "GET")
            << c.url;
    }
}

// The proxy is the one the settings name: the environment's proxy variables are never read,
// neither to choose a proxy nor to go around the one set.
TEST_F(HttpClientTest, TheEnvironmentsProxyIsIgnored)
{
    TestHttpServer proxy;
    proxy.setFallback(route::page("<html>via proxy</html>"));
    server.route("/direct", route::page("<html>direct</html>"));
    TestHttpsServer secure;
    secure.route("/direct", route::page("<html>secure direct</html>"));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(proxy.port());
    // libcurl reads http_proxy in lower case only and the others in either case, so these names
    // cover both the plain and the encrypted request.
    const char* proxies[] = {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"};
    const char* exceptions[] = {"NO_PROXY", "no_proxy"};
    for (const char* name : proxies)
        ::setenv(name, address.constData(), 1);
    const Event direct = fetch(QStringLiteral("/direct"));
    client.setExtraCaCertificates(TestCertificates::authority());
    client.events.clear();
    client.Send(QStringLiteral("GET"), secure.url(QStringLiteral("/direct")), 5);
    // The outcomes are kept and asserted at the end. An ASSERT here would leave the test at once,
    // with the variables still set for the tests after it.
    const bool secureEnded = waitUntil([&] { return client.ended(); });
    // Guards last(), because the test goes on even when the wait has failed.
    const Event secureDirect = client.events.isEmpty() ? Event{} : client.last();
    // Checked before the proxy is set on purpose: up to here, neither the plain nor the encrypted
    // request may have come its way.
    EXPECT_TRUE(proxy.requests().isEmpty());
    // An asterisk exempts every host from proxies. If the client honoured it, the request below
    // would bypass the proxy and fail to resolve its name.
    for (const char* name : exceptions)
        ::setenv(name, "*", 1);
    client.SetHttpProxy(QStringLiteral("127.0.0.1"), proxy.port(), {}, {});
    client.events.clear();
    client.Send(QStringLiteral("GET"), QStringLiteral("http://site.example/a.html"), 5);
    const bool viaEnded = waitUntil([&] { return client.ended(); });
    const Event via = client.events.isEmpty() ? Event{} : client.last();
    // Removes the variables rather than restoring earlier values, so later tests run without them.
    for (const char* name : proxies)
        ::unsetenv(name);
    for (const char* name : exceptions)
        ::unsetenv(name);

    EXPECT_EQ(direct.content, "<html>direct</html>");
    ASSERT_TRUE(secureEnded);
    EXPECT_EQ(secureDirect.content, "<html>secure direct</html>");
    ASSERT_TRUE(viaEnded);
    EXPECT_EQ(via.content, "<html>via proxy</html>");
    // The direct requests left no trace here, so the one request is the one sent through the proxy
    // by its settings.
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests()[0].target, "http://site.example/a.html");
    // The servers created in this test are gone before the fixture's destructor does its own
    // flush, so pending deletions are carried out here while they still exist.
    flushDeferredDeletes();
}

TEST(ServiceUrl, TheBuildsBaseUrlIsReplacedForAScope)
{
    // Kept as a copy before anything is overridden, to compare with at the end.
    const QString built = platform::serviceBaseUrl();
    EXPECT_EQ(built, QStringLiteral(FERROVANE_SERVICE_URL));
    {
        platform::ScopedServiceUrl local(QStringLiteral("http://127.0.0.1:8080/"));
        // The base ends with a slash and the path begins with one, yet the joined address has a
        // single slash between them. The query is left as it is.
        EXPECT_EQ(platform::serviceUrl(QStringLiteral("/store/a.php?sku=12")),
                  QUrl(QStringLiteral("http://127.0.0.1:8080/store/a.php?sku=12")));
        // Overrides may be nested, in which case the innermost one counts.
        platform::ScopedServiceUrl inner(QStringLiteral("http://127.0.0.1:9"));
        EXPECT_EQ(platform::serviceBaseUrl(), QStringLiteral("http://127.0.0.1:9"));
    }
    // Both overrides ended with the block, the inner one first. Each puts back what it found, so
    // the value from the build applies again.
    EXPECT_EQ(platform::serviceBaseUrl(), built);
}
