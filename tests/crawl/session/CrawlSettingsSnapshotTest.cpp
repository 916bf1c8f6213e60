// The settings snapshot a crawl runs with, taken from the application's settings.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "crawl/CrawlSettingsSnapshot.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

// Checks that crawlSettingsSnapshot carries the application's settings over into a CrawlSettings,
// with a few adjustments on the way. fillSettings gives the Main object recognisable values, a
// snapshot is taken, and fields flattens it into a list of strings that one comparison can cover.
// The second and third arguments of the snapshot call are the caller's own choices and end up in
// Prefs_Auth and Prefs_ExtractLinks. Boundary numbers for the connection count and the time-out
// are tried separately, as is a skip table without rows.
class SettingsSnapshot : public AppFixture {
protected:
    // Distinct values in every setting the snapshot reads.
    void fillSettings()
    {
        Main& m = *app;
        m.Map_Init();
        m.Prefs_Download_Path = QStringLiteral("/downloads");
        m.Prefs_LogTransactions = 1;
        m.Prefs_LogAllContents = 2;
        m.Prefs_LogURLs = 3;
        m.Prefs_LogCookies = 4;
        m.Prefs_LogEmails = 5;
        m.Prefs_FileSize1 = 6;
        m.Prefs_FileSize1Rule = 7;
        m.Prefs_FileSize1Size = 8;
        m.Prefs_FileSize1Unit = 9;
        m.Prefs_FileSize2 = 10;
        m.Prefs_FileSize2Rule = 11;
        m.Prefs_FileSize2Size = 12;
        m.Prefs_FileSize2Unit = 13;
        m.Prefs_RebuildHierarchy = 14;
        m.Prefs_FileHandling = 15;
        m.Prefs_External_Links = 2;
        m.Prefs_Relink = 16;
        m.Prefs_UserID = QStringLiteral("ann");
        m.Prefs_Password = QStringLiteral("secret");
        m.Prefs_DephLevel = 500;
        m.Prefs_OnlyDeeperURLs = 1;
        m.Prefs_Connections = 6;
        m.Prefs_Bandwidth = 17;
        m.Prefs_UserAgent = QStringLiteral("agent/1");
        m.Prefs_TimeOut = 25;
        m.Prefs_UseProxy = 1;
        m.Prefs_ProxyServer = QStringLiteral("proxy.example");
        m.Prefs_ProxyPort = 3128;
        m.Prefs_ProxyUserID = QStringLiteral("pu");
        m.Prefs_ProxyPassword = QStringLiteral("pp");
        m.Prefs_URL_Skip.redim(2, 3);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                m.Prefs_URL_Skip.at(r, c) = QStringLiteral("skip %1.%2").arg(r).arg(c);
    }
    // Numbers become decimal text so that they fit in one list with the strings. The comparison
    // goes by position, so a field added here needs its expected value at the same place in the
    // test. Prefs_Auth, Prefs_ExtractLinks and the two tables are left out and checked on their
    // own.
    static QStringList fields(const CrawlSettings& s)
    {
        const auto n = [](qint64 v) { return QString::number(v); };
        return {s.Prefs_Download_Path,   n(s.Prefs_HeadBeforeGet),  n(s.Prefs_LogTransactions),
                n(s.Prefs_LogAllContents), n(s.Prefs_LogLinks),       n(s.Prefs_LogCookies),
                n(s.Prefs_LogEmails),      n(s.Prefs_FileSize1),      n(s.Prefs_FileSize1Rule),
                n(s.Prefs_FileSize1Size),  n(s.Prefs_FileSize1Unit),  n(s.Prefs_FileSize2),
                n(s.Prefs_FileSize2Rule),  n(s.Prefs_FileSize2Size),  n(s.Prefs_FileSize2Unit),
                n(s.Prefs_RebuildHierarchy), n(s.Prefs_FileHandling), n(s.Prefs_SaveFile),
                n(s.Prefs_AllowExternalURL), n(s.Prefs_Relink),       s.Prefs_UserID,
                s.Prefs_Password,          n(s.Prefs_DepthLevel),     n(s.Prefs_OnlyDeeperURLs),
                n(s.Prefs_Connections),    n(s.Prefs_Bandwidth),      s.Prefs_UserAgent,
                n(s.Prefs_TimeOut),        n(s.Prefs_UseProxy),       s.Prefs_ProxyServer,
                n(s.Prefs_ProxyPort),      s.Prefs_ProxyUserID,       s.Prefs_ProxyPassword};
    }
};

} // namespace

TEST_F(SettingsSnapshot, EverySettingIsTakenAndTheWindowsOwnChoicesAreAsGiven)
{
    fillSettings();
    // Set to 1 while the call below passes 0, so a snapshot that took the application's value
    // would be caught.
    app->Prefs_ExtractLinks = 1;
    const CrawlSettings s = crawlSettingsSnapshot(*app, true, 0);
    // Some values differ in number or name from what went in: 6 connections come out as 5,
    // Prefs_LogURLs (3) arrives as Prefs_LogLinks, and Prefs_External_Links (2) as
    // Prefs_AllowExternalURL. Prefs_HeadBeforeGet and Prefs_SaveFile are expected as 0, and
    // fillSettings sets neither.
    EXPECT_EQ(fields(s), QStringList({"/downloads", "0",  "1",      "2",  "3",       "4",  "5",
                                      "6",          "7",  "8",      "9",  "10",      "11", "12",
                                      "13",         "14", "15",     "0",  "2",       "16", "ann",
                                      "secret",     "500", "1",     "5",  "17",      "agent/1",
                                      "25",         "1",  "proxy.example", "3128",   "pu", "pp"}));
    EXPECT_TRUE(s.Prefs_Auth);
    EXPECT_EQ(s.Prefs_ExtractLinks, 0) << "the window's mode, not the application's";
    EXPECT_FALSE(crawlSettingsSnapshot(*app, false, 1).Prefs_Auth);

    const StringTable& map = app->etx_map;
    // With no rows in the map the loop below would compare nothing and still pass.
    ASSERT_GE(map.lastRow(), 1);
    EXPECT_EQ(s.Prefs_etx_map.lastRow(), map.lastRow());
    EXPECT_EQ(s.Prefs_etx_map.lastColumn(), 9);
    for (int r = 1; r <= map.lastRow(); ++r)
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(s.Prefs_etx_map.at(r, c), map.at(r, c)) << r << "," << c;
    EXPECT_EQ(s.Prefs_URL_Skip.lastRow(), 2);
    // The far corner of the 2 by 3 table, which a copy one row or column short would miss.
    EXPECT_EQ(s.Prefs_URL_Skip.at(2, 3), QStringLiteral("skip 2.3"));
}

TEST_F(SettingsSnapshot, ThePoolAlwaysHasConnectionZeroAndATimeOut)
{
    // The pool gets its highest index, connections - 1 but not below 0: 6 gives 5, while 1, 0 and
    // -3 give 0. The time-out is raised to at least 1: 10 stays 10, 0 and -5 become 1.
    const struct {
        qint64 connections;
        qint64 highest;
        qint64 timeOut;
        qint64 crawlTimeOut;
    } cases[] = {{6, 5, 10, 10}, {1, 0, 1, 1}, {0, 0, 0, 1}, {-3, 0, -5, 1}};
    for (const auto& c : cases) {
        app->Prefs_Connections = c.connections;
        app->Prefs_TimeOut = c.timeOut;
        const CrawlSettings s = crawlSettingsSnapshot(*app, false, 1);
        EXPECT_EQ(s.Prefs_Connections, c.highest) << c.connections;
        EXPECT_EQ(s.Prefs_TimeOut, c.crawlTimeOut) << c.timeOut;
    }
    // A table with no rows still has its three columns, and the snapshot must keep that shape.
    app->Prefs_URL_Skip.redim(0, 3);
    const CrawlSettings s = crawlSettingsSnapshot(*app, false, 1);
    EXPECT_EQ(s.Prefs_URL_Skip.lastRow(), 0);
    EXPECT_EQ(s.Prefs_URL_Skip.lastColumn(), 3);
}
