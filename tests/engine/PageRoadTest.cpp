// Pages handed to the pool together: each analysed and applied once, on the application's thread,
// also a page handed while another is applied.
#include <atomic>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "engine/HTTP_Socket.h"
#include "engine/PageAnalyser.h"

using ferrovane::engine::PageAnalyser;

namespace {

std::shared_ptr<PageAnalyser> page(const QString& title)
{
    ferrovane::analysis::PageJob job;
    job.body = (QStringLiteral("<html><head><title>") + title
                + QStringLiteral("</title></head><body>x</body></html>"))
                   .toUtf8();
    job.contentType = "text/html; charset=utf-8";
    job.lineBreak = QStringLiteral("\r\n");
    job.templates[0] = HTTP_Socket::kRegexHTML;
    job.templates[1] = HTTP_Socket::kRegexCSS1;
    job.templates[2] = HTTP_Socket::kRegexCSS2;
    return std::make_shared<PageAnalyser>(std::move(job), PageAnalyser::ReplyFacts{});
}

// Shared with the deleters: a page may still be waiting to go when the test is over.
struct FreedCounts {
    std::atomic<int> freed{0};
    std::atomic<int> freedAtHome{0};
};

// The page of the job, let go through a deleter that tells on which thread it went.
std::shared_ptr<PageAnalyser> tracked(const ferrovane::analysis::PageJob& job,
                                      const std::shared_ptr<FreedCounts>& counts)
{
    QThread* const home = QCoreApplication::instance()->thread();
    auto* raw = new PageAnalyser(job, PageAnalyser::ReplyFacts{});
    return std::shared_ptr<PageAnalyser>(raw, [counts, home](PageAnalyser* p) {
        if (QThread::currentThread() == home)
            ++counts->freedAtHome;
        ++counts->freed;
        delete p;
    });
}

} // namespace

TEST(PageRoad, PagesHandedTogetherAreEachAppliedOnceOnTheApplicationThread)
{
    constexpr int kPages = 64;
    std::map<QString, int> applied;
    int offThread = 0;
    const auto apply = [&](const PageAnalyser& p) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThread;
        ++applied[p.findings() ? p.findings()->title : QStringLiteral("(failed)")];
    };
    // A page alone, with no worker running.
    PageAnalyser::start(page(QStringLiteral("Alone")), apply);
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied.size() == 1; }));
    for (int i = 0; i < kPages; ++i) {
        const QString title = QStringLiteral("Page ") + QString::number(i);
        if (i == 0)
            // The connection's next page arrives while its last one is applied.
            PageAnalyser::start(page(title), [&](const PageAnalyser& p) {
                apply(p);
                PageAnalyser::start(page(QStringLiteral("Late")), apply);
            });
        else
            PageAnalyser::start(page(title), apply);
    }
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied.size() == kPages + 2; }));
    EXPECT_EQ(offThread, 0);
    for (const auto& [title, times] : applied)
        EXPECT_EQ(times, 1) << title.toStdString();
    EXPECT_EQ(applied.count(QStringLiteral("Late")), 1u);
}

TEST(PageRoad, AnAppliedPageIsLetGoOnThePoolOnceAWorkerRunsAgain)
{
    const auto counts = std::make_shared<FreedCounts>();
    int applied = 0;
    const auto apply = [&](const PageAnalyser&) { ++applied; };
    PageAnalyser::start(tracked(page(QStringLiteral("First"))->job(), counts), apply);
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied == 1; }));
    // The next page's worker lets the first go; the second waits for the page after it.
    PageAnalyser::start(tracked(page(QStringLiteral("Second"))->job(), counts), apply);
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied == 2 && counts->freed >= 1; }));
    EXPECT_EQ(counts->freedAtHome, 0);
}

TEST(PageRoad, APageHandedAfterTheWorkersLeftThePoolStartsOneAgain)
{
    int applied = 0;
    const auto apply = [&](const PageAnalyser&) { ++applied; };
    PageAnalyser::start(page(QStringLiteral("Before")), apply);
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied == 1; }));
    // The parked worker gives its thread back.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    PageAnalyser::start(page(QStringLiteral("After")), apply);
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied == 2; }));
}

TEST(PageRoad, APageWithALargeBodyIsLetGoWithoutWaitingForTheNextPage)
{
    const auto counts = std::make_shared<FreedCounts>();
    ferrovane::analysis::PageJob job = page(QStringLiteral("Large"))->job();
    job.body.append(QByteArray(2 << 20, 'x'));
    int applied = 0;
    PageAnalyser::start(tracked(job, counts), [&](const PageAnalyser&) { ++applied; });
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return applied == 1; }));
    // No page follows, as at the end of a crawl: its megabytes go all the same, off this thread.
    ASSERT_TRUE(ferrovane::testing::waitUntil([&] { return counts->freed == 1; }));
    EXPECT_EQ(counts->freedAtHome, 0);
}
