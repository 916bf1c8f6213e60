// The file of defaults that a first run writes, byte for byte, for a home folder.
#pragma once

#include <QByteArray>
#include <QString>

namespace ferrovane::testing {

// Builds the expected file from a readable template: a bar stands for each TAB and HOME for the
// home folder. The load test compares the result byte for byte with what Prefs_Load wrote, so home
// has to be the path that the application object uses, and a change of key order, default or line
// end shows up as a failure.
inline QByteArray firstRunFile(const QString& home)
{
    // Fifty key lines come first, the number the key table test expects for a first run, then 21
    // map rows. The text starts right after the parenthesis, so there is no blank first line, and
    // the last row ends with a line feed. A key without a value still keeps its TAB.
    QByteArray text = R"(FileVersion=|1
CheckForUpdatesAtLaunch=|-1
LastUpdateCheckDate=|0
WindowLeft=|0
WindowTop=|0
WindowHeight=|0
WindowWidth=|0
ListWindowLeft=|0
ListWindowTop=|0
ListWindowHeight=|0
ListWindowWidth=|0
ListWindowListColumnWidths=|
ListWindowListSortColumn=|0
ListWindowListSortDirection=|0
Deph_Level=|500
Download_Path=|HOME/Downloads
ExtractLinks=|1
External_Links=|0
Bandwidth=|250
Deeper_URLs_Only=|0
Connections=|6
UserAgent=|Mozilla/3.0 (Macintosh; I; PPC)
TimeOut=|10
UseProxy=|0
ProxyServer=|
ProxyPort=|0
ProxyUserID=|
ProxyPassword=|
FileSize1=|0
FileSize1Rule=|3
FileSize1Size=|200
FileSize1Unit=|1
FileSize2=|0
FileSize2Rule=|1
FileSize2Size=|1
FileSize2Unit=|2
RebuildHierarchy=|1
FileHandling=|1
LogTransactions=|1
LogURLs=|0
LogCookies=|0
LogEmails=|1
LogAllContents=|0
LogDebugInfo=|0
Export_ResultType=|1
Export_SelectedFields=|1;0;0
Export_SelectedEncoding=|-1
Export_IncludeColumnHeaders=|1
Export_EncloseEmail=|0
Export_Delimiter=|0
/Etx_Map_entry=|HTML File|text/html|.htm|html|||1|1|610
/Etx_Map_entry=|HTML File|text/html|.html|html|||1|1|610
/Etx_Map_entry=|HTML File|text/html|.shtml|html|||1|1|610
/Etx_Map_entry=|HTML File|text/html|.stm|html|||1|1|610
/Etx_Map_entry=|HTML File|text/html|.xhtml|html|||1|1|610
/Etx_Map_entry=|HTML File|text/html|.phtml|html|||1|1|610
/Etx_Map_entry=|HTML File|text/html|.xml|html|TEXT|ttxt|1|1|610
/Etx_Map_entry=|HTML File|text/html|.cfm|cfm|TEXT|ttxt|1|1|610
/Etx_Map_entry=|HTML Style sheet|text/html|.css|html|TEXT|ttxt|1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.pl|html|TEXT|ttxt|1|1|620
/Etx_Map_entry=|Dynamic HTML Page|text/html|.cgi|html|TEXT|ttxt|1|1|620
/Etx_Map_entry=|Dynamic HTML Page|text/html|.asp|html|||1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.aspx|html|||1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.ashx|html|||1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.jsp|html|||1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.php|html|||1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.php3|html|||1|1|610
/Etx_Map_entry=|Dynamic HTML Page|text/html|.lasso|html|||1|1|610
/Etx_Map_entry=|Plain Text File|text/plain|.txt|txt|TEXT|ttxt|1|0|620
/Etx_Map_entry=|Rich Text File|text/rtf|.rtf|rtf|TEXT|R*ch|1|0|670
/Etx_Map_entry=|Comma-Separated Variables|text/csv|.csv|csv|TEXT|XCEL|1|0|620
)";
    // Bars are turned into TABs before the home path goes in, so a bar within that path would
    // stay. With a home of /tmp/x the one HOME line ends in /tmp/x/Downloads.
    return text.replace('|', '\t').replace("HOME", home.toUtf8());
}

} // namespace ferrovane::testing
