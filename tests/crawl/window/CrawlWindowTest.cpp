// Whole crawls in a crawl window against the local test server: started by typing a start URL
// and Return, shown running and at the completion message; the end under the pool rules; pause
// and resume, stop and refused start texts as the window shows them; ranges; the address
// register across crawls; the end signal in front and in the background.
#include <QTreeView>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "engine/HTTP_Socket.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

// Drives complete crawls through a crawl window and checks what it shows against what the test
// server was asked for. A test registers its routes first, opens a window, starts the crawl and
// turns the event loop with waitIdle or waitUntil until the state it needs is reached. It then
// reads labels, buttons, lists and queue rows, and often the server's record of requests.
// serveFixtureSite supplies a shared site whose path and page counts give the expected totals;
// some tests route one of its pages again to hold the crawl at a known point.
QByteArray html(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><title>" + title + "</title></head><body>\n" + body + "</body></html>\n";
}

// A small site: an index, twelve pages linking on to each other and back, a redirect, a missing
// page; valid addresses (one met again on every page, first in other letter
// case) and one invalid address.
struct FixtureSite {
    // The paths the crawl is expected to queue, one row each: the index, 12 pages, the redirect,
    // the missing page and the redirect's target, 16 together. Tests use the size as the expected
    // file count.
    QStringList paths;
    // Also the base of the address counts: each page brings one new address and one repeat.
    int pages = 12;
};

// Registers the routes on the server and returns the paths they should lead to. A route added here
// that the crawl can reach must also go into paths, or the expected totals no longer hold.
FixtureSite serveFixtureSite(TestHttpServer& server)
{
    FixtureSite site;
    QByteArray index;
    for (int i = 1; i <= site.pages; ++i)
        index += "<a href=\"pages/p" + QByteArray::number(i) + ".html\">page " + QByteArray::number(i)
                 + "</a>\n";
    index += "<a href=\"/old.html\">old</a>\n<a href=\"missing.html\">missing</a>\n";
    // The first address comes back in lower case on each numbered page, where it must count as a
    // duplicate. The second has no dot after the @ and belongs in the bad list.
    index += "<p>Sales@Example.com</p>\n<p>bad@example</p>\n";
    server.route("/", route::page(html("Home", index)));
    site.paths << QStringLiteral("/");
    // The server's own base URL, put in front of a path below to make an absolute link.
    const QByteArray host = server.url(QStringLiteral("")).toLatin1();
    for (int i = 1; i <= site.pages; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray body;
        // The last page gets no next link, since p13 does not exist and would add a failing row to
        // the queue.
        if (i < site.pages)
            body += "<a href=\"p" + QByteArray::number(i + 1) + ".html\">next</a>\n";
        // Other spellings of known pages: from /pages/, "../pages/p1.html" is /pages/p1.html
        // again, and "#top" only adds a fragment to the page's own URL. Neither may produce a new
        // queue row.
        body += "<a href=\"../pages/p1.html\">first</a>\n<a href=\"p" + n + ".html#top\">top</a>\n";
        // The same page 2 as the relative links name, this time as a full URL, so it must not be
        // queued a second time.
        body += "<a href=\"" + host + "/pages/p2.html\">second</a>\n";
        body += "<p>person" + n + "@example.com</p>\n<p>sales@example.com</p>\n";
        const QByteArray page = reply::page(html("Page " + n, body));
        // Pages 3, 6, 9 and 12 are answered slowly, so that replies need not arrive in the order
        // of the requests.
        server.route("/pages/p" + n + ".html", i % 3 == 0 ? route::slow(40, page) : route::fixed(page));
        site.paths << QStringLiteral("/pages/p%1.html").arg(i);
    }
    server.route("/old.html", route::redirect(301, "/new.html"));
    // Reached through the redirect alone. Its link leads to page 4, which the index has already
    // named, so it adds no row.
    server.route("/new.html", route::page(html("New", "<a href=\"pages/p4.html\">known</a>\n")));
    server.route("/missing.html", route::status(404));
    // The redirect and its target count separately, and the 404 page counts as processed too.
    site.paths << QStringLiteral("/old.html") << QStringLiteral("/missing.html")
               << QStringLiteral("/new.html");
    return site;
}

} // namespace

// The crawl itself is the session's (the session tests); here, what the window shows of it.
TEST_F(CrawlWindowTest, ReturnCrawlsTheSiteAndTheWindowShowsTheRunAndTheEnd)
{
    const FixtureSite site = serveFixtureSite(server);
    Dlg_Dumper* w = open();

    typeAndReturn(w, server.url());
    // These checks come before waitIdle, while the crawl is still under way; the same controls are
    // read again in their idle state at the end.
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    EXPECT_EQ(w->Push_Start()->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(w->ToolbarMain()->DumpButton->isEnabled());
    EXPECT_TRUE(w->ToolbarMain()->PauseButton->isEnabled());
    EXPECT_TRUE(w->ToolbarMain()->StopButton->isEnabled());
    EXPECT_FALSE(w->CB_URL()->isEnabled());
    ASSERT_TRUE(waitIdle(w));

    // 16 for this site, so the status line ends in "16 file(s) processed!" and the download label
    // reads "16/16".
    const int rows = int(site.paths.size());
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. %1 file(s) processed!").arg(rows));
    EXPECT_EQ(w->LB_Queue()->model()->rowCount(), rows) << "every queue row is shown";
    // One arg call is enough, because QString::arg fills both %1 markers with the same number.
    EXPECT_EQ(w->ST_DownloadCount()->text(), QStringLiteral("%1/%1").arg(rows));
    // The address stays in the letter case in which it was first met, on the index, although later
    // pages write it in lower case.
    EXPECT_EQ(listTexts(w->LB_AddrList()).first(), QStringLiteral("Sales@Example.com"));
    EXPECT_EQ(listTexts(w->LB_AddrList_Bad()), QStringList{QStringLiteral("bad@example")});
    // Every filed address is in its list, and the counters show as many.
    EXPECT_EQ(w->LB_AddrList()->model()->rowCount(), w->session().validCount());
    EXPECT_EQ(w->LB_AddrList_Bad()->model()->rowCount(), w->session().badCount());
    EXPECT_EQ(w->LB_AddrList_Dup()->model()->rowCount(), w->session().duplicateCount());
    // 13 valid addresses: the sales address from the index and one person address from each of the
    // 12 pages.
    EXPECT_EQ(w->ST_GoodMails()->text(), QString::number(site.pages + 1));
    EXPECT_EQ(w->ST_BadMails()->text(), QStringLiteral("1"));
    // 12 duplicates, as the sales address is repeated once on each numbered page.
    EXPECT_EQ(w->ST_Duplicates()->text(), QString::number(site.pages));

    // The idle look and the end beep once.
    EXPECT_EQ(w->Push_Start()->text(), QStringLiteral("Start"));
    EXPECT_TRUE(w->ToolbarMain()->DumpButton->isEnabled());
    EXPECT_FALSE(w->ToolbarMain()->StopButton->isEnabled());
    EXPECT_FALSE(w->ToolbarMain()->PauseButton->isEnabled());
    EXPECT_TRUE(w->CB_URL()->isEnabled());
    EXPECT_FALSE(w->ProgressBar1()->isVisible());
    EXPECT_EQ(w->ST_ConnectionStatus()->text(), QStringLiteral("Idle..."));
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(CrawlWindowTest, EndWaitsForTheLastBusyConnectionAndWakesIdleOnesForNewRows)
{
    // Two connections are the least that can show the case: one is held by the slow page while the
    // other runs out of work.
    app->Prefs_Connections = 2;
    server.route("/", route::page(html("Home", "<a href=\"a.html\">a</a><a href=\"b.html\">b</a>"
                                               "<a href=\"slow.html\">slow</a>")));
    server.route("/a.html", route::page(html("A", "a")));
    server.route("/b.html", route::page(html("B", "b")));
    // The two links in this late reply make new rows after the other connection has gone idle. A
    // crawl that ended at the first idle connection would never request them.
    server.route("/slow.html", route::slow(600, reply::page(html("Slow", "<a href=\"late1.html\">1</a>"
                                                                         "<a href=\"late2.html\">2</a>"))));
    server.route("/late1.html", route::page(html("Late 1", "1")));
    server.route("/late2.html", route::page(html("Late 2", "2")));
    Dlg_Dumper* w = open();

    typeAndReturn(w, server.url());
    // While the slow page is out, a connection with nothing left goes idle: that is no end.
    const auto anyIdle = [w] {
        // upperBound is the last valid index, hence the <=. A slot can be empty, so it is tested
        // before its state is read.
        for (int i = 0; i <= w->session().pool().upperBound(); ++i)
            if (w->session().pool().at(i)
                && w->session().pool().at(i)->State().is(ferrovane::engine::ConnectionState::Phase::Idle))
                return true;
        return false;
    };
    // Both conditions are needed: the slow request must have reached the server, and a connection
    // must have gone idle meanwhile.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/slow.html").isEmpty() && anyIdle(); }));
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    // No row is left to hand out, but one is still claimed. The end has to wait until neither kind
    // remains.
    EXPECT_FALSE(w->queue().anyRowFree());
    EXPECT_TRUE(w->queue().anyRowClaimed());

    ASSERT_TRUE(waitIdle(w));
    // Six files: the index, its three links and the two pages found late.
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 6 file(s) processed!"));
    EXPECT_EQ(column(w, QueueRow::LockMark), QStringList(6, QStringLiteral("Done")));
    // A single request per path shows that the woken connections did not take the same row twice.
    for (const char* path : {"/", "/a.html", "/b.html", "/slow.html", "/late1.html", "/late2.html"})
        EXPECT_EQ(server.requestsFor(path).size(), 1) << path;
}

// What pause, resume and stop do to the crawl is the session's (the session tests); here, what
// the toolbar and the window show.
TEST_F(CrawlWindowTest, PauseAndResumeFromTheToolbarShowTheirStates)
{
    const FixtureSite site = serveFixtureSite(server);
    // Takes the place of the site's own page 5, with a longer delay, so that the pause falls while
    // its reply is due. This version has no next link, but the index links to page 6 as well, so
    // the total stays 16.
    server.route("/pages/p5.html", route::slow(800, reply::page(html("Slow", "<p>slow@example.com</p>"))));
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/pages/p5.html").isEmpty(); }));

    // The pause shows at once, with no wait between the trigger and the checks.
    w->ToolbarMain()->PauseButton->trigger();
    EXPECT_EQ(w->crawlState(), CrawlState::Paused);
    EXPECT_EQ(status(w), QStringLiteral("Process paused!"));
    EXPECT_EQ(w->Push_Start()->text(), QStringLiteral("Resume"));
    EXPECT_EQ(w->ToolbarMain()->DumpButton->text(), QStringLiteral("Resume"));
    EXPECT_TRUE(w->ToolbarMain()->DumpButton->isEnabled());
    EXPECT_TRUE(w->ToolbarMain()->StopButton->isEnabled());
    EXPECT_FALSE(w->ToolbarMain()->PauseButton->isEnabled());
    // A paused crawl holds no activity; a running one holds one, as the closing test shows.
    EXPECT_EQ(activities.alive(), 0);

    // The same action starts and resumes. Once the crawl runs again its text goes back to "Start",
    // while the push button reads "Cancel".
    w->ToolbarMain()->DumpButton->trigger();
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    EXPECT_EQ(w->ToolbarMain()->DumpButton->text(), QStringLiteral("Start"));
    EXPECT_EQ(w->Push_Start()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(w->ToolbarMain()->PauseButton->isEnabled());
    ASSERT_TRUE(waitIdle(w));
    // The full count after a pause in mid-request: a row lost or processed twice would change the
    // number.
    EXPECT_EQ(status(w),
              QStringLiteral("Web site process complete. %1 file(s) processed!").arg(site.paths.size()));
    // One beep for the end; neither the pause nor the resume adds another.
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(CrawlWindowTest, StopShowsTheCancelWithoutTheEndBeep)
{
    serveFixtureSite(server);
    // Page 2 is left without an answer, so the crawl cannot reach its own end before Stop is
    // triggered.
    server.route("/pages/p2.html", route::silent());
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/pages/p2.html").isEmpty(); }));

    w->ToolbarMain()->StopButton->trigger();
    // Stop takes effect within the trigger call: the state is already Idle without turning the
    // event loop.
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    EXPECT_EQ(status(w), QStringLiteral("Process canceled by user."));
    EXPECT_EQ(w->Push_Start()->text(), QStringLiteral("Start"));
    EXPECT_TRUE(w->ToolbarMain()->DumpButton->isEnabled());
    EXPECT_FALSE(w->ToolbarMain()->StopButton->isEnabled());
    EXPECT_FALSE(w->ToolbarMain()->PauseButton->isEnabled());
    EXPECT_TRUE(w->CB_URL()->isEnabled());
    EXPECT_EQ(w->ST_ConnectionStatus()->text(), QStringLiteral("Idle..."));
    // Gives the event loop time to deliver a late end signal. Without this the beep count could be
    // read too early and pass by accident.
    spinFor(200);
    EXPECT_EQ(beeper.count, 0);
}

TEST_F(CrawlWindowTest, RefusedStartTextsBeepAndLeaveTheWindowIdle)
{
    struct Case {
        const char* text;
        int window; // 0: titled "untitled", 1: "untitled 1"
    };
    // Empty text, blanks, and two schemes that the crawl does not accept. The empty text is tried
    // in both windows, so that the title's number makes no difference.
    const Case cases[] = {{"", 0}, {"   ", 0}, {"", 1}, {"ftp://127.0.0.1/", 0}, {"mailto:a@example.com", 0}};
    // Opened in this order because the index is what Case::window refers to: the first window is
    // "untitled", the second "untitled 1".
    Dlg_Dumper* windows[] = {open(), open()};
    int beeps = 0;
    for (const Case& c : cases) {
        Dlg_Dumper* w = windows[c.window];
        typeAndReturn(w, QString::fromUtf8(c.text));
        // beeps is a running total across the cases, so each refusal must add exactly one beep, up
        // to 5 after the last.
        EXPECT_EQ(beeper.count, ++beeps) << c.text;
        EXPECT_EQ(w->crawlState(), CrawlState::Idle) << c.text;
        EXPECT_EQ(status(w), QStringLiteral("Your URL address is not valid!")) << c.text;
        EXPECT_TRUE(w->CB_URL()->isEnabled()) << c.text;
        EXPECT_TRUE(w->ToolbarMain()->DumpButton->isEnabled()) << c.text;
    }
}

TEST_F(CrawlWindowTest, ARangeQueuesItsAddressesAndAHugeOneStopsAtTheBound)
{
    for (const char* path : {"/r1.html", "/r2.html", "/r3.html"})
        server.route(path, route::page(html("R", "r")));
    Dlg_Dumper* w = open();
    // The three rows are in the queue as soon as Return is handled, in rising order, and the first
    // of them becomes the start URL.
    typeAndReturn(w, server.url(QStringLiteral("/r[1-3].html")));
    EXPECT_EQ(column(w, QueueRow::URL),
              QStringList({server.url(QStringLiteral("/r1.html")), server.url(QStringLiteral("/r2.html")),
                           server.url(QStringLiteral("/r3.html"))}));
    EXPECT_EQ(w->session().startURL(), server.url(QStringLiteral("/r1.html")));
    ASSERT_TRUE(waitIdle(w));
    for (const char* path : {"/r1.html", "/r2.html", "/r3.html"})
        EXPECT_EQ(server.requestsFor(path).size(), 1) << path;
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 3 file(s) processed!"));

    // One address more than the bound allows. The count is exactly 100000, so the three rows of
    // the first crawl are gone and the last address of the range is dropped.
    typeAndReturn(w, server.url(QStringLiteral("/n[1-100001].html")));
    EXPECT_EQ(w->queue().count(), 100000);
    EXPECT_EQ(status(w), QStringLiteral("Too many start addresses: only the first 100,000 were queued."));
    // Ends the crawl here instead of letting it work through 100,000 rows.
    w->ToolbarMain()->StopButton->trigger();
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
}

// A start text whose path holds another URL: each row is requested at the URL it shows, the
// inner "http://" and its port included.
TEST_F(CrawlWindowTest, AStartRangeWhosePathHoldsAUrlRequestsEachRowAsShown)
{
    const QString prefix = QStringLiteral("/auth/") + server.url(QStringLiteral("/page"));
    QStringList shown;
    for (const char* n : {"1", "2", "3"}) {
        server.route((prefix + QLatin1String(n) + QStringLiteral(".html")).toLatin1(),
                     route::page(html("P", "p")));
        shown << server.url(prefix + QLatin1String(n) + QStringLiteral(".html"));
    }
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url(prefix + QStringLiteral("[1-3].html")));
    EXPECT_EQ(column(w, QueueRow::URL), shown);
    ASSERT_TRUE(waitIdle(w));
    // Counting by target and comparing whole maps catches a missing request, a repeated one and
    // one to an unexpected path alike.
    std::map<QString, int> targets;
    for (const RecordedRequest& r : server.requests())
        targets[QString::fromLatin1(r.target)] += 1;
    const std::map<QString, int> expected = {{prefix + QStringLiteral("1.html"), 1},
                                             {prefix + QStringLiteral("2.html"), 1},
                                             {prefix + QStringLiteral("3.html"), 1}};
    EXPECT_EQ(targets, expected);
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 3 file(s) processed!"));
}

// Redirects are followed to the URL their Location names, resolved against the page asked for,
// with reserved escapes kept; a Location of another scheme is requested nowhere.
TEST_F(CrawlWindowTest, RedirectsGoWhereTheirLocationPoints)
{
    server.route("/", route::page(html("Home", "<a href=\"sub/a.html\">a</a> <a href=\"x.html\">x</a>\n"
                                               "<a href=\"ftp.html\">f</a> <a href=\"file.html\">p</a>\n"
                                               "<a href=\"js.html\">j</a> <a href=\"sub/t.html\">t</a>\n")));
    // Relative to /sub/a.html this means /sub/t.html, not /t.html. The index links to that page
    // directly too, and it must still be requested once.
    server.route("/sub/a.html", route::redirect(302, "t.html"));
    server.route("/sub/t.html", route::page(html("T", "t")));
    // %2F and %3F stand for a slash and a question mark. Decoded, the request would go to /a/b
    // with a query instead of this one file.
    server.route("/x.html", route::redirect(301, "/a%2Fb%3Fc.html"));
    server.route("/a%2Fb%3Fc.html", route::page(html("Escaped", "e")));
    // For these three the redirecting page itself is requested once. A Location wrongly read as a
    // path on this server would appear as an extra target.
    server.route("/ftp.html", route::redirect(302, "ftp://127.0.0.1/x.txt"));
    server.route("/file.html", route::redirect(302, "file:///etc/passwd"));
    server.route("/js.html", route::redirect(302, "javascript:alert(1)"));
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    std::map<QString, int> targets;
    for (const RecordedRequest& r : server.requests())
        targets[QString::fromLatin1(r.target)] += 1;
    const std::map<QString, int> expected = {
        {"/", 1},         {"/sub/a.html", 1}, {"/sub/t.html", 1}, {"/x.html", 1}, {"/a%2Fb%3Fc.html", 1},
        {"/ftp.html", 1}, {"/file.html", 1},  {"/js.html", 1},
    };
    EXPECT_EQ(targets, expected);
}

// A control character pasted into the start box is queued and requested percent-encoded.
TEST_F(CrawlWindowTest, AStartAddressIsQueuedWithItsControlCharactersEncoded)
{
    server.route("/a%01b.html", route::page(html("A", "a")));
    Dlg_Dumper* w = open();
    // The text is set directly because it contains the character U+0001; Return is then sent by
    // itself to start the crawl.
    w->CB_URL()->setEditText(server.url(QStringLiteral("/a")) + QChar(1) + QStringLiteral("b.html"));
    QTest::keyClick(w->CB_URL(), Qt::Key_Return);
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(column(w, QueueRow::URL), QStringList({server.url(QStringLiteral("/a%01b.html"))}));
    // Stops the test if the count is wrong, since the next line reads element 0.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, QByteArray("/a%01b.html"));
}

// The address register lives across the crawls of a window: no keyboard start forgets it, with
// Ctrl held or not (Ctrl+K holds it by nature); only a Ctrl-click on the start button does.
TEST_F(CrawlWindowTest, AddressesOfEarlierCrawlsAreDuplicatesUntilACtrlClickOnStart)
{
    server.route("/", route::page(html("Home", "<p>a@example.com</p>\n<p>b@example.com</p>\n")));
    Dlg_Dumper* w = open();
    // Valid and duplicate counts as a pair. They add up over the crawls of this window, and each
    // crawl meets the same two addresses.
    const auto counts = [w] { return std::tuple(w->session().validCount(), w->session().duplicateCount()); };
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(counts(), std::tuple(2, 0));

    // Control is marked as held in the fixture's keyboard as well as in the key events below, so
    // both sources agree.
    keyboard.held = Qt::ControlModifier;
    QTest::keyClick(w->CB_URL(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(w->crawlState(), CrawlState::Running) << "Ctrl+K starts";
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(counts(), std::tuple(2, 2)) << "a second Ctrl+K crawl files duplicates only";
    EXPECT_EQ(w->LB_AddrList()->model()->rowCount(), 2);

    QTest::keyClick(w->CB_URL(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(counts(), std::tuple(2, 4)) << "nor does Return with Ctrl held";

    QAction* start = w->ToolbarMain()->DumpButton;
    // A real click on the action's widget, because trigger() carries no modifier keys.
    QTest::mouseClick(w->ToolbarMain()->widgetForAction(start), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(waitIdle(w));
    // With the register forgotten, both addresses are new again, so valid goes from 2 to 4. The
    // counters themselves are not reset, and duplicates stay at 4.
    EXPECT_EQ(counts(), std::tuple(4, 4)) << "a Ctrl-click on Start forgets them";
    // Control has to be released first, or this start would not stand for a plain one.
    keyboard.held = Qt::NoModifier;
    start->trigger();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(counts(), std::tuple(4, 6)) << "a plain click does not";
    // Five starts, five requests for the index: a URL fetched by an earlier crawl is fetched again
    // by the next.
    EXPECT_EQ(server.requestsFor("/").size(), 5) << "each fresh start forgets the crawl's links";
    EXPECT_EQ(beeper.count, 5);
}

TEST_F(CrawlWindowTest, AnEndInTheBackgroundAsksForAttentionInsteadOfBeeping)
{
    // Set before the crawl starts, so the application already counts as inactive when the end
    // comes.
    app->Activated = false;
    server.route("/", route::page(html("Home", "home")));
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(beeper.count, 0);
    // The end signal takes the other form here: one attention request and one notifier entry in
    // place of the beep.
    EXPECT_EQ(attention.installed.size(), 1u);
    EXPECT_EQ(moNotifierModule::Notifier.size(), 1u);
}

TEST_F(CrawlWindowTest, ProgressLinesSetTheStatusLabelsAndTheCountersTakeTheirColours)
{
    // One page without addresses, so the counters are still at zero and the download label reads
    // "1/1" when the direct calls begin.
    server.route("/", route::page(html("Home", "home")));
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    // The handler is called directly once the crawl is idle, so no connection changes the labels
    // between a call and its check.
    HTTP_InterfaceHandler& h = w->InterfaceHandler();
    // The general label gets the trimmed text after the last slash: "[01] x/ spaced name " gives
    // "spaced name". A line ending in a slash shows "/". "Timeout" has no slash and leaves "/" as
    // well. The cases share one window and run in this order.
    const struct {
        const char* line;
        const char* general;
    } lines[] = {
        {"[03] Receiving: h:8080/docs/a.html", "a.html"},
        {"[03] Receiving: h/docs/", "/"},
        {"Timeout", "/"},
        {"[01] x/ spaced name ", "spaced name"},
    };
    for (const auto& l : lines) {
        h.Send_UpdateProgress(QString::fromUtf8(l.line));
        // The connection label keeps the whole line, prefix and outer blanks included.
        EXPECT_EQ(w->ST_ConnectionStatus()->text(), QString::fromUtf8(l.line));
        EXPECT_EQ(w->ST_GeneralStatus()->text(), QString::fromUtf8(l.general)) << l.line;
        EXPECT_EQ(w->ST_DownloadCount()->text(), QStringLiteral("1/1"));
    }
    // The mask drops the alpha byte that rgb() puts on top, leaving 0xRRGGBB to compare.
    const auto colour = [](QLabel* label) {
        return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    };
    // Counters at zero are black; the colours checked further down belong to counts above zero.
    EXPECT_EQ(colour(w->ST_GoodMails()), 0x000000u);
    EXPECT_EQ(colour(w->ST_BadMails()), 0x000000u);
    EXPECT_FALSE(h.Send_isEmailValid(QStringLiteral("no-address"), server.url(), QStringLiteral("Home"), 0));
    EXPECT_TRUE(
        h.Send_isEmailValid(QStringLiteral("a@example.com"), server.url(), QStringLiteral("Home"), 0));
    // The first question about an address answers false and also records it, so the next one, in
    // other letter case, answers true. Swapping the two calls would change which spelling counts
    // as new.
    EXPECT_FALSE(
        h.Send_isEmailDuplicate(QStringLiteral("a@example.com"), server.url(), QStringLiteral("Home")));
    EXPECT_TRUE(
        h.Send_isEmailDuplicate(QStringLiteral("A@Example.com"), server.url(), QStringLiteral("Home")));
    EXPECT_EQ(w->queue().cell(0, QueueRow::StatusText), QStringLiteral("1"));
    h.Send_UpdateProgress(QStringLiteral("Timeout"));
    // Blue for valid addresses, red for duplicates and bad ones, each counter standing at 1 by
    // now.
    EXPECT_EQ(colour(w->ST_GoodMails()), 0x0000FFu);
    EXPECT_EQ(colour(w->ST_Duplicates()), 0xFF0000u);
    EXPECT_EQ(colour(w->ST_BadMails()), 0xFF0000u);
    EXPECT_EQ(std::tuple(w->ST_GoodMails()->text(), w->ST_Duplicates()->text(), w->ST_BadMails()->text()),
              std::tuple(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    // No errors were counted during the crawl, so two calls bring the field to exactly 2.
    h.Send_IncrementErrorCount();
    h.Send_IncrementErrorCount();
    EXPECT_EQ(w->ED_Errors()->text(), QStringLiteral("2"));
}

TEST_F(CrawlWindowTest, ClosingTheWindowMidCrawlEndsItQuietly)
{
    serveFixtureSite(server);
    // Keeps a request open so that the crawl is still running when the window is closed.
    server.route("/pages/p2.html", route::slow(300, reply::page(html("Slow", "slow"))));
    Dlg_Dumper* w = open();
    // A QPointer turns null when its object is destroyed, so it can still be asked once w has
    // become a dangling pointer.
    QPointer<Dlg_Dumper> window(w);
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/pages/p2.html").isEmpty(); }));
    EXPECT_EQ(activities.alive(), 1);
    // Addresses filed so far are let go when the window asks about them.
    alerts.answers = {platform::AlertAnswer::Alternate};
    w->close();
    // The window goes away through a deferred delete, which has to be carried out before the
    // pointer is checked.
    flushDeferredDeletes();
    EXPECT_TRUE(window.isNull());
    // Waits instead of reading once, as the activity may be released a little after the window is
    // gone.
    EXPECT_TRUE(waitUntil([&] { return activities.alive() == 0; }));
    EXPECT_EQ(beeper.count, 0);
}
