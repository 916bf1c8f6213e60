// The settings' defaults and the table of settings with their keys.
#include "settings/SettingsValues.h"

#include <cstring>

#include "platform/Folders.h"

// Walks the table from settingDefs and writes each row's default through its member pointer, so a
// new setting gets its default here only once it has a row. Members without a row, such as the
// tables, the folder handles, the icon numbers and Exportation_Encoding, keep whatever they held.
void ferrovane::SettingsValues::Prefs_SetDefaults()
{
    // Rows with an empty key are visited as well: Prefs_HistoryMaximun is not stored in the
    // settings file, yet it gets its 25 here.
    for (const ferrovane::SettingDef& def : ferrovane::settingDefs()) {
        // The visit dispatches on the member's type alone, and the default must hold the matching
        // type. The Prefs_DephLevel row pairs a qint64 member with qint64(500), so the first
        // branch stores 500. A row that paired a qint64 member with true would still compile, but
        // std::get would throw std::bad_variant_access when the defaults are set.
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // The choice has to be made at compile time: with a plain if, the QString
                // assignment in the last branch would also have to compile for a qint64 or bool
                // member, and it cannot. Prefs_LogDebugInfo, inherited from LogHost, matches here
                // too, because the variant converts its pointer to a SettingsValues one.
                if constexpr (std::is_same_v<M, qint64 SettingsValues::*>)
                    this->*member = std::get<qint64>(def.defaultValue);
                else if constexpr (std::is_same_v<M, bool SettingsValues::*>)
                    this->*member = std::get<bool>(def.defaultValue);
                else {
                    // The last branch takes whatever is neither qint64 nor bool, so a further
                    // member type added to SettingDef needs its own branch before this one.
                    const char* text = std::get<const char*>(def.defaultValue);
                    // Null and "" mean different things: the "" of Prefs_ProxyServer gives an
                    // empty text, while the null of Prefs_Download_Path calls defaultDownloadPath.
                    // A test for emptiness instead of null would put the download folder into
                    // every text setting whose default is empty.
                    this->*member = text ? QString::fromUtf8(text) : ferrovane::defaultDownloadPath();
                }
            },
            def.member);
    }
}

namespace ferrovane {

namespace {
using M = SettingsValues;
// Marks a text default that cannot be a constant: the path depends on platform::folders(), which
// is asked when the defaults are set, not when the table is initialised. A second row with this
// mark would get the download path too.
constexpr const char* kComputed = nullptr;

// In the order of the application object's tables.
const SettingDef kSettings[] = {
    // Crawl settings.
    {"Prefs_DephLevel", "Deph_Level=", &M::Prefs_DephLevel, qint64(500)},
    {"Prefs_ExtractLinks", "ExtractLinks=", &M::Prefs_ExtractLinks, qint64(1)},
    {"Prefs_External_Links", "External_Links=", &M::Prefs_External_Links, qint64(0)},
    {"Prefs_OnlyDeeperURLs", "Deeper_URLs_Only=", &M::Prefs_OnlyDeeperURLs, qint64(0)},
    {"Prefs_Bandwidth", "Bandwidth=", &M::Prefs_Bandwidth, qint64(250)},
    {"Prefs_Connections", "Connections=", &M::Prefs_Connections, qint64(6)},
    {"Prefs_TimeOut", "TimeOut=", &M::Prefs_TimeOut, qint64(10)},
    {"Prefs_UserAgent", "UserAgent=", &M::Prefs_UserAgent, "Mozilla/3.0 (Macintosh; I; PPC)"},
    {"Prefs_UseProxy", "UseProxy=", &M::Prefs_UseProxy, qint64(0)},
    {"Prefs_ProxyServer", "ProxyServer=", &M::Prefs_ProxyServer, ""},
    {"Prefs_ProxyPort", "ProxyPort=", &M::Prefs_ProxyPort, qint64(0)},
    {"Prefs_ProxyUserID", "ProxyUserID=", &M::Prefs_ProxyUserID, ""},
    // The key stays in the file with an empty value; the password itself goes to the credential store.
    {"Prefs_ProxyPassword", "ProxyPassword=", &M::Prefs_ProxyPassword, ""},
    {"Prefs_UserID", "", &M::Prefs_UserID, ""},
    {"Prefs_Password", "", &M::Prefs_Password, ""},
    // File-saving settings.
    {"Prefs_Download_Path", "Download_Path=", &M::Prefs_Download_Path, kComputed},
    {"Prefs_Relink", "", &M::Prefs_Relink, qint64(0)},
    {"Prefs_RebuildHierarchy", "RebuildHierarchy=", &M::Prefs_RebuildHierarchy, qint64(1)},
    {"Prefs_FileHandling", "FileHandling=", &M::Prefs_FileHandling, qint64(1)},
    {"Prefs_FileSize1", "FileSize1=", &M::Prefs_FileSize1, qint64(0)},
    {"Prefs_FileSize1Rule", "FileSize1Rule=", &M::Prefs_FileSize1Rule, qint64(3)},
    {"Prefs_FileSize1Size", "FileSize1Size=", &M::Prefs_FileSize1Size, qint64(200)},
    {"Prefs_FileSize1Unit", "FileSize1Unit=", &M::Prefs_FileSize1Unit, qint64(1)},
    {"Prefs_FileSize2", "FileSize2=", &M::Prefs_FileSize2, qint64(0)},
    {"Prefs_FileSize2Rule", "FileSize2Rule=", &M::Prefs_FileSize2Rule, qint64(1)},
    {"Prefs_FileSize2Size", "FileSize2Size=", &M::Prefs_FileSize2Size, qint64(1)},
    {"Prefs_FileSize2Unit", "FileSize2Unit=", &M::Prefs_FileSize2Unit, qint64(2)},
    // Log settings.
    {"Prefs_LogTransactions", "LogTransactions=", &M::Prefs_LogTransactions, qint64(1)},
    {"Prefs_LogURLs", "LogURLs=", &M::Prefs_LogURLs, qint64(0)},
    {"Prefs_LogCookies", "LogCookies=", &M::Prefs_LogCookies, qint64(0)},
    {"Prefs_LogEmails", "LogEmails=", &M::Prefs_LogEmails, qint64(1)},
    {"Prefs_LogAllContents", "LogAllContents=", &M::Prefs_LogAllContents, qint64(0)},
    {"Prefs_LogDebugInfo", "LogDebugInfo=", &M::Prefs_LogDebugInfo, qint64(0)},
    // Update-check settings.
    {"Prefs_CheckForUpdatesAtLaunch", "CheckForUpdatesAtLaunch=", &M::Prefs_CheckForUpdatesAtLaunch,
     qint64(-1)},
    {"Prefs_LastUpdateCheckDate", "LastUpdateCheckDate=", &M::Prefs_LastUpdateCheckDate, qint64(0)},
    // Export choices (the export encoding itself is not a setting: it is chosen in the dialog).
    {"Prefs_ExportResults", "Export_ResultType=", &M::Prefs_ExportResults, qint64(1)},
    {"Prefs_ExportFields", "Export_SelectedFields=", &M::Prefs_ExportFields, "1;0;0"},
    {"Prefs_ExportDelimiter", "", &M::Prefs_ExportDelimiter, ""},
    {"Exportation_Headers", "Export_IncludeColumnHeaders=", &M::Exportation_Headers, true},
    {"Exportation_EncloseEmail", "Export_EncloseEmail=", &M::Exportation_EncloseEmail, false},
    {"Exportation_SelectedEncoding", "Export_SelectedEncoding=", &M::Exportation_SelectedEncoding,
     qint64(-1)},
    {"Exportation_SelectedDelimiter", "Export_Delimiter=", &M::Exportation_SelectedDelimiter, qint64(0)},
    // Window bounds and list layout.
    {"Prefs_Window_Left", "WindowLeft=", &M::Prefs_Window_Left, qint64(0)},
    {"Prefs_Window_Top", "WindowTop=", &M::Prefs_Window_Top, qint64(0)},
    {"Prefs_Window_Width", "WindowWidth=", &M::Prefs_Window_Width, qint64(0)},
    {"Prefs_Window_Height", "WindowHeight=", &M::Prefs_Window_Height, qint64(0)},
    {"Prefs_ListWindow_Left", "ListWindowLeft=", &M::Prefs_ListWindow_Left, qint64(0)},
    {"Prefs_ListWindow_Top", "ListWindowTop=", &M::Prefs_ListWindow_Top, qint64(0)},
    {"Prefs_ListWindow_Width", "ListWindowWidth=", &M::Prefs_ListWindow_Width, qint64(0)},
    {"Prefs_ListWindow_Height", "ListWindowHeight=", &M::Prefs_ListWindow_Height, qint64(0)},
    {"Prefs_ListWindow_ListColumnWidths",
     "ListWindowListColumnWidths=", &M::Prefs_ListWindow_ListColumnWidths, ""},
    {"Prefs_ListWindow_ListSortColumn", "ListWindowListSortColumn=", &M::Prefs_ListWindow_ListSortColumn,
     qint64(0)},
    {"Prefs_ListWindow_ListSortDirection",
     "ListWindowListSortDirection=", &M::Prefs_ListWindow_ListSortDirection, qint64(0)},
    {"Prefs_KnowledgeBaseWindow_Left", "KnowledgeBaseWindow_Left=", &M::Prefs_KnowledgeBaseWindow_Left,
     qint64(0)},
    {"Prefs_KnowledgeBaseWindow_Top", "KnowledgeBaseWindow_Top=", &M::Prefs_KnowledgeBaseWindow_Top,
     qint64(0)},
    {"Prefs_KnowledgeBaseWindow_Width", "KnowledgeBaseWindow_Width=", &M::Prefs_KnowledgeBaseWindow_Width,
     qint64(0)},
    {"Prefs_KnowledgeBaseWindow_Height", "KnowledgeBaseWindow_Height=", &M::Prefs_KnowledgeBaseWindow_Height,
     qint64(0)},
    {"Prefs_KnowledgeBaseWindow_Splitter_Top",
     "KnowledgeBaseWindow_Splitter_Top=", &M::Prefs_KnowledgeBaseWindow_Splitter_Top, qint64(0)},
    // Settings-file bookkeeping.
    {"Prefs_FileVersion", "FileVersion=", &M::Prefs_FileVersion, qint64(1)},
    {"Prefs_HistoryMaximun", "", &M::Prefs_HistoryMaximun, qint64(25)},
};
} // namespace

// The span is a view of the static table, not a copy, so it stays valid while the program runs,
// and its length follows the array when rows are added or removed.
std::span<const SettingDef> settingDefs()
{
    return kSettings;
}

// Searches by the property name in the first column, not by the settings-file key:
// "Prefs_DephLevel" finds its row, "Deph_Level=" finds nothing. The match is exact and
// case-sensitive, and the argument must not be null because strcmp reads it. The result points
// into the static table, so the caller must not free it.
const SettingDef* findSetting(const char* property)
{
    // strcmp compares the characters; == on these pointers would compare addresses and could miss
    // an equal name.
    for (const SettingDef& def : kSettings)
        if (std::strcmp(def.property, property) == 0)
            return &def;
    // An unknown name ends here, so a caller must test the result before using it.
    return nullptr;
}

// Only builds the text of the path; it neither creates the folder nor checks that it exists.
QString defaultDownloadPath()
{
    // A home of /home/user gives /home/user/Downloads; an empty home would give /Downloads, at the
    // root of the disk.
    return platform::folders().home() + QStringLiteral("/Downloads");
}

} // namespace ferrovane
