// Whole crawls of sites served by nginx, a peer no one here wrote, started in the window.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "NginxServer.h"
#include "SiteGenerator.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

// How often each request ("GET /f1/p1.html") stands in nginx's access log.
std::map<QString, int> nginxRequestCounts(const NginxServer& nginx)
{
    std::map<QString, int> counts;
    for (const QString& line : nginx.requests())
        counts[line.section(u' ', 0, 1)] += 1;
    return counts;
}

// Every expected path asked for exactly once, and nothing else.
void expectEachRequestedOnce(const std::map<QString, int>& counts, const QStringList& paths)
{
    QSet<QString> expected;
    for (const QString& path : paths)
        expected.insert(QStringLiteral("GET ") + path);
    for (const QString& request : expected) {
        const auto it = counts.find(request);
        EXPECT_EQ(it == counts.end() ? 0 : it->second, 1) << request.toStdString();
    }
    for (const auto& [request, n] : counts)
        EXPECT_TRUE(expected.contains(request)) << "not linked: " << request.toStdString();
}

} // namespace

// Scheme-relative links to other hosts, entity-escaped query links, back-links to the start page
// and redirects to linked pages: each page is fetched once, at the address the page names.
TEST_F(CrawlWindowTest, TrickyLinksFetchEveryLinkedPathOnceAndNothingElse)
{
    if (NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    QTemporaryDir dir;
    NginxServer nginx;
    ASSERT_TRUE(nginx.start(dir.path(), nginxRedirectRules(siteRedirects(4)))) << nginx.error().toStdString();
    SiteExtras extras;
    extras.trickyLinks = true;
    const GeneratedSite site = generateSite(dir.path(), 4, 12, nginx.host(), extras);
    app->Prefs_Connections = 4;
    Dlg_Dumper* w = open();

    typeAndReturn(w, QStringLiteral("http://%1/index.html").arg(nginx.host()));
    ASSERT_TRUE(waitIdle(w, 60000));
    nginx.stop();

    expectEachRequestedOnce(nginxRequestCounts(nginx), site.pages + site.otherRequests);
    QSet<QString> valid;
    for (const QString& a : listTexts(w->LB_AddrList()))
        valid.insert(a.toLower());
    EXPECT_EQ(valid, site.validAddresses);
}

// A range start whose pages link to each other: each start row is fetched once, and its
// addresses are not counted again.
TEST_F(CrawlWindowTest, ARangeStartWhosePagesLinkToEachOtherFetchesEachOnce)
{
    if (NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    QTemporaryDir dir;
    NginxServer nginx;
    ASSERT_TRUE(nginx.start(dir.path())) << nginx.error().toStdString();
    SiteExtras extras;
    extras.rangePages = 20;
    const GeneratedSite site = generateSite(dir.path(), 1, 2, nginx.host(), extras);
    app->Prefs_Connections = 3;
    Dlg_Dumper* w = open();

    typeAndReturn(w, QStringLiteral("http://%1/range/page[1-20].html").arg(nginx.host()));
    ASSERT_TRUE(waitIdle(w, 60000));
    nginx.stop();

    expectEachRequestedOnce(nginxRequestCounts(nginx), site.rangePages);
    EXPECT_EQ(w->queue().count(), 20);
    EXPECT_EQ(w->session().validCount(), 20);
    EXPECT_EQ(w->session().duplicateCount(), 0);
}
