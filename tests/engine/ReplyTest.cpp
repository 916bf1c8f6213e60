// Reply intake and parsing: header values, the completeness rule, the chunk decoder, the status
// outcomes on the queue rows, progress, cookies and dispatch.
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ReplyText.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;

namespace {

// Checks the reading of replies at three levels. The plain tests call the engine's text functions
// directly with tables of replies. Others use HTTP_SocketProbe to hand a status line, a buffer or
// a chunked body to a connection that has sent no request. The rest fetch from the test server,
// mostly through fetchRow, and read the outcome in the row's cells, the window's events and the
// logs. Page findings come back to this thread through its event loop, so a test has to wait for
// the row's Done mark or for the connection to finish before it looks.
class Reply : public EngineTest {
protected:
    // Fetches path on a fresh one-row queue and waits for the connection to go idle.
    std::shared_ptr<HTTP_Socket> fetchRow(const QString& path,
                                          const std::function<void(HTTP_Socket&)>& configure = {})
    {
        // What an earlier fetch left would satisfy the wait below at once, so rows, events and the
        // finish count start afresh.
        window.rows.clear();
        window.events.clear();
        window.finishes = 0;
        window.addRow(server.url(path));
        auto c = connection(server.url(path));
        if (configure)
            configure(*c);
        c->Connect();
        // A finish alone is not enough: the row must be let go too. EXPECT is used because ASSERT
        // cannot stand in a method that returns a value.
        EXPECT_TRUE(waitUntil([&] { return window.finishes > 0 && !c->State().holdsRow(); }));
        return c;
    }
};

QString block(const char* text)
{
    return QString::fromLatin1(text).replace(QStringLiteral("|"), QStringLiteral("\r\n"));
}

} // namespace

TEST(ReplyHeaders, ValuesAreReadAsTheFullParserReadsThem)
{
    struct Case {
        const char* block;
        const char* type;
        const char* coding;
        qint64 length;
        const char* modified;
    };
    // A value needs a blank after its colon: Content-Type:text/html reads as empty. Types end at
    // the semicolon, and codings at a blank or semicolon, which leaves "gzip," of "gzip, chunked".
    // Lengths take the leading whole number: 7.9 gives 7, abc gives 0, and -5 stays negative.
    // Last-Modified is trimmed but otherwise whole.
    const Case cases[] = {
        {"HTTP/1.1 200 OK|Content-Type: text/html; charset=utf-8|Content-Length: 120", "text/html", "", 120,
         ""},
        {"HTTP/1.1 200 OK|content-type: TEXT/HTML|content-length: 7.9", "TEXT/HTML", "", 7, ""},
        {"HTTP/1.1 200 OK|Content-Type:text/html|Content-Length:55", "", "", 0, ""},
        {"HTTP/1.1 200 OK|Transfer-Encoding: gzip, chunked", "", "gzip,", 0, ""},
        {"HTTP/1.1 200 OK|Transfer-Encoding:   chunked", "", "chunked", 0, ""},
        {"HTTP/1.1 200 OK|Transfer-Encoding: chunked;x=1", "", "chunked", 0, ""},
        {"HTTP/1.1 200 OK|Content-Length: abc|Last-Modified:  Sat, 07 Mar 2026 09:00:00 GMT  ", "", "", 0,
         "Sat, 07 Mar 2026 09:00:00 GMT"},
        {"HTTP/1.1 200 OK|Content-Length: -5", "", "", -5, ""},
        {"HTTP/1.1 200 OK", "", "", 0, ""},
    };
    for (const Case& k : cases) {
        const engine::ReplyHeaders h = engine::readReplyHeaders(block(k.block));
        EXPECT_EQ(h.contentType, QLatin1String(k.type)) << k.block;
        EXPECT_EQ(h.transferCoding, QLatin1String(k.coding)) << k.block;
        EXPECT_EQ(h.declaredLength, k.length) << k.block;
        EXPECT_EQ(h.lastModified, QLatin1String(k.modified)) << k.block;
    }
    // Cookie lines are found whatever the case of their name and kept whole, attributes included,
    // in the order they came; an empty value counts as an entry too.
    const engine::ReplyHeaders cookies = engine::readReplyHeaders(
        block("HTTP/1.1 200 OK|Set-Cookie: a=1; path=/|X: y|set-cookie: b=2|Set-Cookie: "));
    EXPECT_EQ(cookies.cookies, (QStringList{"a=1; path=/", "b=2", ""}));
}

// A whole reply is read from its parts as its text would be read: the same length, header
// block and header values.
TEST(ReplyHeaders, AWholeReplyReadsAsItsText)
{
    using platform::HttpHeader;
    const QList<QList<HttpHeader>> cases = {
        {},
        {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Length", "120"}},
        {{"content-type", "TEXT/HTML"}, {"Set-Cookie", "a=1; path=/"}, {"X", "y"}, {"set-cookie", "b=2"}},
        {{"Last-Modified", "Sat, 07 Mar 2026 09:00:00 GMT"},
         {"Location", "/next"},
         {"Content-Type", "a/b"},
         {"Content-Type", "c/d"}},
        {{"Transfer-Encoding", "gzip, chunked"}, {"Content-Length", "abc"}},
    };
    for (const QList<HttpHeader>& headers : cases) {
        // The body has a blank line of its own, so header and body must be parted at the first
        // CRLF CRLF, not the last.
        const engine::Reply reply{301, "Moved", headers, "<html>\r\n\r\nbody</html>"};
        const QByteArray text = engine::replyText(reply);
        EXPECT_EQ(engine::replyTextSize(reply), text.size());
        EXPECT_EQ(engine::headerBlockOf(reply), engine::headerBlockOf(text));
        EXPECT_EQ(engine::bodyOf(text), reply.body);
        const engine::ReplyHeaders fromParts = engine::readReplyHeaders(headers);
        const engine::ReplyHeaders fromText = engine::readReplyHeaders(
            QString::fromUtf8(engine::headerBlockOf(text)));
        EXPECT_EQ(fromParts.contentTypeValue, fromText.contentTypeValue) << text.toStdString();
        EXPECT_EQ(fromParts.contentType, fromText.contentType);
        EXPECT_EQ(fromParts.transferCoding, fromText.transferCoding);
        EXPECT_EQ(fromParts.declaredLength, fromText.declaredLength);
        EXPECT_EQ(fromParts.lastModified, fromText.lastModified);
        EXPECT_EQ(fromParts.cookies, fromText.cookies);
    }
    // Location is matched as a whole name in either case; Content-Location does not count, and its
    // absence is nullopt, not an empty string.
    EXPECT_EQ(engine::locationOf({{"Content-Location", "/a"}, {"location", "/b"}}), QStringLiteral("/b"));
    EXPECT_EQ(engine::locationOf({{"Content-Location", "/a"}}), std::nullopt);
}

TEST(ReplyCompleteness, FourRulesOverATable)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nX: y\r\n\r\n";
    struct Case {
        QByteArray reply;
        qint64 length;
        const char* type;
        const char* coding;
        bool complete;
    };
    // The declared length counts the body alone: 199 of 200 is incomplete, 200 complete. Without a
    // length, a page must end in its closing html tag, with nothing but white space after it,
    // while another type is complete at once. Chunked replies end at a line holding 0; chunk sizes
    // are not added up, so 1a (26) followed by four bytes passes, as does a 0 line inside the
    // text. "gzip," is not chunked and falls under the page rule.
    const Case cases[] = {
        {head + QByteArray(199, 'x'), 200, "image/png", "", false},
        {head + QByteArray(200, 'x'), 200, "image/png", "", true},
        {head + "anything", 0, "image/png", "", true},
        {head + "<html>body</body>", 0, "text/html", "", false},
        {head + "<html>body</html>\r\n \t\n", 0, "TEXT/HTML", "", true},
        {head + "<HTML>body</Html><!-- after -->", 0, "text/html", "", false},
        {head + "x", -3, "image/png", "", false},
        {head + "1a\r\ndata\r\n0\r\n\r\n", 0, "text/html", "chunked", true},
        {head + "1a\r\ndata", 0, "text/html", "chunked", false},
        {head + "text with \n0\r\n inside", 0, "text/html", "CHUNKED", true},
        {head + "<html></html>", 0, "text/html", "gzip,", true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(engine::replyIsComplete(k.reply, k.length, QLatin1String(k.type), QLatin1String(k.coding)),
                  k.complete)
            << k.reply.toStdString();
}

TEST_F(Reply, ChunkDecoderOverATable)
{
    auto c = connection(QStringLiteral("http://h/"));
    const QByteArray alphabet = "abcdefghijklmnopqrstuvwxyz";
    // 1a is 26, the length of the alphabet. Extensions and trailers are dropped, and a bare LF or
    // CR serves as a line break. A body without line breaks comes back unchanged, while the
    // unchunked HTML lines give nothing. A size too big for 64 bits yields the bytes there are. In
    // abcXY4 the XY stands where the line break belongs; it is left out and the 4 is still read as
    // the next size.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"1a;name=value\r\n" + alphabet + "\r\n0\r\nTrailer: x\r\n\r\n", alphabet},
        {"1A\n" + alphabet + "\n0\n\n", alphabet},
        {"1a\r" + alphabet + "\r0\r\r", alphabet},
        {"5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world"},
        {"no line break at all", "no line break at all"},
        {"<html>\r\nnot chunked\r\n", ""},
        {"ffffffffffffffffffff\r\nshort", "short"},
        {"  \r\n3\r\nabc\r\n0\r\n", "  abc"},
        {"3\r\nabcXY4\r\ndefg\r\n0\r\n", "abcdefg"},
    };
    for (const auto& [body, decoded] : cases)
        EXPECT_EQ(P::dechunk(*c, body), decoded) << body.toStdString();
}

TEST_F(Reply, StatusCodesDecideWhatBecomesOfTheRow)
{
    server.route("/ok", route::page("<html>ok</html>"));
    server.route("/moved", route::redirect(301, "/target%20page.html"));
    // Registered with its escape, so the redirect is found only if %20 reaches the server
    // unchanged.
    server.route("/target%20page.html", route::page("<html>target</html>"));
    server.route("/no-location", route::fixed(reply::raw(301, {{"Content-Type", "text/html"}},
                                                         "<html><head><title>Here</title></head></html>")));
    server.route("/missing", route::status(404, "<html>missing</html>"));
    server.route("/broken", route::status(500, "<html>broken</html>"));
    const QString port = QString::number(server.port());

    fetchRow(QStringLiteral("/ok"));
    EXPECT_EQ(window.lock(0), u"Done");
    EXPECT_EQ(window.cell(0, 3), u"text/html");
    EXPECT_EQ(window.cell(0, 4), u"0");

    fetchRow(QStringLiteral("/moved"));
    // The target became row 1, behind the row that moved, and was fetched before the connection
    // went idle. The cells of row 1 are read below, so a missing row must stop the test here.
    ASSERT_EQ(window.rows.size(), 2u);
    EXPECT_EQ(window.cell(0, 3), u"Has moved!");
    EXPECT_EQ(window.cell(0, 4), u"--");
    EXPECT_EQ(window.lock(0), u"Done");
    EXPECT_EQ(window.cell(1, 1), QStringLiteral("http://127.0.0.1:%1/target%20page.html").arg(port));
    EXPECT_EQ(window.cell(1, 9), u"0");
    EXPECT_EQ(window.cell(1, 5), u"0");
    EXPECT_EQ(window.lock(1), u"Done"); // claimed and fetched as a row of its own
    EXPECT_EQ(server.requestsFor("/target%20page.html").size(), 1);

    // A 301 without a Location leads nowhere, so its body is read like any page and no row is
    // added.
    auto noLocation = fetchRow(QStringLiteral("/no-location"));
    EXPECT_EQ(P::pageTitle(*noLocation), u"Here"); // read as a page
    EXPECT_EQ(window.lock(0), u"Done");
    EXPECT_EQ(window.cell(0, 3), u"text/html");
    EXPECT_EQ(window.rows.size(), 1u);

    fetchRow(QStringLiteral("/missing"));
    EXPECT_EQ(window.cell(0, 3), u"Not Found");
    EXPECT_EQ(window.cell(0, 4), u"[Error 404]");
    EXPECT_EQ(window.cell(0, 13), u"Error");
    EXPECT_EQ(window.cell(0, 14), u"4");
    EXPECT_EQ(window.lock(0), u"Done");

    fetchRow(QStringLiteral("/broken"));
    EXPECT_EQ(window.cell(0, 3), u"Internal Server Error");
    EXPECT_EQ(window.cell(0, 4), u"[Error 500]");
}

// A Location is resolved against the URL that was asked for as a link is, keeps its escapes,
// is refused when it names another scheme than http or https, and with external links off is
// followed only on the request's own site (host and port).
TEST_F(Reply, RedirectTargetsAreResolvedAgainstTheRequestAndRegisteredAsKnownLinks)
{
    struct Case {
        const char* page; // the page's URL
        const char* location;
        const char* target; // "" when refused
        qint64 secure;
        qint64 allowExternal = 0;
    };
    // From /sub/a.html, ../up.html climbs to /up.html; the query keeps %25 and %23, and the
    // fragment #part goes. Port 80 equals no port for http, but port 81 is another site; the https
    // form of the same host is followed. //other takes the page's scheme. A raw é becomes %C3%A9
    // and a blank %20. Refused targets differ from the accepted ones (c%20d beside a%20b, port 82
    // beside 81), because a target already known would queue nothing either and hide the reason.
    const Case cases[] = {
        {"http://h:8080/dir/a.html", "b.html", "http://h:8080/dir/b.html", 0},
        {"http://h/sub/a.html", "t.html", "http://h/sub/t.html", 0},
        {"http://h/sub/a.html", "../up.html?x=%25&y=%23#part", "http://h/up.html?x=%25&y=%23", 0},
        {"https://h/dir/a.html", "/x/b.html", "https://h/x/b.html", 1},
        {"http://h/a.html", "HTTPS://other/a%20b?q=1", "https://other/a%20b?q=1", 1, 1},
        {"http://h/a.html", "HTTPS://other/c%20d", "", 0},
        {"https://h/a.html", "http://other:81/", "http://other:81/", 0, 1},
        {"https://h/a.html", "http://other:82/", "", 0},
        {"http://h/a.html", "http://h:81/x.html", "", 0},
        {"http://h/a.html", "https://h/secure.html", "https://h/secure.html", 1},
        {"http://h:80/a.html", "http://h/port.html", "http://h/port.html", 0},
        {"http://h/a.html", "/a%2Fb%3Fc.html", "http://h/a%2Fb%3Fc.html", 0},
        {"http://h/a.html", "/a%0D%0AX.html", "http://h/a%0D%0AX.html", 0},
        {"http://h/a.html", "/caf\u00e9 1.html", "http://h/caf%C3%A9%201.html", 0},
        {"https://h/a.html", "//other/x.html", "https://other/x.html", 1, 1},
        {"http://h/a.html", " /padded.html ", "http://h/padded.html", 0},
        {"http://h/a.html", "ftp://127.0.0.1/x.txt", "", 0},
        {"http://h/a.html", "javascript:alert(1)", "", 0},
        {"http://h/a.html", "file:///etc/passwd", "", 0},
        {"http://h/a.html", "mailto:a@h", "", 0},
        {"http://h/a.html", "", "", 0},
    };
    window.addRow(QStringLiteral("http://h/"));
    for (const Case& k : cases) {
        auto c = connection(QStringLiteral("http://h/"));
        c->Prefs_AllowExternalURL = k.allowExternal;
        P::resolve(*c, QLatin1String(k.page));
        window.events.clear();
        // Emptied so that a text left by the case before cannot pass for this one's.
        window.rows[0].cells[3].clear();
        const bool goOn = P::status(*c, QStringLiteral("HTTP/1.1 302 Found\r\nLocation: ")
                                            + QString::fromUtf8(k.location)
                                            + QStringLiteral("\r\nContent-Location: /elsewhere"));
        // A redirect with a Location ends the reading of the reply, whether its target is queued
        // or refused.
        EXPECT_FALSE(goOn);
        // The event names the target twice and then the secure flag, 0 or 1; a refused target
        // leaves no event at all.
        const QStringList expected = *k.target ? QStringList{QStringLiteral("new ") + QLatin1String(k.target)
                                                             + u' ' + QLatin1String(k.target) + u' '
                                                             + QString::number(k.secure)}
                                               : QStringList{};
        EXPECT_EQ(window.eventsStartingWith(QStringLiteral("new ")), expected) << k.location;
        EXPECT_EQ(window.cell(0, 3), u"Has moved!") << k.location;
    }
    // A second redirect to a known target queues nothing, so a redirect loop ends; the target
    // is known in the one form every way in uses (default port, host case, doubled slashes).
    for (const char* again : {"b.html", "http://H:8080/dir//b.html"}) {
        // A new connection each time: the known links belong to the window, not to the connection
        // that met them. Both spellings come down to /dir/b.html on port 8080, queued by the first
        // case of the table.
        auto c = connection(QStringLiteral("http://h/"));
        P::resolve(*c, QStringLiteral("http://h:8080/dir/a.html"));
        window.events.clear();
        P::status(*c, QStringLiteral("HTTP/1.1 301 Moved\r\nLocation: ") + QLatin1String(again));
        EXPECT_TRUE(window.eventsStartingWith(QStringLiteral("new ")).isEmpty()) << again;
    }
    EXPECT_TRUE(window.knownURLs.contains(QStringLiteral("http://h:8080/dir/b.html")));
    EXPECT_TRUE(window.knownURLs.contains(QStringLiteral("http://h/sub/t.html")));
    // A target over the length bound is not queued.
    {
        auto c = connection(QStringLiteral("http://h/"));
        P::resolve(*c, QStringLiteral("http://h/a.html"));
        window.events.clear();
        P::status(*c, QStringLiteral("HTTP/1.1 302 Found\r\nLocation: /") + QString(2100, u'x'));
        EXPECT_TRUE(window.eventsStartingWith(QStringLiteral("new ")).isEmpty());
    }
    // Only a header named Location counts.
    auto c = connection(QStringLiteral("http://h/"));
    window.events.clear();
    // With no Location the reply is not a redirect to follow, so the reading goes on.
    EXPECT_TRUE(P::status(*c, QStringLiteral("HTTP/1.1 301 Moved\r\nContent-Location: /y")));
    EXPECT_TRUE(window.eventsStartingWith(QStringLiteral("new ")).isEmpty());
}

TEST_F(Reply, StatusLineWithoutANumberCountsAsSuccessAndSixHundredFailsWithAnEmptyReason)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h/"));
    // No number reads as code 0, and that is let through as a success.
    EXPECT_TRUE(P::status(*c, QStringLiteral("HTTP/1.1 OK")));
    EXPECT_EQ(P::statusCode(*c), 0);
    EXPECT_FALSE(P::status(*c, QStringLiteral("HTTP/1.1 600 Odd")));
    // The two blanks in a row enclose the empty reason: code 600 has no text of its own.
    EXPECT_EQ(window.events.last(), u"fail 0 600  4");
}

TEST_F(Reply, ProgressShowsThePercentageOfTheDeclaredLengthOrProcessing)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h/"));
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 200\r\n\r\n";
    struct Case {
        qsizetype total;
        const char* status;
    };
    // The percentage is of the whole buffer, header block included: 150 of 200 is 75 %, and 300 is
    // 150 %. The header block takes 65 bytes, so the bodies are 85 and 235 bytes long; the first
    // is incomplete, the second complete.
    for (const Case k : {Case{150, "75 %"}, Case{300, "150 %"}}) {
        c->HTTP_Buffer = head + QByteArray(k.total - head.size(), 'x');
        window.events.clear();
        P::parseFull(*c);
        // Looked up among the events, as a later step may write over the cell.
        EXPECT_TRUE(window.events.contains(QStringLiteral("cell 0,4=") + QLatin1String(k.status))) << k.total;
        EXPECT_EQ(window.cell(0, 3), u"image/png");
    }
    EXPECT_EQ(window.lock(0), u"Done"); // the second was complete
    window.rows[0].cells[15].clear();
    c->HTTP_Buffer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html>not yet";
    P::parseFull(*c);
    EXPECT_EQ(window.cell(0, 4), u"Processing...");
    EXPECT_EQ(window.lock(0), u""); // incomplete: it waits, and the watchdog ends the wait
    EXPECT_FALSE(c->HTTP_Buffer.isEmpty());
}

TEST_F(Reply, NewCookiesAreLoggedOncePerConnectionWhateverTheHost)
{
    // The second page repeats sid in other letter case and adds theme. Compared without case, the
    // first connection ends with three cookies; the empty one is not logged.
    server.route("/c", route::withCookies({"sid=1; path=/", "lang=en", ""}, "<html>c</html>"));
    server.route("/d", route::withCookies({"SID=1; Path=/", "theme=dark"}, "<html>d</html>"));
    auto fetchOn = [&](HTTP_Socket& c, const char* path) {
        window.rows.clear();
        window.addRow(server.url(QLatin1String(path)));
        window.finishes = 0;
        c.QueueIndex = 0;
        c.Prefs_LogCookies = 1;
        c.GotoNextURLinList();
        ASSERT_TRUE(waitUntil([&] { return window.finishes > 0; }));
    };
    auto first = connection(server.url(), 1);
    fetchOn(*first, "/c");
    fetchOn(*first, "/c");
    fetchOn(*first, "/d");
    auto second = connection(server.url(), 2);
    fetchOn(*second, "/c");
    // Two fetches of /c and one of /d give the first connection three lines; the second connection
    // keeps its own record and logs sid and lang again.
    EXPECT_EQ(log("Cookies", "Cookies "),
              u"127.0.0.1\tsid=1; path=/\n127.0.0.1\tlang=en\n127.0.0.1\ttheme=dark\n"
              u"127.0.0.1\tsid=1; path=/\n127.0.0.1\tlang=en\n");
    EXPECT_EQ(P::cookies(*first).upperBound(), 3);
    for (const QString& line : syslog.entries)
        EXPECT_FALSE(line.contains(u"sid=1"));
}

TEST_F(Reply, DebugTraceOfTheHeaderBlockLeavesCookieValuesOut)
{
    app->Prefs_LogDebugInfo = 1;
    server.route("/c", route::withCookies({"secret=42"}, "<html>c</html>"));
    fetchRow(QStringLiteral("/c"));
    // An empty log would pass the loop without proving anything.
    ASSERT_FALSE(syslog.entries.isEmpty());
    for (const QString& line : syslog.entries)
        EXPECT_FALSE(line.contains(u"secret=42")) << line.toStdString();
}

TEST_F(Reply, PagesGoToAnalysisAndOtherFilesAreSavedWhenSavingIsOn)
{
    server.route(
        "/p.html",
        route::page("<html><head><title>T</title></head><body><a href=\"/sub/\">s</a></body></html>"));
    // The body holds a link on purpose: sent as an image, it must not be searched.
    server.route("/i.png", route::page("<a href=\"/other/\">", "image/png"));
    auto page = fetchRow(QStringLiteral("/p.html"));
    EXPECT_EQ(P::pageTitle(*page), u"T");
    const QStringList found = window.eventsStartingWith(QStringLiteral("new "));
    ASSERT_EQ(found.size(), 1); // the page's link, found by page analysis
    EXPECT_TRUE(found[0].contains(u"/sub/"));

    fetchRow(QStringLiteral("/i.png"), [](HTTP_Socket& c) {
        // One file type with nine columns, both counted from 1, while the list beside it counts
        // from 0.
        c.Prefs_etx_map.redim(1, 9);
        const QStringList row = {"PNG image", "image/png", ".png", "png", "", "", "1", "0", "0"};
        for (int column = 1; column <= 9; ++column)
            c.Prefs_etx_map.at(1, column) = row[column - 1];
    });
    EXPECT_TRUE(window.eventsStartingWith(QStringLiteral("new ")).isEmpty()); // not a page: not searched
    EXPECT_EQ(window.cell(0, 3), u"image/png");
    // The folder is named by the host without its port, and the file holds the body alone.
    QFile saved(downloads() + QStringLiteral("/127.0.0.1/i.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "<a href=\"/other/\">");
}

TEST_F(Reply, DataIntakeCountsBytesLogsContentsAndShowsTheReceivingLine)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h:8080/docs/a.html"), 3);
    c->Prefs_LogAllContents = 1;
    // Both bytes of the é count: the total is in bytes, and the contents log holds the reply raw,
    // header block included.
    const QByteArray piece = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html>\xc3\xa9</html>";
    c->HTTP_ProcessData(piece);
    EXPECT_EQ(window.events.value(0), QStringLiteral("bytes %1").arg(piece.size()));
    EXPECT_EQ(window.events.value(1), u"progress [03] Receiving: h:8080/docs/a.html");
    EXPECT_EQ(window.totalBytes, piece.size());
    QFile contents(root.path() + QStringLiteral("/Contents/Contents 2026-03-07.log"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    EXPECT_EQ(contents.readAll(), piece);
    EXPECT_TRUE(waitUntil([&] { return window.lock(0) == u"Done"; }));
}

// The page's job holds its own body: what the connection's buffer becomes meanwhile changes
// nothing of what is found on the page.
TEST_F(Reply, APageIsAnalysedAsItCameWhateverTheBufferBecomesMeanwhile)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h/"), 1);
    c->HTTP_ProcessData("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"
                        "<html><a href=\"/kept/\">k</a></html>");
    // The findings are handed over by this thread's event loop, which has not run yet, so the page
    // still counts as in analysis when its buffer is changed.
    ASSERT_TRUE(c->State().isAnalysing());
    // Overwrites the old bytes and adds another link: a job reading the buffer would miss /kept/
    // or find /other/.
    c->HTTP_Buffer.fill('x');
    c->HTTP_Buffer.append("<a href=\"/other/\">");
    ASSERT_TRUE(waitUntil([&] { return window.lock(0) == u"Done"; }));
    const QStringList found = window.eventsStartingWith(QStringLiteral("new "));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].contains(u"/kept/"));
}

// A page whose connection is gone before its findings come back is dropped: nothing reaches
// the crawl, and nothing is read of the connection.
TEST_F(Reply, APageWhoseConnectionIsGoneIsDropped)
{
    // Both ways of going: the connection let go entirely, or closed while the test still holds it.
    for (const bool closed : {false, true}) {
        window.rows.clear();
        window.events.clear();
        window.addRow(QStringLiteral("http://h/"));
        auto c = connection(QStringLiteral("http://h/"), 1);
        c->HTTP_ProcessData("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"
                            "<html><a href=\"/lost/\">l</a></html>");
        ASSERT_TRUE(c->State().isAnalysing());
        if (closed)
            c->HTTP_Close();
        else
            c.reset();
        // Events of the close itself do not count; what is looked for is what the page brings
        // after it.
        window.events.clear();
        flushDeferredDeletes();
        // The pool's work ends with a call queued to this thread.
        QThreadPool::globalInstance()->waitForDone();
        // Delivers that call now, so an empty list of events means the page was dropped and not
        // merely still waiting.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(window.events.isEmpty()) << closed;
        EXPECT_NE(window.lock(0), u"Done") << closed;
    }
}
