// The application object's settings without any GUI: every stored setting, the tables, the
// support folders and the version data, with the settings store that loads and saves them. The
// application object (app/Main.h) derives from it; the settings store works on it alone.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <variant>

#include <QString>

#include "base/FolderItem.h"
#include "base/LogHost.h"
#include "base/Table2D.h"
#include "base/TextEncoding.h"
#include "base/VersionData.h"

namespace ferrovane {

class SettingsValues : public LogHost {
public:
    SettingsValues() = default;
    // Waits for the saves it started in the background.
    ~SettingsValues() override;
    // One set of values per application object.
    SettingsValues(const SettingsValues&) = delete;
    SettingsValues& operator=(const SettingsValues&) = delete;

    // Crawl settings.
    qint64 Prefs_DephLevel = 0;
    qint64 Prefs_ExtractLinks = 0;
    qint64 Prefs_External_Links = 0;
    qint64 Prefs_OnlyDeeperURLs = 0;
    qint64 Prefs_Bandwidth = 0;
    qint64 Prefs_Connections = 0;
    qint64 Prefs_TimeOut = 0;
    QString Prefs_UserAgent;
    qint64 Prefs_UseProxy = 0;
    QString Prefs_ProxyServer;
    qint64 Prefs_ProxyPort = 0;
    QString Prefs_ProxyUserID;
    QString Prefs_ProxyPassword;
    QString Prefs_UserID;
    QString Prefs_Password;

    // File-saving settings.
    QString Prefs_Download_Path;
    qint64 Prefs_Relink = 0;
    qint64 Prefs_RebuildHierarchy = 0;
    qint64 Prefs_FileHandling = 0;
    qint64 Prefs_FileSize1 = 0;
    qint64 Prefs_FileSize1Rule = 0;
    qint64 Prefs_FileSize1Size = 0;
    qint64 Prefs_FileSize1Unit = 0;
    qint64 Prefs_FileSize2 = 0;
    qint64 Prefs_FileSize2Rule = 0;
    qint64 Prefs_FileSize2Size = 0;
    qint64 Prefs_FileSize2Unit = 0;

    // Log settings.
    qint64 Prefs_LogTransactions = 0;
    qint64 Prefs_LogURLs = 0;
    qint64 Prefs_LogCookies = 0;
    qint64 Prefs_LogEmails = 0;
    qint64 Prefs_LogAllContents = 0;
    // Prefs_LogDebugInfo: LogHost.

    // Update-check settings.
    qint64 Prefs_CheckForUpdatesAtLaunch = 0;
    qint64 Prefs_LastUpdateCheckDate = 0;

    // Export choices.
    qint64 Prefs_ExportResults = 0;
    QString Prefs_ExportFields;
    QString Prefs_ExportDelimiter;
    ferrovane::TextEncoding Exportation_Encoding;
    bool Exportation_Headers = false;
    bool Exportation_EncloseEmail = false;
    qint64 Exportation_SelectedEncoding = 0;
    qint64 Exportation_SelectedDelimiter = 0;

    // Window bounds and list layout.
    qint64 Prefs_Window_Left = 0;
    qint64 Prefs_Window_Top = 0;
    qint64 Prefs_Window_Width = 0;
    qint64 Prefs_Window_Height = 0;
    qint64 Prefs_ListWindow_Left = 0;
    qint64 Prefs_ListWindow_Top = 0;
    qint64 Prefs_ListWindow_Width = 0;
    qint64 Prefs_ListWindow_Height = 0;
    QString Prefs_ListWindow_ListColumnWidths;
    qint64 Prefs_ListWindow_ListSortColumn = 0;
    qint64 Prefs_ListWindow_ListSortDirection = 0;
    qint64 Prefs_KnowledgeBaseWindow_Left = 0;
    qint64 Prefs_KnowledgeBaseWindow_Top = 0;
    qint64 Prefs_KnowledgeBaseWindow_Width = 0;
    qint64 Prefs_KnowledgeBaseWindow_Height = 0;
    qint64 Prefs_KnowledgeBaseWindow_Splitter_Top = 0;

    // Settings-file bookkeeping.
    qint64 Prefs_FileVersion = 0;
    qint64 Prefs_HistoryMaximun = 0;

    // Tables; rows and columns count from 1.
    ferrovane::StringTable etx_map{0, 0};
    ferrovane::StringTable Prefs_URL_Skip{0, 3};
    ferrovane::StringTable Prefs_URL_List{0, 5};
    ferrovane::StringArray Url_History{0};

    // Folder handles; nil until Prefs_CreateFolders has run (the crawl logs' four: LogHost).
    ferrovane::FolderItem Folder_Prefs;
    ferrovane::FolderItem Folder_ErrorLogs;
    ferrovane::FolderItem Folder_Icons;
    ferrovane::FolderItem Folder_Trash;
    ferrovane::FolderItem Folder_Emails;
    ferrovane::FolderItem Folder_TemporaryFiles;

    // Version data (read-only after start-up) and version text.
    ferrovane::VersionData AppVersion = ferrovane::kProgramVersion;
    QString Prefs_AppVersion;

    // Icon numbers (column 9 of the file-type map).
    qint64 icon_Img = 0;
    qint64 icon_htm = 0;
    qint64 icon_txt = 0;
    qint64 icon_mov = 0;
    qint64 icon_div = 0;
    qint64 icon_sit = 0;
    qint64 icon_pdf = 0;
    qint64 icon_doc = 0;
    qint64 icon_zip = 0;

    // Sets every setting to its default (SettingsValues.cpp), as the settings store does before it
    // reads the settings file.
    void Prefs_SetDefaults();

    // File-type map (SettingsValues_FileTypes.cpp): the 21 factory rows, and one row appended after the last.
    void Map_Init();
    void Map_SetEntry(const QString& description, const QString& mimeType, const QString& extension,
                      const QString& kind, const QString& macType, const QString& macCreator,
                      const QString& downloadFlag, const QString& parseFlag, qint64 iconNumber);

    // Settings store (SettingsValues_Prefs.cpp, _Folders.cpp, _Migration.cpp).
    void Prefs_Load();
    void Prefs_Save();
    // The same save, its file written and synced off the event loop: the values are taken at once,
    // the file is replaced whole a little later. Saves reach the file in the order they were asked
    // for; Prefs_Save and Prefs_Load wait for the ones still under way.
    void Prefs_SaveInBackground();
    // Returns once every background save asked for so far is on disk (or has logged its failure).
    static void Prefs_WaitForSaves();
    void Prefs_CreateFolders();
    void Prefs_CopyOldFiles();
    ferrovane::FolderItem Prefs_GetAppSupportFolder();

private:
    // Lives as long as these values; a late answer of the credential store checks it.
    std::shared_ptr<SettingsValues*> m_life = std::make_shared<SettingsValues*>(this);
    // Set once this run has logged that the proxy password could not go to the credential store.
    bool m_proxyPasswordNotStoredLogged = false;
    // What the credential store is known to hold for the proxy password; none while unknown.
    std::optional<QString> m_storedProxyPassword;
    // The settings file could be neither read nor set aside: a save would replace it, so this run
    // saves nothing.
    bool m_keepUnreadableSettings = false;
    // Puts the proxy password into the credential store when it differs from what the store holds;
    // true when the store holds it afterwards.
    bool storeProxyPassword();
    // Prefs_Save, its file written now or by the background saves.
    void saveSettings(bool inBackground);
    // Logs and tells the user that the settings file could not be read, and sets it aside.
    void settingsUnreadable(const ferrovane::FolderItem& file, const QString& reason);
};

// One row per setting: the settings-file key (empty when the setting is not stored) and
// the default a first run, or a missing key, gives it.
struct SettingDef {
    const char* property;
    const char* key;
    std::variant<qint64 SettingsValues::*, QString SettingsValues::*, bool SettingsValues::*> member;
    // For a text setting a null default means the default is computed (the download folder).
    std::variant<qint64, const char*, bool> defaultValue;
};

std::span<const SettingDef> settingDefs();
const SettingDef* findSetting(const char* property);

// The default download folder: "Downloads" in the user's home folder.
QString defaultDownloadPath();

} // namespace ferrovane
