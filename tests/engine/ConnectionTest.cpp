// A connection's frame, start, request and transport events, against the local test server
// and a fake crawl window.
#include <functional>

#include <QAbstractSocket>
#include <QUrl>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "EngineFixture.h"
#include "platform/Beep.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;

namespace {

class Connection : public EngineTest {};

} // namespace

// Runs one row from Start to the finish message and compares the whole list of window events. An
// added, missing or reordered report therefore fails here, even when the page itself arrives
// correctly.
TEST_F(Connection, FetchesAPageAndReportsEveryStepInOrder)
{
    const QByteArray page = "<html><head><title>Docs</title></head><body>hello</body></html>";
    server.route("/docs/index.html", route::page(page));
    const QString start = server.url(QStringLiteral("/docs/index.html"));
    window.addRow(start);
    auto c = connection(start);
    c->Start();
    ASSERT_TRUE(waitUntil([&] { return window.finishes == 1; }));

    const QString port = QString::number(server.port());
    // The reply is rebuilt byte for byte because the window's byte counts cover the headers too.
    // The page has 63 bytes and the headers 83, so the expected count is 146.
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                             + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    // The percentage sets the whole reply against the page's length in integer division: 146 * 100
    // / 63 gives 231. The port appears in the Receiving line but not in the Connect and Connected
    // lines.
    const QStringList expected = {
        QStringLiteral("cell 0,15=0"),
        QStringLiteral("progress [0/1]  GET index.html"),
        QStringLiteral("icon |index.html"),
        QStringLiteral("progress [00] Connect: 127.0.0.1/docs/index.html"),
        QStringLiteral("progress [00] Connected to host \"http://127.0.0.1\""),
        QStringLiteral("progress [00] Waiting for Reply..."),
        QStringLiteral("cell 0,4=[0] Waiting..."),
        QStringLiteral("bytes %1").arg(reply.size()),
        QStringLiteral("progress [00] Receiving: 127.0.0.1:%1/docs/index.html").arg(port),
        QStringLiteral("cell 0,4=%1 %").arg(reply.size() * 100 / page.size()),
        QStringLiteral("cell 0,3=text/html"),
        QStringLiteral("done 0 text/html index.html %1").arg(reply.size()),
        QStringLiteral("finish Web site process complete. % file(s) processed! IconNote"),
    };
    EXPECT_EQ(window.events, expected);
    EXPECT_EQ(window.lock(0), u"Done");
    EXPECT_EQ(P::pageTitle(*c), u"Docs");
    // With its single row done the connection finds no further work and goes idle, but it is not
    // closed and still counts as started.
    EXPECT_TRUE(c->State().is(Phase::Idle));
    EXPECT_TRUE(c->State().isStarted());

    // The log is compared as a whole, time stamps included: one line for the request and one for
    // its outcome.
    EXPECT_EQ(connectionLog(),
              QStringLiteral("[00] 3/7 09:05:02 [127.0.0.1:%1] GET http://127.0.0.1:%1/docs/index.html\n"
                             "[00] 3/7 09:05:02 [127.0.0.1:%1] Ok - Continue...\n")
                  .arg(port));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].raw.startsWith("GET /docs/index.html HTTP/1.1\r\n"));
    EXPECT_EQ(server.requests()[0].header("Host"), "127.0.0.1:" + port.toLatin1());
    // The first request of a crawl carries neither a referer nor a cookie, though the connection
    // already holds its start address as CurrentReferer.
    EXPECT_FALSE(server.requests()[0].hasHeader("Referer"));
    EXPECT_FALSE(server.requests()[0].hasHeader("Cookie"));
}

// Every failed row leaves a line in the connection log that says why, with its URL: a refused
// connection and 4xx and 5xx replies; no line claims a connection that was never made.
TEST_F(Connection, FailedRowsLogWhyWithTheirUrl)
{
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString dead = QStringLiteral("http://127.0.0.1:%1/gone.html").arg(closed.port());
    server.route("/missing.html", route::status(404));
    server.route("/private/", route::basicAuth("Members", "u", "p", "<html>in</html>"));
    server.route("/broken.html", route::status(500));
    server.route("/ok.html", route::page("<html>ok</html>"));
    struct Case {
        QString url;
        QString line;
    };
    // The order matters: it is the order of the rows and so of the log lines expected below. The
    // good page comes last and shows that the connection works on after four failures.
    const Case cases[] = {
        {dead, QStringLiteral("[Error 1: connection refused] ") + dead},
        {server.url(QStringLiteral("/missing.html")),
         QStringLiteral("404 Not Found ") + server.url(QStringLiteral("/missing.html"))},
        {server.url(QStringLiteral("/private/")),
         QStringLiteral("401 Unauthorized ") + server.url(QStringLiteral("/private/"))},
        {server.url(QStringLiteral("/broken.html")),
         QStringLiteral("500 Internal Server Error ") + server.url(QStringLiteral("/broken.html"))},
        {server.url(QStringLiteral("/ok.html")), QStringLiteral("Ok - Continue...")},
    };
    // The rows are all in the list before the start, so one connection takes them in turn and
    // finishes once.
    for (const Case& k : cases)
        window.addRow(k.url);
    auto c = connection(dead);
    c->Start();
    ASSERT_TRUE(waitUntil([&] { return window.finishes == 1; }));
    const QStringList lines = connectionLog().split(u'\n', Qt::SkipEmptyParts);
    // Each line is "[00] time [host:port] text": the text after the host.
    QStringList texts;
    for (const QString& line : lines)
        texts << line.mid(line.indexOf(QStringLiteral("] "), line.indexOf(u'[', 1)) + 2);
    QStringList expected;
    // Each row gives two lines, its request and its outcome. Since the lists are compared whole, a
    // stray line about a connection that was never made would fail the test.
    for (const Case& k : cases)
        expected << QStringLiteral("GET ") + k.url << k.line;
    EXPECT_EQ(texts, expected);
}

// A new connection's page is its start address, the referer of what it finds first; its method
// follows the header pre-check switch.
TEST_F(Connection, ANewConnectionStartsFromItsStartAddressWithTheMethodOfThePrecheck)
{
    auto c = HTTP_Socket::create(QStringLiteral("https://h.example/docs/a.html"), 4, window.handler);
    EXPECT_EQ(c->StartingHost, u"h.example");
    EXPECT_EQ(c->CurrentReferer, u"https://h.example/docs/a.html");
    EXPECT_EQ(P::linkReferer(*c), c->CurrentReferer);

    // Only the value 1 asks for the header request first; 0, 2 and -1 all give GET. Init is called
    // again after each change because it is what sets the method from the switch.
    for (const auto& [setting, command] : {std::pair{0, "GET"}, {1, "HEAD"}, {2, "GET"}, {-1, "GET"}}) {
        c->Prefs_HeadBeforeGet = setting;
        c->Init();
        EXPECT_EQ(P::command(*c), QLatin1String(command)) << setting;
    }
}

TEST_F(Connection, ConstructorTracesInWithNumberZeroAndOutWithItsOwn)
{
    // The switch must be on before the connection is made, since the lines looked for are written
    // during construction. The first shows 00 and the last 07, so the number is taken over in
    // between.
    app->Prefs_LogDebugInfo = 1;
    auto c = connection(QStringLiteral("http://h/"), 7);
    const QString trace = log("Error Logs", "Debug Info ");
    EXPECT_TRUE(trace.contains(QStringLiteral("[00] HTTP_Socket.Constructor - IN")));
    EXPECT_TRUE(trace.contains(QStringLiteral("[07] HTTP_Socket.Constructor - OUT")));
}

TEST(ConnectionClasses, TestClassBeepsOnceAndAPlainSocketDoesNothing)
{
    platform::CountingBeeper beeper;
    // While the seam is in scope, beeps go to the counter. The beeper is declared first so that it
    // is destroyed after the seam that refers to it.
    platform::ScopedSeam<platform::Beeper> seam(beeper);
    TestClass test;
    test.Connect();
    EXPECT_EQ(beeper.count, 1);
    cHTTPSocket plain;
    plain.Connect();
    // The count is still 1 from the TestClass call, so the plain socket's Connect added no beep.
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(plain.LastErrorCode, 0);
}

TEST(EventInterface, UnboundEventsAnswerEmptyValues)
{
    // No callback is set here, so each question gets the empty value of its type: 0, false or an
    // empty string. The two reports that return nothing must simply come back.
    HTTP_InterfaceHandler h;
    EXPECT_EQ(h.Send_GetListCount(), 0);
    EXPECT_EQ(h.Send_GetListData(3, 4), QString());
    EXPECT_EQ(h.Send_AddRowToList(), 0);
    EXPECT_FALSE(h.Send_isPaused());
    EXPECT_FALSE(h.Send_isCancelled());
    EXPECT_FALSE(h.Send_isURLDuplicate(QStringLiteral("u")));
    EXPECT_FALSE(h.Send_isEmailValid(QStringLiteral("a@b.c"), {}, {}, 0));
    EXPECT_FALSE(h.Send_isEmailDuplicate(QStringLiteral("a@b.c"), {}, {}));
    h.Send_UpdateProgress(QStringLiteral("nothing happens"));
    h.Send_Finish(QStringLiteral("m"), pictures::IconNote());

    int calls = 0;
    // Once bound, the callback receives the handler that sent the event, along with the row and
    // column unchanged. An exception thrown inside it must reach the caller of Send_GetListData,
    // which is how a missing row makes itself known.
    h.GetListData = [&](HTTP_InterfaceHandler& sender, qint64 row, qint64 column) {
        ++calls;
        EXPECT_EQ(&sender, &h);
        if (row > 5)
            throw OutOfBoundsException();
        return QStringLiteral("%1,%2").arg(row).arg(column);
    };
    EXPECT_EQ(h.Send_GetListData(2, 15), u"2,15");
    EXPECT_THROW(h.Send_GetListData(9, 1), OutOfBoundsException);
    // Both calls count, the one that threw as well.
    EXPECT_EQ(calls, 2);
}

// The request goes to the row's own scheme, host, port, directory and file; the progress lines
// show the row, the count and the name without scheme or port.
TEST_F(Connection, RequestURLAndProgressLinesOverATable)
{
    struct Case {
        qint64 id;
        qint64 row;
        const char* url;
        const char* method;
        const char* request;
        const char* first;
        const char* second;
    };
    // Numbers are padded to two digits and may grow longer: 3 shows as 03 and 123 as 123. A
    // directory is shown with its path, a file by its name alone. The request has its host in
    // lower case and its space as %20, whereas the progress lines keep the address as it was
    // written.
    const Case cases[] = {
        {0, 0, "http://127.0.0.1:8080/docs/index.html", "GET", "http://127.0.0.1:8080/docs/index.html",
         "[0/3]  GET index.html", "[00] Connect: 127.0.0.1/docs/index.html"},
        {3, 2, "https://h.example/docs/", "GET", "https://h.example/docs/", "[2/3]  GET /docs/",
         "[03] Connect: h.example/docs/"},
        {12, 1, "http://h.example/a/b.php?x=1&y=/z", "GET", "http://h.example/a/b.php?x=1&y=/z",
         "[1/3]  GET b.php?x=1&y=/z", "[12] Connect: h.example/a/b.php?x=1&y=/z"},
        {123, 2, "http://h.example", "HEAD", "http://h.example/", "[2/3]  HEAD /",
         "[123] Connect: h.example/"},
        {5, 1, "https://h.example:8443/q?s=a b", "GET", "https://h.example:8443/q?s=a%20b",
         "[1/3]  GET q?s=a b", "[05] Connect: h.example/q?s=a b"},
        {6, 1, "http://H.Example/caf\u00e9.html", "GET", "http://h.example/caf%C3%A9.html",
         "[1/3]  GET caf\u00e9.html", "[06] Connect: H.Example/caf\u00e9.html"},
    };
    // Three rows give the "/3" in the first progress line of each case.
    for (int i = 0; i < 3; ++i)
        window.addRow(QStringLiteral("http://h/%1").arg(i));
    for (const Case& c : cases) {
        auto socket = connection(QStringLiteral("http://start.example/"), c.id);
        P::resolve(*socket, QString::fromUtf8(c.url));
        // The row is set by hand because the address was resolved directly and not claimed from
        // the list; the progress line reads its row number from here.
        socket->QueueIndex = c.row;
        window.events.clear();
        P::get(*socket, QLatin1String(c.method));
        EXPECT_EQ(socket->RequestURL().toString(QUrl::FullyEncoded), QLatin1String(c.request)) << c.url;
        EXPECT_EQ(window.eventsStartingWith(QStringLiteral("progress ")),
                  (QStringList{QStringLiteral("progress ") + QString::fromUtf8(c.first),
                               QStringLiteral("progress ") + QString::fromUtf8(c.second)}))
            << c.url;
        // Ends the request at once. The case is about what was asked for, so no reply is awaited.
        socket->Disconnect();
    }
}

// One connection from request to request: each asks for the address its parts make at that moment.
TEST_F(Connection, EachRequestOfOneConnectionGoesToItsPartsAsTheyAreThen)
{
    window.addRow(QStringLiteral("http://h/"));
    auto socket = connection(QStringLiteral("http://start.example/"));
    // Makes one change, sends the request and reads its address before disconnecting. The changes
    // build on one another, because the same socket keeps its parts between calls.
    const auto requested = [&](const std::function<void()>& change) {
        change();
        P::get(*socket, QStringLiteral("GET"));
        const QString url = socket->RequestURL().toString(QUrl::FullyEncoded);
        socket->Disconnect();
        return url;
    };
    EXPECT_EQ(requested([&] { P::resolve(*socket, QStringLiteral("http://h.example/a/b.html")); }),
              u"http://h.example/a/b.html");
    // Only the port is changed, so host, directory and file still come from the address resolved
    // before.
    EXPECT_EQ(requested([&] { P::port(*socket) = 8080; }), u"http://h.example:8080/a/b.html");
    EXPECT_EQ(requested([&] { P::protocol(*socket) = QStringLiteral("https://"); }),
              u"https://h.example:8080/a/b.html");
    // Resolving sets all the parts anew: this address names no port and has the scheme http, so
    // the 8080 and the https set by hand are both gone.
    EXPECT_EQ(requested([&] { P::resolve(*socket, QStringLiteral("http://h.example/a/c.html")); }),
              u"http://h.example/a/c.html");
    EXPECT_EQ(requested([&] { P::resolve(*socket, QStringLiteral("http://h.example/d/c.html")); }),
              u"http://h.example/d/c.html");
    EXPECT_EQ(requested([&] { P::resolve(*socket, QStringLiteral("http://g.example/d/c.html")); }),
              u"http://g.example/d/c.html");
}

TEST_F(Connection, RetrieveSendsGetOutsideThePrecheckAndTheClaimedMethodInIt)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h/"));
    // A HEAD left over while the pre-check is off must not be sent: Retrieve replaces it with GET
    // before it reports the request.
    P::command(*c) = QStringLiteral("HEAD");
    window.events.clear();
    P::retrieve(*c);
    EXPECT_EQ(P::command(*c), u"GET");
    // value(0) gives an empty string if nothing was reported, so the check fails cleanly instead
    // of reading past the list.
    EXPECT_TRUE(window.events.value(0).endsWith(u"GET /"));
    c->Prefs_HeadBeforeGet = 1;
    // Set again because the first Retrieve overwrote it. With the pre-check on, the claimed method
    // is kept.
    P::command(*c) = QStringLiteral("HEAD");
    window.events.clear();
    P::retrieve(*c);
    EXPECT_TRUE(window.events.value(0).endsWith(u"HEAD /"));
    c->Disconnect();
}

// Event_Connected marks a retried row only when it lies between row 1 and the last row and is free.
TEST_F(Connection, ConnectedMarksOnlyAFreeRetriedRow)
{
    server.route("/", route::silent());
    for (int i = 0; i < 4; ++i)
        window.addRow(server.url(QStringLiteral("/")));
    // Row 2 is held by connection 5 and row 3 is done, while rows 0 and 1 are free. Index 4 lies
    // just past the last row, so the table covers both ends of the range and both kinds of taken
    // row.
    window.rows[2].cells[15] = QStringLiteral("5");
    window.rows[3].cells[15] = QStringLiteral("Done");
    struct Case {
        qint64 index;
        bool marked;
    };
    for (const Case& k : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}, Case{4, false}}) {
        auto c = connection(server.url(QStringLiteral("/")), 7);
        c->QueueIndex = k.index;
        window.events.clear();
        c->Connect();
        EXPECT_EQ(window.events.contains(QStringLiteral("cell %1,4=[7] connected").arg(k.index)), k.marked)
            << k.index;
        EXPECT_TRUE(window.events.last().startsWith(u"progress [07] Connected to host")) << k.index;
        c->Disconnect();
        // Connecting can leave a lock in a free row. Clearing rows 0 and 1 gives the next case the
        // same table, while the locks of rows 2 and 3 have to stay.
        window.rows[1].cells[15].clear();
        window.rows[0].cells[15].clear();
    }
}

TEST_F(Connection, ConnectedLineNamesTheClaimedRowsHostEvenWhenTheClaimClosesTheConnection)
{
    server.route("/a", route::silent());
    window.addRow(QStringLiteral("http://start.example/"));
    window.rows[0].cells[15] = QStringLiteral("0");
    window.addRow(server.url(QStringLiteral("/a")));
    auto c = connection(QStringLiteral("https://start.example/"), 2);
    c->Connect();
    EXPECT_EQ(window.lock(1), u"2");
    EXPECT_TRUE(
        window.events.contains(QStringLiteral("progress [02] Connected to host \"http://127.0.0.1\"")));
    c->Prefs_LogTransactions = 0;
    auto idle = connection(QStringLiteral("https://start.example/"), 3);
    idle->Prefs_LogTransactions = 0;
    // Both rows are taken by now, so this connection finds nothing to claim and goes idle. Its
    // Connected line is still reported, and with no claimed row it names the start address.
    idle->Connect();
    EXPECT_TRUE(idle->State().is(Phase::Idle));
    EXPECT_EQ(window.events.last(),
              QStringLiteral("progress [03] Connected to host \"https://start.example\""));
    // The one line is from the first connection's request, made before its log switch was turned
    // off.
    EXPECT_EQ(connectionLog().count(u'\n'), 1);
    c->Disconnect();
}

TEST_F(Connection, ConnectionZeroLeavesARowThatIsDoneOrHeldAndClaimsInstead)
{
    server.route("/", route::silent());
    window.addRow(server.url(QStringLiteral("/")));
    window.addRow(server.url(QStringLiteral("/")));
    window.rows[0].cells[15] = QStringLiteral("Done"); // a resume: the start row is finished
    auto c = connection(server.url(QStringLiteral("/")));
    c->Connect();
    // The connection moves on from row 0, its usual start, to the free row 1 and locks it with its
    // own number. The finished row keeps its mark.
    EXPECT_EQ(c->QueueIndex, 1);
    EXPECT_EQ(window.lock(1), u"0");
    EXPECT_EQ(window.lock(0), u"Done");
    c->Disconnect();
}

TEST_F(Connection, SendingProgressShowsWaitingUnlessPrecheckingAndLeavesAFinishedRowAlone)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h/"), 3);
    P::sendingProgressed(*c);
    EXPECT_EQ(window.events, (QStringList{QStringLiteral("progress [03] Waiting for Reply..."),
                                          QStringLiteral("cell 0,4=[3] Waiting...")}));
    EXPECT_TRUE(c->HTTPTimeOut->isActive());

    window.events.clear();
    c->Prefs_HeadBeforeGet = 1;
    P::command(*c) = QStringLiteral("HEAD");
    window.rows[0].cells[15] = QStringLiteral("Done");
    // Stopped by hand so that the check below proves the second call started the timer again, even
    // though it reported nothing to the window.
    c->HTTPTimeOut->stop();
    P::sendingProgressed(*c);
    EXPECT_TRUE(window.events.isEmpty());
    EXPECT_TRUE(c->HTTPTimeOut->isActive());

    c->QueueIndex = 9; // no such row: the cell access fails and is logged
    // The exception from the missing row must not leave the handler; it ends up as a line in the
    // error log.
    P::sendingProgressed(*c);
    EXPECT_TRUE(
        errorLog().contains(QStringLiteral("[HTTP_Socket] SendComplete (event) - Out of Bounds Exception")));
}

// Credentials are answered only with the switch on and only to the start URL's origin: its
// scheme, host and port.
TEST_F(Connection, CredentialsFollowTheSwitchAndTheStartOrigin)
{
    server.route("/private", route::basicAuth("Members", "ann", "secret", "<html>welcome</html>"));
    const QString url = server.url(QStringLiteral("/private"));
    const QString port = QString::number(QUrl(url).port());
    const QString otherPort = QString::number(QUrl(url).port() + 1);
    struct Case {
        QString start;
        bool authSwitch;
        const char* outcome;
    };
    // From the third case on, each start differs from the accepted one in a single point: the
    // switch, another port, no port, the host, the scheme. The second case shows that the path of
    // the start address plays no part.
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/", true, "text/html"},
        {"http://127.0.0.1:" + port + "/start.html", true, "text/html"},
        {"http://127.0.0.1:" + port + "/", false, "Unauthorized"},
        {"http://127.0.0.1:" + otherPort + "/", true, "Unauthorized"},
        {"http://127.0.0.1/", true, "Unauthorized"},
        {"http://other.example:" + port + "/", true, "Unauthorized"},
        {"https://127.0.0.1:" + port + "/", true, "Unauthorized"},
    };
    for (const Case& k : cases) {
        window.rows.clear();
        window.addRow(url);
        // The start address sets the origin that may receive credentials. Resolving the private
        // page afterwards changes where the request goes but not that origin, which is how the two
        // can differ.
        auto c = connection(k.start);
        P::resolve(*c, url);
        c->Prefs_Auth = k.authSwitch;
        c->Prefs_UserID = QStringLiteral("ann");
        c->Prefs_Password = QStringLiteral("secret");
        // Reset for each case, or the wait below would end at once on the finish of the case
        // before.
        window.finishes = 0;
        P::retrieve(*c);
        ASSERT_TRUE(waitUntil([&] { return window.finishes > 0; })) << k.start.toStdString();
        // Column 3 holds the content type when the page was let through and the refusal otherwise,
        // so one cell tells the two outcomes apart.
        EXPECT_EQ(window.cell(0, 3), QLatin1String(k.outcome)) << k.start.toStdString() << k.authSwitch;
    }

    auto c = connection(QStringLiteral("http://127.0.0.1/"));
    QString user = QStringLiteral("left");
    QString password = QStringLiteral("alone");
    EXPECT_FALSE(P::authenticate(*c, user, password)); // no request in flight, switch off
    // On refusal the two arguments, passed by reference, keep what the caller had in them.
    EXPECT_EQ(user, u"left");
    EXPECT_EQ(password, u"alone");
}

// The classic-socket companion is only constructed: a crawl never opens it. Its two handlers
// still do what they say when called.
TEST_F(Connection, TheClassicCompanionStaysClosedAndItsHandlersReachTheConnection)
{
    server.route("/", route::page("<html>x</html>"));
    window.addRow(server.url());
    auto c = connection(server.url(), 1);
    c->Connect();
    ASSERT_TRUE(waitUntil([&] { return window.finishes == 1; }));
    HTTP_Vrq_HTTPSocket& companion = *c->HTTPVrqHTTPSocket;
    // The page has been fetched by now, yet the companion is unconnected and has received nothing:
    // the fetch did not go through it.
    EXPECT_EQ(companion.state(), QAbstractSocket::UnconnectedState);
    EXPECT_FALSE(companion.PageReceived);

    // The finished crawl left its mark in the row. It is cleared so that the error handler finds a
    // free row to report on.
    window.rows[0].cells[15].clear();
    window.events.clear();
    companion.Event_Error(5);
    EXPECT_EQ(window.events,
              (QStringList{"picture 0=IconAlert", "cell 0,3=--", "cell 0,4=[Error -1]", "errors+1"}));
    // The error is shown in the row and counted, but the row is not locked by it.
    EXPECT_EQ(window.lock(0), u"");

    companion.Event_PageReceived(QString(), 200, {{"Content-Type", "text/plain"}}, "text");
    EXPECT_TRUE(companion.PageReceived);
    EXPECT_EQ(window.cell(0, 3), u"text/plain");
    window.events.clear();
    // The same call as before now reports nothing, because PageReceived was set by the page in
    // between: an error after a complete page must not overwrite that page's row.
    companion.Event_Error(5);
    EXPECT_TRUE(window.events.isEmpty());
}
