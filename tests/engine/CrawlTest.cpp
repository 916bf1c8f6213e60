// Several connections over one queue against the local test server, with the fake window's
// small pool: every row fetched once, redirects queued as rows, failures marked, a silent row
// retried three times and given up, and the connections idle at the end.
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {
class Crawl : public EngineTest {};
} // namespace

TEST_F(Crawl, SeveralConnectionsFetchEveryRowOnceAndEndIdle)
{
    QStringList paths;
    for (int i = 0; i < 12; ++i) {
        const QString path = QStringLiteral("/page%1.html").arg(i);
        // Some replies are slow, so the connections overtake one another.
        server.route(path.toLatin1(), i % 3 == 0 ? route::slow(30, reply::page("<html>slow</html>"))
                                                 : route::page("<html>page</html>"));
        paths << path;
    }
    server.route("/old.html", route::redirect(301, "/new.html"));
    server.route("/new.html", route::page("<html>new</html>"));
    server.route("/loop.html", route::redirect(302, "/loop.html"));
    server.route("/missing.html", route::status(404));
    server.route("/silent.html", route::silent());
    paths << QStringLiteral("/old.html") << QStringLiteral("/loop.html") << QStringLiteral("/missing.html")
          << QStringLiteral("/silent.html");

    window.addRow(server.url(QStringLiteral("/")));
    server.route("/", route::page("<html>start</html>"));
    for (const QString& p : paths)
        window.addRow(server.url(p));

    window.startCrawl(server.url(QStringLiteral("/")), 4, [](HTTP_Socket& s) {
        s.HTTPTimeOut->periodOverrideMs = 300;
        s.Prefs_SaveFile = false;
    });
    std::vector<std::shared_ptr<HTTP_Socket>> pool = window.pool;
    ASSERT_TRUE(waitUntil([&] { return window.ended; }, 15000));

    // Every row was fetched by one connection at a time: one request per path, the silent one
    // four times (its first request and three retries), the redirect loop twice (its target,
    // its own address, is queued once and then known).
    for (const QString& p : paths + QStringList{QStringLiteral("/"), QStringLiteral("/new.html")}) {
        const int expected = p == u"/silent.html" ? 4 : p == u"/loop.html" ? 2 : 1;
        EXPECT_EQ(server.requestsFor(p.toLatin1()).size(), expected) << p.toStdString();
    }
    ASSERT_EQ(window.rows.size(), size_t(paths.size() + 3));
    for (qint64 r = 0; r < qint64(window.rows.size()); ++r)
        EXPECT_EQ(window.lock(r), u"Done") << r;

    auto rowOf = [&](const QString& path) {
        for (qint64 r = 0; r < qint64(window.rows.size()); ++r)
            if (window.cell(r, 1) == server.url(path))
                return r;
        return qint64(-1);
    };
    EXPECT_EQ(window.cell(rowOf(QStringLiteral("/old.html")), 3), u"Has moved!");
    EXPECT_EQ(window.cell(rowOf(QStringLiteral("/new.html")), 3), u"text/html");
    EXPECT_EQ(window.cell(rowOf(QStringLiteral("/missing.html")), 4), u"[Error 404]");
    const qint64 silent = rowOf(QStringLiteral("/silent.html"));
    EXPECT_EQ(window.cell(silent, 14), u"4");
    EXPECT_EQ(window.cell(silent, 3), u"Timeout");
    EXPECT_EQ(window.cell(silent, 4), u"[Error 22: timed out]");
    EXPECT_EQ(window.errorCount, 1);

    for (const auto& s : pool) {
        EXPECT_TRUE(s->State().is(Phase::Idle)) << s->id;
        EXPECT_FALSE(s->HTTPTimeOut->isActive()) << s->id;
        EXPECT_FALSE(s->isBusy()) << s->id;
    }
    // More than one connection did the work.
    QSet<QString> workers;
    for (const QString& l : window.locks)
        workers.insert(l.section(u' ', 2));
    EXPECT_GT(workers.size(), 1);
}

// The crawl window drops its pool from inside a connection's own Finish; the connection must
// live until its method has returned (run under AddressSanitizer too).
TEST_F(Crawl, APoolDroppedFromInsideAConnectionsFinishIsSafe)
{
    server.route("/", route::page("<html>only</html>"));
    window.startCrawl(server.url(), 2);
    ASSERT_TRUE(waitUntil([&] { return window.ended; }));
    EXPECT_TRUE(window.pool.empty());
    flushDeferredDeletes();
    EXPECT_EQ(window.lock(0), u"Done");
}
