// The settings one crawl runs with, as one value: taken from the application's settings while
// no crawl runs, held by the crawl session and handed whole to every connection at a
// start or resume, so that a change of the preferences never reaches a crawl under way.
#pragma once

#include <QString>

#include "base/Table2D.h"

namespace ferrovane {

struct CrawlSettings {
    qint64 Prefs_DepthLevel = 500;
    qint64 Prefs_AllowExternalURL = 0;
    qint64 Prefs_OnlyDeeperURLs = 0;
    // Whole site (1) or this page only (0): the crawl window's own choice, not the application's.
    qint64 Prefs_ExtractLinks = 1;
    // The highest connection number: one less than the number of connections.
    qint64 Prefs_Connections = 0;
    // The connection starter's period in milliseconds.
    qint64 Prefs_Bandwidth = 250;
    qint64 Prefs_TimeOut = 10;
    QString Prefs_UserAgent;
    // Site credentials, answered only while Prefs_Auth (the window's box) is on.
    bool Prefs_Auth = false;
    QString Prefs_UserID;
    QString Prefs_Password;
    qint64 Prefs_UseProxy = 0;
    QString Prefs_ProxyServer;
    qint64 Prefs_ProxyPort = 0;
    QString Prefs_ProxyUserID;
    QString Prefs_ProxyPassword;
    qint64 Prefs_LogTransactions = 1;
    qint64 Prefs_LogAllContents = 0;
    qint64 Prefs_LogLinks = 0;
    qint64 Prefs_LogCookies = 0;
    qint64 Prefs_LogEmails = 0;
    qint64 Prefs_HeadBeforeGet = 0;
    bool Prefs_SaveFile = true;
    QString Prefs_Download_Path;
    qint64 Prefs_RebuildHierarchy = 1;
    qint64 Prefs_FileHandling = 1;
    qint64 Prefs_Relink = 1;
    qint64 Prefs_FileSize1 = 0;
    qint64 Prefs_FileSize1Rule = 3;
    qint64 Prefs_FileSize1Size = 200;
    qint64 Prefs_FileSize1Unit = 1;
    qint64 Prefs_FileSize2 = 0;
    qint64 Prefs_FileSize2Rule = 1;
    qint64 Prefs_FileSize2Size = 1;
    qint64 Prefs_FileSize2Unit = 2;
    // The file-type map and the skip rules; rows and columns from 1.
    StringTable Prefs_etx_map{0, 0};
    StringTable Prefs_URL_Skip{0, 3};
};

} // namespace ferrovane
