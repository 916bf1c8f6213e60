/*
 * Builds the settings for one crawl by copying the application's stored values field by field and
 * returning them by value, leaving the source untouched. Most fields pass through unchanged; the
 * others are set by the caller, fixed here or raised to a usable minimum.
 */
#include "crawl/CrawlSettingsSnapshot.h"

#include <algorithm>

#include "settings/SettingsValues.h"

namespace ferrovane {

CrawlSettings crawlSettingsSnapshot(const SettingsValues& values, bool auth, qint64 extractLinks)
{
    CrawlSettings snapshot;
    snapshot.Prefs_Auth = auth;
    snapshot.Prefs_ExtractLinks = extractLinks;
    snapshot.Prefs_Download_Path = values.Prefs_Download_Path;
    snapshot.Prefs_etx_map = values.etx_map;
    snapshot.Prefs_URL_Skip = values.Prefs_URL_Skip;
    // Fixed rather than read from values, so no stored setting can turn it on; Prefs_SaveFile is
    // fixed the same way.
    snapshot.Prefs_HeadBeforeGet = 0;
    snapshot.Prefs_LogTransactions = values.Prefs_LogTransactions;
    snapshot.Prefs_LogAllContents = values.Prefs_LogAllContents;
    snapshot.Prefs_LogLinks = values.Prefs_LogURLs;
    snapshot.Prefs_LogCookies = values.Prefs_LogCookies;
    snapshot.Prefs_LogEmails = values.Prefs_LogEmails;
    snapshot.Prefs_FileSize1 = values.Prefs_FileSize1;
    snapshot.Prefs_FileSize1Rule = values.Prefs_FileSize1Rule;
    snapshot.Prefs_FileSize1Size = values.Prefs_FileSize1Size;
    snapshot.Prefs_FileSize1Unit = values.Prefs_FileSize1Unit;
    snapshot.Prefs_FileSize2 = values.Prefs_FileSize2;
    snapshot.Prefs_FileSize2Rule = values.Prefs_FileSize2Rule;
    snapshot.Prefs_FileSize2Size = values.Prefs_FileSize2Size;
    snapshot.Prefs_FileSize2Unit = values.Prefs_FileSize2Unit;
    snapshot.Prefs_RebuildHierarchy = values.Prefs_RebuildHierarchy;
    snapshot.Prefs_FileHandling = values.Prefs_FileHandling;
    snapshot.Prefs_SaveFile = false;
    snapshot.Prefs_AllowExternalURL = values.Prefs_External_Links;
    snapshot.Prefs_Relink = values.Prefs_Relink;
    snapshot.Prefs_UserID = values.Prefs_UserID;
    snapshot.Prefs_Password = values.Prefs_Password;
    snapshot.Prefs_DepthLevel = values.Prefs_DephLevel;
    snapshot.Prefs_OnlyDeeperURLs = values.Prefs_OnlyDeeperURLs;
    // The setting counts connections, but the pool loop takes this as its highest index and
    // includes it: 4 becomes 3, giving connections 0 to 3. Raising to 1 before subtracting turns 0
    // or a negative setting into index 0 instead of a negative one.
    snapshot.Prefs_Connections = std::max<qint64>(values.Prefs_Connections, 1) - 1;
    snapshot.Prefs_Bandwidth = values.Prefs_Bandwidth;
    snapshot.Prefs_UserAgent = values.Prefs_UserAgent;
    // Zero and negative values become 1; larger ones pass with no upper limit.
    snapshot.Prefs_TimeOut = std::max<qint64>(values.Prefs_TimeOut, 1);
    snapshot.Prefs_UseProxy = values.Prefs_UseProxy;
    snapshot.Prefs_ProxyServer = values.Prefs_ProxyServer;
    snapshot.Prefs_ProxyPort = values.Prefs_ProxyPort;
    snapshot.Prefs_ProxyUserID = values.Prefs_ProxyUserID;
    snapshot.Prefs_ProxyPassword = values.Prefs_ProxyPassword;
    return snapshot;
}

} // namespace ferrovane
