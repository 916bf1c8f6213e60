// A whole crawl of a generated site served by nginx: a peer no one here wrote.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "NginxServer.h"
#include "SiteGenerator.h"

using namespace ferrovane;
using namespace ferrovane::testing;

TEST_F(CrawlWindowTest, AGeneratedSiteOnNginxIsCrawledWithEveryPageRequestedOnce)
{
    if (NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    QTemporaryDir dir;
    NginxServer nginx;
    ASSERT_TRUE(nginx.start(dir.path())) << nginx.error().toStdString();
    const GeneratedSite site = generateSite(dir.path(), 5, 20, nginx.host());
    app->Prefs_Connections = 4;
    Dlg_Dumper* w = open();

    typeAndReturn(w, QStringLiteral("http://%1/").arg(nginx.host()));
    ASSERT_TRUE(waitIdle(w, 60000));
    nginx.stop();

    std::map<QString, int> counts;
    for (const QString& line : nginx.requests())
        counts[line] += 1;
    EXPECT_EQ(counts[QStringLiteral("GET / 200")], 1);
    for (const QString& page : site.pages)
        EXPECT_EQ(counts[QStringLiteral("GET %1 200").arg(page)], 1) << page.toStdString();
    for (const auto& [line, n] : counts)
        EXPECT_EQ(n, 1) << line.toStdString();
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. %1 file(s) processed!").arg(w->queue().count()));
    EXPECT_EQ(w->queue().doneCount(), w->queue().count());

    QSet<QString> valid;
    for (const QString& a : listTexts(w->LB_AddrList()))
        valid.insert(a.toLower());
    EXPECT_EQ(valid, site.validAddresses);
    EXPECT_EQ(w->session().Progress_Good, site.validAddresses.size());
    // Every invalid address lands in the bad list (in the pieces the address search cuts it into).
    const QString bad = listTexts(w->LB_AddrList_Bad()).join(u' ');
    for (const QString& a : site.invalidAddresses)
        EXPECT_TRUE(bad.contains(a.left(a.indexOf(u'@') + 1))) << a.toStdString();
    EXPECT_EQ(w->session().Progress_Bad, w->LB_AddrList_Bad()->topLevelItemCount());
    EXPECT_GE(w->session().Progress_Dup, site.repeatedAddresses);
}
