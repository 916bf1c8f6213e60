// Replies as real servers send them, through a whole crawl of the fake window: a body that
// drips in over longer than the time-out, interim replies before the page, a compressed page, a
// body over the limit, and the request's user agent and proxy from the settings.
#include <gtest/gtest.h>

#include "../analysis/LinkTestSupport.h"
#include "EngineFixture.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

// Runs whole crawls against the test server and judges them by what reaches the fake window. A
// test registers routes, then crawl adds one row per path, starts a single connection with a short
// time-out and waits until the window reports the end. The addresses found on the pages collect in
// a list through the window's validity check, in the order they were met; the row cells and the
// server's recorded requests show the rest.
class ReplyShapes : public EngineTest {
protected:
    ReplyShapes()
    {
        window.handler->isEmailValid = [this](auto&, const QString& email, const QString&, const QString&,
                                              qint64) {
            // Recording without a check for repeats means that the same address on two pages is
            // listed twice.
            addresses << email;
            return true;
        };
    }

    // Crawls the rows for paths with one connection; every connection times out after 300 ms.
    void crawl(const QStringList& paths, const std::function<void(HTTP_Socket&)>& configure = {})
    {
        for (const QString& p : paths)
            window.addRow(server.url(p));
        window.startCrawl(server.url(paths.value(0)), 1, [&](HTTP_Socket& s) {
            s.HTTPTimeOut->periodOverrideMs = 300;
            s.Prefs_SaveFile = false;
            s.Prefs_LogEmails = 1;
            s.Prefs_etx_map = factoryFileTypes();
            // Runs last, so a test can override the settings above.
            if (configure)
                configure(s);
        });
        // A failed ASSERT leaves just this method; the test's own checks still run afterwards.
        ASSERT_TRUE(waitUntil([&] { return window.ended; }, 15000));
    }

    QStringList addresses;
};

} // namespace

TEST_F(ReplyShapes, ABodyThatDripsInLongerThanTheTimeOutIsFetchedOnce)
{
    // 100 bytes every 60 ms for 1.2 s against a time-out of 300 ms.
    QList<QByteArray> pieces{"<html><body>"};
    // With the first and last piece that makes 21 pieces and 20 pauses of 60 ms. Each pause is far
    // below 300 ms, so the fetch succeeds only if the time-out runs from the latest data, not from
    // the request.
    for (int i = 0; i < 19; ++i)
        pieces << QByteArray(100, ' ');
    pieces << "mueller@example.de</body></html>";
    server.route("/drip.html", route::streamed(pieces, 60, true, 200, "text/html"));
    crawl({QStringLiteral("/drip.html")});
    EXPECT_EQ(server.requestsFor("/drip.html").size(), 1);
    EXPECT_EQ(addresses, QStringList{"mueller@example.de"});
    EXPECT_EQ(window.cell(0, 14), u"");
    EXPECT_EQ(window.filesDone, 1);
}

TEST_F(ReplyShapes, InterimRepliesBeforeThePageLeaveThePageToBeRead)
{
    const QByteArray page = reply::page("<html>info@example.de</html>");
    server.route("/processing.html", route::interim({"HTTP/1.1 102 Processing"}, page, 100));
    server.route("/hints.html",
                 route::interim({"HTTP/1.1 103 Early Hints\r\nLink: </s.css>; rel=preload"}, page, 100));
    server.route("/after.html", route::page("<html>after@example.de</html>"));
    crawl({QStringLiteral("/processing.html"), QStringLiteral("/hints.html"), QStringLiteral("/after.html")});
    EXPECT_EQ(addresses, (QStringList{"info@example.de", "info@example.de", "after@example.de"}));
    for (qint64 r = 0; r < 3; ++r)
        EXPECT_EQ(window.cell(r, 3), u"text/html") << r;
    EXPECT_EQ(window.errorCount, 0);
}

TEST_F(ReplyShapes, ACompressedPageIsReadDecoded)
{
    // The address cannot be read in the gzip bytes, so finding it proves the body was unpacked
    // first.
    server.route("/gz.html", route::fixed(reply::encodedPage("<html>packed@example.de</html>", "gzip")));
    crawl({QStringLiteral("/gz.html")});
    EXPECT_EQ(addresses, QStringList{"packed@example.de"});
}

TEST_F(ReplyShapes, ABodyOverTheLimitFailsItsRowAndTheCrawlGoesOn)
{
    // 100 MiB against the limit of 64 MiB. The row ends as done with an alert, and a single
    // request shows that it is not tried again.
    server.route("/huge.html", route::huge(qint64(100) * 1024 * 1024));
    server.route("/next.html", route::page("<html>next@example.de</html>"));
    crawl({QStringLiteral("/huge.html"), QStringLiteral("/next.html")});
    EXPECT_EQ(window.lock(0), u"Done");
    EXPECT_EQ(window.rows[0].picture.name, u"IconAlert");
    EXPECT_EQ(window.cell(0, 4), u"[Error 901: page over 64 MiB]");
    EXPECT_EQ(server.requestsFor("/huge.html").size(), 1);
    EXPECT_EQ(addresses, QStringList{"next@example.de"});
}

TEST_F(ReplyShapes, RequestsCarryTheUserAgentOfTheSettings)
{
    server.route("/a.html", route::page("<html>a</html>"));
    server.route("/b.html", route::page("<html>b</html>"));
    crawl({QStringLiteral("/a.html"), QStringLiteral("/b.html")},
          [](HTTP_Socket& s) { s.Prefs_UserAgent = QStringLiteral("Ferrovane-Test/2.0"); });
    // Without this an empty list would pass the loop unchecked.
    ASSERT_EQ(server.requests().size(), 2);
    for (const RecordedRequest& r : server.requests())
        EXPECT_EQ(r.header("User-Agent"), "Ferrovane-Test/2.0") << r.target.toStdString();
}

TEST_F(ReplyShapes, WithTheProxyOnEveryRequestGoesThroughItWithItsCredentials)
{
    TestHttpServer proxy;
    // A proxy is sent the whole URL as its target, so a fallback answers here rather than a route
    // for a path.
    proxy.setFallback(
        route::proxyAuth("proxyuser", "proxypass", route::page("<html>proxied@example.de</html>")));
    crawl({QStringLiteral("/p.html")}, [&](HTTP_Socket& s) {
        s.Prefs_UseProxy = 1;
        s.Prefs_ProxyServer = QStringLiteral("127.0.0.1");
        s.Prefs_ProxyPort = proxy.port();
        s.Prefs_ProxyUserID = QStringLiteral("proxyuser");
        s.Prefs_ProxyPassword = QStringLiteral("proxypass");
    });
    EXPECT_TRUE(server.requests().isEmpty());
    // The number of requests is left open, since a proxy may first refuse and ask for credentials;
    // the last request is the one examined.
    ASSERT_FALSE(proxy.requests().isEmpty());
    EXPECT_EQ(proxy.requests().last().target, server.url(QStringLiteral("/p.html")).toUtf8());
    EXPECT_EQ(addresses, QStringList{"proxied@example.de"});
}

TEST_F(ReplyShapes, PagesInOtherCharsetsGiveTheirAddressesAndLinksAreAskedForInUtf8)
{
    // In ISO-8859-1 FC is ü and E9 is é. The link is asked for in UTF-8, where é is C3 A9, hence
    // the route caf%C3%A9.html.
    server.route("/latin.html", route::page("<html><body>m\xFC"
                                            "ller@beispiel.de <a href=\"caf\xE9.html\">c</a></body></html>",
                                            "text/html; charset=ISO-8859-1"));
    // The page's own meta element names the charset; in windows-1251 the four bytes are the
    // Cyrillic letters expected below.
    server.route("/cyrillic.html", route::page("<html><head><meta charset=\"windows-1251\"></head>"
                                               "<body>\xE8\xE2\xE0\xED@example.ru</body></html>"));
    server.route("/caf%C3%A9.html", route::page("<html>cafe@beispiel.de</html>"));
    crawl({QStringLiteral("/latin.html"), QStringLiteral("/cyrillic.html")});
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("m\u00FCller@beispiel.de"),
                                      QStringLiteral("\u0438\u0432\u0430\u043D@example.ru"),
                                      QStringLiteral("cafe@beispiel.de")}));
    EXPECT_EQ(server.requestsFor("/caf%C3%A9.html").size(), 1);
}
