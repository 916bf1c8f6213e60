// The connection's analysis members at work: pages fetched from the local test server through
// the engine, and the members' failure and trace conventions.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "FakeCrawlWindow.h"
#include "LinkTestSupport.h"
#include "Printers.h"
#include "TestHttpServer.h"
#include "analysis/LinkSearch.h"
#include "analysis/MailParsingLib_v1_Lite.h"
#include "base/FileIO.h"
#include "engine/HTTP_Socket.h"

// Calls Link_Parse and Link_Save directly, so that a test can hand a page to a connection that has
// fetched nothing.
struct HTTP_SocketProbe {
    static void parse(HTTP_Socket& s, const QString& html) { s.Link_Parse(html); }
    static void save(HTTP_Socket& s, const QString& url, const QByteArray& content, const QString& mime,
                     bool write)
    {
        s.Link_Save(url, content, mime, QString(), write);
    }
};

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

// Runs a connection's analysis against a local server and a fake crawl window. The results are
// read from three places: the window's rows for queued links, mails for the calls of the two
// address handlers in their order, and the log files under the fixture's root.
class ConnectionAnalysis : public AppFixture {
protected:
    ConnectionAnalysis()
    {
        fileio::makePrivateFolder(root.path() + QStringLiteral("/Error Logs"));
        fileio::makePrivateFolder(root.path() + QStringLiteral("/Links"));
        app->Folder_ErrorLogs = FolderItem(root.path() + QStringLiteral("/Error Logs"));
        app->Folder_Links = FolderItem(root.path() + QStringLiteral("/Links"));
        // The address is recorded before it is tested, so a malformed one leaves a report as well.
        // The verdict returned here decides whether the "filed" entry of the next handler follows.
        window.handler->isEmailValid = [this](auto&, const QString& address, const QString& url,
                                              const QString& title, qint64 row) {
            mails << QStringLiteral("%1|%2|%3|%4").arg(address, url, title).arg(row);
            return MailParsingLib_v1_Lite::ValidMailAddress(address);
        };
        // Answering false makes the address count as new.
        window.handler->isEmailDuplicate = [this](auto&, const QString& address, const QString&,
                                                  const QString&) {
            mails << QStringLiteral("filed ") + address;
            return false;
        };
    }
    // This body runs before the members are destroyed, so the pool is emptied and deferred
    // deletions are carried out while the server, the window and the list that the handlers write
    // to still exist.
    ~ConnectionAnalysis() override
    {
        window.pool.clear();
        flushDeferredDeletes();
    }

    // A crawl of start over one connection, configured like a crawl window does, then by change.
    void crawl(const QString& start, const std::function<void(HTTP_Socket&)>& change = {})
    {
        // The change function runs after the defaults, so a test's own settings win;
        // SavedSiteBrowsesOffline turns saving back on that way.
        window.startCrawl(start, 1, [&](HTTP_Socket& s) {
            s.Prefs_etx_map = map;
            s.Prefs_SaveFile = false;
            s.Prefs_HeadBeforeGet = 0;
            s.Prefs_LogEmails = 1;
            s.Prefs_LogTransactions = 0;
            if (change)
                change(s);
        });
        // Waits at most 15 seconds for the crawl to end. A failed ASSERT leaves only this helper,
        // so the calling test still goes on to its own checks.
        ASSERT_TRUE(waitUntil([&] { return window.ended; }, 15000));
    }

    // The queue: URL and depth of each row after the start row.
    QStringList queued() const
    {
        // Cell 1 holds the URL and cell 5 the depth. The server's address is cut off by its
        // length, so a row for /docs/sub/ at depth 1 reads "/docs/sub/ 1" whatever port the server
        // got.
        QStringList out;
        for (size_t r = 1; r < window.rows.size(); ++r)
            out << window.rows[r].cells[1].mid(base.size()) + u' ' + window.rows[r].cells[5];
        return out;
    }

    QString debugLog() const
    {
        return readText(root.path() + QStringLiteral("/Error Logs/Debug Info 2026-03-07.log"));
    }
    QString errorLog() const
    {
        return readText(root.path() + QStringLiteral("/Error Logs/Error Log 2026-03-07.log"));
    }

    TestHttpServer server;
    FakeCrawlWindow window;
    StringTable map = factoryFileTypes();
    QStringList mails;
    // Initialised from server, so it must stay declared after it.
    QString base = server.url(QString()); // "http://127.0.0.1:<port>"
};

// Mixes targets that become rows with others that do not. Under the fixture's settings seven are
// queued, while img/bg.png, /js/app.js, logo.gif, "#top" and the link to the other host add no
// row, nor does GUIDE.html, which differs from guide.html only in letter case.
const QByteArray kHome = R"(<html><head><title>Docs home</title>
<link href="style.css" rel="stylesheet">
<style>@import "print.css"; body { background: url(img/bg.png) }</style>
<script src="/js/app.js"></script>
</head><body background="paper.txt">
<img src="logo.gif">
<a href="guide.html">Guide</a> <a href="sub/">Sub</a> <a href="#top">Top</a>
<a href="mailto:info@example.com">Write to us</a>
<a href="http://other.example/x.html">Other</a>
Sales: sales@example.com, bad@nodot
<a href="GUIDE.html">again</a>
<map><area href="map.html"></map>
<iframe src="frame.htm"></iframe>
</body></html>
)";

// Served as guide.html, which the home page links to, so it is read at depth 1 and its own links
// carry depth 2. It holds one target for the resource searches and one for the page-link searches,
// which lets a test tell the two apart at the depth limit.
const QByteArray kGuide = R"(<html><head><title>Guide</title></head><body>
<img src="guide-notes.txt"> Contact: guide@example.org
<a href="deeper/page.html">Deeper</a>
</body></html>
)";

} // namespace

TEST_F(ConnectionAnalysis, FetchedPagesYieldTheirLinksAndAddressesInOrder)
{
    // Only these two pages have routes. The other queued URLs are requested too, but they add
    // neither rows nor addresses to what is expected below.
    server.route("/docs/index.html", route::page(kHome));
    server.route("/docs/guide.html", route::page(kGuide));
    crawl(server.url(QStringLiteral("/docs/index.html")), [](HTTP_Socket& s) { s.Prefs_LogLinks = 1; });

    // The fourteen resource searches come first, in their order, then the six page-link ones;
    // each row carries the depth of its page plus one.
    const QStringList expected = {
        "/docs/paper.txt 1", "/docs/print.css 1",       "/docs/guide.html 1",
        "/docs/sub/ 1",      "/docs/map.html 1",        "/docs/style.css 1",
        "/docs/frame.htm 1", "/docs/guide-notes.txt 2", "/docs/deeper/page.html 2",
    };
    // The order is that of the searches and not of the text: style.css stands near the top of the
    // page but comes sixth, because a page-link search finds it.
    EXPECT_EQ(queued(), expected);
    // The links log holds every queued URL, in the same order.
    QStringList urls;
    // The expected log lines are the rows without their depth: "/docs/sub/ 1" is cut at the space
    // and put behind the server's address.
    for (const QString& row : expected)
        urls << base + row.section(u' ', 0, 0);
    EXPECT_EQ(readText(root.path() + QStringLiteral("/Links/Links 2026-03-07.log"))
                  .split(u'\n', Qt::SkipEmptyParts),
              urls);

    // Addresses are reported with the page's whole URL: scheme, host, port and path.
    const QString home = base + QStringLiteral("/docs/index.html|Docs home|0");
    // Every attempt at an address gives a report, the malformed one too, which the window's test
    // files as bad; the style sheet's "@import" is none.
    const QStringList reports = {
        "info@example.com|" + home,  "filed info@example.com",
        "sales@example.com|" + home, "filed sales@example.com",
        "bad@nodot|" + home,         "guide@example.org|" + base + "/docs/guide.html|Guide|3",
        "filed guide@example.org",
    };
    // The last field is the row of the page that held the address. The start page is row 0,
    // paper.txt row 1 and print.css row 2, so the guide reports from row 3. bad@nodot has no
    // "filed" entry because the validity test turned it down.
    EXPECT_EQ(mails, reports);
}

TEST_F(ConnectionAnalysis, ALinkOverTheBoundIsNotQueuedAndTheLinksLogSaysWhy)
{
    // The query alone is 2100 characters, which puts the URL over the bound whatever the server's
    // port. The short link behind it shows that the search goes on after leaving a link out.
    const QByteArray query(2100, 'q');
    server.route("/docs/index.html", route::page("<html><body><a href=\"long.html?" + query
                                                 + "\">long</a> <a href=\"ok.html\">ok</a></body></html>"));
    crawl(server.url(QStringLiteral("/docs/index.html")), [](HTTP_Socket& s) { s.Prefs_LogLinks = 1; });
    EXPECT_EQ(queued(), QStringList({"/docs/ok.html 1"}));
    const QString longUrl = base + QStringLiteral("/docs/long.html?") + QString::fromLatin1(query);
    // The line about the long URL stands where the URL itself would have been logged, ahead of the
    // link that follows it in the page.
    EXPECT_EQ(
        readText(root.path() + QStringLiteral("/Links/Links 2026-03-07.log"))
            .split(u'\n', Qt::SkipEmptyParts),
        QStringList({ferrovane::analysis::tooLongLogLine(longUrl), base + QStringLiteral("/docs/ok.html")}));
}

TEST_F(ConnectionAnalysis, DepthLimitStopsPageLinksBelowIt)
{
    server.route("/docs/index.html", route::page(kHome));
    server.route("/docs/guide.html", route::page(kGuide));
    crawl(server.url(QStringLiteral("/docs/index.html")), [](HTTP_Socket& s) { s.Prefs_DepthLevel = 1; });
    // The guide is at the limit: its resources are still taken, its page links are not.
    EXPECT_TRUE(queued().contains(QStringLiteral("/docs/guide-notes.txt 2")));
    // The check before this one proves that the guide was fetched and analysed, so the missing row
    // comes from the limit and not from a page that was never read.
    EXPECT_FALSE(queued().contains(QStringLiteral("/docs/deeper/page.html 2")));
}

TEST_F(ConnectionAnalysis, ThisPageOnlyAndNoMailSwitch)
{
    server.route("/docs/index.html", route::page(kHome));
    crawl(server.url(QStringLiteral("/docs/index.html")), [](HTTP_Socket& s) {
        s.Prefs_ExtractLinks = 0;
        s.Prefs_LogEmails = 0;
    });
    // With page links off, what remains is the first two rows of the full crawl, those of the
    // resource searches. Even style.css is gone, since a page-link search is what finds it.
    EXPECT_EQ(queued(), QStringList({"/docs/paper.txt 1", "/docs/print.css 1"}));
    // With the mail switch off the handlers are not called at all, so not even the malformed
    // address leaves a report.
    EXPECT_TRUE(mails.isEmpty());
}

TEST_F(ConnectionAnalysis, SearchesAreTracedAndFailuresEndOnlyTheirSearch)
{
    app->Prefs_LogDebugInfo = 1;
    // The null argument is the event interface, left out on purpose so that searches fail. The 3
    // is the number that appears as [03] in the trace lines checked below.
    auto s = HTTP_Socket::create(QStringLiteral("http://h/docs/index.html"), 3, nullptr);
    s->Prefs_etx_map = map;
    s->Prefs_LogEmails = 1;
    HTTP_SocketProbe::parse(*s, QString::fromUtf8(kHome));

    // Without an event interface every search that reaches the known-link question fails alone,
    // and the extraction fails at its first address.
    const QStringList errors = errorLog().split(u'\n', Qt::SkipEmptyParts);
    QStringList places;
    for (const QString& line : errors)
        places << line.section(u' ', 2);
    // Two resource searches find a target, for paper.txt and print.css. The five page links come
    // to only four failures, because the search that finds guide.html ends there and does not get
    // to sub/. The address extraction adds the seventh line, which also shows that it runs
    // although the searches before it failed.
    EXPECT_EQ(places, QStringList({"[HTTP_Socket] Link_SeekData (method) - Nil Object Exception",
                                   "[HTTP_Socket] Link_SeekData (method) - Nil Object Exception",
                                   "[HTTP_Socket] Link_SeekLinks (method) - Nil Object Exception",
                                   "[HTTP_Socket] Link_SeekLinks (method) - Nil Object Exception",
                                   "[HTTP_Socket] Link_SeekLinks (method) - Nil Object Exception",
                                   "[HTTP_Socket] Link_SeekLinks (method) - Nil Object Exception",
                                   "[HTTP_Socket] Mail_Extract (method) - Nil Object Exception"}));

    QStringList trace;
    QStringList knownQuestions;
    for (const QString& line : debugLog().split(u'\n', Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String("Link_Parse")) || line.contains(QLatin1String("Link_Seek")))
            trace << line.section(u' ', 2);
        if (line.contains(QLatin1String("Link_isDuplicate")))
            knownQuestions << line.section(u' ', 2);
    }
    // An ASSERT, because first() and last() must not be called on an empty list.
    ASSERT_GE(trace.size(), 2);
    EXPECT_EQ(trace.first(), QStringLiteral("[03] HTTP_Socket.Link_Parse - IN"));
    // Link_Parse reaches its exit line although searches inside it failed, so a failure does not
    // travel up to it.
    EXPECT_EQ(trace.last(), QStringLiteral("[03] HTTP_Socket.Link_Parse - OUT"));
    // 14 resource and 6 page-link searches; the six that failed wrote no exit line.
    EXPECT_EQ(trace.filter(QStringLiteral(" - IN")).size(), 21);
    // The 21 entries are the 20 searches and Link_Parse itself; without the six failed ones, 15
    // exit lines remain.
    EXPECT_EQ(trace.filter(QStringLiteral(" - OUT")).size(), 21 - 6);
    // Each failed at its known-link question, which wrote its entry line only.
    EXPECT_EQ(knownQuestions, QStringList(6, QStringLiteral("[03] HTTP_Socket.Link_isDuplicate - IN")));
}

// A fetched page is analysed on the pool whatever the settings; with the debug trace on, its
// steps are traced as reading the page on the connection's own thread traces them.
TEST_F(ConnectionAnalysis, APageFromThePoolIsTracedStepForStepAsOneReadDirectly)
{
    app->Prefs_LogDebugInfo = 1;
    // Cutting at the third space also drops the bracketed number of the connection, so two runs
    // compare by their steps alone.
    const auto steps = [this] {
        QStringList out;
        for (const QString& line : debugLog().split(u'\n', Qt::SkipEmptyParts))
            for (const char* step : {"Link_Parse", "Link_Seek", "Link_isDuplicate", "Mail_Extract"})
                if (line.contains(QLatin1String(step)))
                    out << line.section(u' ', 3);
        return out;
    };
    server.route("/docs/index.html", route::page(kHome));
    crawl(server.url(QStringLiteral("/docs/index.html")), [](HTTP_Socket& s) { s.Prefs_ExtractLinks = 0; });
    const QStringList fetched = steps();
    // Without this check two traces that both lacked the known-link question could still compare
    // as equal.
    ASSERT_FALSE(fetched.filter(QStringLiteral("Link_isDuplicate")).isEmpty());

    // The log is removed so that the second call of steps() sees only the direct reading.
    QFile::remove(root.path() + QStringLiteral("/Error Logs/Debug Info 2026-03-07.log"));
    // The queue goes back to the start row alone. Rows left from the crawl would make the page's
    // links known already, and the direct reading would not start from the same state.
    window.rows.clear();
    window.addRow(server.url(QStringLiteral("/docs/index.html")));
    auto s = HTTP_Socket::create(server.url(QStringLiteral("/docs/index.html")), 0, window.handler);
    s->Prefs_etx_map = map;
    s->Prefs_LogEmails = 1;
    s->Prefs_ExtractLinks = 0;
    HTTP_SocketProbe::parse(*s, QString::fromUtf8(kHome));
    // Compares the order as well as the steps, since both lists keep the order of the log's lines.
    EXPECT_EQ(fetched, steps());
}

TEST_F(ConnectionAnalysis, SavingFailureNamesThePath)
{
    auto s = HTTP_Socket::create(QStringLiteral("http://h/"), 0, window.handler);
    s->Prefs_etx_map = StringTable(1, 2); // too few columns for the map's lookups
    s->Prefs_Download_Path = root.path() + QStringLiteral("/Saved");
    // The path is passed percent-encoded and expected decoded in the log: "a%20b" appears as "a b"
    // on the line after the failure.
    HTTP_SocketProbe::save(*s, QStringLiteral("h/a%20b/c.htm"), "x", QStringLiteral("text/html"), true);
    EXPECT_TRUE(
        errorLog().endsWith(QStringLiteral("[HTTP_Socket] Link_Save (method) - Out of Bounds Exception\n"
                                           "<h/a b/c.htm>\n")))
        << errorLog().toStdString();
}

TEST_F(ConnectionAnalysis, CrawlWindowSettingsSaveAndRelinkNothing)
{
    app->Prefs_LogDebugInfo = 1;
    server.route("/docs/index.html", route::page(kHome));
    const QString folder = root.path() + QStringLiteral("/Saved");
    crawl(server.url(QStringLiteral("/docs/index.html")), [&](HTTP_Socket& s) {
        s.Prefs_Download_Path = folder;
        s.Prefs_Relink = 1;
    });
    // The crawl helper leaves saving off, so a download path and the relink setting together must
    // not even create the folder.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(debugLog().contains(QLatin1String("Link_Relink")));
    // Proves that the trace was on and the page was read; otherwise the absence of Link_Relink
    // above would mean nothing.
    EXPECT_TRUE(debugLog().contains(QLatin1String("Link_Parse")));
}

TEST_F(ConnectionAnalysis, SavedSiteBrowsesOffline)
{
    // The four pages link to each other with double-quoted, single-quoted and unquoted values,
    // with relative and root-based paths and with one whole URL, so relinking has to cope with
    // each of these forms.
    server.route("/", route::page(R"(<html><head><title>Home</title><link href="/css/site.css"></head><body>
<a href="/docs/">Docs</a> <a href="/docs/guide.html">Guide</a> <a href="/about.html">About</a>
</body></html>)"));
    server.route(
        "/docs/",
        route::page(
            R"(<a href="/">Home</a> <a href="guide.html">Guide</a> <a href="/css/site.css">css</a>)"));
    server.route("/docs/guide.html",
                 route::page(R"(<a href='/docs/'>Docs</a> <a href=/about.html>About</a>)"));
    server.route("/about.html",
                 route::page(R"(<a href="/docs/guide.html">Guide</a> <a href="http://127.0.0.1/">Home</a>)"));
    server.route("/css/site.css", route::page("body { color: black }", "text/css"));
    const QString folder = root.path() + QStringLiteral("/Saved");
    crawl(server.url(QStringLiteral("/")), [&](HTTP_Socket& s) {
        s.Prefs_SaveFile = true;
        s.Prefs_Relink = 1;
        s.Prefs_Download_Path = folder;
        s.Prefs_FileHandling = 0;
    });

    // The site's folder is named after the host without the port.
    const QString site = folder + QStringLiteral("/127.0.0.1");
    QStringList saved;
    for (QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        saved << it.next().mid(site.size());
    // QDirIterator promises no order, so the paths are sorted before they are compared. The
    // expected names show that "/" and "/docs/" are each saved as an index.html in their folder.
    saved.sort();
    EXPECT_EQ(saved, QStringList({"/about.html", "/css/site.css", "/docs/guide.html", "/docs/index.html",
                                  "/index.html"}));

    // The quote is optional, and the value ends at a quote, a space or ">", so href="x", href='x'
    // and href=x all give x.
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*["']?([^"'\s>]*))re"),
                                  QRegularExpression::CaseInsensitiveOption);
    int links = 0;
    for (const char* page : {"/index.html", "/docs/index.html", "/docs/guide.html", "/about.html"}) {
        const QString path = site + QLatin1String(page);
        const QString text = readText(path);
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString value = it.next().captured(1);
            ++links;
            // Each value is resolved against the saved page's own file, as a browser does offline:
            // "../about.html" in /docs/guide.html leads to /about.html. A link still pointing to
            // http has no local file and fails the check, and one left as "/docs/" would lead
            // outside the saved site.
            const QString target = QUrl::fromLocalFile(path).resolved(QUrl(value)).toLocalFile();
            EXPECT_TRUE(QFileInfo(target).isFile()) << page << " -> " << value.toStdString();
        }
    }
    // The pages hold 4, 3, 2 and 2 links. The total catches a page that is empty or whose links
    // were lost, for which the loop would pass without checking anything.
    EXPECT_EQ(links, 11);
}
